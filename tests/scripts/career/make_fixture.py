# Writes level.json, the small gameplay scene the career scenarios run on (kept in the tree; run
# again after editing this file). Two train levels on a straight line along +z: level 1 with a
# final zone, level 2 with a pick-up zone before the final one; the arrays run up to level 12
# (levels 3..12 reuse level 2's objects) so level numbers above 10 can be tested.
import json


def node(i, z, x=0.0):
    return {"name": f"node ({i})", "tag": "railSingleNode", "position": [x, 0, z], "components": [{"type": "bNode"}]}


def block(name, x, z0, length, step=5):
    n = int(length / step) + 1
    return {"name": name, "tag": "railBlock", "position": [x, 0, z0],
            "children": [{"name": "rail", "tag": "railComponent", "components": [{"type": "pathNodes"}],
                          "children": [node(i, i * step) for i in range(n)]}]}


def zone(name, tag, z, x=0.0, child=False):
    o = {"name": name, "tag": tag, "position": [x, 1, z],
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [6, 6, 12]},
                        {"type": "MeshRenderer", "mesh": "box"}]}
    if child:
        o["children"] = [{"name": "Marker", "active": False}]
    return o


def people(name, n):
    return {"name": name, "components": [{"type": "Person_MovementHandler"}],
            "children": [{"name": f"Person{i}", "components": [
                {"type": "Animator"}, {"type": "BoxCollider", "size": [0.5, 1.8, 0.5]},
                {"type": "WaypointMover", "enabled": False, "positions": [[3, 0, 5], [1, 0, 9]], "speed": 2}]}
                for i in range(n)]}


def level(name, x, extra):
    return {"name": name, "active": False, "position": [0, 0, 0], "children": [
        {"name": "Station", "children": [people("People", 2)]},
        {"name": "Props"},
        {"name": "Start", "position": [x, 0, 7.5]},
        block("railBlock_" + name, x, 0, 400),
    ] + extra}


train = {"name": "Train", "children": [
    {"name": "trainLocomotor", "tag": "Player", "components": [
        {"type": "BoxCollider", "center": [0, 1.5, 0], "size": [2.8, 3.4, 5]},
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "SplineWalker", "isLocomotor": True, "speed": 0,
         "additionalCameras": [{"ref": "~/trainLocomotor/CabCamera"}, {"ref": "~/trainLocomotor/RoofCamera"}]},
        {"type": "LevelCompleteCall_Handler"},
        {"type": "CalculateMileage"},
        {"type": "WrongPath_CompleteEvent_Handler"},
        {"type": "WrongPath_FailEvent_Handler", "explosionPrefab": {"resource": "Fixtures/Explosion"},
         "explosionSpawnPoint": {"ref": "~/trainLocomotor/ExplosionPoint"}}],
     "children": [
        {"name": "CabCamera", "active": False, "components": [{"type": "Camera"}]},
        {"name": "RoofCamera", "active": False, "components": [{"type": "Camera"}]},
        {"name": "Lamp"},
        {"name": "ExplosionPoint", "position": [0, 2, 3]}]},
    {"name": "trainVagon_1", "tag": "trainVagon", "position": [0, 0, -6], "components": [
        {"type": "BoxCollider", "center": [0, 1.5, 0], "size": [2.8, 3.4, 5]},
        {"type": "Animator"},
        {"type": "SplineWalker", "speed": 0, "isLastVagon": True, "theLocomotor": {"ref": "~/trainLocomotor"}}]},
]}

label = lambda name, text="", color=None: {"name": name, "components": [
    {"type": "RectTransform", "sizeDelta": [80, 20]}, {"type": "Text", "raycastTarget": False, "text": text, **({"color": color} if color else {})}]}


_slot = [0]


def button(name, target, method, active=True, extra=()):
    _slot[0] += 1  # each button on its own place, so none covers another
    return {"name": name, "active": active, "components": [
        {"type": "RectTransform", "anchoredPosition": [-600 + 90 * _slot[0], -300], "sizeDelta": [80, 40]},
        {"type": "Image"},
        {"type": "Button", "onClick": [{"target": {"ref": target}, "component": "Gameplay_Script_Handler"
                                        if method != "trainStopped_PeopleInit" else "PickUp_SecondStage",
                                        "method": method}]}] + list(extra)}


