"""The driver's screen of "Level1" (1280×720 reference): the driving controls in their groups,
the labels, the door buttons, every dialog and prompt, and the loading screen with its hints.
Bindings call the level controller and the HUD by method name."""
import career as C
from scene import obj, comp, ref, res, binding, EXPAND
from table import HINTS
from truck_levels import headlight_button

ROOT = "/HUD"
GSH = C.CONTROLLER

WHITE = (1, 1, 1, 1)
DARK = (0.08, 0.1, 0.14, 0.88)
DIM = (0, 0, 0, 0.55)
BLUE = (0.2, 0.5, 0.95, 1)
GREEN = (0.2, 0.75, 0.35, 1)
RED = (0.85, 0.2, 0.2, 1)
ORANGE = (0.95, 0.55, 0.15, 1)
YELLOW = (1, 0.85, 0.2, 1)
GREY = (0.35, 0.38, 0.42, 0.9)

CENTER = 4  # text alignment: middle centre

SPRITES = {
    "Career/doorsOpen": (0.2, 0.75, 0.35),
    "Career/doorsClose": (0.95, 0.55, 0.15),
    "Career/horn": (0.95, 0.8, 0.2),
    "Career/hint": (0.1, 0.3, 0.6),
}


def rect(anchor, pos, size, pivot=None):
    r = comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor), anchoredPosition=list(pos),
             sizeDelta=list(size))
    if pivot:
        r["pivot"] = list(pivot)
    return r


def stretch():
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[0, 0], sizeDelta=[0, 0])


def label(name, text, anchor, pos, size, font=28, colour=WHITE, align=CENTER, active=None):
    return obj(name, active=active, comps=[rect(anchor, pos, size),
                                           comp("Text", text=text, fontSize=font, color=list(colour),
                                                alignment=align)])


def caption(name, text, anchor, pos, size, font=18, colour=YELLOW):
    """A small label on a dark backing, readable over sky and grass alike."""
    return obj(name, comps=[rect(anchor, pos, size), comp("Image", color=list(DARK))],
               children=[text_child(text, font, colour)])


def text_child(text, font=28, colour=WHITE):
    return obj("Label", comps=[stretch(), comp("Text", text=text, fontSize=font, color=list(colour),
                                               alignment=CENTER)])


def button(name, text, anchor, pos, size, on_click, colour=BLUE, font=28, active=None, sprite="UI/button",
           extra=None, children=None):
    comps = [rect(anchor, pos, size), comp("Image", sprite=res(sprite), color=list(colour)),
             comp("Button", onClick=on_click)]
    if extra:
        comps += extra
    kids = [text_child(text, font)] if text else []
    return obj(name, active=active, comps=comps, children=kids + (children or []))


def gsh(method, argument=None):
    return binding(ref(GSH), "Gameplay_Script_Handler", method, argument)


def panel(name, title, size, children, active=False, dim=True, colour=DARK):
    """A dialog: a dimmed screen that blocks the game behind it and a panel in the middle."""
    body = obj("Panel", comps=[rect((0.5, 0.5), (0, 0), size), comp("Image", sprite=res("UI/panel"),
                                                                   color=list(colour))],
               children=children)
    kids = [body]
    if title:
        body["children"] = [label("Title", title, (0.5, 1), (0, -45), (size[0] - 40, 60), font=40, colour=YELLOW)] + \
            body.get("children", [])
    comps = [stretch(), comp("Image", color=list(DIM if dim else (0, 0, 0, 0)))]
    return obj(name, active=active, comps=comps, children=kids)


