/*
 * Runs the event bindings that scene data describes and does the rectangle arithmetic of the UI.
 * invokeBinding resolves a binding in stages, first the target object, then the component, then
 * the method; the first stage that fails logs the event's name and ends the call with false. The
 * component name "GameObject" takes a branch of its own that does not go through callMethod. The
 * Rect functions are independent of this and just compute values.
 */
#include "engine/ui/UIEvent.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/Rect.h"

namespace engine {

void EventBinding::bind(RecordBinder<EventBinding>& b) {
    b.field("target", &EventBinding::target)
        .field("component", &EventBinding::component)
        .field("method", &EventBinding::method)
        .field("argument", &EventBinding::argument);
}
RR_REGISTER_RECORD(EventBinding)

void Rect::bind(RecordBinder<Rect>& b) {
    b.field("x", &Rect::x).field("y", &Rect::y).field("width", &Rect::width).field("height", &Rect::height);
}
RR_REGISTER_RECORD(Rect)

Rect Rect::intersect(const Rect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    // Disjoint rectangles get size 0 here instead of a negative one: x 0..10 against x 20..30
    // gives x0 = 20 and x1 = 10, hence {20, y0, 0, 0}.
    if (x1 < x0 || y1 < y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::bounding(const Vec3 (&corners)[4]) {
    // Seeded from a real corner: a start at 0 would stretch a box that lies wholly at negative
    // coordinates up to the origin. z plays no part.
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool invokeBinding(const EventBinding& b, const std::string& event) {
    GameObject* go = b.target.get();
    if (!go) {
        logError(event + ": the target object of the binding to '" + b.method + "' is missing");
        return false;
    }
    std::vector<Value> args;
    if (!b.argument.isNull()) args.push_back(b.argument);

    // The object's own switch, which scene bindings often use to show or hide a panel.
    if (b.component == "GameObject") {
        bool on = false;
        std::string err;
        // The size test comes before the conversion because args is empty for a null argument. A
        // failed conversion ends in the same error as an unknown method.
        if ((b.method == "SetActive" || b.method == "setActive") && args.size() == 1 &&
            Convert<bool>::from(args[0], on, err)) {
            go->setActive(on);
            return true;
        }
        logError(event + ": " + go->path() + " GameObject." + b.method + " not called: only setActive(bool) is bound");
        return false;
    }

    Component* target = nullptr;
    if (!b.component.empty()) {
        target = go->getComponent(b.component);
        if (!target) {
            logError(event + ": " + go->path() + " has no component " + b.component + " (binding to '" + b.method +
                     "')");
            return false;
        }
    } else {
        // Matches by method name alone. If callMethod then rejects the argument, the call fails;
        // later components are not tried.
        for (auto& c : go->components())
            if (hasMethod(*c, b.method)) {
                target = c.get();
                break;
            }
        if (!target) {
            logError(event + ": no component of " + go->path() + " has a method '" + b.method + "'");
            return false;
        }
    }
    Value result;
    std::string err;
    if (!callMethod(*target, b.method, args, result, err)) {
        logError(event + ": " + go->path() + " " + componentTypeName(*target) + "." + b.method + " not called: " + err);
        return false;
    }
    return true;
}

} // namespace engine
