#!/usr/bin/env python3
"""Plays a train level of the shipped "Level1" headless, as a careful player would, and writes the
script of that run: boarding, throttle, steering at junctions, stopping in pick-up zones,
braking to rest in the final station's zone. Used to check that every level can be finished in
its time and to make the scripts for the pictures and the timing runs.

    autoplay.py LEVEL [--train N] [--out FILE] [--screenshots] [--railrun PATH]

With --screenshots the written script is for the window (`railrun --script FILE --data-dir DIR`,
offscreen with SDL_VIDEODRIVER=offscreen): 1280x720, a picture before each button press and a
second after it, one every 20 s of driving and one of the outcome, written into DIR.

The run is rebuilt in steps: each step adds a few seconds to the script and replays it from the
start (runs are deterministic), then decides the next inputs from what the game reports."""
import argparse
import json
import math
import os
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
STEP = 4.0


def level_data(level):
    with open(os.path.join(ROOT, "content", "scenes", "Level1.json")) as f:
        scene = json.load(f)
    levels = [o for o in scene["objects"] if o["name"] == "Levels"][0]["children"]
    lv = [o for o in levels if o["name"] == "Level_%d" % level][0]
    zones, choices = [], []
    for c in lv["children"]:
        tag = c.get("tag")
        if tag in ("Train_Stop", "LevelComplete_Call"):
            zones.append(dict(name=c["name"], kind=tag, pos=c["position"], heading=c.get("rotation", [0, 0, 0])[1],
                              length=c["scale"][2]))
        if tag in ("Turn Right", "Turn Left", "Straight"):
            choices.append(dict(name=c["name"], tag=tag, pos=c["position"]))
    return lv, zones, choices


def local(zone, p):
    """p in the zone's frame: (across, along) from its centre."""
    dx, dz = p[0] - zone["pos"][0], p[2] - zone["pos"][2]
    h = math.radians(zone["heading"])
    return dx * math.cos(h) - dz * math.sin(h), dx * math.sin(h) + dz * math.cos(h)


