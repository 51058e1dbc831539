#include "career/Hint_Populate_Data.h"

#include "career/Random.h"
#include "engine/ui/Text.h"

void Hint_Populate_Data::bind(engine::Binder<Hint_Populate_Data>& b) {
    b.staticField("enableHints", &Hint_Populate_Data::enableHints)
        .field("hint_data", &Hint_Populate_Data::hint_data)
        .field("display_hintNumber", &Hint_Populate_Data::display_hintNumber)
        .field("previousHint", &Hint_Populate_Data::previousHint);
}
RR_REGISTER(Hint_Populate_Data)

void Hint_Populate_Data::start() {
    if (!enableHints) return;
    previousHint = -1;
    startRoutine(showHint());
}

engine::Routine Hint_Populate_Data::showHint() {
    while (true) {
        const int n = int(hint_data.size());
        // The last entry is never drawn: with one entry or none nothing is drawable, and with two
        // only entry 0 is, so after showing it once every later draw would repeat it without end.
        if (n < 2) co_return;
        const int a = career::randomRange(0, n - 1);
        display_hintNumber = a;
        if (a == previousHint) {
            if (n == 2) co_return;
            continue; // redraw in the same frame
        }
        if (auto* label = getComponent<engine::Text>()) label->text = "Hint: " + hint_data[std::size_t(a)];
        previousHint = a;
        co_await engine::wait(2);
    }
}
