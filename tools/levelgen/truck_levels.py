"""The truck career's five mine levels of the scene "Level1" (truckLevels[1..5], startingPositions[1..5]).

Each level is a complete round, far from the train lines in an area of its own: the truck starts on
a road, drives into a mine (its mouth volume dims the world and lights the tunnel), parks at the
excavator in the mine's hall until the fill bar is full (a cut-scene shows the load going on), drives
out (the exit volume brings the daylight back), past hurdles and over rivers (a bridge each) and
ponds, and parks at the delivery spot until its bar is full; the unload button tips the load, and the
pieces landing on the ground complete the level. The distance grows level by level.

The Level1 generator (level1.py) uses:
- TRUCKS: the truck template resource names, index = truck index, for the controller's `trucks`.
- levels(): for levels 1..12, (level_object, starting_position_object) pairs; each level object
  goes under /TruckLevels, each start under /TruckStarts (world position and rotation). Entries
  1..5 are the mine levels; every entry also carries the dressing of the train level of its
  number (windmills, light boards, and the phased sky of the evening and night runs), since
  truckLevels[L] is active in train level L too.
- driving_panel(): the children of the truck's control panel (`drvCanvas`, /TruckControls): the key
  hint and the headlight button.
- DRIVING_CAMERA: CarFollowCamera fields of the truck's follow camera (`drvCamera`).
- TRUCK_TIME: the countdown of a truck level, in seconds (the countdown starts with the scene).
"""
import math

from scene import obj, comp, ref, res, mesh, box, trigger, binding, EXPAND

LEVELS_ROOT = "/TruckLevels"
STARTS_ROOT = "/TruckStarts"
CONTROLS = "/TruckControls"
CONTROLLER = "/GamePlay"  # the level controller's object (the unload button calls it)
SUN = "/Sun"              # the scene's directional light (the mine's volumes hide and show it)
TRUCK_COUNT = 6
TRUCKS = ["Trucks/Truck%d" % i for i in range(TRUCK_COUNT)]
TRUCK_TIME = 300
DRIVING_CAMERA = dict(distance=11, height=5, lookAtHeight=1.5)

# Where the truck levels stand: a row of areas well away from the train lines.
ORIGIN = (6000.0, 0.0, -6000.0)
SPACING = 1200.0

# L: road to the mine (m), road from the mine to the delivery spot (m), rivers crossed (bridge z
#    offsets along the outer road, as shares of it), ponds beside the road, hurdle pairs, sky
LEVELS = {
    1: dict(approach=50, outer=110, rivers=[0.5], ponds=[0.25], hurdles=2, sky="plain"),
    2: dict(approach=60, outer=160, rivers=[0.55], ponds=[0.2, 0.8], hurdles=3, sky="phased"),
    3: dict(approach=70, outer=210, rivers=[0.35, 0.7], ponds=[0.5], hurdles=4, sky="plain"),
    4: dict(approach=80, outer=260, rivers=[0.3, 0.65], ponds=[0.15, 0.85], hurdles=5, sky="phased"),
    5: dict(approach=90, outer=320, rivers=[0.25, 0.5, 0.75], ponds=[0.4], hurdles=6, sky="simple"),
}

ROAD_W = 8.0
BRIDGE_W = 6.5
TUNNEL = 30.0  # each tunnel's length
HALL = 40.0    # the loading hall's length
HALL_W = 28.0

ROCK = (0.45, 0.42, 0.4)
TIMBER = (0.45, 0.3, 0.18)
WATER = (0.15, 0.4, 0.75, 1)
YELLOW = (0.98, 0.8, 0.1)


def level_name(L):
    return "TruckLevel_%d" % L


def level_path(L):
    return "%s/%s" % (LEVELS_ROOT, level_name(L))


def mine_length():
    return TUNNEL + HALL + TUNNEL


def layout(L):
    """Distances along the level's road (z in the level's own frame)."""
    p = LEVELS[L]
    mouth = float(p["approach"])
    hall = mouth + TUNNEL
    exit_ = mouth + mine_length()
    delivery = exit_ + p["outer"]
    return dict(mouth=mouth, hall=hall, spot=hall + HALL / 2, exit=exit_, delivery=delivery, outer=p["outer"])