class Player:
    def __init__(self, level, train, railrun):
        self.level, self.train, self.railrun = level, train, railrun
        self.loco = "/Train%d(Clone)/trainLocomotor" % train
        self.lv, self.zones, self.choices = level_data(level)
        self.correct = self.correct_choices()
        self.lines = ['set-static MyStorePlugin.SelectedMod "TrainMod"', "prefs set int Selected_level %d" % level,
                      "prefs set int Selected_Train %d" % train, "scene Level1"]
        self.steer = None
        self.braking = False
        self.throttle = None
        self.served = set()
        self.verbose = False
        self.cruise = 0.7  # a steady 70% of top speed

    def correct_choices(self):
        """The choice volumes of the junctions' correct branches: those whose path the route uses
        (named like the main line's blocks, not a branch line's)."""
        out = []
        for c in self.lv["children"]:
            if c.get("tag") in ("Turn Right", "Turn Left", "Straight"):
                comp = [x for x in c.get("components", []) if x["type"] == "TurningSlider_Access"][0]
                if "_branch_" not in comp["newPath"]["ref"]:
                    out.append(dict(tag=c["tag"], pos=c["position"]))
        return out

    QUERIES = ["position", "SplineWalker.speed"]

    def observe(self, extra):
        q = ["get %s position" % self.loco, "get %s SplineWalker.speed" % self.loco, "time",
             "get /HUD/Dialogs/ObjectiveDialog active", "get /HUD/Doors/OpenDoorButton active",
             "get /HUD/Doors/PickupDoorButton active", "find DepartButton", "get /HUD/TrainControls active",
             "get /HUD/Prompts/TurnRightTutorial active", "get /HUD/TrainControls/BrakeTutorial Animator.enabled",
             "get /HUD/Dialogs/CompleteDialog active", "get /HUD/Dialogs/FailDialog active",
             "get /HUD/Dialogs/RatePrompt active", "get /GamePlay TimeScript.TimerVal"]
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "run.rrs")
            with open(path, "w") as f:
                f.write("\n".join(self.lines + extra + q) + "\n")
            r = subprocess.run([self.railrun, "--headless", "--script", path, "--data-dir", os.path.join(tmp, "d")],
                               capture_output=True, text=True)
        if r.returncode != 0:
            raise RuntimeError("script failed: " + r.stderr[-500:])
        vals = [json.loads(x)["value"] for x in r.stdout.splitlines() if x.startswith("{")][-len(q):]
        keys = ["pos", "speed", "time", "objective", "door", "pickupDoor", "depart", "controls", "turnTut",
                "brakeTut", "complete", "fail", "rate", "timer"]
        out = dict(zip(keys, vals))
        if isinstance(out["depart"], list):  # `find` answers with every active match
            out["depart"] = out["depart"][0] if out["depart"] else None
        return out

    def act(self, cmd):
        self.lines.append(cmd)

    def set_throttle(self, v):
        if self.throttle != v:
            self.act("slider /HUD/TrainControls/Throttle %s" % v)
            self.throttle = v

    def hold_steer(self, key):
        if self.steer != key:
            if self.steer:
                self.act("key up %s" % self.steer)
            if key:
                self.act("key down %s" % key)
            self.steer = key

    def brake(self, on):
        if on != self.braking:
            self.act("key %s space" % ("down" if on else "up"))
            self.braking = on

    def play(self, limit=900):
        s = self.observe([])
        elapsed = 0.0
        while elapsed < limit:
            if s["complete"] or s["rate"]:
                return True, s
            if s["fail"]:
                return False, s
            frozen = s["time"]["timeScale"] < 0.01
            pos = s["pos"]
            if s["objective"]:
                self.act("press /HUD/Dialogs/ObjectiveDialog/Panel/OkButton")
                self.act("frames 2")
            elif frozen and s["turnTut"]:
                # The tutorial waits for the steering to move: press right afresh.
                self.hold_steer(None)
                self.act("frames 2")
                self.hold_steer("d")
                self.act("frames 2")
            elif frozen and s["brakeTut"]:
                self.act("key down space")
                self.act("frames 2")
                self.act("key up space")
                self.braking = False
            elif s["pickupDoor"]:
                self.act("press /HUD/Doors/PickupDoorButton")
                self.act("run 4")
            elif s["depart"]:
                self.brake(False)
                self.act("press %s" % s["depart"])
                self.act("run 4")
                self.throttle = None
            elif s["door"] and not s["controls"]:
                self.act("press /HUD/Doors/OpenDoorButton")
                self.act("run 3")
            elif s["controls"] and not frozen:
                self.drive(s)
            self.act("run %s" % STEP)
            elapsed += STEP
            s = self.observe([])
            if self.verbose:
                print("t=%.1f pos=%s v=%.2f ts=%g %s" % (s["time"]["time"], [round(x) for x in s["pos"]], s["speed"],
                                                       s["time"]["timeScale"],
                                                       {k: v for k, v in s.items() if v is True}), file=sys.stderr)
        return False, s

    def drive(self, s):
        pos, speed = s["pos"], s["speed"]
        # Steering: hold the correct side while near a correct choice volume.
        want = None
        for c in self.correct:
            d = math.hypot(pos[0] - c["pos"][0], pos[2] - c["pos"][2])
            if d < 110 and c["tag"] != "Straight":
                want = "d" if c["tag"] == "Turn Right" else "a"
        self.hold_steer(want)
        # Stop zones: slow on the approach, brake inside.
        throttle = self.cruise
        brake = False
        for z in self.zones:
            if z["name"] in self.served:
                continue
            across, along = local(z, pos)
            if abs(across) > 6:
                continue
            half = z["length"] / 2
            if -half - 120 < along < -half + 5:
                throttle = 0.45
            if -half + 8 < along < half - 4:
                brake = True
                if speed < 0.5 and z["kind"] == "Train_Stop":
                    self.served.add(z["name"])
        if brake:
            self.brake(True)
        else:
            self.brake(False)
            self.set_throttle(throttle)


def with_screenshots(lines, level):
    """The run's script with screenshot lines; the game plays exactly the same frames."""
    out = ["screen 1280 720"]
    n = 0
    runs = 0

    def shot(tag):
        nonlocal n
        n += 1
        out.append("screenshot L%d_%02d_%s.png" % (level, n, tag))

    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("press "):
            what = line.split("/")[-1]
            shot("before_" + what)
            out.append(line)
            nxt = lines[i + 1] if i + 1 < len(lines) else ""
            if nxt.startswith("run "):
                t = float(nxt.split()[1])
                out.append("run %g" % min(1.0, t))
                shot("after_" + what)
                if t > 1.0:
                    out.append("run %g" % (t - 1.0))
                i += 2
                continue
            i += 1
            continue
        out.append(line)
        if line.startswith("run "):
            runs += 1
            if runs % 5 == 0:
                shot("drive")
        i += 1
    out.append("run 2")
    shot("end")
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("level", type=int)
    ap.add_argument("--train", type=int, default=0)
    ap.add_argument("--out")
    ap.add_argument("--verbose", action="store_true")
    ap.add_argument("--screenshots", action="store_true")
    ap.add_argument("--throttle", type=float, default=0.7)
    ap.add_argument("--railrun", default=os.path.join(ROOT, "build", "railrun"))
    a = ap.parse_args()
    p = Player(a.level, a.train, a.railrun)
    p.verbose = a.verbose
    p.cruise = a.throttle
    ok, s = p.play()
    print("level %d train %d: %s at t=%.1f, countdown %s" % (a.level, a.train, "completed" if ok else "NOT completed",
                                                              s["time"]["time"], s["timer"]))
    if a.out:
        lines = with_screenshots(p.lines, a.level) if a.screenshots else p.lines
        with open(a.out, "w") as f:
            f.write("\n".join(lines) + "\n")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
