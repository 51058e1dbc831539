"""The menu scene "Menu": the showroom with every locomotive and truck, and the menu's panels."""
from ui import obj, comp, ref, res, bind, rect, stretch, label, image, button, panel, WHITE, EXPAND

C = "/MenuCanvas"
M = "/Menus"
H = "Menus_Script_Handler"

TRAINS = 8
TRUCKS = 6
TRAIN_LEVELS = 12
TRUCK_LEVELS = 5
MIXED_LEVELS = 15
# Calendar: (bonusType, amount, caption); bonusType 0 coins, 1 a train.
CALENDAR = [(0, 500, "500 coins"), (0, 1000, "1000 coins"), (0, 1500, "1500 coins"), (1, 0, "A train"),
            (0, 2000, "2000 coins"), (0, 2500, "2500 coins"), (0, 5000, "5000 coins")]

TRAIN_SPACING = 40.0
TRUCK_ROW_Z = -120.0
TRUCK_SPACING = 24.0
# The carousel camera's pose relative to a vehicle (vehicles face +z, the camera looks back at them).
CAM_OFFSET = (10.0, 5.5, 18.0)
CAM_ROT = [11, 206, 0]

GREEN = (0.2, 0.62, 0.3, 1)
BLUE = (0.2, 0.45, 0.85, 1)
ORANGE = (0.9, 0.55, 0.15, 1)
GREY = (0.45, 0.48, 0.52, 1)
RED = (0.8, 0.25, 0.22, 1)
BACKDROP = (0.04, 0.06, 0.1, 0.55)
CARD = (0.12, 0.15, 0.22, 0.92)


def h(method, argument=None):
    return [bind(M, H, method, argument)]


def setactive(path, on):
    return bind(path, "GameObject", "SetActive", on)


def back_button(pos=(90, -50)):
    return button("Back", "Back", pos, (150, 64), h("backButton"), color=GREY, anchor=(0, 1))


def resources():
    def sprite(c, w=64, h_=64):
        return {"type": "Sprite", "width": w, "height": h_, "color": c}
    r = {
        "Menus/QualityOn": sprite([0.25, 0.7, 0.35, 1], 200, 72),
        "Menus/QualityOff": sprite([0.35, 0.38, 0.42, 1], 200, 72),
        "Menus/Day": sprite([0.2, 0.45, 0.85, 1], 130, 170),
        "Menus/DayBig": sprite([0.9, 0.55, 0.15, 1], 130, 170),
    }
    for i, c in enumerate([[0.3, 0.5, 0.8, 1], [0.5, 0.35, 0.7, 1], [0.3, 0.6, 0.5, 1],
                           [0.7, 0.5, 0.3, 1], [0.5, 0.5, 0.5, 1], [0.6, 0.3, 0.4, 1]]):
        r["Menus/Privacy%d" % i] = sprite(c, 150, 52)
    return r


# ---------------------------------------------------------------- the showroom

def train_pos(i):
    return (i * TRAIN_SPACING, 0.0, 0.0)


def truck_pos(i):
    return (i * TRUCK_SPACING, 0.0, TRUCK_ROW_Z)


def cam_pos(p):
    return [p[0] + CAM_OFFSET[0], p[1] + CAM_OFFSET[1], p[2] + CAM_OFFSET[2]]