C = "/Controller"
hud = {"name": "HUD", "components": [{"type": "Canvas"}, {"type": "HUD",
        "accel_Slider": {"ref": "/HUD/gp_1/Throttle"}, "leftRight_scroll": {"ref": "/HUD/gp_2/Steer"}}],
       "children": [
    {"name": "gp_1", "children": [
        {"name": "Throttle", "components": [{"type": "RectTransform", "anchoredPosition": [560, 0],
                                              "sizeDelta": [60, 300]}, {"type": "Slider"}]},
        {"name": "Brake", "components": [{"type": "RectTransform", "anchoredPosition": [450, -250], "sizeDelta": [80, 80]},
                                          {"type": "Image"}, {"type": "EventTrigger",
            "onPointerDown": [{"target": {"ref": "/HUD"}, "component": "HUD", "method": "applyBrakes_Down"}],
            "onPointerUp": [{"target": {"ref": "/HUD"}, "component": "HUD", "method": "applyBrakes_Up"}]}]}]},
    {"name": "gp_2", "children": [
        {"name": "Steer", "components": [{"type": "RectTransform", "anchoredPosition": [-450, -150], "sizeDelta": [300, 60]},
                                          {"type": "Scrollbar", "value": 0.5}]}]},
    {"name": "gp_3", "children": [button("Horn", C, "playHorn_Sound", extra=[{"type": "Animator", "enabled": False}])]},
    {"name": "TouchPad"},
    {"name": "DrvCanvas", "active": False},
    {"name": "DrvCamera", "active": False, "components": [{"type": "CarFollowCamera"}]},
    label("Speed", "0", [1, 0, 0, 1]), label("Score", "0", [0, 1, 0, 1]), label("Limit"), dict(label("Timer"), components=label("Timer")["components"] + [{"type": "Animator", "enabled": False}]),
    label("Mileage"),
    {"name": "Objective", "active": False, "children": [{"name": "Panel", "children": [label("Text")]},
                                                        button("Ok", C, "Ok_dailoug_pressed")]},
    {"name": "Loading", "active": False},
    {"name": "Pause", "active": False}, {"name": "Fail", "active": False}, {"name": "Complete", "active": False},
    {"name": "Rate", "active": False}, {"name": "WellDone", "active": False},
    {"name": "UnlockTrain", "active": False}, {"name": "Congrats", "active": False},
    label("MilageCount"), label("CoinCount"),
    button("DoorButton", C, "openDoor", active=False),
    button("Skip", C, "skipanimations", active=False),
    button("OtherDoor", C, "trainStopped_PeopleInit", active=False),
    button("DepartButton", "/DepartStage", "trainStopped_PeopleInit", active=False),
    {"name": "Accelerate", "active": False}, {"name": "TurnRight", "active": False},
    {"name": "BrakePrompt", "components": [{"type": "Animator", "enabled": False}]},
]}

L1 = level("Level1", 0, [zone("FinalZone", "LevelComplete_Call", 60)])
L2 = level("Level2", 40, [zone("PickUpZone", "Train_Stop", 40, 40, child=True),
                          zone("FinalZone", "LevelComplete_Call", 120, 40),
                          {"name": "Stopper"}, {"name": "SecStop", "children": [{"name": "Marker"}]},
                          people("StopPeople", 2),
                          {"name": "Doorway", "position": [60, 1, 200], "components": [
                              {"type": "BoxCollider", "isTrigger": True, "size": [4, 4, 4]},
                              {"type": "DisablePerson_TrainEvent"}]},
                          {"name": "Crate", "position": [60, 1, 210], "components": [
                              {"type": "BoxCollider", "size": [1, 1, 1]}]},
                          {"name": "CutScene", "components": [{"type": "CutScene_CompleteDoor_Enabler"}]}])


def volume(name, z, comps, x=80.0, tag="Untagged", children=None):
    o = {"name": name, "tag": tag, "position": [x, 1, z],
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [6, 6, 4]}] + comps}
    if children:
        o["children"] = children
    return o


def walker_car(name, tag, z, loco=None, last=False):
    comps = [{"type": "BoxCollider", "center": [0, 1.5, 0], "size": [2.8, 3.4, 5]}]
    w = {"type": "SplineWalker", "enabled": False, "speed": 1, "isLocomotor": loco is None}
    if loco:
        w.update({"theLocomotor": {"ref": loco}, "isLastVagon": last})
    return {"name": name, "tag": tag, "position": [80, 0, z], "components": comps + [w]}