def look_at(eye, target):
    """Euler angles (degrees) that turn +z from `eye` towards `target`."""
    dx, dy, dz = (t - e for t, e in zip(target, eye))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return (pitch, yaw, 0)


def solid(name, pos, size, color, mesh_name="box", tag=None):
    """A box you cannot drive through."""
    o = obj(name, tag=tag, pos=pos, scale=size, comps=[mesh(mesh_name, color), comp("BoxCollider")])
    return o


# ---------------------------------------------------------------- the HUD of one level

def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None):
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor_max or anchor),
                anchoredPosition=list(pos), sizeDelta=list(size))


def stretch():
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[0, 0], sizeDelta=[0, 0])


def label(name, text, size, pos=(0, 0), box_=(900, 80), anchor=(0.5, 0.5), color=(1, 1, 1, 1)):
    return obj(name, comps=[rect(pos, box_, anchor), comp("Text", text=text, fontSize=size, alignment=4,
                                                          color=list(color), raycastTarget=False)])


def fill_bar(name, color):
    """A progress bar at the top of the screen; empty bars draw nothing."""
    return obj(name, comps=[rect((0, -112), (520, 30), (0.5, 1)),
                            comp("Image", sprite=res("UI/panel"), imageType=3, fillMethod=0, fillAmount=0,
                                 color=list(color), raycastTarget=False)])


def level_hud(L, controller):
    unload = obj("UnloadButton", active=False, comps=[
        rect((-170, 150), (260, 90), (1, 0)),
        comp("Image", sprite=res("UI/button"), color=[0.9, 0.45, 0.1, 1]),
        comp("Button", onClick=[binding(controller, "Gameplay_Script_Handler", "UnloadTruckLoad")])],
        children=[obj("Label", comps=[stretch(), comp("Text", text="UNLOAD", fontSize=34, alignment=4,
                                                          color=[1, 1, 1, 1], raycastTarget=False)])])
    loading = obj("LoadingScreen", active=False, comps=[stretch(), comp("Image", color=[0, 0, 0, 0.55])],
                  children=[label("Label", "Loading the truck ...", 56)])
    loaded = obj("UnloadingScreen", active=False, comps=[stretch(), comp("Image", color=[0, 0, 0, 0.35])],
                 children=[label("Label", "Loaded! Drive out of the mine to the delivery spot", 44)])
    return obj("TruckHUD", comps=[comp("Canvas", sortingOrder=5, uiScaleMode=EXPAND), stretch()], children=[
        fill_bar("LoadBar", (0.2, 0.85, 0.3, 1)),
        fill_bar("DeliveryBar", (1.0, 0.6, 0.1, 1)),
        unload, loading, loaded])


# ---------------------------------------------------------------- pieces of a level

RIVER_W = 10.0    # across the road (along z)
RIVER_DEPTH = 2.5  # the river bed lies this far below the road
WATER_DEPTH = 1.8  # the water's surface lies 0.7 m below the road
# Volumes keep this clear of the ground and the pit sides: a volume touching a collider would be in
# contact with it on every physics step for nothing.
GAP = 0.1


POND = (18.0, 26.0)  # across and along the road


def pond_x(i):
    return (1 if i % 2 == 0 else -1) * (ROAD_W / 2 + 11)


def holes(rivers, ponds):
    """The water pits as rectangles (x0, x1, z0, z1)."""
    out = [(-80.0, 80.0, rz - RIVER_W / 2, rz + RIVER_W / 2) for rz in rivers]
    for i, pz in enumerate(ponds):
        x = pond_x(i)
        out.append((x - POND[0] / 2, x + POND[0] / 2, pz - POND[1] / 2, pz + POND[1] / 2))
    return out


