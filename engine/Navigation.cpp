#include "engine/Navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "engine/Bindings.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

struct Shown {
    Button* button;
    Vec2 centre; ///< screen point, y up
};

// The shown, interactable buttons with their screen centres, in reading order. Only those of the
// topmost canvas count (a dialog's canvas sorts above the HUD it covers), so the selection stays
// inside the dialog.
std::vector<Shown> shownButtons(World& world) {
    std::vector<Shown> out;
    std::vector<int> order;
    int top = std::numeric_limits<int>::min();
    for (Button* b : world.findObjectsOfType<Button>()) {
        if (!b->gameObject().activeInHierarchy() || !b->isInteractable()) continue;
        auto r = RectTransform::screenRectOf(b->gameObject());
        const Canvas* c = b->gameObject().getComponentInParent<Canvas>();
        order.push_back(c ? c->effectiveSortingOrder() : 0);
        top = std::max(top, order.back());
        out.push_back({b, r ? r->center() : Vec2{}});
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < out.size(); ++i)
        if (order[i] == top) out[kept++] = out[i];
    out.resize(kept);
    // Of those, the ones a tap at their centre reaches: a panel drawn over a button on the same
    // canvas (the welcome gift over the calendar) hides it. When none is reachable that way
    // (widgets that catch no taps), every one counts.
    if (auto* es = world.service<EventSystem>()) {
        std::vector<Shown> reachable;
        for (const Shown& b : out) {
            GameObject* hit = es->raycast(b.centre);
            while (hit && hit != &b.button->gameObject()) hit = hit->parent();
            if (hit) reachable.push_back(b);
        }
        if (!reachable.empty()) out = std::move(reachable);
    }
    // Top to bottom (y grows upward), then left to right; rows within a few pixels are one row.
    std::stable_sort(out.begin(), out.end(), [](const Shown& a, const Shown& b) {
        if (std::fabs(a.centre.y - b.centre.y) > 4.0f) return a.centre.y > b.centre.y;
        return a.centre.x < b.centre.x;
    });
    return out;
}

Ref<GameObject>& lastNavigated() {
    static Ref<GameObject> r;
    return r;
}

void select(EventSystem& es, GameObject& go) {
    es.setSelected(&go);
    lastNavigated() = &go;
}

void record(World& world, const std::string& what) {
    if (auto* in = world.service<Input>()) in->record("navigate " + what);
}

// The nearest button from `from` in direction `dir`: distance along the direction plus twice the
// distance across it, so a button straight ahead wins over a nearer one far to the side.
const Shown* nearestToward(const std::vector<Shown>& buttons, const Shown& from, Vec2 dir) {
    const Shown* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Shown& s : buttons) {
        if (s.button == from.button) continue;
        const Vec2 d{s.centre.x - from.centre.x, s.centre.y - from.centre.y};
        const float along = d.x * dir.x + d.y * dir.y;
        if (along <= 0.5f) continue;
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = &s;
        }
    }
    return best;
}

} // namespace

std::optional<NavMove> navMoveNamed(const std::string& name) {
    for (NavMove m : {NavMove::Next, NavMove::Previous, NavMove::Left, NavMove::Right, NavMove::Up, NavMove::Down})
        if (name == navMoveName(m)) return m;
    return std::nullopt;
}

const char* navMoveName(NavMove m) {
    switch (m) {
    case NavMove::Next:
        return "next";
    case NavMove::Previous:
        return "previous";
    case NavMove::Left:
        return "left";
    case NavMove::Right:
        return "right";
    case NavMove::Up:
        return "up";
    case NavMove::Down:
        return "down";
    }
    return "next";
}

void navigate(World& world, NavMove move) {
    auto* es = world.service<EventSystem>();
    if (!es) return;
    record(world, navMoveName(move));
    auto buttons = shownButtons(world);
    if (buttons.empty()) return;
    auto it = std::find_if(buttons.begin(), buttons.end(),
                           [&](const Shown& s) { return es->selected() == &s.button->gameObject(); });
    if (it == buttons.end()) {
        select(*es, buttons.front().button->gameObject());
        return;
    }
    const auto n = std::ptrdiff_t(buttons.size());
    const std::ptrdiff_t i = it - buttons.begin();
    const Shown* to = nullptr;
    switch (move) {
    case NavMove::Next:
        to = &buttons[std::size_t((i + 1) % n)];
        break;
    case NavMove::Previous:
        to = &buttons[std::size_t((i - 1 + n) % n)];
        break;
    case NavMove::Left:
        to = nearestToward(buttons, *it, {-1, 0});
        break;
    case NavMove::Right:
        to = nearestToward(buttons, *it, {1, 0});
        break;
    case NavMove::Up:
        to = nearestToward(buttons, *it, {0, 1});
        break;
    case NavMove::Down:
        to = nearestToward(buttons, *it, {0, -1});
        break;
    }
    // Nothing that way: the selection stays.
    select(*es, (to ? to : &*it)->button->gameObject());
}

void pressSelected(World& world) {
    auto* es = world.service<EventSystem>();
    if (!es) return;
    record(world, "press");
    auto buttons = shownButtons(world);
    for (const Shown& s : buttons)
        if (&s.button->gameObject() == es->selected()) {
            s.button->press();
            return;
        }
    if (buttons.empty()) return;
    select(*es, buttons.front().button->gameObject());
    if (buttons.size() == 1) buttons.front().button->press();
}

GameObject* navigatedSelection(World& world) {
    auto* es = world.service<EventSystem>();
    GameObject* go = lastNavigated().get();
    if (!es || !go || es->selected() != go || !go->activeInHierarchy()) return nullptr;
    return go;
}

bool keyFreeForNavigation(World& world, const std::string& key) {
    for (const BindingTable* t : bindingsInForce(world))
        for (const Binding& b : t->bindings)
            if (std::find(b.keys.begin(), b.keys.end(), key) != b.keys.end()) return false;
    return true;
}

void padControl(World& world, const std::string& c, bool down) {
    auto* in = world.service<Input>();
    // A release goes where its press went: the key pushed then, even when a dialog has come up
    // (or gone) in between and the control now means something else.
    static std::map<std::string, std::string> pushed;
    if (!down) {
        auto it = pushed.find(c);
        if (it == pushed.end()) return;
        if (in) in->pushKeyUp(it->second);
        pushed.erase(it);
        return;
    }
    std::string key = padKey(world, c);
    if (key.empty() && c == "b") key = "escape"; // B, bound to nothing, is the back key
    if (!key.empty()) {
        if (in) in->pushKeyDown(key);
        pushed[c] = key;
        return;
    }
    if (c == "dpup" || c == "lefty-")
        navigate(world, NavMove::Up);
    else if (c == "dpdown" || c == "lefty+")
        navigate(world, NavMove::Down);
    else if (c == "dpleft" || c == "leftx-")
        navigate(world, NavMove::Left);
    else if (c == "dpright" || c == "leftx+")
        navigate(world, NavMove::Right);
    else if (c == "a")
        pressSelected(world);
}

} // namespace engine
