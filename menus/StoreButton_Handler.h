#pragma once
// The coin store panel: a rewarded video shown while the panel is active pays 1000 coins. The
// handler is subscribed to the advertising layer's rewarded-video-shown event exactly while
// this component is enabled.
#include "engine/Reflect.h"

class StoreButton_Handler : public engine::Component {
    RR_COMPONENT(StoreButton_Handler, engine::Component)
public:
    void onEnable() override;
    void onDisable() override;
    /// Asks for a rewarded video; the reward comes, if at all, through the event.
    void watchVideo();
    /// The event's handler: +1000 coins, then the store shows the new balance.
    void videoAdShown();
};
