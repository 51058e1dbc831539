#!/usr/bin/env python3
"""Writes the menu content: the scenes "Splash" and "Menu" (content/scenes/) and the services
template (content/templates/Services/GameServices.json).

    gen.py [CONTENT_DIR]          write the files (default: the repository's content/)
    gen.py --check [CONTENT_DIR]  exit 1 when a committed file differs from what would be written

Change a panel, a price or the calendar here, run gen.py, and commit its output with the change."""
import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import genfiles  # noqa: E402
import menu  # noqa: E402
import splash  # noqa: E402

WIDTH = 110


def _write(v, indent, out):
    flat = json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
    expand = isinstance(v, dict) and ("children" in v or "objects" in v or "components" in v)
    if not expand and len(flat) + indent <= WIDTH or not isinstance(v, (dict, list)) or not v:
        out.append(flat)
        return
    pad = " " * (indent + 2)
    items = []
    for k, x in (v.items() if isinstance(v, dict) else enumerate(v)):
        sub = []
        _write(x, indent + 2, sub)
        key = json.dumps(k, ensure_ascii=False) + ": " if isinstance(v, dict) else ""
        items.append(pad + key + "".join(sub))
    o, c = ("{", "}") if isinstance(v, dict) else ("[", "]")
    out.append(o + "\n" + ",\n".join(items) + "\n" + " " * indent + c)


def dumps(v):
    out = []
    _write(v, 0, out)
    return "".join(out) + "\n"


def outputs():
    return {
        "scenes/Splash.json": dumps(splash.scene()),
        "scenes/Menu.json": dumps(menu.scene()),
        "templates/Services/GameServices.json": dumps(splash.services()),
    }


def main(argv):
    return genfiles.run(outputs(), argv, "tools/menugen/gen.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
