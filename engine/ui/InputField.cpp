/*
 * Holds a string that typed input edits while the field has focus. Every change of text, from
 * code, a binding or the keyboard, goes through set, which cuts it to the limit, stores it,
 * refreshes the visuals and may then notify. Selection or a click raises the focus flag, and
 * deselection or return ends the edit. Without that flag, update does nothing beyond its base.
 */
#include "engine/ui/InputField.h"

#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"

namespace engine {

void InputField::bind(Binder<InputField>& b) {
    b.property<std::string>("text", &InputField::text, &InputField::setText)
        .field("readOnly", &InputField::readOnly)
        .field("characterLimit", &InputField::characterLimit)
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .property<std::vector<EventBinding>>(
            "onValueChanged", [](const InputField& f) { return f.onValueChanged.bindings; },
            [](InputField& f, const std::vector<EventBinding>& v) { f.onValueChanged.bindings = v; })
        .property<std::vector<EventBinding>>(
            "onEndEdit", [](const InputField& f) { return f.onEndEdit.bindings; },
            [](InputField& f, const std::vector<EventBinding>& v) { f.onEndEdit.bindings = v; })
        .property<bool>("isFocused", &InputField::isFocused)
        .method("setTextWithoutNotify", &InputField::setTextWithoutNotify)
        .method("activateInputField", &InputField::activateInputField)
        .method("deactivateInputField", &InputField::deactivateInputField);
}
RR_REGISTER(InputField)

namespace {
/// Counts UTF-8 characters (not bytes).
std::size_t charCount(const std::string& s) {
    // UTF-8 continuation bytes (10xxxxxx) are skipped, so a two-byte "é" counts once.
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
/// The first `limit` characters.
std::string cut(const std::string& s, int limit) {
    if (limit <= 0) return s;
    std::size_t n = 0;
    // Stops at the first byte of the character after the limit, so no character is split: "aéb"
    // with limit 2 is cut at byte 3, giving "aé".
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n++ == std::size_t(limit)) return s.substr(0, i);
    return s;
}
} // namespace

void InputField::set(const std::string& t, bool notify) {
    std::string next = cut(t, characterLimit);
    // Compared after the cut, so typing past the limit does not count as a change.
    const bool changed = next != text_;
    text_ = std::move(next);
    updateVisuals();
    // Invoked last, so handlers find the new text already stored and shown.
    if (notify && changed && awoken()) onValueChanged.invoke(text_);
}

void InputField::setText(const std::string& t) { set(t, true); }
void InputField::setTextWithoutNotify(const std::string& t) { set(t, false); }

void InputField::updateVisuals() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->fadeAlpha = text_.empty() ? 1.0f : 0.0f;
}

void InputField::onEnable() {
    Selectable::onEnable();
    updateVisuals();
}

void InputField::onDisable() {
    // Cleared without onEndEdit. Should the base deselect the field, deactivateInputField then
    // finds no edit to end.
    focused_ = false;
    Selectable::onDisable();
}

void InputField::activateInputField() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    focused_ = true;
}

void InputField::deactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a handler that deactivates the field again does not fire
    // onEndEdit twice.
    focused_ = false;
    onEndEdit.invoke(text_);
}

void InputField::onSelect() { activateInputField(); }
void InputField::onDeselect() { deactivateInputField(); }

void InputField::onPointerClick(PointerEventData&) { activateInputField(); }

void InputField::update() {
    Selectable::update();
    if (!focused_) return;
    const Input* in = world().service<Input>();
    if (!in) return;
    if (!readOnly) {
        std::string t = text_;
        if (!in->inputString().empty()) t += in->inputString();
        // Backspace acts after the frame's typed text, so it removes the last character typed in
        // the same frame.
        if (in->getKeyDown("backspace") && !t.empty()) {
            std::size_t i = t.size() - 1;
            while (i > 0 && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) --i;
            t.erase(i);
        }
        if (characterLimit > 0 && charCount(t) > std::size_t(characterLimit)) t = cut(t, characterLimit);
        // Runs on every focused frame; set notifies only when the text differs.
        setText(t);
    }
    // Checked after the text is stored, so onEndEdit receives what was typed in this frame too. A
    // read-only field also ends its edit here.
    if (in->getKeyDown("return")) {
        // Ending the edit also gives up the selection, so the next press focuses it again.
        if (auto* es = world().service<EventSystem>(); es && es->selected() == &gameObject())
            es->setSelected(nullptr);
        else
            deactivateInputField();
    }
}

} // namespace engine