def ground(lay, rivers, ponds):
    """Ground tagged "Ground" from behind the start to beyond the delivery spot, with a pit for each
    river and pond (its bed lower down); a bridge deck crosses each river."""
    z0, z1 = -30.0, lay["delivery"] + 50
    pits = holes(rivers, ponds)
    edges = sorted({z0, z1} | {z for h in pits for z in (h[2], h[3]) if z0 < z < z1})
    pieces = []
    for za, zb in zip(edges, edges[1:]):
        mid = (za + zb) / 2
        cut = sorted((h[0], h[1]) for h in pits if h[2] < mid < h[3])
        x = -80.0
        for xa, xb in cut + [(80.0, 80.0)]:
            if xa > x + 1e-6:
                w, d = xa - x, zb - za
                pieces.append(obj("Field (%d)" % len(pieces), tag="Ground", pos=((x + xa) / 2, 0, mid),
                                  comps=[comp("BoxCollider", center=[0, -0.5, 0], size=[w, 1, d])],
                                  children=[obj("Grass", scale=(w / 10, 1, d / 10), comps=[mesh("ground")])]))
            x = max(x, xb)
    for i, (xa, xb, za, zb) in enumerate(pits):
        w, d = xb - xa, zb - za
        pieces.append(obj("PitBed (%d)" % i, tag="Ground", pos=((xa + xb) / 2, -RIVER_DEPTH, (za + zb) / 2),
                          comps=[comp("BoxCollider", center=[0, -0.5, 0], size=[w, 1, d])],
                          children=[obj("Bed", pos=(0, -0.5, 0), scale=(w, 1, d),
                                        comps=[mesh("gravel", (0.4, 0.38, 0.33))])]))
    for i, rz in enumerate(rivers):
        pieces.append(obj("BridgeDeck (%d)" % i, tag="Ground", pos=(0, 0, rz),
                          comps=[comp("BoxCollider", center=[0, -0.25, 0], size=[BRIDGE_W, 0.5, RIVER_W + 0.2])]))
    return obj("Ground", children=pieces)


def road(lay, rivers):
    """Road pieces from the start to the delivery spot, with a bridge deck over each river."""
    parts = []
    z0, z_end = -10.0, lay["delivery"] + 12
    cuts = sorted(rivers)
    z = z0
    for i, rz in enumerate(cuts + [None]):
        stop = (rz - RIVER_W / 2) if rz is not None else z_end
        if stop > z:
            parts.append(obj("Road (%d)" % len(parts), pos=(0, 0.02, (z + stop) / 2), scale=(ROAD_W, 0.04, stop - z),
                             comps=[mesh("road")]))
        if rz is not None:
            parts.append(obj("Bridge (%d)" % i, pos=(0, -0.2, rz), scale=(BRIDGE_W, 0.44, RIVER_W + 0.2),
                             comps=[mesh("paving", (0.75, 0.72, 0.68))]))
            for side in (-1, 1):
                parts.append(box("Rail (%d%s)" % (i, "LR"[side > 0]), (side * (BRIDGE_W / 2 - 0.1), 0.7, rz),
                                 (0.15, 0.9, RIVER_W), (0.55, 0.55, 0.6)))
            z = rz + RIVER_W / 2
    return obj("Road", children=parts)


def water(lay, L, rivers, ponds):
    """Rivers across the road (a bridge over each) and ponds beside it: falling in fails the level."""
    kids = []
    for i, rz in enumerate(rivers):
        kids.append(obj("River (%d)" % i, pos=(0, WATER_DEPTH - RIVER_DEPTH, rz), scale=(160, 0.06, RIVER_W), comps=[mesh("box", WATER)]))
        half = (160 - BRIDGE_W) / 4
        for side in (-1, 1):
            x = side * (BRIDGE_W / 2 + half)
            kids.append(obj("RiverWater (%d%s)" % (i, "LR"[side > 0]), pos=(x, -RIVER_DEPTH, rz),
                            comps=[trigger((2 * half - GAP, WATER_DEPTH - GAP, RIVER_W - GAP), (0, (WATER_DEPTH + GAP) / 2, 0)),
                                   comp("CollisiionDetection", WaterSplash=res("Effects/WaterSplash"))]))
    for i, pz in enumerate(ponds):
        x = pond_x(i)
        kids.append(obj("Pond (%d)" % i, pos=(x, WATER_DEPTH - RIVER_DEPTH, pz), scale=(POND[0], 0.06, POND[1]), comps=[mesh("box", WATER)]))
        kids.append(obj("PondWater (%d)" % i, pos=(x, -RIVER_DEPTH, pz),
                        comps=[trigger((POND[0] - GAP, WATER_DEPTH - GAP, POND[1] - GAP), (0, (WATER_DEPTH + GAP) / 2, 0)),
                               comp("CollisiionDetection", WaterSplash=res("Effects/WaterSplash"))]))
    return obj("Water", children=kids)


