/*
 * Binds the label's fields by name for reflection; there is no layout or drawing logic here.
 */
#include "engine/ui/Text.h"

namespace engine {

void Text::bind(Binder<Text>& b) {
    b.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("fontStyle", &Text::fontStyle)
        .field("font", &Text::font)
        .field("lineSpacing", &Text::lineSpacing);
}
RR_REGISTER(Text)

} // namespace engine
