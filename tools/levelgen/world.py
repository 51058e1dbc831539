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
    """A passenger: body and head, an animator for walking and a path mover (off until boarding)."""
    comps = [comp("BoxCollider", center=[0, 0.9, 0], size=[0.6, 1.8, 0.6]), comp("Animator")]
    if mover_to is not None:
        comps.append(comp("WaypointMover", enabled=False, positions=[list(mover_to)], speed=speed,
                          rotateToFace=True))
    return obj(name, pos=pos, comps=comps, children=[
        obj("body", pos=(0, 0.75, 0), scale=(0.5, 0.75, 0.5), comps=[mesh("cylinder", shirt)]),
        obj("head", pos=(0, 1.7, 0), scale=(0.35, 0.35, 0.35), comps=[mesh("sphere", (0.95, 0.8, 0.65))]),
    ])


def platform(name, length, side, with_canopy=True, board=True):
    """A platform beside the track (block-local: along z from 0 to length, `side` 1 right / -1 left)."""
    x = side * 4.0
    parts = [box("slab", (x, 0.45, length / 2), (4.0, 0.9, length), CONCRETE),
             box("edge", (side * 2.05, 0.92, length / 2), (0.3, 0.04, length), (0.95, 0.85, 0.2))]
    if with_canopy:
        canopy = min(length * 0.6, 40)
        parts.append(box("canopy", (x + side * 0.3, 3.6, length / 2), (3.4, 0.2, canopy), ROOF))
        for k in (-1, 1):
            parts.append(obj("post", pos=(x + side * 1.2, 2.25, length / 2 + k * canopy * 0.35),
                             scale=(0.18, 1.35, 0.18), comps=[mesh("cylinder", STEEL)]))
    if board:
        parts.append(box("nameBoard", (x + side * 1.6, 2.6, length / 2 + 6), (0.1, 0.8, 3.2), (0.1, 0.25, 0.6)))
    return obj(name, children=parts)


def building(name, pos, rot, w, d, h, wall=WALL, roof=ROOF):
    return obj(name, pos=pos, rot=rot, children=[
        box("walls", (0, h / 2, 0), (w, h, d), wall),
        box("roof", (0, h + 0.5, 0), (w + 0.6, 1.0, d + 0.6), roof),
        box("door", (0, 1.1, -d / 2 - 0.02), (1.2, 2.2, 0.05), (0.35, 0.22, 0.12)),
        box("window", (w * 0.3, h * 0.6, -d / 2 - 0.02), (1.2, 1.0, 0.05), (0.55, 0.75, 0.9)),
    ])


def house(name, pos, rot, colour):
    return building(name, pos, rot, 7, 6, 4.5, wall=colour)


def tree(name, pos, size=1.0):
    return obj(name, pos=pos, scale=(size, size, size), comps=[mesh("tree")])


def signal_post(name, pos, rot, clear=True):
    """A signal: child 0 the red (stop) lamp, child 1 the green (clear) lamp."""
    return obj(name, pos=pos, rot=rot, children=[
        obj("stopLamp", pos=(0, 4.6, 0), scale=(0.45, 0.45, 0.45), active=not clear, comps=[mesh("sphere", RED)]),
        obj("clearLamp", pos=(0, 4.0, 0), scale=(0.45, 0.45, 0.45), active=clear, comps=[mesh("sphere", GREEN)]),
        obj("mast", pos=(0, 2.2, 0), scale=(0.2, 2.2, 0.2), comps=[mesh("cylinder", STEEL)]),
        box("head", (0, 4.3, 0.1), (0.7, 1.6, 0.3), (0.1, 0.1, 0.1)),
    ])


def limit_sign(name, pos, rot):
    return obj(name, pos=pos, rot=rot, children=[
        obj("pole", pos=(0, 1.2, 0), scale=(0.1, 1.2, 0.1), comps=[mesh("cylinder", STEEL)]),
        obj("disc", pos=(0, 2.7, 0), rot=(90, 0, 0), scale=(1.2, 0.08, 1.2), comps=[mesh("cylinder", (0.95, 0.95, 0.95))]),
        obj("ring", pos=(0, 2.7, 0.03), rot=(90, 0, 0), scale=(1.4, 0.06, 1.4), comps=[mesh("cylinder", RED)]),
    ])


def car(name, pos, rot, colour, mover=None):
    comps = []
    if mover is not None:
        comps.append(mover)
    return obj(name, pos=pos, rot=rot, comps=comps, children=[
        box("body", (0, 0.7, 0), (1.8, 0.8, 4.2), colour),
        box("cabin", (0, 1.35, -0.2), (1.6, 0.6, 2.2), (0.6, 0.75, 0.85)),
        obj("wheels", pos=(0, 0.35, 0), rot=(0, 0, 90), scale=(0.7, 1.0, 0.7), comps=[mesh("cylinder", (0.1, 0.1, 0.1))]),
    ])


def buffer_stop(name, pos, rot):
    return obj(name, pos=pos, rot=rot, children=[
        box("frame", (0, 0.8, 0), (2.6, 1.0, 0.6), RED),
        box("beam", (0, 1.1, -0.4), (2.8, 0.3, 0.3), (0.95, 0.95, 0.95)),
    ])


def ground_patch(name, pos, rot, w, d, colour=FIELD):
    return obj(name, pos=(pos[0], -0.45, pos[2]), rot=rot, scale=(w, 0.1, d), comps=[mesh("box", colour)])


def hill(name, pos, size):
    return obj(name, pos=(pos[0], -size * 0.35, pos[2]), scale=(size, size * 0.5, size),
               comps=[mesh("sphere", (0.3, 0.5, 0.28))])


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
