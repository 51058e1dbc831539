#!/usr/bin/env python3
"""Writes the career content from the tables in this folder: the scene "Level1"
(content/scenes/Level1.json), the locomotive templates (content/templates/Trains/) and the truck
templates (content/templates/Trucks/).

    gen.py [CONTENT_DIR]          write the files (default: the repository's content/)
    gen.py --check [CONTENT_DIR]  exit 1 when a committed file differs from what would be written

Change a level, a train or the HUD here, run gen.py, and commit its output with the change."""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import genfiles  # noqa: E402
import jsonfmt  # noqa: E402
import trains  # noqa: E402
import trucks  # noqa: E402


def outputs():
    files = {}
    for i in range(len(trains.TRAINS)):
        files["templates/Trains/Train%d.json" % i] = jsonfmt.dumps(trains.train_template(i))
    for i in range(len(trucks.TRUCKS)):
        files["templates/Trucks/Truck%d.json" % i] = jsonfmt.dumps(trucks.truck(i))
    files["templates/Effects/Explosion.json"] = jsonfmt.dumps(trains.explosion_template())
    try:
        import level1
    except ImportError:
        level1 = None
    if level1:
        files["scenes/Level1.json"] = jsonfmt.dumps(level1.scene())
    return files


def main(argv):
    return genfiles.run(outputs(), argv, "tools/levelgen/gen.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
