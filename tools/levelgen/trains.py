"""The eight locomotive templates (Trains/Train0 … Trains/Train7): a locomotive tagged "Player"
with its wagons, a chase camera tagged "MainCamera" and four extra cameras on the locomotive
(cab, roof, side, rear) that the level's camera button cycles through."""
from scene import obj, comp, ref, res, mesh, box

# index: look, locomotive model, body colour, wagon count, wagon model, wagon colour
TRAINS = [
    ("small red shunter", "locomotive_diesel", (0.82, 0.16, 0.12), 2, "wagon_passenger", (0.75, 0.2, 0.15)),
    ("green regional diesel", "locomotive_diesel", (0.2, 0.6, 0.3), 2, "wagon_passenger", (0.25, 0.55, 0.32)),
    ("blue intercity", "locomotive_electric", (0.15, 0.3, 0.75), 3, "wagon_passenger", (0.2, 0.35, 0.7)),
    ("white high-speed set", "locomotive_highspeed", (0.94, 0.94, 0.96), 3, "wagon_passenger", (0.92, 0.92, 0.94)),
    ("orange freight locomotive", "locomotive_diesel", (0.95, 0.5, 0.1), 4, "wagon_goods", (0.45, 0.3, 0.2)),
    ("black heritage steam", "locomotive_steam", (0.1, 0.1, 0.11), 2, "wagon_passenger", (0.45, 0.12, 0.1)),
    ("silver electric", "locomotive_electric", (0.72, 0.74, 0.78), 3, "wagon_passenger", (0.7, 0.72, 0.76)),
    ("yellow double-deck", "locomotive_electric", (0.96, 0.82, 0.15), 3, "wagon_double", (0.95, 0.8, 0.2)),
]

# The controller sets the top speed of locomotives 0-4 itself; the others carry their own, which
# it reads from its train_MaxSpeed field (walker units).
OWN_TOP_SPEED = {5: 18, 6: 22, 7: 28}

LOCO = "trainLocomotor"
CAR_GAP = 12.5  # distance between car centres along the track

# Extra cameras mounted on the locomotive, in cycle order; the cab camera's place is the
# model's (CAB_VIEW).
CAMERAS = [
    ("cabCamera", None, None, 70),
    ("roofCamera", (0, 7.5, -14), (18, 0, 0), 60),
    ("sideCamera", (9, 3.5, 6), (8, -120, 0), 55),
    ("rearCamera", (0, 6, -70), (6, 0, 0), 55),
]

# The driver's eye per locomotive model, looking ahead: just in front of the windscreen (the
# glass and the body are solid, so an eye behind them would see the cab's inside faces).
# Box cabs: the driver's side of the flat front window; steam: the right spectacle window behind
# the boiler; high speed: above the sloping screen of the nose.
CAB_VIEW = {
    "locomotive_diesel": ((0.55, 2.95, 5.75), (6, 0, 0)),
    "locomotive_electric": ((0.55, 2.95, 5.75), (6, 0, 0)),
    "locomotive_steam": ((1.0, 3.4, -1.95), (5, 0, 0)),
    "locomotive_highspeed": ((0.4, 3.3, 4.3), (7, 0, 0)),
}


def sound_controller():
    return comp("OvTrainSoundController", hornClip=res("Sounds/Rail/horn"), goingClip=res("Sounds/Rail/going"),
                stoppingClip=res("Sounds/Rail/stopping"), doorsClip=res("Sounds/Rail/doors"))


def wagon(n, model, color, last):
    return obj("trainVagon_%d" % n, tag="trainVagon", pos=(0, 0, -CAR_GAP * n), comps=[
        comp("BoxCollider", center=[0, 1.5, 0], size=[2.8, 3.4, 11.2]),
        comp("SplineWalker", isLocomotor=False, isLastVagon=last, speed=0, theLocomotor=ref("~/" + LOCO)),
        comp("Animator"),
    ], children=[obj("body", comps=[mesh(model, color)])])


