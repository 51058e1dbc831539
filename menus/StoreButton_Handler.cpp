/*
 * Turns a shown rewarded video into coins. Asking and paying are separate: watchVideo only sends
 * the request, and videoAdShown pays when the event arrives. The subscription names its handler by
 * a string, which has to match the name given in bind.
 */
#include "menus/StoreButton_Handler.h"

#include "core/MyStorePlugin.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/services/Ads.h"
#include "menus/Menus_Script_Handler.h"

void StoreButton_Handler::onEnable() {
    if (auto* ads = world().service<engine::Ads>()) ads->subscribeRewardShown(*this, "videoAdShown");
}

void StoreButton_Handler::onDisable() {
    if (auto* ads = world().service<engine::Ads>()) ads->unsubscribeRewardShown(*this, "videoAdShown");
}

void StoreButton_Handler::watchVideo() {
    if (auto* ads = world().service<engine::Ads>()) ads->requestRewardedVideo();
}

// Without a MyStorePlugin the coins are not paid and an error is logged, but the store panel is
// still reloaded.
void StoreButton_Handler::videoAdShown() {
    if (MyStorePlugin* s = MyStorePlugin::instance.get())
        s->setTotalCoins(s->getTotalCoins() + 1000);
    else
        engine::logError("StoreButton_Handler: no MyStorePlugin in the game; the video pays nothing");
    if (Menus_Script_Handler* m = Menus_Script_Handler::msh.get()) m->LoadStore();
}

void StoreButton_Handler::bind(engine::Binder<StoreButton_Handler>& b) {
    b.method("watchVideo", &StoreButton_Handler::watchVideo).method("videoAdShown", &StoreButton_Handler::videoAdShown);
}
RR_REGISTER(StoreButton_Handler)
