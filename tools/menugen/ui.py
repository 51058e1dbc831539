"""Small builders for scene-file entries: objects, components, references, widgets."""


def obj(name, comps=None, children=None, active=None, tag=None, pos=None, rot=None, scale=None, template=None):
    o = {"name": name}
    if template:
        o = {"template": template, "name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = list(pos)
    if rot is not None:
        o["rotation"] = list(rot)
    if scale is not None:
        o["scale"] = list(scale)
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


def bind(target, component, method, argument=None):
    b = {"target": {"ref": target}, "component": component, "method": method}
    if argument is not None:
        b["argument"] = argument
    return b


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=None, anchor_max=None):
    r = comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor_max or anchor),
             anchoredPosition=list(pos), sizeDelta=list(size))
    if pivot:
        r["pivot"] = list(pivot)
    return r


def stretch():
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[0, 0], sizeDelta=[0, 0])


WHITE = [1, 1, 1, 1]
DARK = [0.1, 0.12, 0.16, 1]


def label(name, text, size=28, color=None, align=4, pos=None, box=None, anchor=(0.5, 0.5), style=0):
    comps = []
    if pos is not None or box is not None:
        comps.append(rect(pos or (0, 0), box or (400, 60), anchor))
    t = comp("Text", text=text, fontSize=size, alignment=align, color=color or WHITE)
    if style:
        t["fontStyle"] = style
    t["raycastTarget"] = False
    comps.append(t)
    return obj(name, comps)


def image(name, pos, size, color, sprite=None, anchor=(0.5, 0.5), children=None, active=None, raycast=True):
    img = comp("Image", color=color)
    if sprite:
        img["sprite"] = res(sprite)
    if not raycast:
        img["raycastTarget"] = False
    return obj(name, [rect(pos, size, anchor), img], children, active)


def button(name, text, pos, size, on_click, color=(0.2, 0.45, 0.85, 1), text_size=28, anchor=(0.5, 0.5),
           interactable=None, active=None, sprite="UI/button", text_color=None, extra=None, children=None):
    img = comp("Image", color=list(color))
    if sprite:
        img["sprite"] = res(sprite)
    b = comp("Button", onClick=on_click)
    if interactable is not None:
        b["interactable"] = interactable
    comps = [rect(pos, size, anchor), img, b] + (extra or [])
    kids = []
    if text:
        kids.append(obj("Label", [stretch(), comp("Text", text=text, fontSize=text_size, alignment=4,
                                                       color=text_color or WHITE, raycastTarget=False)]))
    return obj(name, comps, kids + (children or []), active)


def panel(name, children, active=True, color=None, comps=None):
    """A full-screen panel; with a colour it is a backdrop that also blocks presses to what is behind."""
    cs = [stretch()]
    if color:
        cs.append(comp("Image", color=list(color)))
    return obj(name, cs + (comps or []), children, active)