G3 = "/Levels/Level3"
L3 = level("Level3", 80, [
    volume("Limit40", 20, [{"type": "SpeedLimit_Handler", "Limit": 40, "speedLimitText": {"ref": "/HUD/Limit"},
                            "blowHorn": True, "GamePlayScriptHandler": {"ref": "/Controller"}}]),
    volume("SignalSet", 40, [{"type": "Signal_Identifier_EventManager", "signal": {"ref": G3 + "/Signal"},
                              "otherTrain": {"ref": G3 + "/OtherTrain"}, "forSignals": True, "forApplyBreaks": True,
                              "applyBrakes": {"ref": "/HUD/BrakePrompt"}}]),
    volume("SignalClear", 60, [{"type": "Signal_Identifier_EventManager", "signal": {"ref": G3 + "/Signal"}}]),
    volume("Crossing", 80, [{"type": "Car_Barrier_Handler", "anim1": {"ref": G3 + "/Arm1"},
                             "anim2": {"ref": G3 + "/Arm2"}, "carProps": {"ref": G3 + "/Cars"}}]),
    volume("BoardOff", 100, [{"type": "SignalDeactivator_Handler", "signalToDeactivator": {"ref": G3 + "/Board"}}]),
    volume("TrackCamera", 120, [{"type": "followcamera"}],
           children=[{"name": "Camera", "active": False, "components": [{"type": "Camera"}]}]),
    volume("Stop", 140, [{"type": "StopTrain_Movement"}]),
    volume("Adder", 160, [{"type": "Node_Path_Adder"}]),
    volume("Removal", 300, [{"type": "NPC_TrainDeactivator"}]),
    # Off the line, for scenarios that put a car into them.
    volume("BrakeAsk", 40, [{"type": "Signal_Identifier_EventManager", "signal": {"ref": G3 + "/Signal"},
                             "forApplyBreaks": True, "applyBrakes": {"ref": "/HUD/BrakePrompt"}}], x=200),
    volume("Limit12", 40, [{"type": "SpeedLimit_Handler", "Limit": 12.6, "speedLimitText": {"ref": "/HUD/Limit"},
                            "GamePlayScriptHandler": {"ref": "/Controller"}}], x=220),
    {"name": "Signal", "components": [{"type": "Signal_Identifier"}],
     "children": [{"name": "StopLamp", "active": False}, {"name": "ClearLamp"}]},
    {"name": "Arm1", "components": [{"type": "Animator"}]}, {"name": "Arm2", "components": [{"type": "Animator"}]},
    {"name": "Cars", "children": [{"name": f"Car{i}", "position": [70, 0, 80 + 4 * i], "components": [
        {"type": "WaypointMover", "enabled": False, "positions": [[90, 0, 80 + 4 * i]], "speed": 3}]}
        for i in range(2)]},
    {"name": "Board"},
    {"name": "OtherTrain", "active": False, "components": [{"type": "TrainNPC_MovementIncrease",
                                                            "trainLocomotive": [None, None]}],
     "children": [{"name": "Cars", "children": [
         walker_car("npcLocomotor", "Untagged", -40),
         walker_car("npcVagon", "trainVagon", -46, loco=G3 + "/OtherTrain/Cars/npcLocomotor", last=True)]},
         {"name": "Whistle", "active": False}]},
    {"name": "Mover", "active": False, "components": [
        {"type": "WaypointMover", "enabled": False, "positions": [[0, 0, 0]]}, {"type": "Delayed_SplineMoveEnabler"}]},
])
G4 = "/Levels/Level4"


def choice(name, tag, z, path):
    return volume(name, z, [{"type": "TurningSlider_Access", "newPath": {"ref": G4 + "/" + path + "/rail"},
                             "turnRight": {"ref": "/HUD/TurnRight"}}], x=120, tag=tag)


def branch(name, x, z0):
    b = block(name, x, z0, 200)
    b["children"][0]["active"] = False  # the branch's path waits for the choice
    return b