def hurdles(lay, L, count, rivers):
    """Rock piles on the road's shoulders (tagged "hurdle"): they narrow the road; the middle stays clear."""
    kids = []
    start, span = lay["exit"] + 15, lay["outer"] - 35
    for i in range(count):
        for side in (-1, 1):
            z = start + span * (i + (0.5 if side > 0 else 0.0)) / count
            if any(abs(z - rz) < 12 for rz in rivers):
                z += 14
            kids.append(obj("Hurdle (%d%s)" % (i, "LR"[side > 0]), tag="hurdle", pos=(side * 3.3, 0.6, z),
                            scale=(1.6, 1.2, 1.6), comps=[mesh("sphere", (0.5, 0.44, 0.38)), comp("BoxCollider")]))
    return obj("Hurdles", children=kids)


def mine(L, lay, sun):
    m, h, e, s = lay["mouth"], lay["hall"], lay["exit"], lay["spot"]
    walls = []
    # The two tunnels: walls and a roof you cannot drive through.
    for name, z0 in (("In", m), ("Out", h + HALL)):
        zc = z0 + TUNNEL / 2
        for side in (-1, 1):
            walls.append(solid("TunnelWall %s%s" % (name, "LR"[side > 0]), (side * 4.2, 2.75, zc), (1.2, 5.5, TUNNEL),
                               ROCK, "gravel"))
        walls.append(box("TunnelRoof %s" % name, (0, 5.9, zc), (9.6, 0.8, TUNNEL), ROCK))
    # The hall: side walls, end walls either side of the tunnels, a roof.
    hc = h + HALL / 2
    for side in (-1, 1):
        walls.append(solid("HallWall %s" % "LR"[side > 0], (side * (HALL_W / 2 + 1), 4.5, hc), (2, 9, HALL), ROCK,
                           "gravel"))
        for zname, zw in (("Front", h), ("Back", h + HALL)):
            w = (HALL_W - 7.2) / 2
            walls.append(solid("HallEnd %s%s" % (zname, "LR"[side > 0]), (side * (3.6 + w / 2), 4.5, zw), (w, 9, 1.5),
                               ROCK, "gravel"))
    walls.append(box("HallRoof", (0, 9.3, hc), (HALL_W + 4, 0.8, HALL + 2), ROCK))
    walls.append(obj("HallFloor", pos=(0, 0.03, hc), scale=(HALL_W, 0.04, HALL), comps=[mesh("gravel")]))

    lamps = []
    for i, z in enumerate([m + 8, m + 20, h + 8, h + 20, h + 32, h + HALL + 10, h + HALL + 22]):
        side = -1 if i % 2 == 0 else 1
        lamps.append(obj("TunnelLamp (%d)" % i, pos=(side * 3.2, 4.6, z),
                         comps=[comp("Light", lightType=1, intensity=1.6, range=16, color=[1, 0.85, 0.6, 1]),
                                mesh("lamp", (1, 0.85, 0.55))]))
    tunnel_lights = obj("TunnelLights", active=False, children=lamps)

    sun_ref, lights_ref = ref(sun), ref(level_path(L) + "/Mine/TunnelLights")
    plane_ref = ref(level_path(L) + "/Mine/MineSign")
    enter = obj("EnterMine", pos=(0, 0, m + 4), comps=[
        trigger((7, 5, 2), (0, 2.5 + GAP, 0)),
        comp("EnterMine", Directionallight=sun_ref, Tunnellight=lights_ref, plane=plane_ref)])
    leave = obj("LeaveMine", pos=(0, 0, e - 4), comps=[
        trigger((7, 5, 2), (0, 2.5 + GAP, 0)),
        comp("LeaveMine", Directionallight=sun_ref, Tunnellight=lights_ref, plane=plane_ref)])

    hud = level_path(L) + "/TruckHUD"
    # The fill spot is the object named "LoadItems": a full bar deactivates it.
    fill_spot = obj("LoadItems", pos=(0, 0, s), comps=[
        trigger((5, 3, 9), (0, 1.5 + GAP, 0)),
        comp("LoadItems", isLoad=True, parkingfill=ref(hud + "/LoadBar", "Image"),
             arrow=ref(level_path(L) + "/Mine/LoadItems/Arrow"))],
        children=[obj("Arrow", pos=(0, 6.5, 0), rot=(180, 0, 0), scale=(1.4, 1.2, 1.4),
                      comps=[mesh("cone", YELLOW)]),
                  obj("Bay", pos=(0, 0.05, 0), scale=(5, 0.04, 9), comps=[mesh("box", (0.9, 0.75, 0.1))])])
    cam_eye = (9.5, 6.5, s - 11)
    bay = obj("LoadingBay", pos=(0, 0, s), comps=[
        trigger((4, 3, 7), (0, 1.5 + GAP, 0)),
        comp("LoadItems", loadingObjects=True, camera=ref(level_path(L) + "/Mine/LoadingBay/LoadingCamera"),
             loadingScreen=ref(hud + "/LoadingScreen"), unloadingScreen=ref(hud + "/UnloadingScreen"))],
        children=[obj("LoadingCamera", active=False, pos=(cam_eye[0], cam_eye[1], cam_eye[2] - s),
                      rot=look_at(cam_eye, (-2, 1.5, s)),
                      comps=[comp("Camera", depth=10, fieldOfView=60)])])
    excavator = obj("Escavator", pos=(-8.5, 0, s), rot=(0, 90, 0), comps=[
        mesh("excavator"), comp("BoxCollider", center=[0, 1.5, 0], size=[3.4, 3, 4.4]),
        comp("Rigidbody", mass=2000)],
        children=[obj("CraneEngine", comps=[comp("AudioSource", clip=res("Sounds/engine_running"), loop=True,
                                                     volume=0.2, playOnAwake=True)])])
    mouths = [obj("MineMouth", pos=(0, 0, m), comps=[mesh("mine_mouth")]),
              obj("MineExit", pos=(0, 0, e), rot=(0, 180, 0), comps=[mesh("mine_mouth")])]
    sign = obj("MineSign", pos=(6, 0, m - 8), children=[
        box("Post", (0, 1.2, 0), (0.2, 2.4, 0.2), TIMBER), box("Board", (0, 2.6, 0), (2.4, 1.0, 0.12), YELLOW)])
    boards = [obj("Board (%d)" % i, pos=(-6 - 3 * i, 0, m - 6 - 2 * i), rot=(0, 20, 0), comps=[mesh("light_board")])
              for i in range(3)]
    board_paths = [ref(level_path(L) + "/Mine/Boards/Board (%d)" % i) for i in range(3)]
    board_group = obj("Boards", comps=[comp("lightseffect", Boards=board_paths[0], boards2=board_paths[1],
                                             boards3=board_paths[2])], children=boards)
    return obj("Mine", children=mouths + [enter, fill_spot, bay, excavator, leave, tunnel_lights, sign,
                                          board_group] + walls)


