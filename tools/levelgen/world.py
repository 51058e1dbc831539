"""Scenery for the career levels: stations, platforms, passengers, houses, trees, signals, road
vehicles; built from primitives and the renderer's models so it reads well at a glance."""
import math

from scene import obj, comp, mesh, box

GRASS = (0.36, 0.58, 0.3)
FIELD = (0.27, 0.46, 0.22)
ROAD = (0.22, 0.22, 0.24)
CONCRETE = (0.72, 0.72, 0.7)
ROOF = (0.62, 0.22, 0.16)
WALL = (0.9, 0.86, 0.76)
STEEL = (0.55, 0.57, 0.6)
GREEN_ZONE = (0.2, 0.85, 0.35)
RED = (0.9, 0.1, 0.1)
GREEN = (0.1, 0.9, 0.2)

CAR_COLOURS = [(0.85, 0.15, 0.15), (0.15, 0.35, 0.85), (0.95, 0.8, 0.15), (0.9, 0.9, 0.92), (0.2, 0.6, 0.3)]
HOUSE_COLOURS = [(0.9, 0.86, 0.76), (0.85, 0.75, 0.6), (0.8, 0.82, 0.85), (0.92, 0.8, 0.7)]


def person(name, pos, shirt, mover_to=None, speed=1.6):
    """A passenger (the renderer's "person", its shirt in `shirt`; it strides while the animator's
    "isWalking" is on) and a path mover (off until boarding)."""
    comps = [comp("BoxCollider", center=[0, 0.9, 0], size=[0.6, 1.8, 0.6]), comp("Animator")]
    if mover_to is not None:
        comps.append(comp("WaypointMover", enabled=False, positions=[list(mover_to)], speed=speed,
                          rotateToFace=True))
    return obj(name, pos=pos, comps=comps, children=[obj("body", comps=[mesh("person", shirt)])])


def platform(name, length, side, with_canopy=True, board=True, open_pieces=()):
    """A platform beside the track (block-local: along z from 0 to length, `side` 1 right / -1
    left): 20 m platform pieces, their track edge 2 m from the track's centre. Pieces listed in
    `open_pieces` are plain paving without a canopy, where waiting passengers stay in view."""
    n = max(1, int(round(length / 20.0)))

    def piece(k):
        canopy = with_canopy and k not in open_pieces
        return obj("piece_%d" % k, pos=(side * 4.0, 0, 10 + 20 * k), rot=(0, 0 if side > 0 else 180, 0),
                   comps=[mesh("platform" if canopy else "paving", None if canopy else CONCRETE)],
                   scale=None if canopy else (4, 0.94, 20))
    return obj(name, children=[piece(k) for k in range(n)])


def building(name, pos, rot, w, d, h, wall=WALL, roof=ROOF):
    """A station building: its doors and name board face the track (its -x side)."""
    return obj(name, pos=pos, rot=rot, scale=(w / 6.0, h / 6.3, d / 12.0), comps=[mesh("station_building", wall)])


def house(name, pos, rot, colour):
    return obj(name, pos=pos, rot=rot, comps=[mesh("house", colour)])


def tree(name, pos, size=1.0):
    return obj(name, pos=pos, scale=(size, size, size), comps=[mesh("tree")])


def signal_post(name, pos, rot, clear=True):
    """A signal facing a train that comes along its +z: child 0 the red (stop) lamp, child 1 the
    green (clear) lamp; the mast's own lamp stays dark."""
    return obj(name, pos=pos, rot=rot, children=[
        obj("stopLamp", pos=(0, 4.75, -0.45), scale=(1.1, 1.1, 1.1), active=not clear,
            comps=[mesh("signal_lamp", RED)]),
        obj("clearLamp", pos=(0, 4.2, -0.45), scale=(1.1, 1.1, 1.1), active=clear,
            comps=[mesh("signal_lamp", GREEN)]),
        obj("mast", comps=[mesh("signal", (0.1, 0.05, 0.05))]),
    ])


def limit_sign(name, pos, rot):
    return obj(name, pos=pos, rot=rot, children=[
        obj("pole", pos=(0, 1.2, 0), scale=(0.1, 1.2, 0.1), comps=[mesh("cylinder", STEEL)]),
        obj("disc", pos=(0, 2.7, 0), rot=(90, 0, 0), scale=(1.2, 0.08, 1.2), comps=[mesh("cylinder", (0.95, 0.95, 0.95))]),
        obj("ring", pos=(0, 2.7, 0.03), rot=(90, 0, 0), scale=(1.4, 0.06, 1.4), comps=[mesh("cylinder", RED)]),
    ])


def car(name, pos, rot, colour, mover=None):
    return obj(name, pos=pos, rot=rot, comps=[mover, mesh("car", colour)])


def buffer_stop(name, pos, rot):
    """Buffers facing a train that arrives along +z."""
    return obj(name, pos=pos, rot=rot, comps=[mesh("buffer_stop")])


def ground_patch(name, pos, rot, w, d, colour=FIELD):
    return obj(name, pos=(pos[0], -0.58, pos[2]), rot=rot, scale=(w / 10.0, 1, d / 10.0),
               comps=[mesh("ground", colour)])


def hill(name, pos, across, high, colour):
    return obj(name, pos=(pos[0], -0.6, pos[2]), scale=(across / 40.0, high / 5.0, across / 40.0),
               comps=[mesh("hill", colour)])


def rot_y(h):
    return (0, h % 360, 0)


def dist_to_line(px, pz, pts):
    best = 1e18
    for (x0, z0), (x1, z1) in zip(pts, pts[1:]):
        dx, dz = x1 - x0, z1 - z0
        L2 = dx * dx + dz * dz
        t = 0 if L2 == 0 else max(0, min(1, ((px - x0) * dx + (pz - z0) * dz) / L2))
        qx, qz = x0 + dx * t, z0 + dz * t
        best = min(best, math.hypot(px - qx, pz - qz))
    return best