# Level 4: one line with a choice volume for each branch, each branch a line beside it.
L4 = level("Level4", 120, [
    choice("Straight", "Straight", 20, "railBlock_straight"),
    choice("Left", "Turn Left", 40, "railBlock_left"),
    choice("Right", "Turn Right", 60, "railBlock_right"),
    branch("railBlock_straight", 112, 25),
    branch("railBlock_left", 128, 45),
    branch("railBlock_right", 121, 64),  # starts at the switch, so the wagon passes the volume too
])

# Always active, off every line: scenarios put the locomotive into them.
trackside = {"name": "Trackside", "children": [
    volume("TutRight", 0, [{"type": "TutorailHandlerScript", "turnRight": True,
                            "Gameplay_Handler": {"ref": "/Controller"}}], x=-100),
    volume("TutLeft", 0, [{"type": "TutorailHandlerScript", "turnLeft": True,
                           "Gameplay_Handler": {"ref": "/Controller"}}], x=-120),
    volume("TutBrake", 0, [{"type": "TutorailHandlerScript", "brake": True,
                            "Gameplay_Handler": {"ref": "/Controller"}}], x=-140),
    volume("WrongStop", 0, [], x=-160, tag="Train_Collided_TriggerComplete"),
    volume("Crash1", 0, [], x=-180, tag="Train_Collided_TriggerFail"),
    volume("Crash2", 0, [], x=-200, tag="Train_Collided_TriggerFail"),
]}
levels = [None, "/Levels/Level1", "/Levels/Level2", "/Levels/Level2", "/Levels/Level2", "/Levels/Level3",
          "/Levels/Level4"] + ["/Levels/Level2"] * 6
ref = lambda p: {"ref": p} if p else None

