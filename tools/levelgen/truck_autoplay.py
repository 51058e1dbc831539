#!/usr/bin/env python3
"""Plays a truck level of the shipped "Level1" headless with the keyboard, as a player would, and
writes the script of that run: the objective's OK, W held into the mine, Space to stop on the
loading spot, the wait for the load, W out of the mine over the bridges, Space to stop on the
delivery spot, the unload button and the completion dialog. With --shots the script also takes the
pictures a person checks (start, in the mine, loading, on the way, delivery, unloading, the dialog).

    truck_autoplay.py LEVEL [--truck N] [--shots] [--out FILE] [--railrun PATH]

Each leg is found by a probe run (runs are deterministic): W held with the truck's position and
speed read every frame; the brake goes on in the first frame from which braking stops the truck
on the spot."""
import argparse
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
LEVEL = "/TruckLevels/TruckLevel_%d"


class Player:
    def __init__(self, level, truck, railrun, shots):
        self.level, self.truck, self.railrun, self.shots = level, truck, railrun, shots
        self.path = "/Truck%d(Clone)" % truck
        self.lines = ['set-static MyStorePlugin.SelectedMod "TruckMod"', "prefs set int Selected_level %d" % level,
                      "prefs set int SelectedTruck %d" % truck, "prefs set int unlockedTruckLevels %d" % level,
                      "scene Level1"]
        if shots:
            self.lines.append("screen 1280 720")

    def run(self, lines):
        with tempfile.NamedTemporaryFile("w", suffix=".rrs", delete=False) as f:
            f.write("\n".join(l for l in lines if not l.startswith("screenshot")) + "\n")
            name = f.name
        try:
            with tempfile.TemporaryDirectory() as data:
                out = subprocess.run([self.railrun, "--headless", "--script", name, "--data-dir", data],
                                     capture_output=True, text=True)
        finally:
            os.unlink(name)
        if out.returncode != 0:
            sys.exit("the run failed:\n" + out.stdout[-2000:] + out.stderr[-2000:])
        return [json.loads(l)["value"] for l in out.stdout.splitlines() if l.startswith('{"value"')]

    def spot_z(self, path):
        """Where the game puts a spot of this level, along the road."""
        return self.run(self.lines[:5] + ["get %s/%s position" % (LEVEL % self.level, path)])[0][2]

    def shot(self, name):
        if self.shots:
            self.lines.append("screenshot truck%d_%s.png" % (self.level, name))

    def drive_to(self, z, shot_at=None):
        """W until braking with Space stops the truck at z; `shot_at` (s, name) pictures on the way."""
        probe = ["key down w"] + ["frames 1\nget %s position\nget %s CarController.speed" % (self.path, self.path)] * 5400
        values = self.run(self.lines + probe)
        frames = None
        for i in range(0, len(values) - 1, 2):
            pos, v = values[i][2], values[i + 1]
            # The truck drives along +z; with the brake's deceleration (20 m/s²) and a margin.
            if z - pos < v * v / (2 * 20.0) + 0.5:
                frames = i // 2 + 1
                break
        if frames is None:
            sys.exit("the truck never reached z = %.1f" % z)
        self.lines.append("key down w")
        if shot_at and shot_at[0] * 60 < frames:
            self.lines.append("frames %d" % int(shot_at[0] * 60))
            self.shot(shot_at[1])
            frames -= int(shot_at[0] * 60)
        self.lines += ["frames %d" % frames, "key up w", "key down space", "run 1.5", "key up space"]

    def play(self):
        L = self.level
        self.lines.append("run 5.5")
        self.shot("objective")
        self.lines.append("press /HUD/Dialogs/ObjectiveDialog/Panel/OkButton")
        self.lines.append("frames 2")
        self.shot("start")
        self.drive_to(self.spot_z("Mine/LoadItems"), shot_at=(4.5, "mine"))
        self.lines.append("expect get %s/Mine/LoadItems LoadItems.startFilling == true" % (LEVEL % L))
        self.lines.append("run 2")
        self.shot("loading")
        self.lines.append("run 1.7")
        self.shot("loaded")
        self.lines.append("run 2.8")
        self.lines.append("expect get %s/Load active == true" % self.path)
        self.drive_to(self.spot_z("Delivery/DeliverySpot"), shot_at=(12, "road"))
        self.lines.append("expect get /HUD/Dialogs/FailDialog active == false")
        self.lines.append("run 4")
        self.shot("delivery")
        self.lines.append("press %s/TruckHUD/UnloadButton" % (LEVEL % L))
        self.lines.append("run 1.5")
        self.shot("unloading")
        self.lines.append("run 4.5")
        self.lines.append("expect get /GamePlay Gameplay_Script_Handler.level_complete_or_fail_event == true")
        self.lines.append("run 4")
        self.lines.append("expect get /HUD/Dialogs/FailDialog active == false")
        self.shot("complete")
        self.lines.append("expect prefs get unlockedTruckLevels == %d" % (L + 1))
        return self.lines


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("level", type=int)
    ap.add_argument("--truck", type=int, default=0)
    ap.add_argument("--shots", action="store_true")
    ap.add_argument("--out")
    ap.add_argument("--railrun", default=os.path.join(ROOT, "build", "railrun"))
    a = ap.parse_args()
    p = Player(a.level, a.truck, a.railrun, a.shots)
    lines = p.play()
    if not a.shots:
        p.run(lines)  # the whole run holds every expectation
    text = "\n".join(lines) + "\n"
    if a.out:
        with open(a.out, "w") as f:
            f.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