def showroom():
    spots = []
    for i in range(TRAINS):
        p = train_pos(i)
        spots.append(obj("TrainSpot%d" % i, [comp("ShowroomSpot")], [
            obj("Plinth", [comp("MeshRenderer", mesh="box", color=[0.55, 0.55, 0.58, 1])],
                pos=(0, -0.35, -14), scale=(6, 0.5, 46)),
            obj("Train%d" % i, template="Trains/Train%d" % i),
        ], pos=p))
    truck_spots = []
    for i in range(TRUCKS):
        p = truck_pos(i)
        truck_spots.append(obj("TruckSpot%d" % i, [comp("ShowroomSpot")], [
            obj("Plinth", [comp("MeshRenderer", mesh="cylinder", color=[0.55, 0.55, 0.58, 1])],
                pos=(0, -0.3, 0), scale=(9, 0.3, 9)),
            obj("Truck%d" % i, template="Trucks/Truck%d" % i),
        ], pos=p))
    return obj("Showroom", children=[
        obj("Sun", [comp("Light", lightType=0, intensity=1.1)], rot=(50, -35, 0)),
        obj("Ground", [comp("MeshRenderer", mesh="plane", color=[0.34, 0.55, 0.3, 1])],
            pos=(150, -0.6, -60), scale=(600, 1, 400)),
        obj("Showroom Camera", [comp("Camera", fieldOfView=50, farClipPlane=800, clearFlags=1,
                                     backgroundColor=[0.55, 0.75, 0.95, 1]), comp("AudioListener")],
            tag="MainCamera", pos=cam_pos(train_pos(0)), rot=CAM_ROT),
        obj("TrainCameraSpots", children=[obj("Spot%d" % i, pos=cam_pos(train_pos(i))) for i in range(TRAINS)]),
        obj("TruckCameraSpots", children=[obj("Spot%d" % i, pos=cam_pos(truck_pos(i))) for i in range(TRUCKS)]),
        obj("Trains", children=spots),
        obj("Trucks", children=truck_spots),
    ])


# ---------------------------------------------------------------- panels

def coin_badge(name, pos, anchor=(1, 1)):
    """A coin icon and a balance label, wide enough for any balance on one line (11 characters)."""
    return obj(name, [rect(pos, (230, 60), anchor), comp("Image", color=[0, 0, 0, 0.45], sprite=res("UI/button"))], [
        image("Coin", (-80, 0), (44, 44), WHITE, "UI/coin", raycast=False),
        label("Amount", "0", 26, pos=(28, 0), box=(166, 50), align=3),
    ])


def main_panel():
    links = [("Facebook", "visitFacebook"), ("YouTube", "visitYoutube"), ("Twitter", "visitTwitter"),
             ("G+", "visitGooglePlus")]
    return panel("MainMenu", [
        label("Title", "RAILRUN", 84, pos=(0, -110), box=(900, 110), anchor=(0.5, 1), style=1),
        label("Subtitle", "Drive the line, make every stop", 28, pos=(0, -180), box=(900, 40), anchor=(0.5, 1),
              color=[1, 1, 1, 0.85]),
        coin_badge("Coins", (-140, -50)),
        obj("Mileage", [rect((-140, -120), (230, 50), (1, 1)), comp("Image", color=[0, 0, 0, 0.45],
                                                                      sprite=res("UI/button"))],
            [label("Caption", "Mileage", 20, pos=(-55, 0), box=(100, 40), color=[1, 1, 1, 0.8]),
             label("Amount", "0", 26, pos=(50, 0), box=(110, 40), align=3)]),
        button("Play", "PLAY", (0, 20), (340, 110), h("playButton"), color=GREEN, text_size=48),
        button("Store", "Coin store", (-190, -120), (240, 76), h("LoadStore"), color=ORANGE),
        button("Settings", "Settings", (70, -120), (240, 76), h("settingsDialoug", 1), color=BLUE),
        button("About", "About", (-190, -210), (240, 76), h("aboutUsDialoug", 1), color=BLUE),
        button("RateUs", "Rate us", (70, -210), (240, 76), h("rateUSButton"), color=BLUE),
        button("MoreGames", "More games", (-130, 60), (220, 60), h("moreAppsButton"), color=GREY, anchor=(1, 0),
               text_size=24),
        button("Quit", "Quit", (120, 60), (160, 60), [setactive(C + "/ExitDialog", True)], color=RED,
               anchor=(0, 0), text_size=24),
        obj("Links", [rect((-80, 60), (640, 60), (0.5, 0))], [
            button(n, n, (-240 + 160 * i, 0), (140, 52), h(m), color=GREY, text_size=22)
            for i, (n, m) in enumerate(links)]),
        obj("Privacy", [rect((-320, 60), (150, 52), (1, 0)), comp("Image", sprite=res("Menus/Privacy0")),
                        comp("Button", onClick=h("privacyPolicy"))],
            [obj("Label", [stretch(), comp("Text", text="Privacy", fontSize=22, alignment=4, color=WHITE,
                                           raycastTarget=False)])]),
    ])