scene = {
    "//": "Generated by make_fixture.py.",
    "scene": "CareerLevel",
    "resources": {
        "Sounds/Career/gp": {"type": "AudioClip", "duration": 60},
        "Sounds/Career/click": {"type": "AudioClip", "duration": 0.2},
        "Sounds/Career/doors": {"type": "AudioClip", "duration": 1},
        "Sounds/Career/brake": {"type": "AudioClip", "duration": 1},
        "Sounds/Career/complete": {"type": "AudioClip", "duration": 2},
        "Sounds/Career/fail": {"type": "AudioClip", "duration": 2},
        "Sounds/Career/horn": {"type": "AudioClip", "duration": 1.5},
        "Career/doorClosed": {"type": "Sprite", "width": 8, "height": 8},
        "Career/doorOpen": {"type": "Sprite", "width": 8, "height": 8, "color": [0, 1, 0, 1]},
    },
    "templates": {"Fixtures/Train": train, "Fixtures/Explosion": {"name": "Explosion", "tag": "Explosion"},
                  "Fixtures/Truck": {"name": "Truck", "tag": "Player", "components": [
                      {"type": "BoxCollider", "size": [3, 3, 6]}, {"type": "Animator"},
                      {"type": "AudioSource", "playOnAwake": False}],
                      "children": [{"name": "Load", "active": False}]}},
    "objects": [
        {"name": "Services", "children": [
            {"name": "StorePlugin", "components": [{"type": "MyStorePlugin", "initialCoins": 1000}]},
            {"name": "SoundManager", "components": [{"type": "SoundManager_Script",
                "gpSound": {"resource": "Sounds/Career/gp"}, "buttonClick": {"resource": "Sounds/Career/click"},
                "trainDoors": {"resource": "Sounds/Career/doors"}, "trainBrake": {"resource": "Sounds/Career/brake"},
                "levelComplete": {"resource": "Sounds/Career/complete"}, "levelFail": {"resource": "Sounds/Career/fail"}}],
             "children": [{"name": n, "components": [{"type": "AudioSource", "playOnAwake": False}]}
                          for n in ["Music", "Unused", "Effects", "Jingle"]]}]},
        {"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Sun", "components": [{"type": "Light"}]},
        {"name": "Watcher", "position": [10, 5, 7.5], "components": [{"type": "Camera"}, {"type": "LookAtTrain",
                                                                     "target": {"ref": "/Sun"}}]},
        {"name": "Ambience", "tag": "Train_Amb", "components": [{"type": "AudioSource", "playOnAwake": False}]},
        {"name": "Controller", "components": [
            {"type": "AudioSource", "playOnAwake": False, "clip": {"resource": "Sounds/Career/horn"}},
            {"type": "Gameplay_Script_Handler",
             "objective_dailoug": ref("/HUD/Objective"),
             "objectiveText": [f"Objective {i}" for i in range(1, 13)],
             "gp_1": ref("/HUD/gp_1"), "gp_2": ref("/HUD/gp_2"), "gp_3": ref("/HUD/gp_3"),
             "touchPad": ref("/HUD/TouchPad"), "drvCanvas": ref("/HUD/DrvCanvas"), "drvCamera": ref("/HUD/DrvCamera"),
             "loadingScreenObject": ref("/HUD/Loading"),
             "pause_dailoug": ref("/HUD/Pause"), "level_fail": ref("/HUD/Fail"), "level_complete": ref("/HUD/Complete"),
             "totalLevels": [ref(p) for p in levels],
             "trucks": [{"resource": "Fixtures/Truck"}],
             "truckLevels": [None, ref("/TruckLevels/Mine1"), ref("/TruckLevels/Mine2")],
             "startingPositions": [None, ref("/TruckLevels/Mine1/Start")],
             "trains": [{"resource": "Fixtures/Train"}, {"resource": "Fixtures/Train"}, {"resource": "Fixtures/Train"},
                        {"resource": "Fixtures/Train"}, {"resource": "Fixtures/Train"}, {"resource": "Fixtures/Train"}],
             "AccelerateTutorial": ref("/HUD/Accelerate"), "TurnRightTutorial": ref("/HUD/TurnRight"),
             "BrakeTutorial": ref("/HUD/BrakePrompt"),
             "rate_us_dialoug": ref("/HUD/Rate"), "openDoor_button": ref("/HUD/DoorButton"),
             "_hud": ref("/HUD"),
             "speedText": ref("/HUD/Speed"), "currentScoreText": ref("/HUD/Score"), "currentLimit": ref("/HUD/Limit"),
             "totalTime_Aloted": [240, 200, 220, 240, 260, 280, 300, 300, 320, 360, 300, 360],
             "train_MaxSpeed": 18,
             "doors": [{"resource": "Career/doorClosed"}, {"resource": "Career/doorOpen"}],
             "door_Open_button": ref("/HUD/DoorButton"), "otherDoor_OpenButton": ref("/HUD/OtherDoor"),
             "directionLight": ref("/Sun"),
             "mileageText": ref("/HUD/Mileage"), "Skip": ref("/HUD/Skip"), "wellDoneDriver": ref("/HUD/WellDone"),
             "HornButton": ref("/HUD/gp_3/Horn"),
             "congratsText": ref("/HUD/Congrats"), "milageText": ref("/HUD/MilageCount"),
             "coinText": ref("/HUD/CoinCount"), "unlockNewTrain": ref("/HUD/UnlockTrain")},
            {"type": "TimeScript", "TimerText": ref("/HUD/Timer"), "mm_ss": True},
            {"type": "PickUp_SecondStage",
             "endStopper": [ref("/Levels/Level2/Stopper")] * 9,
             "trainStop_Person": [ref("/Levels/Level2/StopPeople")] * 9,
             "trainSec_Stops": [ref("/Levels/Level2/SecStop")] * 9,
             "doorOpen": ref("/HUD/OtherDoor")}]},
        hud,
        {"name": "Levels", "children": [L1, L2, L3, L4]},
        {"name": "DepartStage", "components": [{"type": "PickUp_SecondStage", "doorOpened": True,
                                                "endStopper": [ref("/Levels/Level2/Stopper")],
                                                "trainStop_Person": [ref("/Levels/Level2/StopPeople")],
                                                "trainSec_Stops": [ref("/Levels/Level2/SecStop")],
                                                "doorOpen": ref("/HUD/DepartButton")}]},
        trackside,
        {"name": "TruckLevels", "children": [
            {"name": "Mine1", "active": False, "children": [{"name": "Start", "position": [500, 0, 20],
                                                            "rotation": [0, 90, 0]}]},
            {"name": "Mine2", "active": False}]},
    ],
}

with open("level.json", "w") as f:
    json.dump(scene, f, indent=1)
    f.write("\n")

# The same scene without its services object (no store, no sound manager).
scene["scene"] = "CareerLevelBare"
scene["objects"] = [o for o in scene["objects"] if o["name"] != "Services"]
with open("bare.json", "w") as f:
    json.dump(scene, f, indent=1)
    f.write("\n")
