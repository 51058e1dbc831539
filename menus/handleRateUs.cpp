/*
 * Keeps a star rating and shows it by swapping sprites. Each enabling clears the rating, a click
 * on a star sets it and reveals the submit button, and submitting replaces the rating box with the
 * thanks box.
 */
#include "menus/handleRateUs.h"

#include "core/PrefKeys.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/services/Ads.h"
#include "engine/ui/Image.h"

namespace {
void show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->setActive(on);
}
} // namespace

void handleRateUs::lightStars(int count) {
    engine::GameObject* holder = Stars.get();
    if (!holder) return;
    // With count 3, children 0, 1 and 2 get the clicked sprite and children 3 and 4 the unclicked
    // one. A missing child or one without an Image is skipped.
    for (int i = 0; i < 5; ++i) {
        engine::GameObject* star = holder->child(std::size_t(i));
        auto* img = star ? star->getComponent<engine::Image>() : nullptr;
        if (img) img->sprite = i < count ? ClickedStar : UnclickedStar;
    }
}

void handleRateUs::onEnable() {
    StarsRatted = 0;
    lightStars(0);
}

void handleRateUs::starCliked(int index) {
    show(SubmitButton, true);
    StarsRatted = index;
    lightStars(index);
    engine::log("SRRR:" + std::to_string(StarsRatted));
}

void handleRateUs::RateUsSubmit() {
    engine::Store& st = world().store();
    // Ratings 4 and 5 take this branch. Both branches set RATE_US to 1, so the flag tells that a
    // rating was submitted, not how high it was.
    if (StarsRatted > 3) {
        show(RateUsBox, false);
        show(ThanksBox, true);
        prefs::RATE_US.set(st, 1);
        if (auto* ads = world().service<engine::Ads>()) ads->openRatePage();
    } else {
        prefs::RATE_US.set(st, 1);
        show(RateUsBox, false);
        show(ThanksBox, true);
    }
}

void handleRateUs::bind(engine::Binder<handleRateUs>& b) {
    using H = handleRateUs;
    b.field("Stars", &H::Stars)
        .field("ClickedStar", &H::ClickedStar)
        .field("UnclickedStar", &H::UnclickedStar)
        .field("StarsRatted", &H::StarsRatted)
        .field("RateUsBox", &H::RateUsBox)
        .field("ThanksBox", &H::ThanksBox)
        .field("SubmitButton", &H::SubmitButton)
        .method("starCliked", &H::starCliked)
        .method("RateUsSubmit", &H::RateUsSubmit);
}
RR_REGISTER(handleRateUs)