def mode_panel():
    return panel("ModePanel", [
        label("Title", "Choose a mode", 54, pos=(0, -90), box=(900, 80), anchor=(0.5, 1)),
        # Lists opened here carry no video offer: only the store's level offers arm its reward.
        button("TrainMode", "Train career", (-330, 0), (290, 180),
               h("playTrainMod") + [setactive(C + "/TrainLevels/WatchVideo", False)], color=BLUE, text_size=34),
        button("TruckMode", "Truck career", (0, 0), (290, 180),
               h("playTruckMod") + [setactive(C + "/TruckLevels/WatchVideo", False)], color=ORANGE, text_size=34),
        button("MixedMode", "Mixed mode", (330, 0), (290, 180), h("PlayTruckTrainMod"), color=GREEN, text_size=34),
        back_button(),
    ], active=False, color=BACKDROP)


def level_grid(prefix, count, cols, video=None):
    kids = []
    rows = (count + cols - 1) // cols
    for i in range(count):
        r, c = divmod(i, cols)
        x = (c - (cols - 1) / 2) * 150
        y = ((rows - 1) / 2 - r) * 130 + 10
        kids.append(button("Level%d" % (i + 1), str(i + 1), (x, y), (120, 110), h("PlayLevel", i + 1), color=BLUE,
                           text_size=40, interactable=False))
    return kids


def level_list(name, title, count, cols, video):
    kids = [label("Title", title, 50, pos=(0, -70), box=(900, 70), anchor=(0.5, 1))]
    kids.append(obj("Buttons", [stretch()], level_grid(name, count, cols)))
    if video:
        kids.append(button(video, "Watch a video: next level", (0, 70), (420, 70), h("watchVideo"),
                           color=ORANGE, anchor=(0.5, 0), text_size=26))
    kids.append(back_button())
    return panel(name, kids, active=False, color=BACKDROP)


def carousel_ui(name, kind, title, script_path, script, unlock_path_field):
    return panel(name, [
        label("Title", title, 44, pos=(0, -60), box=(900, 60), anchor=(0.5, 1)),
        coin_badge("Coins", (-140, -50)),
        button("Left", "<", (90, 0), (110, 150), [bind(script_path, script, "Left_pressed")], color=GREY,
               anchor=(0, 0.5), text_size=64),
        button("Right", ">", (-90, 0), (110, 150), [bind(script_path, script, "Right_pressed")], color=GREY,
               anchor=(1, 0.5), text_size=64),
        obj("Lock", [rect((0, 190), (300, 90)), comp("Image", color=[0, 0, 0, 0.6], sprite=res("UI/button"))],
            [label("Label", "LOCKED", 44, box=(300, 90), pos=(0, 0), color=[1, 0.85, 0.3, 1], style=1)],
            active=False),
        obj("PriceBadge", [rect((0, -190), (300, 70)), comp("Image", color=[0, 0, 0, 0.55], sprite=res("UI/button"))],
            [image("Coin", (-110, 0), (44, 44), WHITE, "UI/coin", raycast=False),
             label("Price", "0", 32, pos=(25, 0), box=(200, 60), align=3)], active=False),
        button("Select", "Drive!" if kind == "train" else "Drive!", (0, 70), (300, 90), h("PlayLevels"), color=GREEN,
               anchor=(0.5, 0), text_size=40),
        button("Unlock", "Unlock", (0, 70), (300, 90), [bind(script_path, script, "unlockTrain")], color=ORANGE,
               anchor=(0.5, 0), text_size=40, active=False),
        back_button(),
    ], active=False, comps=[comp("EnableTrainSelectionStuff", Trainstuff=ref("/Showroom/Trains" if kind == "train"
                                                                         else "/Showroom/Trucks"))])


def level_offer(name, caption, x, list_name, method):
    return obj(name, [rect((x, -90), (340, 190)), comp("Image", color=list(CARD), sprite=res("UI/panel"))], [
        label("Caption", caption, 30, pos=(0, 35), box=(320, 90)),
        button("Open", "Open", (0, -50), (200, 64),
               [setactive(C + "/Store", False), setactive("%s/%s/WatchVideo" % (C, list_name), True)] + h(method),
               color=BLUE),
    ])


