"""The career components on the level objects, by the names and fields the game reflects.
With ENABLED false they are left out and the volumes carry only their tags and colliders (a scene
for looking at the layout alone)."""
from scene import comp, ref

ENABLED = True
CONTROLLER = "/GamePlay"
GSH = ref(CONTROLLER, "Gameplay_Script_Handler")

# Every departure stage (one per pick-up station); their arrays are filled in once every level
# is built.
STAGES = []


def c(type_, **fields):
    return comp(type_, **fields) if ENABLED else None


def speed_limit(shown, horn, hud):
    # The component raises the scene's value by 20 when it starts.
    return c("SpeedLimit_Handler", Limit=float(shown - 20), speedLimitText=ref(hud.limit_text, "Text"),
             blowHorn=horn, GamePlayScriptHandler=GSH)


def signal_volume(signal, other, for_signals, for_brakes, hud):
    return c("Signal_Identifier_EventManager", signal=ref(signal), otherTrain=ref(other),
             forApplyBreaks=for_brakes, forSignals=for_signals, applyBrakes=ref(hud.brake_prompt))


def barrier_volume(barrier1, barrier2, props):
    return c("Car_Barrier_Handler", anim1=ref(barrier1, "Animator"), anim2=ref(barrier2, "Animator"),
             carProps=ref(props))


def tutorial(turn_right=False, turn_left=False, brake=False):
    return c("TutorailHandlerScript", turnRight=turn_right, turnLeft=turn_left, brake=brake, Gameplay_Handler=GSH)


def turning(path, hud):
    return c("TurningSlider_Access", newPath=ref(path, "pathNodes"), turnRight=ref(hud.turn_right_hint))


def stage(index, door_button, opened):
    s = c("PickUp_SecondStage", doorOpen=ref(door_button), selectedlevel=index, doorOpened=opened)
    if s is not None:
        STAGES.append(s)
    return s


def depart_canvas(hud, index, zone, zone_scale, heading):
    """Child 0 of a pick-up stop zone, shown when the train has stopped there: a screen canvas
    with the button that closes the doors and departs (the departure branch of this station's
    own pick-up stage)."""
    return hud.depart_canvas(index, zone, zone_scale, heading)
