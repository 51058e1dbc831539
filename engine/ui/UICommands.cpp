// Script commands for widgets and keys: press, slider, pointer, drag, key.
#include <cmath>

#include "engine/Log.h"
#include "engine/physics/Physics.h"
#include "engine/script/Commands.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"

namespace engine::script {
namespace {

bool underCanvas(const GameObject& go) { return go.getComponentInParent<Canvas>() != nullptr; }

/// The object named by argument i, or an error result.
GameObject* objectArg(Context& ctx, std::size_t i, const char* cmd, Result& err) {
    GameObject* go = ctx.object(ctx.args[i].text);
    if (!go) err = Result::error(std::string(cmd) + ": there is no object at " + ctx.args[i].text);
    return go;
}

EventSystem* events(Context& ctx) { return ctx.world.service<EventSystem>(); }

// For a command that is well formed but that the widget's present state refuses: the reason goes
// to the log and the result is still ok, unlike a wrong path or bad usage, which gives an error.
Result ignored(const std::string& what, const std::string& why) {
    log(what + ": ignored, " + why);
    return Result::ok();
}

Result cmdPress(Context& ctx) {
    if (ctx.args.size() != 1) return Result::error("usage: press PATH");
    Result err;
    GameObject* go = objectArg(ctx, 0, "press", err);
    if (!go) return err;
    const std::string what = "press " + go->path();
    // The canvas test comes first, so an object under a canvas that also has a collider is clicked
    // as a widget and its collider is not pressed.
    if (underCanvas(*go)) {
        std::string why;
        if (!events(ctx)->click(*go, why)) return ignored(what, why);
        return Result::ok();
    }
    if (auto* collider = go->getComponent<Collider>()) {
        // The collider is pressed directly and not through the event system, so an inactive object
        // or disabled collider has to be turned away here.
        if (!go->activeInHierarchy()) return ignored(what, "it is inactive");
        if (!collider->enabled()) return ignored(what, "its collider is disabled");
        ctx.world.service<Physics>()->pressCollider(*collider);
        return Result::ok();
    }
    // Nothing on the object can take a press whatever its state, so this is an error and not an
    // ignored command.
    return Result::error("press: " + go->path() + " is neither a widget (under a canvas) nor a collider");
}

Result cmdSlider(Context& ctx) {
    if (ctx.args.size() != 2) return Result::error("usage: slider PATH VALUE");
    Result err;
    GameObject* go = objectArg(ctx, 0, "slider", err);
    if (!go) return err;
    const auto& j = ctx.args[1].json;
    // The argument must have parsed as a JSON number; j is tested for being present before it is
    // read. So 0.5 is accepted, while a word is an error.
    if (!j || !j->is_number()) return Result::error("slider: the value must be a number, got " + ctx.args[1].text);
    const float v = j->get<float>();
    const std::string what = "slider " + go->path();
    // Held as the shared base so that the checks below serve both kinds; an object with both
    // components has its Slider moved.
    Selectable* widget = go->getComponent<Slider>();
    if (!widget) widget = go->getComponent<Scrollbar>();
    if (!widget) return Result::error("slider: " + go->path() + " has no Slider or Scrollbar");
    // Tested apart from the widget's own enabled flag so that the log can tell the two cases
    // apart. These checks matter because setValue itself does not look at interactability.
    if (!go->activeInHierarchy()) return ignored(what, "it is inactive");
    if (!widget->isActiveAndEnabled()) return ignored(what, "the widget is disabled");
    if (!widget->isInteractable()) return ignored(what, "it is not interactable");
    // The widget can only be one of two types here, so a failed cast means a Scrollbar and the
    // static_cast below holds. Each setter fits the number to its own range: 2.5 ends as 1 on a
    // scrollbar, but stays 2.5 on a slider from 0 to 10 without whole numbers.
    if (auto* s = dynamic_cast<Slider*>(widget))
        s->setValue(v);
    else
        static_cast<Scrollbar*>(widget)->setValue(v);
    return Result::ok();
}

Result cmdPointer(Context& ctx) {
    if (ctx.args.size() != 2) return Result::error("usage: pointer enter|exit|down|up PATH");
    const std::string kind = ctx.args[0].text;
    Result err;
    // The path is resolved before the kind is looked at, so when both are wrong the error names
    // the path.
    GameObject* go = objectArg(ctx, 1, "pointer", err);
    if (!go) return err;
    EventSystem* es = events(ctx);
    std::string why;
    bool done;
    if (kind == "enter")
        done = es->enter(*go, why);
    else if (kind == "exit")
        done = es->exit(*go, why);
    else if (kind == "down")
        done = es->down(*go, why);
    else if (kind == "up")
        done = es->up(*go, why);
    else
        return Result::error("pointer: expected enter, exit, down or up, got " + kind);
    // A false result is a refusal by the event system, which gives its reason through why; an
    // unknown kind has already returned an error above.
    if (!done) return ignored("pointer " + kind + " " + go->path(), why);
    return Result::ok();
}

Result cmdDrag(Context& ctx) {
    if (ctx.args.size() != 2) return Result::error("usage: drag PATH TARGET");
    Result err;
    // Both ends must exist before the drag starts, so a wrong target path leaves the source
    // untouched.
    GameObject* from = objectArg(ctx, 0, "drag", err);
    if (!from) return err;
    GameObject* to = objectArg(ctx, 1, "drag", err);
    if (!to) return err;
    std::string why;
    if (!events(ctx)->dragTo(*from, *to, why)) return ignored("drag " + from->path() + " to " + to->path(), why);
    return Result::ok();
}

Result cmdKey(Context& ctx) {
    // The one form with a single argument, so it has to be taken before the count check below,
    // which would reject it.
    if (ctx.args.size() == 1 && ctx.args[0].text == "release-all") {
        ctx.world.service<Input>()->releaseAll();
        return Result::ok();
    }
    if (ctx.args.size() != 2) return Result::error("usage: key down|up|tap NAME | key release-all");
    const std::string kind = ctx.args[0].text;
    // Turns the script's spelling into the name that Input uses; an empty result means an unknown
    // key and stops here, before anything is pushed.
    const std::string name = Input::keyName(ctx.args[1].text);
    if (name.empty()) return Result::error("key: there is no key named '" + ctx.args[1].text + "'");
    Input* in = ctx.world.service<Input>();
    if (kind == "down")
        in->pushKeyDown(name);
    else if (kind == "up")
        in->pushKeyUp(name);
    else if (kind == "tap") {
        // Down in the next frame, up in the one after (the latch spreads them).
        in->pushKeyDown(name);
        in->pushKeyUp(name);
    } else
        return Result::error("key: expected down, up or tap, got " + kind);
    return Result::ok();
}

} // namespace

// Ties each command word to its handler; the handlers sit in an unnamed namespace, so scripts
// reach them through these entries.
RR_SCRIPT_COMMAND("press", cmdPress)
RR_SCRIPT_COMMAND("slider", cmdSlider)
RR_SCRIPT_COMMAND("pointer", cmdPointer)
RR_SCRIPT_COMMAND("drag", cmdDrag)
RR_SCRIPT_COMMAND("key", cmdKey)

} // namespace engine::script
