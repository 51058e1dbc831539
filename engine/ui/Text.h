/*
 * Holds a label's string and type settings as plain data on top of Graphic.
 */
#pragma once
// A text label laid out in the widget's rect.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
    RR_COMPONENT(Text, Graphic)
public:
    // Numbered row by row, three to a row: MiddleRight is 1 * 3 + 2 = 5.
    enum class Anchor {
        UpperLeft = 0,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    enum class Style { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

    std::string text;
    int fontSize = 14;
    Anchor alignment = Anchor::UpperLeft;
    Style fontStyle = Style::Normal;
    FontRef font;
    float lineSpacing = 1;

    // Replaces the inherited colour with an opaque dark grey, about 50 of 255 per channel.
    Text() { color = Color{0.196f, 0.196f, 0.196f, 1}; }
};

} // namespace engine
