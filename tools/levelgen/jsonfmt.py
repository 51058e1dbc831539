"""Deterministic JSON text for generated content: stable key order (as built), numbers rounded
to four decimals, short values on one line and long ones spread over lines, so diffs stay small."""
import json

WIDTH = 110


def num(x):
    """A number rounded to four decimals; whole values as integers, never -0."""
    if isinstance(x, bool) or isinstance(x, int):
        return x
    r = round(float(x), 4)
    if r == int(r):
        return int(r)
    return r


def clean(v):
    """A copy with every float rounded."""
    if isinstance(v, dict):
        return {k: clean(x) for k, x in v.items()}
    if isinstance(v, (list, tuple)):
        return [clean(x) for x in v]
    if isinstance(v, float):
        return num(v)
    return v


def _flat(v):
    return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))


def _write(v, indent, out):
    flat = _flat(v)
    expand = isinstance(v, dict) and ("children" in v or "objects" in v or "templates" in v)
    if not expand and len(flat) + indent <= WIDTH:
        out.append(flat)
        return
    pad = " " * (indent + 2)
    if isinstance(v, dict):
        if not v:
            out.append("{}")
            return
        out.append("{\n")
        items = list(v.items())
        for i, (k, x) in enumerate(items):
            out.append(pad + json.dumps(k) + ": ")
            _write(x, indent + 2, out)
            out.append(",\n" if i + 1 < len(items) else "\n")
        out.append(" " * indent + "}")
    elif isinstance(v, list):
        if not v:
            out.append("[]")
            return
        out.append("[\n")
        for i, x in enumerate(v):
            out.append(pad)
            _write(x, indent + 2, out)
            out.append(",\n" if i + 1 < len(v) else "\n")
        out.append(" " * indent + "]")
    else:
        out.append(flat)


def dumps(v):
    out = []
    _write(clean(v), 0, out)
    out.append("\n")
    return "".join(out)
