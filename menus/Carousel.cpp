/*
 * Implements the vehicle carousel as free functions that keep no state: the caller owns current,
 * unlocked and totalEarned, and the key arguments pick the store entries. carouselEnable sets all
 * three and has to run first, since carouselUnlock pays from the totalEarned it read. carouselStep
 * changes the index and leaves the buttons to carouselArrows and carouselLockCheck.
 */
#include "menus/Carousel.h"

#include <algorithm>

#include "core/MyStorePlugin.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "engine/motion/Tweens.h"
#include "engine/ui/Text.h"
#include "menus/Menus_Script_Handler.h"

namespace menus {

namespace {
void show(engine::GameObject* g, bool on) {
    if (g) g->setActive(on);
}

MyStorePlugin* storePlugin() {
    MyStorePlugin* s = MyStorePlugin::instance.get();
    if (!s) engine::logError("vehicle carousel: no MyStorePlugin in the game; the balance reads 0");
    return s;
}

void showCoins(const CarouselParts& p, int coins) {
    if (p.totalCoins_Text) p.totalCoins_Text->text = std::to_string(coins);
}

} // namespace

void carouselArrows(const CarouselParts& p, int current) {
    show(p.rightbutton, current < p.lastIndex);
    show(p.leftbutton, current > 0);
}

void carouselEnable(engine::World& w, const CarouselParts& p, const char* ownershipKey, int& current, int& unlocked,
                    int& totalEarned) {
    MyStorePlugin* s = storePlugin();
    totalEarned = s ? s->getTotalCoins() : 0;
    showCoins(p, totalEarned);
    unlocked = w.store().getInt(ownershipKey, 0);
    current = 0;
    show(p.rightbutton, true);
    show(p.leftbutton, false);
    show(p.lockImage, false);
    show(p.selectButton, true);
    show(p.unlockButton, false);
    // The price badge goes with the lock: left shown it would price the owned vehicle 0.
    show(p.coinsRequired ? p.coinsRequired->gameObject().parent() : nullptr, false);
    // The carousel restarts at vehicle 0: a camera left at another vehicle (by an earlier visit
    // or the delayed step after a level) would show a vehicle the buttons are not for.
    engine::GameObject* spot = p.spots.empty() ? nullptr : p.spots.front().get();
    if (p.camera && spot) {
        // A glide still running from carouselStep would carry the camera away again after it is
        // placed, so it is killed first.
        if (auto* tw = w.service<engine::Tweens>()) tw->kill(*p.camera);
        p.camera->setPosition(spot->position());
    }
}

void carouselHandOver(engine::World& w, const char* selectionKey, int current) {
    // A missing key reads as 0, so launching vehicle 0 without one writes nothing.
    const int stored = w.store().getInt(selectionKey, 0);
    if (stored == current) return;
    engine::log(std::string("vehicle carousel: launching the vehicle in view, ") + std::to_string(current) +
                ", not the stored " + selectionKey + " " + std::to_string(stored));
    w.store().setInt(selectionKey, current);
}

// unlocked is the highest owned index, not a count: with 2, vehicles 0 to 2 are selectable and 3
// is locked.
void carouselLockCheck(const CarouselParts& p, int current, int unlocked) {
    // Vehicle 0 is always owned, whatever a damaged store says.
    const bool locked = std::max(unlocked, 0) < current;
    // The badge is the parent of the price text, so hiding it takes the text along.
    engine::GameObject* badge = p.coinsRequired ? p.coinsRequired->gameObject().parent() : nullptr;
    show(p.lockImage, locked);
    show(p.unlockButton, locked);
    show(badge, locked);
    show(p.selectButton, !locked);
    if (locked && p.coinsRequired)
        if (MyStorePlugin* s = storePlugin())
            p.coinsRequired->text = std::to_string(s->getPriceofVehicleInCoins(current));
}

void carouselStep(engine::World& w, const CarouselParts& p, int direction, const char* selectionKey, int& current) {
    const int next = current + direction;
    // At either end the index and camera stay put, yet the key is still written below.
    if (next >= 0 && next <= p.lastIndex) {
        // lastIndex may exceed the list of spots, hence the separate bounds test. A missing spot
        // or camera is logged, and the index still moves on.
        engine::GameObject* spot = std::size_t(next) < p.spots.size() ? p.spots[std::size_t(next)].get() : nullptr;
        if (!spot)
            engine::logError("vehicle carousel: no camera spot " + std::to_string(next));
        else if (!p.camera)
            engine::logError("vehicle carousel: no carousel camera");
        else if (auto* tw = w.service<engine::Tweens>())
            tw->moveTo(*p.camera, spot->position(), 2.0);
        current = next;
    }
    w.store().setInt(selectionKey, current);
}

void carouselUnlock(engine::World& w, const CarouselParts& p, const char* ownershipKey, int current, int& unlocked,
                    int& totalEarned) {
    MyStorePlugin* s = storePlugin();
    if (!s) return;
    const int price = s->getPriceofVehicleInCoins(current);
    // Short of coins, the store opens and neither ownership nor balance changes.
    if (s->getTotalCoins() < price) {
        if (Menus_Script_Handler* m = Menus_Script_Handler::msh.get())
            m->LoadStore();
        else
            engine::logError("vehicle carousel: no menu controller to open the store");
        return;
    }
    w.store().setInt(ownershipKey, current);
    unlocked = w.store().getInt(ownershipKey, 0);
    carouselLockCheck(p, current, unlocked);
    // Paid from the balance read when the carousel was shown (or after its last unlock).
    engine::log(std::to_string(totalEarned - price));
    s->setTotalCoins(totalEarned - price);
    // Read back so that the next unlock starts from the reduced balance: 1000 less 300 leaves 700,
    // and without this line a second purchase at 300 would write 700 again.
    totalEarned = s->getTotalCoins();
    showCoins(p, totalEarned);
}

} // namespace menus