def store_panel():
    return panel("Store", [
        label("Title", "Coin store", 54, pos=(0, -80), box=(900, 80), anchor=(0.5, 1)),
        obj("Balance", [rect((0, 80), (360, 90)), comp("Image", color=[0, 0, 0, 0.45], sprite=res("UI/button"))], [
            image("Coin", (-120, 0), (60, 60), WHITE, "UI/coin", raycast=False),
            label("Amount", "0", 40, pos=(45, 0), box=(250, 70), align=3)]),
        obj("Offer", [rect((-380, -90), (340, 190)), comp("Image", color=list(CARD), sprite=res("UI/panel"))], [
            label("Caption", "Watch a video:\n+1000 coins", 30, pos=(0, 35), box=(320, 90)),
            button("Watch", "Watch", (0, -50), (200, 64), [bind(C + "/Store", "StoreButton_Handler", "watchVideo")],
                   color=ORANGE),
        ]),
        # The level offers leave the store (ending its coin reward) for a list with the video armed.
        level_offer("TrainLevelOffer", "Next train level\nfor a video", 0, "TrainLevels", "LoadCargoLevelSelection"),
        level_offer("TruckLevelOffer", "Next truck level\nfor a video", 380, "TruckLevels", "LoadLevelselection"),
        back_button(),
    ], active=False, color=BACKDROP, comps=[comp("StoreButton_Handler")])


def slider(name, y, method):
    return obj(name, [rect((40, y), (420, 36)), comp("Image", color=[0.25, 0.27, 0.3, 1]),
                      comp("Slider", fillRect=ref(C + "/Settings/Card/" + name + "/Fill", "RectTransform"),
                           handleRect=ref(C + "/Settings/Card/" + name + "/Handle", "RectTransform"),
                           minValue=0, maxValue=1, value=1,
                           onValueChanged=[bind(M, "PlayerSettings", method)])],
               [obj("Fill", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                             comp("Image", color=[0.3, 0.65, 0.95, 1], raycastTarget=False)]),
                obj("Handle", [rect((0, 0), (44, 8)), comp("Image", sprite=res("UI/knob"), raycastTarget=False)])])


def settings_dialog():
    q = [("Low", 1), ("Medium", 2), ("High", 3)]
    return panel("Settings", [obj("Card", [rect((0, 0), (760, 560)), comp("Image", color=list(CARD),
                                                                         sprite=res("UI/panel"))], [
        label("Title", "Settings", 44, pos=(0, 230), box=(600, 60)),
        label("QualityCaption", "Graphics", 26, pos=(-270, 150), box=(180, 40), align=3),
        # Medium is the project's default quality (level 3), so it starts selected.
        *[obj(n + "Quality", [rect((-110 + 190 * i, 150), (170, 64)),
                              comp("Image", sprite=res("Menus/QualityOn" if v == 2 else "Menus/QualityOff")),
                              comp("Button", onClick=h("changeQuality_Settings", v))],
              [obj("Label", [stretch(), comp("Text", text=n, fontSize=26, alignment=4, color=WHITE,
                                             raycastTarget=False)])]) for i, (n, v) in enumerate(q)],
        label("VolumeCaption", "Volume", 26, pos=(-270, 60), box=(180, 40), align=3),
        slider("VolumeSlider", 60, "changeVolume"),
        label("MusicCaption", "Music", 26, pos=(-270, -20), box=(180, 40), align=3),
        slider("MusicSlider", -20, "changeMusic_Vol"),
        label("FullScreenCaption", "Full screen", 26, pos=(-270, -100), box=(180, 40), align=3),
        obj("FullScreen", [rect((-110, -100), (60, 60)), comp("Image", color=[0.25, 0.27, 0.3, 1]),
                           comp("Toggle", graphic=ref(C + "/Settings/Card/FullScreen/Check", "Image"),
                                isOn=False, onValueChanged=[bind(M, "PlayerSettings", "changeFullScreen")])],
            [obj("Check", [rect((0, 0), (40, 40)), comp("Image", color=[0.3, 0.8, 0.4, 1], raycastTarget=False)])]),
        button("RateGame", "Rate the game", (150, -100), (260, 64), [setactive(C + "/RateUs", True)], color=BLUE,
               text_size=26),
        button("Close", "Close", (0, -210), (220, 64), h("settingsDialoug", 0), color=GREY),
    ])], active=False, color=BACKDROP)