def delivery(L, lay):
    d = lay["delivery"]
    hud = level_path(L) + "/TruckHUD"
    base = level_path(L) + "/Delivery"
    cam_eye = (10, 6, -16)
    spot = obj("DeliverySpot", comps=[
        trigger((5, 3, 9), (0, 1.5 + GAP, 0)),
        comp("LoadItems", isLoad=False, parkingfill=ref(hud + "/DeliveryBar", "Image"),
             unLoadButton=ref(hud + "/UnloadButton"), arrow=ref(base + "/Arrow"), camera=ref(base + "/DeliveryCamera"))])
    # Child 1 of the spot's parent: the stop board ahead of the spot, taken away once the truck is parked.
    stop = obj("StopBoard", pos=(0, 0, 8), children=[
        box("Post L", (-1.6, 1.1, 0), (0.2, 2.2, 0.2), (0.6, 0.6, 0.6)),
        box("Post R", (1.6, 1.1, 0), (0.2, 2.2, 0.2), (0.6, 0.6, 0.6)),
        box("Board", (0, 2.4, 0), (3.6, 0.8, 0.1), (0.85, 0.1, 0.1))])
    arrow = obj("Arrow", pos=(0, 6.5, 0), rot=(180, 0, 0), scale=(1.4, 1.2, 1.4), comps=[mesh("cone", YELLOW)])
    camera = obj("DeliveryCamera", active=False, pos=cam_eye, rot=look_at(cam_eye, (0, 0.5, -5)),
                 comps=[comp("Camera", depth=10, fieldOfView=60)])
    area = obj("DumpArea", pos=(0, 0.03, -7), scale=(9, 0.04, 9), comps=[mesh("gravel")])
    bay = obj("Bay", pos=(0, 0.05, 0), scale=(5, 0.04, 9), comps=[mesh("box", (0.9, 0.75, 0.1))])
    board = obj("DeliveryBoard", pos=(7, 0, 2), rot=(0, -90, 0), comps=[mesh("light_board")])
    blink = obj("Blinker", comps=[comp("lightseffect1", Boards=ref(base + "/DeliveryBoard"))])
    return obj("Delivery", pos=(0, 0, d), children=[spot, stop, arrow, camera, area, bay, board, blink])


