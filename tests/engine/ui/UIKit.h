#pragma once
// What the widget tests share: probes that count what bindings and pointer events do, and a world
// with one root canvas on a 1280×720 screen.
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/script/Runner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/TestWorld.h"

namespace uitest {

using namespace engine;

/// Counts calls that bindings and listeners make.
class UIProbe : public Component {
    RR_COMPONENT(UIProbe, Component)
public:
    int hits = 0;
    int lastNumber = 0;
    std::string lastName;
    void hit() { ++hits; }
    void number(int n) { lastNumber = n; }
    void named(GameObject* go) { lastName = go ? go->name : "none"; }
};

/// A draggable image that behaves as the editor's part images do: it stops blocking rays while
/// dragged, follows the pointer, and records what it was released over.
class UIDragProbe : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    RR_COMPONENT(UIDragProbe, Component)
public:
    std::vector<std::string> calls;
    std::string endedOver;
    void onBeginDrag(PointerEventData&) override {
        calls.push_back("begin");
        getComponent<CanvasGroup>()->blocksRaycasts = false;
    }
    void onDrag(PointerEventData& e) override {
        calls.push_back("drag");
        gameObject().setPosition({e.position.x, e.position.y, 0});
    }
    void onEndDrag(PointerEventData& e) override {
        calls.push_back("end");
        endedOver = e.pointerEnter ? e.pointerEnter->name : "none";
        getComponent<CanvasGroup>()->blocksRaycasts = true;
    }
};

/// Records pointer presses on its object's collider.
class UIMouseProbe : public Component {
    RR_COMPONENT(UIMouseProbe, Component)
public:
    std::vector<std::string> calls;
    void onMouseDown() override { calls.push_back("down"); }
    void onMouseUp() override { calls.push_back("up"); }
};

/// A world with one root canvas on a 1280×720 screen.
struct UIScene {
    World w;
    GameObject* canvas;
    EventSystem* es;
    Input* input;

    UIScene() {
        canvas = w.createObject("Canvas");
        canvas->addComponent<Canvas>();
        es = w.service<EventSystem>();
        input = w.service<Input>();
        input->setScreenSize(1280, 720);
    }
    /// A widget with a rect: anchored at the parent's centre unless anchors are given.
    GameObject* widget(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, bool image = true) {
        GameObject* go = w.createObject(name, parent ? parent : canvas);
        auto* rt = go->addComponent<RectTransform>();
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(pos);
        if (image) go->addComponent<Image>();
        return go;
    }
    Button* button(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
        return widget(name, parent, pos, size)->addComponent<Button>();
    }
    bool press(GameObject* go) {
        std::string why;
        return es->click(*go, why);
    }
};

inline void expectRect(const Rect& r, Rect want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, 1e-3) << what;
    EXPECT_NEAR(r.y, want.y, 1e-3) << what;
    EXPECT_NEAR(r.width, want.width, 1e-3) << what;
    EXPECT_NEAR(r.height, want.height, 1e-3) << what;
}

inline void expectColor(Color c, Color want) {
    EXPECT_NEAR(c.r, want.r, 1e-5);
    EXPECT_NEAR(c.g, want.g, 1e-5);
    EXPECT_NEAR(c.b, want.b, 1e-5);
    EXPECT_NEAR(c.a, want.a, 1e-5);
}

} // namespace uitest
