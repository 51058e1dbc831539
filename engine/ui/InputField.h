#pragma once
// A one-line text field. A press while interactable focuses it (it becomes the selection);
// while focused, typed text is appended (unless read-only, up to characterLimit), backspace
// removes the last character, and return or a press elsewhere ends the edit, calling onEndEdit
// with the text. A change of text calls onValueChanged. The text component shows the text, the
// placeholder shows while it is empty.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
    RR_COMPONENT(InputField, Selectable)
public:
    bool readOnly = false;
    int characterLimit = 0; ///< 0: no limit
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    UIEvent<const std::string&> onValueChanged{"onValueChanged"};
    UIEvent<const std::string&> onEndEdit{"onEndEdit"};

    const std::string& text() const { return text_; }
    /// Sets the text (cut to the limit) and calls onValueChanged when it changes.
    void setText(const std::string& t);
    void setTextWithoutNotify(const std::string& t);
    bool isFocused() const { return focused_; }
    void activateInputField();
    /// Ends the edit: onEndEdit with the text.
    void deactivateInputField();

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onPointerClick(PointerEventData& e) override;
    void onSelect() override;
    void onDeselect() override;

private:
    void set(const std::string& t, bool notify);
    void updateVisuals();
    std::string text_;
    bool focused_ = false;
};

} // namespace engine
