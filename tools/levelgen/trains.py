"""The eight locomotive templates (Trains/Train0 … Trains/Train7): a locomotive tagged "Player"
with its wagons, a chase camera tagged "MainCamera" and four extra cameras on the locomotive
(cab, roof, side, rear) that the level's camera button cycles through."""
from scene import obj, comp, ref, res, mesh, box

# index: look, body colour, accent colour, wagon count, wagon kind, wagon colour
TRAINS = [
    ("small red shunter", (0.82, 0.16, 0.12), (0.95, 0.85, 0.2), 2, "passenger", (0.75, 0.2, 0.15)),
    ("green regional diesel", (0.2, 0.6, 0.3), (0.95, 0.95, 0.9), 2, "passenger", (0.25, 0.55, 0.32)),
    ("blue intercity", (0.15, 0.3, 0.75), (0.9, 0.9, 0.95), 3, "passenger", (0.2, 0.35, 0.7)),
    ("white high-speed set", (0.94, 0.94, 0.96), (0.85, 0.1, 0.1), 3, "passenger", (0.92, 0.92, 0.94)),
    ("orange freight locomotive", (0.95, 0.5, 0.1), (0.15, 0.15, 0.15), 4, "goods", (0.45, 0.3, 0.2)),
    ("black heritage steam", (0.1, 0.1, 0.11), (0.75, 0.1, 0.1), 2, "passenger", (0.45, 0.12, 0.1)),
    ("silver electric", (0.72, 0.74, 0.78), (0.1, 0.35, 0.8), 3, "passenger", (0.7, 0.72, 0.76)),
    ("yellow double-deck", (0.96, 0.82, 0.15), (0.2, 0.2, 0.25), 3, "doubledeck", (0.95, 0.8, 0.2)),
]

LOCO = "trainLocomotor"
CAR_GAP = 12.5  # distance between car centres along the track

# Extra cameras mounted on the locomotive, in cycle order.
CAMERAS = [
    ("cabCamera", (0, 3.1, 4.6), (8, 0, 0), 70),
    ("roofCamera", (0, 7.5, -14), (18, 0, 0), 60),
    ("sideCamera", (9, 3.5, 6), (8, -120, 0), 55),
    ("rearCamera", (0, 6, -70), (6, 0, 0), 55),
]


def sound_controller():
    return comp("OvTrainSoundController", hornClip=res("Sounds/Rail/horn"), goingClip=res("Sounds/Rail/going"),
                stoppingClip=res("Sounds/Rail/stopping"), doorsClip=res("Sounds/Rail/doors"))


def loco_extras(index, accent):
    """Per-look details on the locomotive body."""
    parts = [box("stripe", (0, 1.35, 0), (2.86, 0.35, 11.3), accent)]
    if index == 5:
        parts.append(obj("chimney", pos=(0, 4.0, 4.2), scale=(0.7, 0.9, 0.7), comps=[mesh("cylinder", (0.12, 0.12, 0.12))]))
        parts.append(obj("boiler", pos=(0, 2.6, 1.5), rot=(90, 0, 0), scale=(2.3, 4.0, 2.3),
                         comps=[mesh("cylinder", (0.15, 0.15, 0.16))]))
    if index == 3:
        parts.append(box("nose", (0, 1.6, 6.4), (2.6, 1.6, 1.4), (0.94, 0.94, 0.96)))
    return parts


def wagon(index, n, kind, color, last):
    parts = [obj("body", comps=[mesh("wagon", color)])]
    if kind == "goods":
        parts = [box("body", (0, 1.3, 0), (2.7, 1.6, 10.8), color),
                 box("load", (0, 2.5, 0), (2.3, 0.9, 9.6), (0.25, 0.22, 0.2)),
                 box("frame", (0, 0.45, 0), (2.4, 0.7, 10.4), (0.15, 0.15, 0.15))]
    elif kind == "doubledeck":
        parts = [obj("body", scale=(1, 1.3, 1), comps=[mesh("wagon", color)])]
    return obj("trainVagon_%d" % n, tag="trainVagon", pos=(0, 0, -CAR_GAP * n), comps=[
        comp("BoxCollider", center=[0, 1.5, 0], size=[2.8, 3.4, 11.2]),
        comp("SplineWalker", isLocomotor=False, isLastVagon=last, speed=0, theLocomotor=ref("~/" + LOCO)),
        comp("Animator"),
    ], children=parts)


def locomotive_components(index):
    """Components on the locomotive; extended by the career's own once it lands."""
    cams = [ref("~/%s/%s" % (LOCO, c[0])) for c in CAMERAS]
    return [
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


def train_template(index):
    look, color, accent, wagons, kind, wcolor = TRAINS[index]
    loco_children = [
        obj("body", comps=[mesh("locomotive", color)]),
        obj("details", children=loco_extras(index, accent)),
        # Child 2: roof gear, taken down on the level with the low road bridge.
        obj("roofGear", pos=(0, 3.7, 1.5), children=[
            box("base", (0, 0, 0), (1.2, 0.15, 1.6), (0.2, 0.2, 0.22)),
            box("arm", (0, 0.5, 0), (0.1, 0.9, 0.1), (0.3, 0.3, 0.32), rot=(0, 0, 20)),
        ]),
    ]
    for name, pos, rot, fov in CAMERAS:
        loco_children.append(obj(name, pos=pos, rot=rot, active=False,
                                 comps=[comp("Camera", fieldOfView=fov, farClipPlane=900)]))
    loco_children.append(obj("explosionPoint", pos=(0, 2, 4)))
    # The chase camera looks at this point ahead of the locomotive and stands behind it.
    loco_children.append(obj("cameraTarget", pos=(0, 1, 18)))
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
        root_children.append(wagon(index, n, kind, wcolor, n == wagons))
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
