"""Rail laying for the career levels: a cursor that lays rail blocks one after another (straights,
curves, level crossings, branch lines) and remembers the centre line, so volumes and scenery can be
placed by distance along the route.

Block templates follow the rail framework's model: a root tagged "railBlock", one object tagged
"railComponent" with a `pathNodes`, and its nodes "node (0)", "node (1)", … tagged
"railSingleNode", each with a `bNode`; blocks meet end node to end node."""
import math

from scene import obj, comp, mesh

RAIL_PIECE = 10.0  # length of one "rail" mesh at scale 1


def direction(h):
    r = math.radians(h)
    return math.sin(r), math.cos(r)


def node(i, x, z):
    return obj("node (%d)" % i, tag="railSingleNode", pos=(x, 0, z), comps=[comp("bNode")])


def track_piece(x0, z0, x1, z1):
    """A rail mesh from one point to another (block-local)."""
    dx, dz = x1 - x0, z1 - z0
    length = math.hypot(dx, dz)
    return obj("track", pos=((x0 + x1) / 2, 0, (z0 + z1) / 2), rot=(0, math.degrees(math.atan2(dx, dz)), 0),
               scale=(1, 1, length / RAIL_PIECE), comps=[mesh("rail")])


def block_template(points, model, flags=None):
    """A rail block along the given block-local points (the nodes), drawn by one track model."""
    nodes = [node(i, x, z) for i, (x, z) in enumerate(points)]
    tracks = [obj("track", comps=[mesh(model)])]
    path = comp("pathNodes")
    if flags:
        path.update(flags)
    return {"name": "railBlock", "tag": "railBlock", "children": [
        obj("rail", tag="railComponent", comps=[path], children=nodes)] + tracks}


def straight_template(length):
    # Three nodes (a start path needs node 2).
    return block_template([(0, 0), (0, length / 2), (0, length)], "rail_straight_%d" % length)


def curve_points(angle, radius, side):
    """Points along an arc turning right (side 1) or left (side -1), about 10 m apart."""
    steps = max(2, int(math.ceil(math.radians(angle) * radius / 10.0)))
    pts = []
    for i in range(steps + 1):
        t = math.radians(angle) * i / steps
        pts.append((side * (radius - radius * math.cos(t)), radius * math.sin(t)))
    return pts


def curve_template(angle, radius, side):
    return block_template(curve_points(angle, radius, side), "rail_curve_%d_%d" % (radius, side * angle))


STRAIGHTS = (20, 40, 60, 80, 100)


class Templates:
    """The block templates a scene needs, registered in the scene file."""

    def __init__(self):
        self.used = {}

    def straight(self, length):
        name = "Track/Straight%d" % length
        if name not in self.used:
            self.used[name] = straight_template(length)
        return name

    def curve(self, side, angle, radius):
        name = "Track/Curve%s%dR%d" % ("Right" if side > 0 else "Left", angle, radius)
        if name not in self.used:
            self.used[name] = curve_template(angle, radius, side)
        return name

    def all(self):
        return dict(sorted(self.used.items()))


class Track:
    """Lays blocks from a start point and heading. `s` is the distance along the route."""

    def __init__(self, templates, prefix, x, z, h):
        self.t = templates
        self.prefix = prefix
        self.x, self.z, self.h = x, z, h
        self.s = 0.0
        self.blocks = []
        self.sink = self.blocks  # where laid blocks go
        self.line = [(0.0, x, z, h)]  # (s, x, z, heading) samples of the centre line
        self.count = 0

    def name(self):
        self.count += 1
        return "%s_%02d" % (self.prefix, self.count)

    def place(self, template, name=None):
        b = obj(name or self.name(), template=template, pos=(self.x, 0, self.z), rot=(0, self.h, 0))
        self.sink.append(b)
        return b

    def advance(self, length):
        dx, dz = direction(self.h)
        self.x += dx * length
        self.z += dz * length
        self.s += length
        self.line.append((self.s, self.x, self.z, self.h))

    def straight(self, length):
        """Straight track, in blocks of at most 100 m (lengths in whole 20 m)."""
        placed = []
        left = int(round(length / 20.0)) * 20
        while left > 0:
            piece = min(100, left)
            placed.append(self.place(self.t.straight(piece)))
            self.advance(piece)
            left -= piece
        return placed

    def curve(self, side, angle, radius):
        b = self.place(self.t.curve(side, angle, radius))
        pts = curve_points(angle, radius, side)
        ox, oz, h0 = self.x, self.z, self.h
        dx, dz = direction(h0)
        # block-local (lx, lz) → world: lz along the heading, lx to its right
        rx, rz = dz, -dx
        prev = pts[0]
        for i, (lx, lz) in enumerate(pts[1:], 1):
            seg = math.hypot(lx - prev[0], lz - prev[1])
            prev = (lx, lz)
            self.s += seg
            x = ox + dx * lz + rx * lx
            z = oz + dz * lz + rz * lx
            self.line.append((self.s, x, z, h0 + side * angle * i / (len(pts) - 1)))
        self.x, self.z = self.line[-1][1], self.line[-1][2]
        self.h = (h0 + side * angle) % 360
        return b

    def block(self, template, length):
        """A straight block from another template set (crossing, rail end) of the given length."""
        b = self.place(template)
        self.advance(length)
        return b

    def at(self, s):
        """(x, z, heading) of the centre line at distance s."""
        line = self.line
        if s <= line[0][0]:
            return line[0][1], line[0][2], line[0][3]
        for (s0, x0, z0, h0), (s1, x1, z1, h1) in zip(line, line[1:]):
            if s <= s1:
                k = (s - s0) / (s1 - s0) if s1 > s0 else 0
                dh = (h1 - h0 + 180) % 360 - 180
                return x0 + (x1 - x0) * k, z0 + (z1 - z0) * k, h0 + dh * k
        return line[-1][1], line[-1][2], line[-1][3]

    def offset(self, s, side, up=0.0):
        """The point `side` metres to the right of the centre line at s (negative: left)."""
        x, z, h = self.at(s)
        dx, dz = direction(h)
        return (x + dz * side, up, z - dx * side), h

    def fork(self, prefix):
        """A new cursor at this one's position and heading (a branch line)."""
        f = Track(self.t, prefix, self.x, self.z, self.h)
        f.s = self.s
        f.line = [(self.s, self.x, self.z, self.h)]
        return f