def scenery(L, lay):
    kids = []
    length = lay["delivery"]
    for i in range(3 + L // 2):
        side = -1 if i % 2 else 1
        z = 20 + (length - 20) * (i + 0.5) / (3 + L // 2)
        kids.append(obj("Windmill (%d)" % i, pos=(side * (45 + 8 * (i % 3)), 0, z), rot=(0, 180 if side < 0 else 0, 0),
                        comps=[mesh("windmill")],
                        # The rotor spins about the hub: its own x axis points along the hub.
                        children=[obj("Rotor", pos=(0, 20.3, -1.5), rot=(0, -90, 0), comps=[comp("windmill")],
                                      children=[obj("Blades", rot=(0, 90, 0), comps=[mesh("windmill_rotor")])])]))
    for i in range(8 + 2 * L):
        side = -1 if i % 2 else 1
        z = -20 + (length + 40) * i / (8 + 2 * L)
        kids.append(obj("Tree (%d)" % i, pos=(side * (16 + (i * 7) % 20), 0, z), comps=[mesh("tree")]))
    for i in range(2):
        kids.append(obj("Hill (%d)" % i, pos=((-1) ** i * 70, 0, length * (0.3 + 0.4 * i)), scale=(2, 1.5, 2),
                        comps=[mesh("hill")]))
    return obj("Scenery", children=kids)


def sky(L, kind):
    """Levels 2 and 4 run the phased day-night cycle (ambient light and fog through the day, a sun
    disc turning about a pivot); level 5 a quick simple sun cycle on the scene's sun."""
    if kind == "phased":
        pivot = ref(level_path(L) + "/Sky/Pivot")
        return obj("Sky", children=[
            obj("Pivot", pos=(0, 0, 150)),
            obj("SunDisc", pos=(-400, 150, 500), scale=(30, 30, 30), comps=[
                mesh("lamp", (1, 0.9, 0.6)),
                comp("DayNightController1", dayCycleLength=480, currentCycleTime=100 if L == 2 else 10,
                     currentPhase=2 if L == 2 else 1, rotation=pivot)])])
    return None


def truck_level(L, controller=CONTROLLER, sun=SUN):
    p = LEVELS[L]
    lay = layout(L)
    rivers = [lay["exit"] + 10 + (p["outer"] - 30) * share for share in p["rivers"]]
    ponds = [lay["exit"] + 10 + (p["outer"] - 30) * share for share in p["ponds"]]
    pos = (ORIGIN[0] + SPACING * (L - 1), ORIGIN[1], ORIGIN[2])
    # Order matters: the delivery spot comes before the mine's spots, so a landing piece of the load
    # reports to it (the first parking spot of the scene) once the loading spot is gone.
    kids = [obj("Road start", pos=(0, 0, 0)),
            ground(lay, rivers, ponds), road(lay, rivers), delivery(L, lay), mine(L, lay, sun), water(lay, L, rivers, ponds),
            hurdles(lay, L, p["hurdles"], rivers), scenery(L, lay),
            ambience("GPSound", "Sounds/ambience_outside", True),
            ambience("GPSoundTunnel", "Sounds/ambience_tunnel", False),
            level_hud(L, controller)]
    s = sky(L, p["sky"])
    if s:
        kids.append(s)
    if p["sky"] == "simple":
        kids.append(obj("SunCycle", comps=[comp("DayNightController", sun=ref(sun, "Light"), secondsInFullDay=240,
                                                currentTimeOfDay=0.3)]))
    if L == 1:
        kids[0]["components"] = [comp("getRotation")]
    level = obj(level_name(L), pos=pos, active=False, children=kids)
    start = obj("TruckStart_%d" % L, pos=pos)
    return level, start


def ambience(name, clip, on_awake):
    """A looping ambient sound; tagged so the level controller silences it at a pause and an outcome."""
    return obj(name, tag="Train_Amb", comps=[comp("AudioSource", clip=res(clip), loop=True, volume=0.45,
                                                  playOnAwake=on_awake)])


def pedal(name, text, pos, size, method, color):
    """A button held down to drive: its press sets the control, its release lets it go."""
    target = ref(CONTROLS + "/Pedals")
    down = binding(target, "CarControlPanel", method, 1 if name != "Left" and name != "Reverse" else -1)
    up = binding(target, "CarControlPanel", method, 0)
    return obj(name, comps=[rect(pos, size, (0, 0)), comp("Image", sprite=res("UI/button"), color=list(color)),
                            comp("EventTrigger", onPointerDown=[down], onPointerUp=[up], onPointerExit=[up])],
               children=[obj("Label", comps=[stretch(), comp("Text", text=text, fontSize=28, alignment=4,
                                                             color=[1, 1, 1, 1], raycastTarget=False)])])


def driving_panel():
    """The truck's control panel: pedals and wheel buttons, the key hint and the headlight button."""
    grey, green, red = (0.35, 0.38, 0.45, 0.85), (0.2, 0.65, 0.3, 0.9), (0.8, 0.2, 0.15, 0.9)
    # The panel shows the truck's speed in the driving HUD's speed label, which no train writes here.
    pedals = obj("Pedals", comps=[comp("CarControlPanel", camera=ref("/TruckCamera", "CarFollowCamera"),
                                       speedText=ref("/HUD/Info/SpeedText", "Text"))], children=[
        # Kept below the driving HUD's left-hand buttons (doors, skip), which start 228 px up.
        pedal("Left", "<", (70, 65), (110, 110), "setSteer", grey),
        pedal("Right", ">", (195, 65), (110, 110), "setSteer", grey),
        pedal("Reverse", "REV", (70, 172), (110, 70), "setThrottle", grey),
        pedal("Brake", "BRAKE", (335, 65), (130, 110), "setBrake", red),
        pedal("Gas", "GAS", (335, 175), (130, 90), "setThrottle", green)])
    keys = obj("Keys", comps=[rect((380, -135), (700, 50), (0, 1)),
                              comp("Text", text="Arrows or WASD to drive, Space to brake", fontSize=26, alignment=4,
                                   color=[1, 1, 1, 0.9], raycastTarget=False)])
    return [pedals, keys, headlight_button("HeadlightButton", (90, 80), anchor=(0, 0.5))]


def headlight_button(name, pos, anchor=(1, 1), initially_on=True, parent_path=None, size=110):
    """A round button that switches the headlights (child 0 of the object tagged "HeadLight"):
    an ON and an OFF half, the one the button has as its target graphic lit. The button tints
    only its target, at twice the halves' own colour, so the other half stays dim. The lights
    start on, as the button's start shows the ON half."""
    base = (parent_path or CONTROLS) + "/" + name
    half_w, half_h = round(size * 0.42), round(size * 0.56)
    state = [1, 1, 1, 0.5]  # times the multiplier 2: twice as bright, fully opaque
    colours = {"normalColor": state, "highlightedColor": [0.95, 0.95, 0.95, 0.5],
               "pressedColor": [0.8, 0.8, 0.8, 0.5], "selectedColor": state,
               "disabledColor": [0.8, 0.8, 0.8, 0.25], "colorMultiplier": 2}

    def half(label, x, colour):
        return obj(label.capitalize(), comps=[rect((x, 0), (half_w, half_h)),
                                              comp("Image", color=colour, raycastTarget=False)],
                   children=[obj("Text", comps=[stretch(), comp("Text", text=label, fontSize=max(16, size // 5),
                                                                alignment=4, color=[0.1, 0.1, 0.12, 1],
                                                                raycastTarget=False)])])

    return obj(name, comps=[
        rect(pos, (size, size), anchor),
        comp("Image", sprite=res("UI/button"), color=[1, 1, 1, 1]),
        comp("Button", onClick=[binding(base, "Lightson", "lights_onoff")], colors=colours),
        comp("Lightson", _islights_On=initially_on, _lightsonimage=ref(base + "/On", "Image"),
             _lightsoffimage=ref(base + "/Off", "Image"), _Onoffbutton=ref(base, "Button"))],
        children=[
            half("ON", -round(size * 0.22), [0.5, 0.45, 0.14, 1]),
            half("OFF", round(size * 0.22), [0.42, 0.42, 0.46, 1]),
            obj("Label", comps=[rect((0, -(size // 2 + 20)), (160, 36)),
                                comp("Text", text="Lights", fontSize=24, alignment=4, color=[1, 1, 1, 1],
                                     raycastTarget=False)])])


# Dressing of the train levels (truckLevels[L] is active in train level L too): for each train
# level, the side (sign of x) away from its line and how far along z the line runs.
TRAIN_SIDE = {1: (-1, 370), 2: (1, 760), 3: (-1, 1100), 4: (1, 840), 5: (-1, 970), 6: (-1, 1140), 7: (-1, 1150),
              8: (1, 1140), 9: (-1, 1090), 10: (1, 1310), 11: (-1, 1300), 12: (1, 1650)}
# Train levels with the phased day-night cycle: the evening run starts at dusk, the night run at night.
TRAIN_SKY = {7: dict(currentPhase=3, currentCycleTime=245), 8: dict(currentPhase=0, currentCycleTime=330)}


def train_dressing(L, at):
    """Windmills and blinking light boards beside train level L's line; `at` is where the holding
    object stands, so the dressing is placed in world coordinates."""
    side, length = TRAIN_SIDE[L]
    base = (level_path(L) if L in LEVELS else LEVELS_ROOT + "/" + level_name(L)) + "/TrainSide"
    kids = []
    for i in range(max(3, int(length // 250))):
        z = 60 + (length - 60) * i / max(1, max(3, int(length // 250)) - 1)
        kids.append(obj("Windmill (%d)" % i, pos=(side * (150 + 25 * (i % 2)), 0, z), rot=(0, 90 * side, 0),
                        comps=[mesh("windmill")],
                        children=[obj("Rotor", pos=(0, 20.3, -1.5), rot=(0, -90, 0), comps=[comp("windmill")],
                                      children=[obj("Blades", rot=(0, 90, 0), comps=[mesh("windmill_rotor")])])]))
    boards = [obj("Board (%d)" % i, pos=(side * 16, 0, -40 + 5 * i), rot=(0, -90 * side, 0), comps=[mesh("light_board")])
              for i in range(3)]
    kids.append(obj("Boards", comps=[comp("lightseffect", Boards=ref(base + "/Boards/Board (0)"),
                                          boards2=ref(base + "/Boards/Board (1)"),
                                          boards3=ref(base + "/Boards/Board (2)"))], children=boards))
    if L in TRAIN_SKY:
        kids.append(obj("Sky", children=[
            obj("Pivot", pos=(0, 0, length / 2)),
            obj("SunDisc", pos=(side * -500, 120, length / 2 + 400), scale=(30, 30, 30), comps=[
                mesh("lamp", (1, 0.75, 0.45)),
                comp("DayNightController1", dayCycleLength=480, rotation=ref(base + "/Sky/Pivot"), **TRAIN_SKY[L])])]))
    if L not in LEVELS:
        # The mine levels' outdoor ambience plays in their train levels too; the others get their own.
        kids.append(ambience("GPSound", "Sounds/ambience_outside", True))
    return obj("TrainSide", pos=tuple(-v for v in at), children=kids)


def levels():
    out = []
    for L in range(1, 13):
        if L in LEVELS:
            level, start = truck_level(L)
        else:
            level, start = obj(level_name(L), active=False), obj("TruckStart_%d" % L)
        at = tuple(level.get("position", (0, 0, 0)))
        level.setdefault("children", []).append(train_dressing(L, at))
        out.append((level, start))
    return out
