"""Builds one train level (the child of `totalLevels`) from its row of table.py.

Children of a level, in order: 0 the first station (its child 0 the passengers with their
`Person_MovementHandler`), 1 the crowd hidden when the first doors close, 2 the start point,
3 the start path (a rail block), then the rest of the rails, the volumes and the scenery."""
import math
import random

import career as C
import world as W
from scene import obj, comp, ref, mesh, box, trigger
from track import Track, direction

PRE_START = 100      # track behind the start point (the wagons stand on it)
PRE_START_NPC = 180  # …longer where another train waits behind
START_BLOCK = 60
START_OFFSET = 10    # the locomotive stands this far into the start path, facing its node 2
JUNCTION_ANGLE = 25
JUNCTION_RADIUS = 120


class Level:
    def __init__(self, row, templates, hud):
        self.row = row
        self.L = row["level"]
        self.hud = hud
        self.freight = row.get("freight", False)
        self.path = "/Levels/Level_%d" % self.L
        self.rng = random.Random(1000 + self.L)
        self.children = []        # level children after the first four
        self.occupied = []        # (track, s, length) of the volumes laid
        self.lines = []           # every track's centre line, for keeping scenery off it
        self.count = 0
        self.signal = None        # the last signal post laid (a clearing volume drives it)
        self.pickups = []         # (stopper, passengers, stop zone) paths of this level's pick-up
        self.notes = {"turnRight": [], "final": None, "start": None, "brakePrompts": 0}
        has_npc = any(step[0] == "npc" or (step[0] == "signal" and step[1]) for step in row["route"])
        self.pre = PRE_START_NPC if has_npc else PRE_START
        self.npcs = 0
        # The route starts at the far end of the track behind the start point, heading +z.
        self.t = Track(templates, "railBlock_%d" % self.L, 0.0, -float(self.pre) - START_OFFSET, 0.0)
        self.t.sink = self.children

    # ------------------------------------------------------------------ helpers
    def uid(self, base):
        self.count += 1
        return "%s_%d" % (base, self.count)

    def add(self, o):
        self.children.append(o)
        return o

    def p(self, *names):
        return "/".join([self.path] + list(names))

    def at(self, s, side=0.0, up=0.0, track=None):
        (x, y, z), h = (track or self.t).offset(s, side, up)
        return (x, y, z), h

    def volume(self, name, s, length, comps, tag=None, width=8.0, height=6.0, track=None, active=None,
               children=None, marker=None):
        """A trigger volume across the track centred at distance s, moved along the track (back for
        choice volumes, which must stay before their junction) off any volume already there:
        overlapping triggers would report each other."""
        key = id(track or self.t)
        step = -6.0 if tag in ("Turn Right", "Turn Left", "Straight") else 6.0
        while any(k == key and abs(s - s1) < (length + l1) / 2 + 1 for k, s1, l1 in self.occupied):
            s += step
        self.occupied.append((key, s, length))
        pos, h = self.at(s, track=track)
        cs = [trigger((width, height, length), center=(0, height / 2, 0))] + [c for c in comps if c]
        if marker:
            cs.append(mesh("box", marker))
        o = obj(name, tag=tag, pos=pos, rot=(0, h, 0), comps=cs, children=children, active=active)
        return self.add(o)

    def zone(self, name, tag, s0, s1, comps, children=None):
        """A stop zone along the track from s0 to s1: a flat green strip that is also the volume."""
        s = (s0 + s1) / 2
        pos, h = self.at(s)
        length = s1 - s0
        # The strip is scaled flat; the collider is sized in its local units to stand 5 m tall.
        cs = [mesh("box", W.GREEN_ZONE), comp("BoxCollider", isTrigger=True, size=[1, 100, 1], center=[0, 50, 0])]
        cs += [c for c in comps if c]
        scale = (5.2, 0.05, length)
        if callable(children):  # children that depend on the strip's scale and heading
            children = children(scale, h)
        return self.add(obj(name, tag=tag, pos=(pos[0], 0.02, pos[2]), rot=(0, h, 0), scale=scale,
                            comps=cs, children=children))

    # ------------------------------------------------------------------ building
    def build(self):
        t = self.t
        start_children = []
        # Behind the start: the wagons' track, ending at a buffer stop.
        t.sink = self.children
        t.straight(self.pre)
        self.add(W.buffer_stop("startBuffer", self.at(0)[0], (0, 180, 0)))
        # The start path: child 3 of the level, the first rail path in the hierarchy.
        t.sink = start_children
        start_block = t.place(t.t.straight(START_BLOCK), name="railBlock_%d_start" % self.L)
        t.advance(START_BLOCK)
        t.sink = self.children
        s_loco = self.pre + START_OFFSET
        self.start_s = s_loco
        start_pos, start_h = self.at(s_loco)
        start_point = obj("StartPoint", pos=start_pos, rot=(0, start_h, 0))
        station = self.first_station(s_loco)
        crowd = self.crowd(s_loco)
        for step in self.row["route"]:
            getattr(self, "step_" + step[0])(*step[1:])
        self.lines.append([(x, z) for _, x, z, _ in t.line])
        self.scenery()
        self.notes["start"] = self.p("railBlock_%d_start" % self.L, "rail")
        return obj("Level_%d" % self.L, active=False,
                   children=[station, crowd, start_point, start_block] + self.children)

    def first_station(self, s_loco):
        """Child 0: the platform along the standing train; its child 0 the boarding passengers."""
        s0 = s_loco - 62
        pos, h = self.at(s0)
        length = 80
        persons = []
        if not self.freight:
            # On the open middle of the platform (no canopy over them), seen from the chase camera.
            for k in range(5):
                ps, _ = self.at(s0 + 22 + k * 8, side=4.5, up=0.9)
                target, _ = self.at(s0 + 22 + k * 8 + 1.5, side=1.7, up=0.9)
                persons.append(W.person("passenger_%d" % k, (ps[0] - pos[0], ps[1], ps[2] - pos[2]),
                                        W.CAR_COLOURS[k % 5], mover_to=target))
        # person positions are relative to the station object, which is not turned (heading 0)
        group = obj("Passengers", comps=[C.c("Person_MovementHandler")], children=persons)
        parts = [group]
        if self.freight:
            parts.append(obj("yard", rot=(0, h, 0), children=[
                obj("loadingDock", pos=(6.5, 0.47, length / 2), scale=(5, 0.94, length),
                    comps=[mesh("paving", (0.6, 0.58, 0.55))]),
                W.building("office", (13, 0, length / 2), (0, 0, 0), 8, 12, 6, wall=(0.75, 0.7, 0.6)),
            ]))
        else:
            parts.append(obj("platform", rot=(0, h, 0),
                             children=[W.platform("platform", length, 1, open_pieces=(1, 2))]))
            parts.append(W.building("stationHouse", self.rel(self.at(s0 + 40, side=12)[0], pos), (0, h, 0),
                                    8, 16, 7))
            # The doors' side: passengers entering this volume have boarded.
            bpos, _ = self.at(s_loco - 25, side=1.7)
            parts.append(obj("boardingVolume", pos=self.rel(bpos, pos), rot=(0, h, 0), comps=[
                trigger((0.8, 3, 70), center=(0, 1.5, 0)), C.c("DisablePerson_TrainEvent")]))
        return obj("Station_" + self.row["start"].replace(" ", ""), pos=pos, children=parts)

    @staticmethod
    def rel(p, origin):
        return (p[0] - origin[0], p[1] - origin[1], p[2] - origin[2])

    def crowd(self, s_loco):
        """Child 1: people waiting on the platform, gone once the doors close."""
        people = []
        if not self.freight:
            for k in range(3):
                ps, _ = self.at(s_loco - 50 + k * 17, side=5.2, up=0.9)
                people.append(W.person("waiting_%d" % k, ps, W.CAR_COLOURS[(k + 2) % 5]))
        return obj("WaitingCrowd", children=people)

    # ------------------------------------------------------------------ route steps
    def step_straight(self, length):
        self.t.straight(length)

    def step_curve(self, side, angle, radius):
        self.t.curve(1 if side == "R" else -1, angle, radius)

    def step_limit(self, shown, horn):
        s = self.t.s + 5
        self.add(W.limit_sign(self.uid("limitSign%d" % shown), self.at(s, side=-3.5)[0], (0, self.at(s)[1], 0)))
        self.volume(self.uid("SpeedLimit%d" % shown), s, 4, [C.speed_limit(shown, horn, self.hud)])

    def step_signal(self, release):
        s = self.t.s + 5
        if release:
            post = self.uid("Signal")
            self.add(self.post(post, s, clear=True))
            self.signal = self.p(post)
            npc = self.other_train(release=True)
            self.volume(self.uid("SignalVolume"), s, 4, [C.signal_volume(self.signal, npc, True, False, self.hud)])
        else:
            if not self.signal:
                raise ValueError("level %d: a clearing volume without a signal before it" % self.L)
            self.volume(self.uid("SignalClear"), s, 4,
                        [C.signal_volume(self.signal, self.signal, False, False, self.hud)])

    def post(self, name, s, clear):
        p = W.signal_post(name, self.at(s + 6, side=3.2)[0], (0, self.at(s)[1], 0), clear=clear)
        p["components"] = [x for x in [C.c("Signal_Identifier")] if x]
        if not p["components"]:
            del p["components"]
        return p

    def step_npc(self):
        self.other_train(release=False)

    def other_train(self, release):
        """Another train on the track behind the start, heading the same way: dormant until a
        signal releases it, or active from the level's load. One car (its ray would stop a car
        behind another car of its own train)."""
        self.npcs += 1
        letter = "abcdefgh"[self.npcs - 1]
        pos, h = self.at(20 + 30 * (self.npcs - 1))
        name = "OtherTrain_%s" % letter
        car_name = "trainNPC_%s" % letter
        colour = [(0.3, 0.3, 0.7), (0.6, 0.2, 0.5), (0.3, 0.55, 0.55)][self.npcs % 3]
        car = obj(car_name, tag="trainVagon", pos=pos, rot=(0, h, 0), comps=[
            comp("BoxCollider", center=[0, 1.5, 0], size=[2.8, 3.4, 11.5]),
            comp("AudioSource", playOnAwake=False),
            comp("OvTrainSoundController", hornClip={"resource": "Sounds/Rail/horn"},
                 goingClip={"resource": "Sounds/Rail/going"}, stoppingClip={"resource": "Sounds/Rail/stopping"},
                 doorsClip={"resource": "Sounds/Rail/doors"}),
            comp("SplineWalker", enabled=False, isLocomotor=True, speed=3, trainTimeToStopAtStation=20),
        ], children=[obj("body", comps=[mesh("locomotive", colour)])])
        puff_pos, _ = self.at(20 + 30 * (self.npcs - 1) + 4, up=5)
        root = obj(name, active=not release,
                   comps=[C.c("TrainNPC_MovementIncrease", trainLocomotive=[ref(self.p(name, "cars", car_name))])],
                   children=[obj("cars", children=[car]),
                             obj("whistle", pos=puff_pos, active=False, scale=(1.5, 1.5, 1.5),
                                 comps=[mesh("sphere", (0.95, 0.95, 0.95))])])
        self.add(root)
        return self.p(name)

    def step_crossing(self):
        t = self.t
        s_vol = t.s + 5
        t.straight(60)
        block = t.block("Rail/LevelCrossing20", 20)
        bpath = self.p(block["name"])
        pos, h = self.at(t.s - 10)
        dx, dz = direction(h)
        rx, rz = dz, -dx  # the road runs along the block's local x

        def road_pt(lx, lz=0.0, y=0.0):
            return (pos[0] + rx * lx + dx * lz, y, pos[2] + rz * lx + dz * lz)

        props = self.uid("RoadTraffic")
        cars = []
        for k, (start, stop, lane) in enumerate([(-110, -10, -1.6), (110, 10, 1.6), (-150, -17, -1.6)]):
            face = h + (90 if start < 0 else -90)
            mover = comp("WaypointMover", enabled=False, positions=[list(road_pt(stop, lane))], speed=9,
                         rotateToFace=True)
            cars.append(W.car("car_%d" % k, road_pt(start, lane), (0, face, 0),
                              W.CAR_COLOURS[(self.L + k) % 5], mover=mover))
        self.add(obj(props, children=cars))
        for k, sgn in enumerate((-1, 1)):
            c = road_pt(sgn * 90)
            self.add(obj(self.uid("road"), pos=(c[0], 0.02, c[2]), rot=(0, h + 90, 0), scale=(6, 0.05, 140),
                         comps=[mesh("road", W.ROAD)]))
        self.volume(self.uid("CrossingVolume"), s_vol, 4,
                    [C.barrier_volume(bpath + "/barrier_1", bpath + "/barrier_2", self.p(props))])
        self.lines.append([road_pt(-160)[::2], road_pt(160)[::2]])
        for k, (lx, lz, face) in enumerate([(-4.5, -5, 0), (4.5, 5, 180)]):
            self.add(obj(self.uid("crossingPost"), pos=road_pt(lx, lz), rot=(0, h + face, 0),
                         comps=[mesh("crossing", (0.9, 0.1, 0.1))]))
        for k, lx in enumerate((-22, 24)):
            self.add(W.house(self.uid("crossingHouse"), road_pt(lx, 14 if k else -14), (0, h, 0),
                             W.HOUSE_COLOURS[k]))

    def step_bridge(self):
        s = self.t.s + 10
        pos, h = self.at(s)
        parts = [W.box("deck", (0, 6.2, 0), (70, 0.8, 8), (0.6, 0.6, 0.62)),
                 W.box("abutmentL", (-8, 3, 0), (3, 6, 8), (0.55, 0.52, 0.5)),
                 W.box("abutmentR", (8, 3, 0), (3, 6, 8), (0.55, 0.52, 0.5)),
                 W.box("road", (0, 6.65, 0), (70, 0.1, 6), W.ROAD)]
        self.add(obj(self.uid("RoadBridge"), pos=pos, rot=(0, h, 0), children=parts))

    def step_camera(self):
        s = self.t.s + 5
        cam_pos, h = self.at(s + 45, side=14, up=6)
        pos, _ = self.at(s)
        local = self.rel(cam_pos, pos)
        # the volume is turned by h; its child's position is given in world offsets turned back
        r = math.radians(-h)
        lx = local[0] * math.cos(r) + local[2] * math.sin(r)
        lz = -local[0] * math.sin(r) + local[2] * math.cos(r)
        cam = obj("trackCamera", pos=(lx, local[1], lz), active=False, comps=[
            comp("Camera", fieldOfView=50, depth=2, farClipPlane=900), C.c("LookAtTrain")])
        self.volume(self.uid("TrackCamera"), s, 4, [C.c("followcamera")], children=[cam])
        self.add(obj(self.uid("cameraMast"), pos=(cam_pos[0], 0, cam_pos[2]), scale=(0.2, 2.8, 0.2),
                     comps=[mesh("cylinder", W.STEEL)]))

    def step_mover(self):
        s = self.t.s
        a, h = self.at(s, side=-34)
        b, _ = self.at(s + 160, side=-34)
        mid = ((a[0] + b[0]) / 2, 0.02, (a[2] + b[2]) / 2)
        length = math.hypot(b[0] - a[0], b[2] - a[2]) + 20
        road_h = math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
        self.add(obj(self.uid("lane"), pos=mid, rot=(0, road_h, 0), scale=(6, 0.05, length),
                     comps=[mesh("road", W.ROAD)]))
        mover = comp("WaypointMover", enabled=False, positions=[list(b)], speed=12, rotateToFace=True)
        van = W.car(self.uid("deliveryVan"), a, (0, road_h, 0), W.CAR_COLOURS[self.count % 5], mover=mover)
        if C.ENABLED:
            van.setdefault("components", []).append(C.c("Delayed_SplineMoveEnabler"))
        self.add(van)
        self.lines.append([(a[0], a[2]), (b[0], b[2])])

    def step_tutorial_turn(self):
        self.volume(self.uid("TutorialTurnRight"), self.t.s + 5, 4, [C.tutorial(turn_right=True)])

    def step_brake_prompt(self):
        s = self.t.s + 5
        post = self.uid("BrakeSignal")
        self.add(self.post(post, s, clear=False))
        self.volume(self.uid("BrakePrompt"), s, 4,
                    [C.signal_volume(self.p(post), self.p(post), False, True, self.hud)])
        self.notes["brakePrompts"] += 1

    def step_pickup(self, name):
        t = self.t
        s0 = t.s
        t.straight(100)
        index = self.L - 2
        pos, h = self.at(s0)
        plat = obj(self.uid("Platform_" + name.replace(" ", "")), pos=pos, rot=(0, h, 0),
                   children=[W.platform("platform", 95, 1, open_pieces=(1, 2))])
        self.add(plat)
        self.add(W.building(self.uid("stationHouse"), self.at(s0 + 50, side=12)[0], (0, h, 0), 6, 12, 6.3))
        stopper = self.uid("StopBoard")
        self.add(obj(stopper, pos=self.at(s0 + 99, side=2.6)[0], rot=(0, h, 0), children=[
            W.box("board", (0, 1.8, 0), (1.4, 1.0, 0.1), W.RED),
            obj("pole", pos=(0, 0.7, 0), scale=(0.1, 0.7, 0.1), comps=[mesh("cylinder", W.STEEL)])]))
        group = self.uid("PickUpPassengers")
        persons = []
        for k in range(4):
            ps, _ = self.at(s0 + 25 + k * 10, side=4.5, up=0.9)
            target, _ = self.at(s0 + 25 + k * 10 + 1, side=1.7, up=0.9)
            persons.append(W.person("passenger_%d" % k, ps, W.CAR_COLOURS[(k + self.L) % 5], mover_to=target))
        self.add(obj(group, children=persons))
        bpos, _ = self.at(s0 + 50, side=1.7)
        self.add(obj(self.uid("boardingVolume"), pos=bpos, rot=(0, h, 0),
                     comps=[trigger((0.8, 3, 90), center=(0, 1.5, 0)), C.c("DisablePerson_TrainEvent")]))
        zone = "TrainStop_" + name.replace(" ", "")
        self.zone(zone, "Train_Stop", s0 + 35, s0 + 98, [],
                  children=lambda scale, h: [C.depart_canvas(self.hud, index, self.p(zone), scale, h)])
        self.pickups.append((index, self.p(stopper), self.p(group), self.p(zone)))

    def step_final(self, name):
        t = self.t
        s0 = t.s
        t.straight(160)
        pos, h = self.at(s0)
        self.add(obj(self.uid("Platform_" + name.replace(" ", "")), pos=pos, rot=(0, h, 0),
                     children=[W.platform("platform", 150, 1, board=True)]))
        self.add(W.building(self.uid("stationHouse"), self.at(s0 + 80, side=12)[0], (0, h, 0), 8, 20, 7.5))
        self.add(W.buffer_stop("endBuffer", self.at(s0 + 160.5)[0], (0, h, 0)))
        zone = "FinalStation_" + name.replace(" ", "")
        self.zone(zone, "LevelComplete_Call", s0 + 30, s0 + 160, [])
        # An overrun stops the train at the buffer, still inside the zone.
        self.volume(self.uid("Overrun"), s0 + 146, 4, [], tag="Train_Collided_TriggerComplete")
        self.notes["final"] = self.p(zone)

    def step_junction(self, correct, wrong, kind):
        """A junction at the cursor: the correct branch carries the route on, the wrong one ends in
        a short stub with a stop or crash volume (and a removal volume for other trains).
        Centred steering with no "Straight" branch follows the wrong branch (blocks of the default
        branch come first, and the walker takes the first of two nodes at the same place)."""
        t = self.t
        s_j = t.s
        wrong_side = 1 if wrong == "right" else -1
        fork = t.fork("railBlock_%d_%s" % (self.L, self.uid("branch")))
        fork.sink = self.children

        def lay_wrong():
            first = fork.curve(wrong_side, JUNCTION_ANGLE, JUNCTION_RADIUS)
            fork.straight(60)
            s_end = fork.s
            fork.straight(40)
            self.add(W.buffer_stop(self.uid("stubBuffer"), fork.offset(fork.s + 0.5, 0)[0], (0, fork.h, 0)))
            tag = "Train_Collided_TriggerComplete" if kind == "stop" else "Train_Collided_TriggerFail"
            self.volume(self.uid("WrongPath"), s_end + 15, 4, [], tag=tag, track=fork)
            self.volume(self.uid("TrainRemoval"), s_end - 20, 4, [C.c("NPC_TrainDeactivator")], track=fork)
            self.lines.append([(x, z) for _, x, z, _ in fork.line])
            return first

        if correct == "straight":
            right_block = t.straight(40)[0]
            wrong_block = lay_wrong()
        else:
            wrong_block = lay_wrong()
            right_block = t.curve(1 if correct == "right" else -1, JUNCTION_ANGLE, JUNCTION_RADIUS)
        right_path = self.p(right_block["name"], "rail")
        wrong_path = self.p(wrong_block["name"], "rail")
        tags = {"right": "Turn Right", "left": "Turn Left", "straight": "Straight"}
        # Choice volumes on the approach (the whole train stands on the straight there).
        self.volume(self.uid("Choice"), s_j - 15, 4, [C.turning(right_path, self.hud)], tag=tags[correct])
        self.volume(self.uid("Choice"), s_j - 15, 4, [C.turning(wrong_path, self.hud)], tag=tags[wrong])
        if correct != "straight":
            # An earlier volume of the same branch: its hint pause comes while there is time to steer.
            self.volume(self.uid("Choice"), s_j - 70, 4, [C.turning(right_path, self.hud)], tag=tags[correct])
        for tag in (tags[correct], tags[wrong]):
            if tag == "Turn Right":
                self.notes["turnRight"].append(tag)
        mark = self.uid("junctionSign")
        self.add(obj(mark, pos=self.at(s_j - 40, side=3.5)[0], rot=(0, self.at(s_j)[1], 0), children=[
            obj("pole", pos=(0, 1.2, 0), scale=(0.1, 1.2, 0.1), comps=[mesh("cylinder", W.STEEL)]),
            W.box("arrow", (0, 2.6, 0), (1.6, 0.6, 0.1), (0.95, 0.8, 0.1))]))

    # ------------------------------------------------------------------ scenery
    def scenery(self):
        rng = self.rng
        line = self.t.line
        total = self.t.s
        pts_lines = self.lines

        def clear(x, z, margin):
            return all(W.dist_to_line(x, z, pl) > margin for pl in pts_lines)

        s = 0.0
        n = 0
        while s < total:
            for side in (-1, 1):
                d = side * rng.uniform(14, 70)
                (x, _, z), _ = self.t.offset(s + rng.uniform(-8, 8), d)
                if clear(x, z, 11):
                    n += 1
                    self.add(W.tree("tree_%d" % n, (x, 0, z), rng.uniform(0.8, 1.5)))
            s += rng.uniform(18, 30)
        # Houses in small groups, fields further out.
        for k in range(int(total // 260) + 1):
            s = rng.uniform(40, max(60, total - 40))
            side = rng.choice((-1, 1))
            for j in range(3):
                (x, _, z), h = self.t.offset(s + j * 16, side * (45 + rng.uniform(0, 15)))
                if clear(x, z, 14):
                    self.add(W.house(self.uid("house"), (x, 0, z), (0, h + 90 * side, 0),
                                     W.HOUSE_COLOURS[(k + j) % 4]))
        # Hills towards the horizon, well clear of the line.
        placed = 0
        for k in range(40):
            if placed >= 9:
                break
            s = rng.uniform(0, total)
            side = rng.choice((-1, 1))
            size = rng.uniform(120, 220)
            (x, _, z), h = self.t.offset(s, side * rng.uniform(320, 560))
            if clear(x, z, size * 0.9 + 40):
                placed += 1
                self.add(W.hill("hill_%d" % placed, (x, 0, z), size * 2.2, size * 0.25,
                                (0.34, 0.55 + 0.04 * (placed % 3), 0.3)))
        for k in range(int(total // 200) + 2):
            s = rng.uniform(0, total)
            side = rng.choice((-1, 1))
            (x, _, z), h = self.t.offset(s, side * rng.uniform(90, 160))
            self.add(W.ground_patch(self.uid("field"), (x, 0, z), (0, h + rng.uniform(-20, 20), 0),
                                    rng.uniform(40, 90), rng.uniform(60, 140)))