def about_dialog():
    text = ("railrun\nA train-driving game: pick a mode, a level and a vehicle,\n"
            "stop at every station and beat the clock.\nCoins unlock locomotives and trucks.")
    return panel("About", [obj("Card", [rect((0, 0), (760, 420)), comp("Image", color=list(CARD),
                                                                      sprite=res("UI/panel"))], [
        label("Title", "About", 44, pos=(0, 150), box=(600, 60)),
        label("Text", text, 26, pos=(0, 20), box=(680, 180)),
        button("Close", "Close", (0, -150), (220, 64), h("aboutUsDialoug", 0), color=GREY),
    ])], active=False, color=BACKDROP)


def rate_dialog():
    p = C + "/RateUs/Card"
    stars = [button("Star%d" % (i + 1), None, (-200 + 100 * i, 0), (80, 80),
                    [bind(p, "handleRateUs", "starCliked", i + 1)], sprite="UI/star_off", color=WHITE)
             for i in range(5)]
    return panel("RateUs", [obj("Card", [rect((0, 0), (700, 420)), comp("Image", color=list(CARD),
                                                                       sprite=res("UI/panel")),
                                         comp("handleRateUs", Stars=ref(p + "/RateUsBox/Stars"),
                                              ClickedStar=res("UI/star_on"), UnclickedStar=res("UI/star_off"),
                                              RateUsBox=ref(p + "/RateUsBox"), ThanksBox=ref(p + "/ThanksBox"),
                                              SubmitButton=ref(p + "/RateUsBox/Submit"))], [
        obj("RateUsBox", [stretch()], [
            label("Title", "How do you like the game?", 36, pos=(0, 140), box=(640, 60)),
            obj("Stars", [rect((0, 20), (520, 100))], stars),
            button("Submit", "Submit", (0, -110), (220, 64), [bind(p, "handleRateUs", "RateUsSubmit")],
                   color=GREEN, active=False),
        ]),
        obj("ThanksBox", [stretch()], [label("Thanks", "Thank you!", 44, pos=(0, 40), box=(600, 80))], active=False),
        button("Close", "Close", (285, 170), (110, 50), [setactive(C + "/RateUs", False),
                                                        setactive(p + "/RateUsBox", True),
                                                        setactive(p + "/ThanksBox", False),
                                                        setactive(p + "/RateUsBox/Submit", False)],
               color=GREY, text_size=22),
    ])], active=False, color=BACKDROP)


def calendar():
    p = C + "/DailyBonus/Card/Days"
    days = []
    for i, (_, _, caption) in enumerate(CALENDAR):
        x = (i - 3) * 150
        # The card's colour is in its sprite: the calendar tints the entries white or dimmed white.
        days.append(button("Day%d" % (i + 1), None, (x, 0), (130, 170), [bind(M, "DailyBonus", "GiveBonus", i)],
                           color=WHITE, sprite="Menus/DayBig" if i == 6 else "Menus/Day", interactable=False,
                           children=[
                               label("Day", "Day %d" % (i + 1), 24, pos=(0, 50), box=(120, 40)),
                               label("Prize", caption.replace(" ", "\n", 1), 24, pos=(0, -25), box=(120, 80))]))
    return panel("DailyBonus", [obj("Card", [rect((0, 0), (1160, 440)), comp("Image", color=list(CARD),
                                                                            sprite=res("UI/panel"))], [
        label("Title", "Daily bonus", 48, pos=(0, 160), box=(800, 70)),
        label("Hint", "Come back every day for a bigger prize", 24, pos=(0, 110), box=(800, 40),
              color=[1, 1, 1, 0.8]),
        obj("Days", [rect((0, -20), (1100, 190))], days),
        button("Close", "Later", (0, -160), (200, 60), [setactive(C + "/DailyBonus", False)], color=GREY,
               text_size=24),
    ])], active=False, color=BACKDROP)


