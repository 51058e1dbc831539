"""The six truck templates (Trucks/Truck0 … Trucks/Truck5), written by gen.py.

Each truck is driven by the engine's CarController (keyboard: arrows or WASD, Space brakes) and
followed by the level's CarFollowCamera. Its root collider is tagged "Player", child 1 is the
load (hidden until loaded), and a child trigger collider tagged "Bus" sits beside the root's."""

# index: body colour, bed colour, top speed (m/s), acceleration (m/s^2), pieces of load
TRUCKS = [
    ([0.95, 0.75, 0.10, 1], [0.55, 0.45, 0.20, 1], 12, 5.0, 6),
    ([0.95, 0.45, 0.10, 1], [0.45, 0.30, 0.15, 1], 13, 5.5, 6),
    ([0.80, 0.15, 0.12, 1], [0.35, 0.35, 0.38, 1], 14, 6.0, 8),
    ([0.15, 0.35, 0.80, 1], [0.30, 0.32, 0.40, 1], 15, 6.5, 8),
    ([0.20, 0.60, 0.25, 1], [0.30, 0.40, 0.25, 1], 16, 7.0, 9),
    ([0.90, 0.90, 0.88, 1], [0.15, 0.15, 0.17, 1], 18, 8.0, 10),
]

ROCK = [0.48, 0.40, 0.33, 1]


def part(name, mesh, pos, scale, color, rot=None):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": mesh, "color": color}]}
    if rot:
        o["rotation"] = rot
    return o


def truck(index):
    body_col, bed_col, top, accel, pieces = TRUCKS[index]
    # The generated "truck" model: 8 m long, cab at +z, open bed from z = -3.8 to 1.2 (floor 1.35 m).
    body = {"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "truck", "color": body_col}]}
    rocks = []
    for i in range(pieces):
        x = [-0.65, 0.0, 0.65][i % 3]
        z = 0.3 - 1.3 * (i // 3)
        rocks.append({
            "name": "Rock (%d)" % i, "position": [x, 2.15, z], "scale": [0.9, 0.8, 0.9],
            "components": [
                {"type": "MeshRenderer", "mesh": "sphere", "color": ROCK},
                {"type": "SphereCollider", "radius": 0.5},
                {"type": "Rigidbody", "isKinematic": True, "useGravity": True, "mass": 50},
                {"type": "ObjectDropScript"},
            ]})
    load = {"name": "Load", "active": False, "children": [
        part("Heap", "box", [0, 1.55, -1.3], [2.2, 0.4, 4.8], bed_col)] + rocks}
    beacon = {"name": "Beacon", "children": [part("Lamp", "box", [0, 3.45, 2.9], [0.9, 0.15, 0.3], [1, 0.55, 0.05, 1])]}
    bus = {"name": "BusCollider", "tag": "Bus",
           "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 1.4, 0], "size": [2.4, 2.0, 7.8]}]}
    beams = {"name": "Beams", "children": [
        {"name": "Beam " + side, "position": [x, 1.1, 4.05],
         "components": [{"type": "Light", "lightType": 1, "intensity": 1.2, "range": 10, "color": [1, 0.95, 0.8, 1]},
                        {"type": "MeshRenderer", "mesh": "sphere", "color": [1, 0.97, 0.8, 1]}],
         "scale": [0.35, 0.35, 0.1]}
        for side, x in (("L", -0.8), ("R", 0.8))]}
    headlights = {"name": "Headlights", "tag": "HeadLight", "children": [beams]}
    sensor = {"name": "StuckSensor",
              "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 1.0, 4.6], "size": [2.6, 1.4, 1.0]},
                             {"type": "TruckStuck"}]}
    # The player's marker: a red disc painted on the cab roof, behind the beacon.
    dot = part("Playerdot", "cylinder", [0, 3.34, 2.0], [1.1, 0.03, 1.1], [0.9, 0.1, 0.1, 1])
    return {
        "name": "Truck%d" % index, "tag": "Player",
        "components": [
            {"type": "BoxCollider", "center": [0, 1.6, 0], "size": [2.6, 3.2, 8.2]},
            {"type": "CarController", "useKeyboard": True, "maxSpeed": top, "maxReverseSpeed": 5,
             "acceleration": accel, "turnRate": 65, "bumperDistance": 4.2},
            {"type": "Animator"},
            {"type": "TruckTipper", "tailDistance": 5.2, "dropHeight": 2.2},
            {"type": "TruckSetOff"},
            {"type": "AudioSource", "clip": {"resource": "Sounds/engine_running"}, "loop": True, "volume": 0.3,
             "playOnAwake": True},
        ],
        # Child order matters: 1 is the load; 2 is hidden by the level controller on level 3.
        "children": [body, load, beacon, bus, headlights, sensor, dot],
    }
