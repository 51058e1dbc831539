// F1: the scene hierarchy and every reflected field of the selected object, editable.
#include <imgui.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/Reflect.h"
#include "engine/World.h"
#include "engine/backend/window/Draw.h"

namespace engine {

namespace {
// Draws an immediate-mode inspector window, rebuilt from the live world on every call to
// drawInspector. The selection is the one state kept here between frames: a click in the tree sets
// it, and the details part below reads it. Edits go straight back to the object through its
// setters or its reflected fields.
Ref<GameObject> g_selected;

void hierarchy(GameObject& go) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (go.childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (g_selected.get() == &go) flags |= ImGuiTreeNodeFlags_Selected;
    if (!go.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
    // The object's address is the widget ID, so siblings with the same name keep separate open
    // states.
    bool open = ImGui::TreeNodeEx(static_cast<void*>(&go), flags, "%s", go.name.c_str());
    if (!go.activeInHierarchy()) ImGui::PopStyleColor();
    // IsItemClicked refers to the last item submitted, so this must run before the children are
    // drawn.
    if (ImGui::IsItemClicked()) g_selected = &go;
    if (open) {
        for (auto* c : go.children()) hierarchy(*c);
        // TreePop may only follow a TreeNodeEx that returned true, hence its place inside the
        // branch.
        ImGui::TreePop();
    }
}

// One editor line for a field; returns the edited value when the user changed it.
bool editValue(const char* label, const TypeDesc& t, Value& v) {
    // The field's declared type picks the widget. A value holding another type starts from a
    // default, and v is written only on an edit.
    switch (t.kind) {
    case TypeKind::Bool: {
        bool b = v.is<bool>() && v.as<bool>();
        if (ImGui::Checkbox(label, &b)) { v = Value(b); return true; }
        return false;
    }
    case TypeKind::Int32: case TypeKind::Int64: case TypeKind::Enum: {
        int i = v.is<int64_t>() ? int(v.as<int64_t>()) : 0;
        if (ImGui::InputInt(label, &i)) { v = Value(int64_t(i)); return true; }
        return false;
    }
    case TypeKind::Float: case TypeKind::Double: {
        double d = 0;
        v.number(d);
        float f = float(d);
        if (ImGui::DragFloat(label, &f, 0.05f)) { v = Value(double(f)); return true; }
        return false;
    }
    case TypeKind::String: {
        char buf[512];
        std::snprintf(buf, sizeof buf, "%s", v.is<std::string>() ? v.as<std::string>().c_str() : "");
        if (ImGui::InputText(label, buf, sizeof buf)) { v = Value(std::string(buf)); return true; }
        return false;
    }
    case TypeKind::Vec3: {
        Vec3 x = v.is<Vec3>() ? v.as<Vec3>() : Vec3{};
        // The widget writes three consecutive floats from &x.x, so it relies on x, y and z being
        // adjacent in Vec3.
        if (ImGui::DragFloat3(label, &x.x, 0.05f)) { v = Value(x); return true; }
        return false;
    }
    case TypeKind::Vec2: {
        Vec2 x = v.is<Vec2>() ? v.as<Vec2>() : Vec2{};
        if (ImGui::DragFloat2(label, &x.x, 0.05f)) { v = Value(x); return true; }
        return false;
    }
    case TypeKind::Color: {
        Color c = v.is<Color>() ? v.as<Color>() : Color{};
        if (ImGui::ColorEdit4(label, &c.r)) { v = Value(c); return true; }
        return false;
    }
    default:
        // Other kinds are shown as text; returning false keeps the caller from setting them.
        ImGui::LabelText(label, "%s", v.describe().c_str());
        return false;
    }
}

void details(GameObject& go) {
    bool active = go.activeSelf();
    if (ImGui::Checkbox("active", &active)) go.setActive(active);
    ImGui::SameLine();
    ImGui::Text("tag: %s", go.tag.c_str());
    Vec3 p = go.localPosition(), e = go.localEulerAngles(), s = go.localScale();
    if (ImGui::DragFloat3("position", &p.x, 0.05f)) go.setLocalPosition(p);
    if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) go.setLocalEulerAngles(e);
    if (ImGui::DragFloat3("scale", &s.x, 0.01f)) go.setLocalScale(s);
    for (auto& c : go.components()) {
        const TypeInfo& info = c->typeInfo();
        // Scopes widget IDs by component, so equal type or field names on two components don't
        // collide.
        ImGui::PushID(c.get());
        if (ImGui::CollapsingHeader(info.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            for (const FieldInfo* f : info.allFields()) {
                Value v = f->get(c.get());
                // editValue comes first so that a field without a setter still gets its row; its
                // edits are dropped.
                if (editValue(f->name.c_str(), f->type, v) && f->set) {
                    std::string err;
                    f->set(c.get(), v, err);
                }
            }
        }
        ImGui::PopID();
    }
}
} // namespace

void drawInspector(World& world, bool& open) {
    ImGui::SetNextWindowSize(ImVec2(460, 620), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Inspector (F1)", &open)) {
        // ImGui requires End even when Begin returns false for a collapsed window.
        ImGui::End();
        return;
    }
    ImGui::Text("scene %s  ·  frame %llu  ·  t %.2f s", world.activeSceneName().c_str(),
                static_cast<unsigned long long>(world.frameCount()), world.time());
    if (ImGui::BeginChild("hierarchy", ImVec2(0, 240), true)) {
        std::vector<GameObject*> roots = world.roots();
        for (auto* r : roots) hierarchy(*r);
    }
    ImGui::EndChild();
    // Runs after the tree, so a click shows its object in the same frame.
    if (GameObject* sel = g_selected.get()) details(*sel);
    ImGui::End();
}

} // namespace engine
