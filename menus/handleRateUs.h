#pragma once
// The rating dialog: one to five stars; a rating above 3 opens the store's rating page, every
// rating thanks the player and is remembered under "RATE_US". It starts fresh each time it is shown.
#include "engine/Reflect.h"
#include "engine/Resource.h"

class handleRateUs : public engine::Component {
    RR_COMPONENT(handleRateUs, engine::Component)
public:
    engine::Ref<engine::GameObject> Stars; ///< its first five children are the star images, left to right
    engine::SpriteRef ClickedStar, UnclickedStar;
    int StarsRatted = 0;
    engine::Ref<engine::GameObject> RateUsBox, ThanksBox, SubmitButton;

    void onEnable() override;
    /// `index` 1..5: stars 0..index-1 lit, the rest unlit.
    void starCliked(int index);
    void RateUsSubmit();

private:
    void lightStars(int count);
};