def welcome_panel():
    return panel("WelcomeBonus", [obj("Card", [rect((0, 0), (700, 420)), comp("Image", color=list(CARD),
                                                                             sprite=res("UI/panel"))], [
        label("Title", "Welcome aboard!", 48, pos=(0, 130), box=(640, 70)),
        label("Text", "A starting gift of 1000 coins", 30, pos=(0, 50), box=(640, 50)),
        image("Coin", (0, -30), (90, 90), WHITE, "UI/coin", raycast=False),
        obj("StarBurst", [rect((0, -30), (10, 10)), comp("UIParticleBurst", playOnEnable=False, particleCount=40,
                                                          color=[1, 0.85, 0.2, 1], speed=420, lifetime=1.4, size=30)]),
        button("Claim", "Claim", (0, -140), (240, 72), h("claimWelcomeBonus"), color=GREEN, text_size=34),
    ])], active=False, color=BACKDROP)


def exit_dialog():
    return panel("ExitDialog", [obj("Card", [rect((0, 0), (600, 320)), comp("Image", color=list(CARD),
                                                                           sprite=res("UI/panel"))], [
        label("Title", "Quit the game?", 44, pos=(0, 70), box=(560, 70)),
        button("Yes", "Yes", (-120, -70), (200, 70), h("exitGame"), color=RED),
        button("No", "No", (120, -70), (200, 70), [setactive(C + "/ExitDialog", False)], color=GREEN),
    ])], active=False, color=BACKDROP)


def loading_screen():
    return panel("LoadingScreen", [
        label("Text", "Loading...", 56, pos=(0, 0), box=(800, 100)),
        label("Hint", "Stop in the station zone and open the doors for your passengers", 26, pos=(0, -80),
              box=(1100, 50), color=[1, 1, 1, 0.8]),
    ], active=False, color=(0.05, 0.07, 0.1, 1))


def canvas():
    return obj("MenuCanvas", [comp("Canvas", uiScaleMode=EXPAND)], [
        main_panel(), mode_panel(),
        level_list("TrainLevels", "Train career", TRAIN_LEVELS, 6, "WatchVideo"),
        level_list("TruckLevels", "Truck career", TRUCK_LEVELS, 5, "WatchVideo"),
        level_list("MixedLevels", "Mixed mode", MIXED_LEVELS, 5, None),
        carousel_ui("TrainCarouselUI", "train", "Choose your locomotive", C + "/TrainCarousel",
                    "TrainSelectionScript", "unlockTrain_Button"),
        obj("TrainCarousel", [comp("TrainSelectionScript",
                                   camerapositions=[ref("/Showroom/TrainCameraSpots/Spot%d" % i) for i in range(TRAINS)],
                                   mainCamera=ref("/Showroom/Showroom Camera"),
                                   leftbutton=ref(C + "/TrainCarouselUI/Left"),
                                   rightbutton=ref(C + "/TrainCarouselUI/Right"),
                                   totalCoins_Text=ref(C + "/TrainCarouselUI/Coins/Amount", "Text"),
                                   coinsRequired=ref(C + "/TrainCarouselUI/PriceBadge/Price", "Text"))],
            active=False),
        carousel_ui("TruckCarouselUI", "truck", "Choose your truck", C + "/TruckCarousel",
                    "TruckSelectionScript", "unlockTruck_Button"),
        obj("TruckCarousel", [comp("TruckSelectionScript",
                                   truckcamerapositions=[ref("/Showroom/TruckCameraSpots/Spot%d" % i)
                                                         for i in range(TRUCKS)],
                                   truckmainCamera=ref("/Showroom/Showroom Camera"),
                                   leftbutton=ref(C + "/TruckCarouselUI/Left"),
                                   rightbutton=ref(C + "/TruckCarouselUI/Right"),
                                   totalCoins_Text=ref(C + "/TruckCarouselUI/Coins/Amount", "Text"),
                                   coinsRequired=ref(C + "/TruckCarouselUI/PriceBadge/Price", "Text"))],
            active=False),
        store_panel(), settings_dialog(), about_dialog(), rate_dialog(), calendar(), welcome_panel(),
        exit_dialog(), loading_screen(),
    ])