def locomotive_components(index):
    """Components on the locomotive; extended by the career's own once it lands."""
    cams = [ref("~/%s/%s" % (LOCO, c[0])) for c in CAMERAS]
    own = [comp("TrainTopSpeed", train_MaxSpeed=OWN_TOP_SPEED[index])] if index in OWN_TOP_SPEED else []
    return own + [
        comp("BoxCollider", center=[0, 1.5, 0], size=[2.8, 3.4, 11.5]),
        comp("AudioSource", playOnAwake=False),
        sound_controller(),
        comp("SplineWalker", isLocomotor=True, speed=0, trainTimeToStopAtStation=20, additionalCameras=cams),
        comp("CalculateMileage"),
        comp("LevelCompleteCall_Handler"),
        comp("WrongPath_CompleteEvent_Handler"),
        comp("WrongPath_FailEvent_Handler", explosionPrefab=res("Effects/Explosion"),
             explosionSpawnPoint=ref("~/%s/explosionPoint" % LOCO)),
    ]


def headlights():
    """The locomotive's headlamps, switched by the HUD's lights button: its child 0 (shown at the
    start, as the button starts with its ON half lit) holds the two lamps on the nose and the
    lights that fall on the track ahead."""
    lamps = [obj("Lamp " + side, pos=(x, 1.3, 5.85), scale=(0.45, 0.45, 0.12), comps=[mesh("sphere", (1, 0.97, 0.8))])
             for side, x in (("L", -0.85), ("R", 0.85))]
    beams = [obj("Beam (%d)" % i, pos=(0, height, z), comps=[
        comp("Light", lightType=1, intensity=intensity, range=reach, color=[1, 0.95, 0.8, 1])])
        for i, (z, height, reach, intensity) in enumerate(((16, 3.5, 20, 1.2), (32, 4.5, 24, 1.0)))]
    return obj("headLights", tag="HeadLight", children=[obj("Beams", children=lamps + beams)])


def train_template(index):
    look, model, color, wagons, wmodel, wcolor = TRAINS[index]
    loco_children = [
        obj("body", comps=[mesh(model, color)]),
        obj("details"),
        # Child 2: a roof aerial, taken down on the level with the low road bridge.
        obj("roofGear", pos=(0, 4.1, -2.5), children=[
            box("base", (0, 0, 0), (0.6, 0.12, 0.6), (0.2, 0.2, 0.22)),
            box("mast", (0, 0.45, 0), (0.08, 0.8, 0.08), (0.3, 0.3, 0.32), rot=(0, 0, 12)),
        ]),
    ]
    for name, pos, rot, fov in CAMERAS:
        near = {}
        if pos is None:
            pos, rot = CAB_VIEW[model]
            near = dict(nearClipPlane=0.1)
        loco_children.append(obj(name, pos=pos, rot=rot, active=False,
                                 comps=[comp("Camera", fieldOfView=fov, farClipPlane=900, **near)]))
    loco_children.append(obj("explosionPoint", pos=(0, 2, 4)))
    # The chase camera looks at this point just ahead of the locomotive and stands behind it, so
    # the locomotive and its first coach show in the middle of the picture.
    loco_children.append(obj("cameraTarget", pos=(0, 1, 6)))
    loco_children.append(headlights())
    root_children = [
        obj("MainCamera", tag="MainCamera", pos=(0, 9, -24), rot=(14, 0, 0), comps=[
            comp("Camera", fieldOfView=60, farClipPlane=900),
            comp("AudioListener"),
            comp("CarFollowCamera", target=ref("~/%s/cameraTarget" % LOCO), distance=36, height=12,
                 lookAtHeight=0, heightDamping=3, rotationDamping=2.5),
        ]),
        obj(LOCO, tag="Player", comps=locomotive_components(index), children=loco_children),
    ]
    for n in range(1, wagons + 1):
        root_children.append(wagon(n, wmodel, wcolor, n == wagons))
    return {"//": "Generated by tools/levelgen (do not edit): locomotive %d, %s, %d wagons." % (index, look, wagons),
            "name": "Train%d" % index, "children": root_children}


def explosion_template():
    """The crash effect a wrong path's fail volume creates at the locomotive."""
    return {"//": "Generated by tools/levelgen (do not edit): the crash effect.",
            "name": "Explosion", "children": [
                obj("fireball", pos=(0, 2, 0), scale=(7, 6, 7), comps=[mesh("sphere", (1.0, 0.55, 0.1))]),
                obj("core", pos=(0, 2.5, 0), scale=(4, 4, 4), comps=[mesh("sphere", (1.0, 0.9, 0.4))]),
                obj("smoke", pos=(0, 7, 0), scale=(9, 5, 9), comps=[mesh("sphere", (0.25, 0.25, 0.27))]),
                obj("flash", pos=(0, 4, 0), comps=[comp("Light", lightType=1, intensity=3, range=40,
                                                        color=[1, 0.6, 0.2, 1])]),
            ]}
