"""Small builders for scene-file entries (objects, components, references)."""


def obj(name, tag=None, pos=None, rot=None, scale=None, comps=None, children=None, active=None, template=None):
    o = {}
    if template:
        o["template"] = template
    o["name"] = name
    if tag:
        o["tag"] = tag
    if active is False:
        o["active"] = False
    if pos is not None and any(abs(v) > 1e-9 for v in pos):
        o["position"] = list(pos)
    if rot is not None and any(abs(v) > 1e-9 for v in rot):
        o["rotation"] = list(rot)
    if scale is not None and any(abs(v - 1) > 1e-9 for v in scale):
        o["scale"] = list(scale)
    comps = [c for c in (comps or []) if c]
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


# Canvas.uiScaleMode: the 1280x720 layout fits inside any screen, wider or narrower.
EXPAND = 2


def comp(type_, **fields):
    c = {"type": type_}
    c.update(fields)
    return c


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def res(name):
    return {"resource": name}


def mesh(name, color=None):
    c = comp("MeshRenderer", mesh=name)
    if color is not None:
        c["color"] = list(color) if len(color) == 4 else list(color) + [1]
    return c


def box(name, pos, size, color, rot=None):
    """A coloured box made by scaling the unit box primitive."""
    return obj(name, pos=pos, rot=rot, scale=size, comps=[mesh("box", color)])


def trigger(size, center=None):
    c = comp("BoxCollider", isTrigger=True, size=list(size))
    if center is not None:
        c["center"] = list(center)
    return c


def binding(target, component, method, argument=None):
    b = {"target": target if isinstance(target, dict) else ref(target), "component": component, "method": method}
    if argument is not None:
        b["argument"] = argument
    return b