class Hud:
    def __init__(self):
        self.root = ROOT
        self.limit_text = ROOT + "/Info/LimitSign/LimitText"
        self.speed_text = ROOT + "/Info/SpeedText"
        self.score_text = ROOT + "/Info/ScoreText"
        self.mileage_text = ROOT + "/Info/MileageText"
        self.timer_text = ROOT + "/Info/TimerText"
        self.brake_prompt = ROOT + "/TrainControls/BrakeTutorial"
        self.turn_right_hint = ROOT + "/Prompts/TurnRightHint"
        self.door_button = ROOT + "/Doors/OpenDoorButton"
        self.skip_button = ROOT + "/Doors/SkipButton"
        self.pickup_door = ROOT + "/Doors/PickupDoorButton"
        self.tutorial_turn = None  # set by the scene: the level-1 tutorial volume

    # ------------------------------------------------------------------ the canvas
    def canvas(self):
        return obj("HUD", comps=[comp("Canvas", sortingOrder=0, uiScaleMode=EXPAND),
                                 C.c("HUD", accel_Slider=ref(ROOT + "/TrainControls/Throttle"),
                                     leftRight_scroll=ref(ROOT + "/Steering/SteeringControl"))],
                   children=[self.top_bar(), self.info(), self.train_controls(), self.horn_group(), self.steering(),
                             self.doors(), self.prompts(), self.dialogs(), self.loading()])

    def top_bar(self):
        """gp_1: pause and camera (both modes)."""
        return obj("TopBar", children=[
            button("PauseButton", "II", (0, 1), (60, -60), (84, 84), [gsh("pause_game_play")], colour=GREY, font=36),
            button("CameraButton", "CAM", (0, 1), (170, -60), (110, 84), [gsh("changeCamera_Angles")], colour=GREY,
                   font=24),
        ])

    def info(self):
        """Labels always on screen: countdown, score, mileage, coins, speed and limit."""
        return obj("Info", children=[
            obj("TimerBack", comps=[rect((0.5, 1), (0, -48), (200, 70)), comp("Image", color=list(DARK))]),
            obj("TimerText", comps=[rect((0.5, 1), (0, -48), (200, 70)),
                                    comp("Text", text="0", fontSize=44, color=list(WHITE), alignment=CENTER),
                                    comp("Animator", enabled=False)]),
            obj("ScoreBack", comps=[rect((1, 1), (-140, -60), (270, 92)), comp("Image", color=list(DARK))]),
            label("ScoreCaption", "SCORE", (1, 1), (-210, -36), (140, 36), font=22, colour=YELLOW),
            label("ScoreText", "0", (1, 1), (-210, -76), (140, 44), font=34, colour=(0.55, 1, 0.55, 1)),
            label("MileageCaption", "MILES", (1, 1), (-70, -36), (120, 36), font=22, colour=YELLOW),
            label("MileageText", "0", (1, 1), (-70, -76), (120, 44), font=30),
            obj("SpeedBack", comps=[rect((0.5, 0), (-40, 62), (200, 92)), comp("Image", color=list(DARK))]),
            # The speed label's own colour is the one shown over the limit; the score label's within it.
            label("SpeedText", "0", (0.5, 0), (-60, 70), (150, 70), font=56, colour=(1, 0.35, 0.3, 1)),
            label("SpeedUnit", "km/h", (0.5, 0), (-60, 28), (150, 28), font=20),
            obj("LimitSign", comps=[rect((0.5, 0), (95, 62), (92, 92)),
                                    comp("Image", sprite=res("UI/knob"), color=[0.95, 0.95, 0.95, 1])],
                children=[label("LimitText", "30", (0.5, 0.5), (0, 4), (80, 60), font=36, colour=(0.1, 0.1, 0.1, 1)),
                          label("LimitCaption", "LIMIT", (0.5, 0), (0, 10), (80, 20), font=14,
                                colour=(0.5, 0.1, 0.1, 1))]),
        ])

    def train_controls(self):
        """gp_3: the throttle slider (right edge), the brake (held) and the lights button."""
        throttle = obj("Throttle", comps=[
            rect((1, 0.5), (-70, 10), (90, 340)),
            comp("Image", sprite=res("UI/panel"), color=[0.15, 0.17, 0.2, 0.85]),
            comp("Slider", minValue=0, maxValue=1, direction=2, fillRect=ref(ROOT + "/TrainControls/Throttle/Fill", "RectTransform"),
                 handleRect=ref(ROOT + "/TrainControls/Throttle/Handle", "RectTransform")),
        ], children=[
            obj("Fill", comps=[comp("RectTransform", anchorMin=[0.25, 0], anchorMax=[0.75, 0], sizeDelta=[0, 0],
                                    pivot=[0.5, 0]), comp("Image", color=list(GREEN))]),
            obj("Handle", comps=[comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 0], sizeDelta=[10, 44]),
                                 comp("Image", sprite=res("UI/knob"), color=list(YELLOW))]),
            caption("Caption", "THROTTLE", (0.5, 1), (0, 20), (120, 30)),
        ])
        brake = button("BrakeButton", "BRAKE", (1, 0), (-220, 110), (150, 150), [], colour=RED, font=30,
                       sprite="UI/knob", extra=[comp("EventTrigger",
                                                     onPointerDown=[binding(ref(ROOT), "HUD", "applyBrakes_Down")],
                                                     onPointerUp=[binding(ref(ROOT), "HUD", "applyBrakes_Up")])])
        # The brake prompt: a ring behind the brake button (its animator pulses it).
        ring = obj("BrakeTutorial", comps=[rect((1, 0), (-220, 110), (190, 190)),
                                           comp("Image", sprite=res("UI/knob"), color=[1, 0.25, 0.2, 0.35]),
                                           comp("Animator", enabled=False)])
        # The lights button switches the locomotive's headlamps (the object tagged "HeadLight").
        # Top left beside pause and camera, clear of the door buttons and the throttle prompt.
        lights = headlight_button("HeadlightButton", (280, -60), anchor=(0, 1), parent_path=ROOT + "/TrainControls",
                                  size=84)
        return obj("TrainControls", children=[throttle, ring, brake, lights])

    def horn_group(self):
        """gp_2: the horn (both modes); its animator pulses while the horn prompt runs."""
        return obj("HornGroup", children=[
            button("HornButton", "HORN", (1, 0), (-220, 280), (120, 120), [gsh("playHorn_Sound")], colour=YELLOW,
                   font=26, sprite="UI/knob", extra=[comp("Animator", enabled=False)]),
        ])

    def steering(self):
        """The touch pad: the steering control for junctions (0.5 is straight ahead)."""
        on_change = [gsh("HandleTurnRightTutorial", False)]
        if self.tutorial_turn:
            on_change.insert(0, binding(ref(self.tutorial_turn), "TutorailHandlerScript", "checkIfIsRight"))
        control = obj("SteeringControl", comps=[
            rect((0, 0), (250, 90), (400, 70)),
            comp("Image", sprite=res("UI/panel"), color=[0.15, 0.17, 0.2, 0.85]),
            comp("Scrollbar", direction=0, handleRect=ref(ROOT + "/Steering/SteeringControl/Handle", "RectTransform"),
                 onValueChanged=on_change, **{"value": 0.5}),
            comp("EventTrigger", onPointerUp=[binding(ref(ROOT), "HUD", "scrollBar_Up")]),
        ], children=[
            obj("Handle", comps=[comp("RectTransform", anchorMin=[0, 0], anchorMax=[0, 1], sizeDelta=[-8, -8]),
                                 comp("Image", sprite=res("UI/knob"), color=list(YELLOW))]),
            label("Left", "< LEFT", (0, 0.5), (70, 0), (120, 40), font=20),
            label("Right", "RIGHT >", (1, 0.5), (-70, 0), (120, 40), font=20),
        ])
        return obj("Steering", children=[control,
                                         caption("Caption", "STEERING", (0, 0), (250, 143), (130, 30))])

    def doors(self):
        return obj("Doors", children=[
            # On the left, clear of the train the chase camera shows in the middle and of the
            # headlight switch above.
            button("OpenDoorButton", "DOORS", (0, 0.5), (160, -100), (240, 84), [gsh("openDoor")], colour=GREEN,
                   active=False, sprite="Career/doorsOpen"),
            # Shown from the start beside the door button: leave without waiting for the boarding.
            button("SkipButton", "SKIP", (0, 0.5), (350, -100), (110, 64), [gsh("skipanimations")], colour=GREY),
            # Above the door button's place: a pick-up stop shows it together with the depart
            # button, which covers the door button's place.
            button("PickupDoorButton", "OPEN DOORS", (0, 0.5), (160, -5), (240, 84),
                   [binding(ref(C.CONTROLLER), "PickUp_SecondStage", "trainStopped_PeopleInit")], colour=GREEN,
                   active=False, sprite="Career/doorsOpen"),
        ])

    def depart_canvas(self, index, zone, zone_scale, heading):
        """Over the door button's place while a pick-up stop is served: close the doors and go.
        The zone is a flat, turned strip; a canvas under it would take its scale and turn (and
        be drawn squashed to nothing), so two holders undo them: the first its scale, the second
        its turn."""
        me = zone + "/DepartHolder/Upright/DepartCanvas"
        stage = C.stage(index, me + "/DepartButton", True)
        canvas = obj("DepartCanvas", comps=[comp("Canvas", sortingOrder=5, uiScaleMode=EXPAND), stage], children=[
            button("DepartButton", "CLOSE DOORS & GO", (0, 0.5), (190, -100), (300, 90),
                   [binding(ref(me), "PickUp_SecondStage", "trainStopped_PeopleInit")], colour=ORANGE, font=26,
                   sprite="Career/doorsClose"),
        ])
        undo = tuple(round(1.0 / v, 6) for v in zone_scale)
        return obj("DepartHolder", active=False, scale=undo, children=[
            obj("Upright", rot=(0, -heading, 0), children=[canvas])])

    def prompts(self):
        return obj("Prompts", children=[
            # Left of the throttle slider it points at, clear of it.
            obj("AccelerateTutorial", active=False, comps=[rect((1, 0.5), (-310, 120), (340, 90)),
                                                          comp("Image", color=list(DARK))],
                children=[text_child("Push the THROTTLE up  (W / Up)  >", 22, YELLOW)]),
            obj("TurnRightTutorial", active=False, comps=[rect((0, 0), (250, 200), (420, 90)),
                                                         comp("Image", color=list(DARK))],
                children=[text_child("Junction ahead: hold RIGHT  (D / Right)", 22, YELLOW)]),
            obj("TurnRightHint", active=False, comps=[rect((0.5, 0.5), (0, 120), (520, 90)),
                                                     comp("Image", color=list(DARK))],
                children=[text_child("Hold RIGHT to take the right-hand track", 24, YELLOW)]),
        ])

    def dialogs(self):
        mid = (0.5, 0.5)
        objective = panel("ObjectiveDialog", None, (720, 360), [
            label("ObjectiveText", "", mid, (0, 40), (640, 200), font=28),
            label("Title", "YOUR TASK", (0.5, 1), (0, -40), (600, 60), font=40, colour=YELLOW),
            button("OkButton", "OK", mid, (0, -120), (200, 76), [gsh("Ok_dailoug_pressed")], colour=GREEN),
        ])
        pause = panel("PauseDialog", "PAUSED", (520, 420), [
            button("ResumeButton", "RESUME", mid, (0, 60), (300, 76), [gsh("resume_game_play")], colour=GREEN),
            button("RestartButton", "RESTART", mid, (0, -30), (300, 76), [gsh("restart_game_play")]),
            button("HomeButton", "HOME", mid, (0, -120), (300, 76), [gsh("home")], colour=GREY),
        ])
        fail = panel("FailDialog", "LEVEL FAILED", (560, 380), [
            label("Reason", "Out of time or off the line.", mid, (0, 50), (500, 50), font=26),
            button("RestartButton", "TRY AGAIN", mid, (0, -40), (300, 76), [gsh("restart_game_play")], colour=GREEN),
            button("HomeButton", "HOME", mid, (0, -130), (300, 76), [gsh("home")], colour=GREY),
        ])
        complete = panel("CompleteDialog", "LEVEL COMPLETE", (700, 520), [
            label("CongratsText", "Mileage bonus: +10000 coins!", mid, (0, 150), (620, 40), font=26, colour=YELLOW,
                  active=False),
            label("MileageCaption", "Total mileage", mid, (-140, 90), (280, 44), font=26),
            label("MilageText", "0", mid, (140, 90), (240, 44), font=30),
            label("CoinCaption", "Coins", mid, (-140, 35), (280, 44), font=26),
            label("CoinText", "0", mid, (140, 35), (240, 44), font=30, colour=YELLOW),
            button("NextButton", "NEXT", mid, (0, -50), (300, 76), [gsh("next_button_pressed")], colour=GREEN),
            button("RestartButton", "REPLAY", mid, (-170, -150), (260, 70), [gsh("restart_game_play")]),
            button("HomeButton", "HOME", mid, (170, -150), (260, 70), [gsh("home")], colour=GREY),
            button("NewTrainButton", "NEW TRAIN!", (1, 1), (-110, -108), (180, 56), [gsh("newTrainUnlock")],
                   colour=ORANGE, font=22),
        ])
        offer = panel("NewTrainOffer", "A NEW TRAIN", (600, 360), [
            label("Text", "Unlock a new locomotive in the garage?", mid, (0, 50), (540, 60), font=26),
            button("UnlockNowButton", "UNLOCK NOW", mid, (-140, -80), (240, 76), [gsh("unlockNow")], colour=GREEN),
            button("NotNowButton", "NOT NOW", mid, (140, -80), (240, 76), [gsh("notNowUnlock_Train")], colour=GREY),
        ])
        rate = panel("RatePrompt", "ENJOYING THE RIDE?", (600, 360), [
            label("Text", "Rate the game and tell us what you think.", mid, (0, 50), (540, 60), font=26),
            button("RateButton", "RATE", mid, (-140, -80), (240, 76), [gsh("rateUSButton")], colour=GREEN),
            button("NotNowButton", "NOT NOW", mid, (140, -80), (240, 76), [gsh("not_now_rate")], colour=GREY),
        ])
        well_done = obj("WellDoneBanner", active=False, comps=[rect((0.5, 0.5), (0, 150), (700, 120)),
                                                              comp("Image", sprite=res("UI/panel"),
                                                                   color=[0.1, 0.45, 0.2, 0.92])],
                        children=[text_child("WELL DONE, DRIVER!", 52, YELLOW)])
        return obj("Dialogs", comps=[comp("Canvas", sortingOrder=10, overrideSorting=True, uiScaleMode=EXPAND)],
                   children=[objective, pause, fail, complete, offer, rate, well_done])

    def loading(self):
        hint = obj("HintText", comps=[rect((0.5, 0), (0, 120), (1000, 60)),
                                      comp("Text", text="Hint: " + HINTS[0], fontSize=28, color=list(WHITE),
                                           alignment=CENTER),
                                      C.c("Hint_Populate_Data", hint_data=list(HINTS))])
        return obj("LoadingScreen", active=False, comps=[comp("Canvas", sortingOrder=20, overrideSorting=True, uiScaleMode=EXPAND), stretch(),
                                                        comp("Image", color=[0.1, 0.3, 0.55, 1])],
                   children=[label("Title", "RAILRUN", (0.5, 0.5), (0, 90), (800, 120), font=88, colour=YELLOW),
                             label("Loading", "Loading the line...", (0.5, 0.5), (0, -20), (600, 50), font=32),
                             hint])