def controller():
    def buttons(panel_name, n):
        return [ref("%s/%s/Buttons/Level%d" % (C, panel_name, i + 1)) for i in range(n)]
    handler = comp(
        H,
        welcomeBonusPanel=ref(C + "/WelcomeBonus"),
        main_menu_screen=ref(C + "/MainMenu"),
        levelType=ref(C + "/ModePanel"),
        level_selection_truck=ref(C + "/TruckLevels"),
        level_selection_train=ref(C + "/TrainLevels"),
        level_selection_trucktrain=ref(C + "/MixedLevels"),
        StoreStuff=ref(C + "/Store"),
        TrainSelectionstuff=[ref(C + "/TrainCarouselUI"), ref(C + "/TrainCarousel")],
        TruckSelectionStuff=[ref(C + "/TruckCarouselUI"), ref(C + "/TruckCarousel")],
        exitDialogue=ref(C + "/ExitDialog"),
        settings_Dialoug=ref(C + "/Settings"),
        aboutUs_Dialoug=ref(C + "/About"),
        loadingScreenObject=ref(C + "/LoadingScreen"),
        lowButton=ref(C + "/Settings/Card/LowQuality"),
        mediumButton=ref(C + "/Settings/Card/MediumQuality"),
        highButton=ref(C + "/Settings/Card/HighQuality"),
        graphicsSettings_Buttons_Selected=[res("Menus/QualityOn")] * 3,
        graphicsSettings_Buttons_UnSelected=[res("Menus/QualityOff")] * 3,
        totalCoins_Text=ref(C + "/MainMenu/Coins/Amount", "Text"),
        totalMilage_Text=ref(C + "/MainMenu/Mileage/Amount", "Text"),
        fb_Link="https://railrun.example/social/facebook",
        youTube_Link="https://railrun.example/social/youtube",
        twitterLink="https://railrun.example/social/twitter",
        gPlus_Link="https://railrun.example/social/gplus",
        corvane_PrivacyLink=True,
        temp_privacyLink=["https://railrun.example/privacy/corvane", "https://railrun.example/privacy/hulst",
                          "https://railrun.example/privacy/tarvel", "https://railrun.example/privacy/dorvik",
                          "https://railrun.example/privacy/albrin", "https://railrun.example/privacy/nessop"],
        privacyIcons=[res("Menus/Privacy%d" % i) for i in range(6)],
        privacyButton=ref(C + "/MainMenu/Privacy", "Image"),
        enableHints_loadingScreen=True,
        levelTruckMod=buttons("TruckLevels", TRUCK_LEVELS),
        levelTrainMod=buttons("TrainLevels", TRAIN_LEVELS),
        levelTrainTruckMod=buttons("MixedLevels", MIXED_LEVELS),
        watchVid=ref(C + "/TruckLevels/WatchVideo"),
        watchVideoCargoLevels=ref(C + "/TrainLevels/WatchVideo"),
        lockImage=ref(C + "/TrainCarouselUI/Lock"),
        selectButton=ref(C + "/TrainCarouselUI/Select"),
        unlockTrain_Button=ref(C + "/TrainCarouselUI/Unlock"),
        lockImageTruck=ref(C + "/TruckCarouselUI/Lock"),
        selectTruckButton=ref(C + "/TruckCarouselUI/Select"),
        unlockTruck_Button=ref(C + "/TruckCarouselUI/Unlock"),
        totalCoins_Text_Store=ref(C + "/Store/Balance/Amount", "Text"),
    )
    bonus = comp("DailyBonus", dailyBonusUIObject=ref(C + "/DailyBonus"), dailyBonuses=[
        {"bonusType": t, "integer": n, "bonusButton": ref("%s/DailyBonus/Card/Days/Day%d" % (C, i + 1), "Button")}
        for i, (t, n, _) in enumerate(CALENDAR)])
    settings = comp("PlayerSettings",
                    volumeSlider=ref(C + "/Settings/Card/VolumeSlider", "Slider"),
                    musicSlider=ref(C + "/Settings/Card/MusicSlider", "Slider"),
                    fullScreenToggle=ref(C + "/Settings/Card/FullScreen", "Toggle"))
    return obj("Menus", [handler, bonus, settings])


def scene():
    return {
        "//": "Generated by tools/menugen (do not edit): the menu with its showroom, panels and dialogs.",
        "scene": "Menu",
        "resources": resources(),
        "objects": [
            obj("GameServices", template="Services/GameServices"),
            obj("TimeKeeper", [comp("TimeManagement")]),
            showroom(),
            canvas(),
            controller(),
        ],
    }
