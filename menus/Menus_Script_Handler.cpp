/*
 * Runs the menu by switching panels on and off and keeping progress in the world's store. A game
 * starts from playButton, goes through a mode method that unlocks buttons in a level list, then
 * PlayLevel, which remembers the level and opens a carousel, and then PlayLevels, which hands over
 * the vehicle and starts the routine that loads the level scene. MyStorePlugin::SelectedMod ties
 * these steps together and must be set before PlayLevel. The two list flags follow the reward
 * subscriptions, and backButton, LoadStore and onDestroy end both through one helper. Services are
 * looked up at each use and skipped when absent.
 */
#include "menus/Menus_Script_Handler.h"

#include <algorithm>

#include "career/Hint_Populate_Data.h"
#include "core/MyStorePlugin.h"
#include "core/PrefKeys.h"
#include "core/SoundManager_Script.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/motion/UIParticleBurst.h"
#include "engine/services/Ads.h"
#include "engine/services/Analytics.h"
#include "engine/services/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "menus/Carousel.h"
#include "menus/PlayerSettings.h"
#include "menus/TrainSelectionScript.h"
#include "menus/TruckSelectionScript.h"

namespace {

using Obj = Menus_Script_Handler::Obj;

// An empty reference is passed over, so a panel left unbound in the scene simply takes no part in
// the switching.
void show(const Obj& o, bool on) {
    if (engine::GameObject* g = o.get()) g->setActive(on);
}

void showAll(const std::vector<Obj>& objs, bool on) {
    for (const Obj& o : objs) show(o, on);
}

void setText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* label = t.get()) label->text = s;
}

/// Makes buttons [from, U) of a list pressable; indices past the list's end are skipped, so a
/// stored value beyond the list opens the whole list and no more.
void openButtons(const std::vector<Obj>& buttons, int from, int U) {
    // U is exclusive and counts levels, not indices: with 10 buttons, U = 3 opens indices 0 to 2,
    // and U = 13 is cut to 10. Buttons are only ever opened here; one that is already pressable
    // stays so when U is smaller.
    const int end = std::min<int>(U, int(buttons.size()));
    for (int i = std::max(from, 0); i < end; ++i)
        if (engine::GameObject* g = buttons[std::size_t(i)].get())
            if (auto* b = g->getComponent<engine::Button>()) b->interactable = true;
}

// The result can be null, so callers have to check it; the missing plugin is logged on each call.
MyStorePlugin* storePlugin() {
    MyStorePlugin* s = MyStorePlugin::instance.get();
    if (!s) engine::logError("Menus_Script_Handler: no MyStorePlugin in the game; the balance reads 0");
    return s;
}

// Zero can mean either no coins or no plugin; only the log tells the two apart.
int balance() {
    MyStorePlugin* s = storePlugin();
    return s ? s->getTotalCoins() : 0;
}

} // namespace

// ---------------------------------------------------------------- set-up

void Menus_Script_Handler::awake() {
    msh = this;
    engine::Store& st = world().store();
    // The key stays 0 until welcomeBonusRoutine sets it, so the welcome panel takes the place of
    // the main one at each menu start until the bonus is claimed.
    if (prefs::IS_FIRST_TIME.get(st) == 0) {
        show(main_menu_screen, false);
        show(welcomeBonusPanel, true);
    }
    // Time scale is global to the world, so a value left over from before the menu would otherwise
    // still apply to it; initList resets it again for each level list.
    world().setTimeScale(1);
    choosePrivacyLink();
    Hint_Populate_Data::enableHints = enableHints_loadingScreen;
    // The quality chosen in an earlier run, with its buttons.
    int q = prefs::qualitySetting.get(st);
    // Values outside 1 to 3, such as a 0, leave the quality and the button sprites as they are.
    if (q >= 1 && q <= 3) changeQuality_Settings(q);
}

void Menus_Script_Handler::start() {
    engine::Store& st = world().store();
    showBalance();
    totalMilage = prefs::totalMillage_Train.get(st);
    setText(totalMilage_Text, std::to_string(totalMilage));
    // This has to run before the Coming_From_GP branch below, which arms ChartBoastPart again; the
    // other way round the new mark would be used up in this same start.
    mainMenuAdvertRule();
    // Coming_From_GP skips the main panel: playButton goes straight on to the mode panel. The key
    // is removed afterwards, so the next menu start opens normally.
    if (prefs::Coming_From_GP.isYes(st)) {
        playButton();
        // Only the value 1 asks for the carousel step. The routine writes 2 when it is done, which
        // keeps the step from being repeated at a later start.
        if (prefs::unlockIt.get(st) == 1) startRoutine(delayedCarouselStep());
        prefs::Coming_From_GP.remove(st);
        // Arms the advert rule for the next backButton or the next menu start, whichever comes
        // first.
        prefs::ChartBoastPart.set(st, 1);
    }
    if (SoundManager_Script* sm = SoundManager_Script::_instance.get()) {
        sm->playMusic_Sound(sm->mmSound, 0.7f);
        // Applied after the track has been started with 0.7, so the stored setting is the last
        // volume step.
        PlayerSettings::applyStoredMusicVolume(world());
    } else {
        engine::logError("Menus_Script_Handler: no SoundManager_Script in the game; the menu plays no music");
    }
}

void Menus_Script_Handler::update() {
    auto* input = world().service<engine::Input>();
    if (!input || !input->getKeyDown("escape")) return;
    // Either flag means a list was opened through LoadLevelselection or LoadCargoLevelSelection.
    // Escape then goes back and returns early, so the exit dialogue and its advert are not shown
    // on top.
    if (inLevelSelection || inCargoLevelSelection) {
        backButton();
        return;
    }
    show(exitDialogue, true);
    engine::log("Interstitial Call Sent Now Show Ad = AppExit Interstitial");
    if (auto* ads = world().service<engine::Ads>()) ads->showInterstitial(0);
}

// The subscriptions go first so that the advert service holds none for a component that is being
// destroyed. msh is cleared only while it still points here, because another handler's awake may
// already have put itself there.
void Menus_Script_Handler::onDestroy() {
    unsubscribeLevelListVideos();
    if (msh.get() == this) msh = nullptr;
}

// Reads the balance afresh rather than trusting totalEarned_Coins, which is just the last figure
// shown. Call it after anything that changes the coins, as the welcome bonus does.
void Menus_Script_Handler::showBalance() {
    totalEarned_Coins = balance();
    setText(totalCoins_Text, std::to_string(totalEarned_Coins));
}

void Menus_Script_Handler::mainMenuAdvertRule() {
    engine::Store& st = world().store();
    // ChartBoastPart works as a one-shot mark: 1 lets a single advert through and is set back to 0
    // below, so repeated visits to the main panel show no more until something arms it again.
    if (prefs::ChartBoastPart.get(st) != 1) return;
    if (auto* ads = world().service<engine::Ads>()) ads->showInterstitial(1);
    // Flips between 0 and 1 on each armed pass: 0 becomes 1, and any other value becomes 0. It
    // flips even when there is no advert service.
    prefs::MM_Ad_Call.set(st, prefs::MM_Ad_Call.get(st) != 0 ? 0 : 1);
    prefs::ChartBoastPart.set(st, 0);
}

void Menus_Script_Handler::choosePrivacyLink() {
    // The order here is both the priority and the index into temp_privacyLink and privacyIcons, so
    // all three must be changed together. With only hulst_PrivacyLink set, k is 1 and the second
    // address and second icon are used.
    const bool flags[] = {corvane_PrivacyLink, hulst_PrivacyLink,  TARVEL_PrivacyLink,
                          DORVIK_PrivacyLink,  ALBRIN_PrivacyLink, NESSOP_PrivacyLink};
    for (std::size_t k = 0; k < std::size(flags); ++k) {
        if (!flags[k]) continue;
        // The two lists are checked separately, so a missing address still lets the icon change,
        // and the reverse. With no flag set, or no address for the chosen one, privacyLink keeps
        // the value bound in the scene.
        if (k < temp_privacyLink.size())
            privacyLink = temp_privacyLink[k];
        else
            engine::logError("Menus_Script_Handler: temp_privacyLink has no entry " + std::to_string(k));
        if (k < privacyIcons.size()) {
            if (engine::Image* img = privacyButton.get()) img->sprite = privacyIcons[k];
        } else {
            engine::logError("Menus_Script_Handler: privacyIcons has no entry " + std::to_string(k));
        }
        break;
    }
    // Done after the sprite is chosen, since the native size comes from the sprite. It also runs
    // when no flag was set, for the sprite already on the button.
    if (engine::Image* img = privacyButton.get()) img->setNativeSize();
}

// ---------------------------------------------------------------- main menu and modes

void Menus_Script_Handler::playButton() {
    // Also called from start when Coming_From_GP is set, so this event does not always stand for a
    // press of the button.
    if (auto* an = world().service<engine::Analytics>()) an->designEvent("Play_Button_Clicked");
    if (auto* ads = world().service<engine::Ads>()) {
        ads->showInterstitial(1);
        ads->hideBanner();
    }
    show(main_menu_screen, false);
    show(levelType, true);
}

void Menus_Script_Handler::playTruckMod() {
    if (auto* an = world().service<engine::Analytics>()) an->designEvent("TruckMod_Selected");
    if (auto* ads = world().service<engine::Ads>()) ads->showInterstitial(1);
    show(levelType, false);
    // PlayLevel and PlayLevels read this later to pick the truck or the train carousel, so it must
    // be in place before a level button can be pressed.
    MyStorePlugin::SelectedMod = MyStorePlugin::TruckMod;
    show(level_selection_truck, true);
    Truck_level_selection_initaliztion();
    engine::log("Truck Mod Selected");
}

void Menus_Script_Handler::playTrainMod() {
    if (auto* an = world().service<engine::Analytics>()) an->designEvent("TrainMod_Selected");
    if (auto* ads = world().service<engine::Ads>()) ads->showInterstitial(1);
    show(levelType, false);
    MyStorePlugin::SelectedMod = MyStorePlugin::TrainMod;
    engine::log("Train Mod Selected");
    Train_level_selection_initaliztion();
    show(level_selection_train, true);
}

void Menus_Script_Handler::PlayTruckTrainMod() {
    show(levelType, false);
    Truck_Train_level_selection_initaliztion();
    // The mixed mode has its own value but shares the train carousel with the train mode; see the
    // second test in PlayLevel.
    MyStorePlugin::SelectedMod = MyStorePlugin::TruckTrainMod;
    engine::log("Train Truck Mod Selected");
    show(level_selection_trucktrain, true);
}

// Only the subscription whose flag is set is given up, so this can be called from any state, even
// with no list open. The flags are read before they are cleared; clearing them first would leave
// the subscriptions in place.
void Menus_Script_Handler::unsubscribeLevelListVideos() {
    if (auto* ads = world().service<engine::Ads>()) {
        if (inLevelSelection) ads->unsubscribeRewardShown(*this, "videoAdShown2");
        if (inCargoLevelSelection) ads->unsubscribeRewardShown(*this, "videoAdShownInCargoSelection");
    }
    inLevelSelection = false;
    inCargoLevelSelection = false;
}

void Menus_Script_Handler::backButton() {
    if (auto* ads = world().service<engine::Ads>()) ads->showBanner();
    show(main_menu_screen, true);
    // The list holds pointers so that the panel references are not copied. A new panel that can be
    // open when back is pressed must be added here, or it stays up beside the main panel.
    for (const Obj* o :
         {&levelType, &level_selection_truck, &level_selection_train, &level_selection_trucktrain, &StoreStuff})
        show(*o, false);
    unsubscribeLevelListVideos();
    showAll(TrainSelectionstuff, false);
    showAll(TruckSelectionStuff, false);
    // Coins may have changed since the main panel was last shown, so its label is refreshed on the
    // way back.
    showBalance();
    mainMenuAdvertRule();
}

void Menus_Script_Handler::settingsDialoug(int temp) { show(settings_Dialoug, temp != 0); }

void Menus_Script_Handler::aboutUsDialoug(int temp) { show(aboutUs_Dialoug, temp != 0); }

void Menus_Script_Handler::changeQuality_Settings(int temp) {
    // applyQuality decides whether the value is valid. When it refuses, nothing is stored and the
    // buttons keep their look.
    if (!PlayerSettings::applyQuality(world(), temp)) return;
    prefs::qualitySetting.set(world().store(), temp);
    const Obj* buttons[] = {&lowButton, &mediumButton, &highButton};
    for (int i = 0; i < 3; ++i) {
        // Button i stands for quality i + 1. For temp = 2 the medium button, i = 1, takes its
        // sprite from the selected list, and the low and high buttons take theirs from the
        // unselected one.
        const auto& sprites = (i == temp - 1) ? graphicsSettings_Buttons_Selected : graphicsSettings_Buttons_UnSelected;
        engine::GameObject* g = buttons[i]->get();
        auto* img = g ? g->getComponent<engine::Image>() : nullptr;
        // A sprite list that is too short leaves the button with its current sprite instead of
        // reading past the end.
        if (img && std::size_t(i) < sprites.size()) img->sprite = sprites[std::size_t(i)];
    }
}

void Menus_Script_Handler::exitGame() {
    if (auto* d = world().service<engine::Device>()) d->quit();
}

// The link buttons all end up here. Without a Device service the press does nothing.
void Menus_Script_Handler::openAddress(const std::string& url) {
    if (auto* d = world().service<engine::Device>()) d->openURL(url);
}

void Menus_Script_Handler::rateUSButton() {
    // The page address is held by the advert service, so without that service there is nothing to
    // open.
    if (auto* ads = world().service<engine::Ads>()) {
        ads->log("User Rated from Main Menu Button");
        openAddress(ads->ratePageUrl);
    }
}

void Menus_Script_Handler::moreAppsButton() {
    if (auto* ads = world().service<engine::Ads>()) {
        ads->log("User Rated from Main Menu Button");
        openAddress(ads->developerPageUrl);
    }
}

void Menus_Script_Handler::visitFacebook() { openAddress(fb_Link); }
void Menus_Script_Handler::visitYoutube() { openAddress(youTube_Link); }
void Menus_Script_Handler::visitTwitter() { openAddress(twitterLink); }
void Menus_Script_Handler::visitGooglePlus() { openAddress(gPlus_Link); }
void Menus_Script_Handler::privacyPolicy() { openAddress(privacyLink); }

void Menus_Script_Handler::claimWelcomeBonus() { startRoutine(welcomeBonusRoutine()); }

engine::Routine Menus_Script_Handler::welcomeBonusRoutine() {
    if (auto* burst = world().findObjectOfType<engine::UIParticleBurst>()) burst->play();
    // Stored together with the payment and before the wait, so leaving the menu during those two
    // seconds does not bring the offer back at the next start.
    prefs::IS_FIRST_TIME.set(world().store(), 1);
    // Adds to the current balance instead of setting it: 250 coins become 1250.
    if (MyStorePlugin* s = storePlugin()) s->setTotalCoins(s->getTotalCoins() + 1000);
    co_await engine::waitRealtime(2);
    show(welcomeBonusPanel, false);
    show(main_menu_screen, true);
    // The main panel shows the balance with the bonus in it.
    showBalance();
}

// Started from start when unlockIt is 1; moves the train carousel one step to the right. The
// TrainSelectionScript is expected on the second object of TrainSelectionstuff, so reordering that
// list in the scene breaks the step.
engine::Routine Menus_Script_Handler::delayedCarouselStep() {
    co_await engine::wait(1);
    engine::GameObject* carrier = TrainSelectionstuff.size() > 1 ? TrainSelectionstuff[1].get() : nullptr;
    if (auto* carousel = carrier ? carrier->getComponent<TrainSelectionScript>() : nullptr)
        carousel->Right_pressed();
    else
        engine::logError("Menus_Script_Handler: the second TrainSelectionstuff object carries no TrainSelectionScript");
    // Written even when no carousel was found, so a failed step is logged once and not tried again
    // at each start.
    prefs::unlockIt.set(world().store(), 2);
}

// ---------------------------------------------------------------- level lists

namespace {
/// The shared first steps of a list's initialisation; `video` is hidden once the list is full.
void initList(Menus_Script_Handler& h, const char* key, const std::vector<Obj>& buttons, const Obj& video) {
    engine::World& w = h.world();
    w.setTimeScale(1);
    // The video is only ever hidden here, never shown again. With 10 buttons a count of 9 keeps
    // it, and 10 or more hides it; an empty list hides it at once, as 0 >= 0.
    if (w.store().getInt(key, 0) >= int(buttons.size())) show(video, false);
    if (auto* ads = w.service<engine::Ads>()) ads->log("Showing : " + w.activeSceneName());
}
} // namespace

// Runs when the list opens and again after each rewarded video, so it has to stay repeatable: a
// second run just opens the same buttons again plus any new one.
void Menus_Script_Handler::Truck_level_selection_initaliztion() {
    initList(*this, MyStorePlugin::UnlockedTruckLevels, levelTruckMod, watchVid);
    TruckLevelCheck();
}

void Menus_Script_Handler::Train_level_selection_initaliztion() {
    engine::log("train mod level selection");
    initList(*this, MyStorePlugin::UnlockedTrainLevels, levelTrainMod, watchVideoCargoLevels);
    TrainLevelCheck();
}

// Hides the same video object as the train list, but measures it against the mixed list's own
// count and length.
void Menus_Script_Handler::Truck_Train_level_selection_initaliztion() {
    initList(*this, MyStorePlugin::UnlockedTrainTruckLevels, levelTrainTruckMod, watchVideoCargoLevels);
    TruckTrainLevelCheck();
}

void Menus_Script_Handler::TruckLevelCheck() {
    // playerPrefUnlockValue is shared by the three checks and holds the count of whichever list
    // was checked last.
    playerPrefUnlockValue = prefs::unlockedTruckLevels.get(world().store());
    openButtons(levelTruckMod, 0, playerPrefUnlockValue);
    engine::logError("truck mod level selection level" + std::to_string(playerPrefUnlockValue));
}

void Menus_Script_Handler::TrainLevelCheck() {
    playerPrefUnlockValue = prefs::unlockedTrainLevels.get(world().store());
    openButtons(levelTrainMod, 0, playerPrefUnlockValue);
    engine::logError("train mod level selection level" + std::to_string(playerPrefUnlockValue));
}

void Menus_Script_Handler::TruckTrainLevelCheck() {
    playerPrefUnlockValue = prefs::unlockedTrainTrucksLevels.get(world().store());
    // Starts at index 10, so the first ten buttons keep the state they have in the scene. A count
    // of 12 opens indices 10 and 11, which are levels 11 and 12; a count of 10 or less opens none.
    openButtons(levelTrainTruckMod, 10, playerPrefUnlockValue);
}

// Does not launch anything yet: the level waits in StartingLevel while the player picks a vehicle,
// and PlayLevels launches it. All three lists are closed, whichever one was open.
void Menus_Script_Handler::PlayLevel(int levelNumber) {
    if (auto* ads = world().service<engine::Ads>()) ads->showInterstitial(1);
    StartingLevel = levelNumber;
    show(level_selection_truck, false);
    show(level_selection_train, false);
    show(level_selection_trucktrain, false);
    if (MyStorePlugin::SelectedMod == MyStorePlugin::TruckMod)
        TransportTruckSelectionStuff();
    else if (MyStorePlugin::SelectedMod == MyStorePlugin::TrainMod ||
             MyStorePlugin::SelectedMod == MyStorePlugin::TruckTrainMod)
        TransportTrainSelectionStuff();
}

void Menus_Script_Handler::TransportTruckSelectionStuff() { showAll(TruckSelectionStuff, true); }

void Menus_Script_Handler::TransportTrainSelectionStuff() { showAll(TrainSelectionstuff, true); }

namespace {
// The carousel component on one of a mode's carousel objects, while it is shown.
template <class T> T* shownCarousel(const std::vector<engine::Ref<engine::GameObject>>& stuff) {
    // Objects of the list that carry no T, or whose T is inactive or disabled, are passed over, so
    // a carousel that is not in view never supplies the vehicle.
    for (const auto& o : stuff)
        if (engine::GameObject* g = o.get())
            if (T* c = g->getComponent<T>(); c && c->isActiveAndEnabled()) return c;
    // With null, PlayLevels skips the hand-over and launches with the selection already stored.
    return nullptr;
}
} // namespace

void Menus_Script_Handler::PlayLevels() {
    // Drive what is in view: the selection key may still hold a vehicle stepped to before the
    // carousel was last shown, possibly a locked one.
    engine::World& w = world();
    // This split has to match the one in PlayLevel: trucks use the truck carousel, and every other
    // mode uses the train carousel.
    if (MyStorePlugin::SelectedMod == MyStorePlugin::TruckMod) {
        if (auto* c = shownCarousel<TruckSelectionScript>(TruckSelectionStuff))
            menus::carouselHandOver(w, prefs::SelectedTruck.name, c->CurrentTruckNumber);
    } else if (auto* c = shownCarousel<TrainSelectionScript>(TrainSelectionstuff)) {
        menus::carouselHandOver(w, prefs::Selected_Train.name, c->CurrentTrainNumber);
    }
    PlayLevelAfterAdd(StartingLevel);
}

void Menus_Script_Handler::PlayLevelAfterAdd(int levelNumber) { startRoutine(launchRoutine(levelNumber)); }

engine::Routine Menus_Script_Handler::launchRoutine(int levelNumber) {
    // The loading screen goes up before the wait, so it covers the menu during the half second and
    // while the advert is called.
    show(loadingScreenObject, true);
    co_await engine::wait(0.5);
    if (auto* ads = world().service<engine::Ads>()) ads->showInterstitial(5);
    engine::Store& st = world().store();
    // The level and the train must be in the store before loadScene, as the menu passes them on
    // through these keys.
    prefs::Selected_level.set(st, levelNumber);
    // Levels above 10 run with a fixed train: level 10 keeps the stored selection, while level 11
    // replaces it with 4, even after PlayLevels has handed one over.
    if (levelNumber > 10) {
        engine::log("Levels are now From Cargo Sections:" + std::to_string(levelNumber));
        prefs::Selected_Train.set(st, 4);
    }
    engine::log("Level:" + std::to_string(prefs::Selected_level.get(st, 0)) +
                " Train: " + std::to_string(prefs::Selected_Train.get(st)));
    world().loadScene("Level1");
}

// ---------------------------------------------------------------- store and rewarded videos

void Menus_Script_Handler::LoadStore() {
    if (auto* ads = world().service<engine::Ads>()) ads->hideBanner();
    // Updates the shared figure but only the store's own label; the main panel's label catches up
    // through showBalance in backButton.
    totalEarned_Coins = balance();
    setText(totalCoins_Text_Store, std::to_string(totalEarned_Coins));
    show(level_selection_truck, false);
    show(main_menu_screen, false);
    // The store replaces an open level list, so its reward subscription ends here; otherwise a
    // video watched later would still unlock a level in it.
    unsubscribeLevelListVideos();
    showAll(TrainSelectionstuff, false);
    show(StoreStuff, true);
}

// Only asks for the video. What it pays depends on which of the two callbacks is subscribed at the
// time, and so on which list was opened.
void Menus_Script_Handler::watchVideo() {
    if (auto* ads = world().service<engine::Ads>()) ads->requestRewardedVideo();
}

void Menus_Script_Handler::videoAdShown2() {
    engine::Store& st = world().store();
    // The count goes up before the list is initialised again, so the new button opens at once:
    // from 3 to 4, index 3, which is level 4, becomes pressable. When the count reaches the list's
    // length, the same call hides the video.
    prefs::unlockedTruckLevels.set(st, prefs::unlockedTruckLevels.get(st) + 1);
    Truck_level_selection_initaliztion();
}

// The train list's counterpart of videoAdShown2, with its own count.
void Menus_Script_Handler::videoAdShownInCargoSelection() {
    engine::Store& st = world().store();
    prefs::unlockedTrainLevels.set(st, prefs::unlockedTrainLevels.get(st) + 1);
    Train_level_selection_initaliztion();
}

void Menus_Script_Handler::LoadLevelselection() {
    if (auto* ads = world().service<engine::Ads>()) {
        // The name must be the same one unsubscribeLevelListVideos uses, and bind lists the method
        // under it too.
        ads->subscribeRewardShown(*this, "videoAdShown2");
        ads->showBanner();
    }
    show(level_selection_truck, true);
    // Set even without an advert service, so escape still leads back from this list; backButton
    // clears it.
    inLevelSelection = true;
    showAll(TrainSelectionstuff, false);
    Truck_level_selection_initaliztion();
}

void Menus_Script_Handler::LoadCargoLevelSelection() {
    if (auto* ads = world().service<engine::Ads>()) {
        ads->subscribeRewardShown(*this, "videoAdShownInCargoSelection");
        ads->showBanner();
    }
    show(level_selection_train, true);
    inCargoLevelSelection = true;
    Train_level_selection_initaliztion();
}

// ---------------------------------------------------------------- reflection

void Menus_Script_Handler::bind(engine::Binder<Menus_Script_Handler>& b) {
    using M = Menus_Script_Handler;
    // These strings are the names reflection knows the members by, so keep them when a C++ member
    // is renamed, or the scene's wiring no longer matches. msh is exposed through a getter, so a
    // reader gets the handler current at that moment and not the one present at registration.
    b.field("welcomeBonusPanel", &M::welcomeBonusPanel)
        .field("main_menu_screen", &M::main_menu_screen)
        .field("levelType", &M::levelType)
        .field("level_selection_truck", &M::level_selection_truck)
        .field("level_selection_train", &M::level_selection_train)
        .field("level_selection_trucktrain", &M::level_selection_trucktrain)
        .field("StoreStuff", &M::StoreStuff)
        .field("TrainSelectionstuff", &M::TrainSelectionstuff)
        .field("TruckSelectionStuff", &M::TruckSelectionStuff)
        .field("exitDialogue", &M::exitDialogue)
        .field("settings_Dialoug", &M::settings_Dialoug)
        .field("aboutUs_Dialoug", &M::aboutUs_Dialoug)
        .field("loadingScreenObject", &M::loadingScreenObject)
        .field("lowButton", &M::lowButton)
        .field("mediumButton", &M::mediumButton)
        .field("highButton", &M::highButton)
        .field("graphicsSettings_Buttons_Selected", &M::graphicsSettings_Buttons_Selected)
        .field("graphicsSettings_Buttons_UnSelected", &M::graphicsSettings_Buttons_UnSelected)
        .field("totalCoins_Text", &M::totalCoins_Text)
        .field("totalMilage_Text", &M::totalMilage_Text)
        .field("totalEarned_Coins", &M::totalEarned_Coins)
        .field("totalMilage", &M::totalMilage)
        .field("fb_Link", &M::fb_Link)
        .field("youTube_Link", &M::youTube_Link)
        .field("twitterLink", &M::twitterLink)
        .field("gPlus_Link", &M::gPlus_Link)
        .field("corvane_PrivacyLink", &M::corvane_PrivacyLink)
        .field("hulst_PrivacyLink", &M::hulst_PrivacyLink)
        .field("TARVEL_PrivacyLink", &M::TARVEL_PrivacyLink)
        .field("DORVIK_PrivacyLink", &M::DORVIK_PrivacyLink)
        .field("ALBRIN_PrivacyLink", &M::ALBRIN_PrivacyLink)
        .field("NESSOP_PrivacyLink", &M::NESSOP_PrivacyLink)
        .field("temp_privacyLink", &M::temp_privacyLink)
        .field("privacyIcons", &M::privacyIcons)
        .field("privacyButton", &M::privacyButton)
        .field("privacyLink", &M::privacyLink)
        .field("enableHints_loadingScreen", &M::enableHints_loadingScreen)
        .field("levelTruckMod", &M::levelTruckMod)
        .field("levelTrainMod", &M::levelTrainMod)
        .field("levelTrainTruckMod", &M::levelTrainTruckMod)
        .field("watchVid", &M::watchVid)
        .field("watchVideoCargoLevels", &M::watchVideoCargoLevels)
        .field("playerPrefUnlockValue", &M::playerPrefUnlockValue)
        .field("StartingLevel", &M::StartingLevel)
        .field("lockImage", &M::lockImage)
        .field("selectButton", &M::selectButton)
        .field("unlockTrain_Button", &M::unlockTrain_Button)
        .field("lockImageTruck", &M::lockImageTruck)
        .field("selectTruckButton", &M::selectTruckButton)
        .field("unlockTruck_Button", &M::unlockTruck_Button)
        .field("totalCoins_Text_Store", &M::totalCoins_Text_Store)
        .field("inLevelSelection", &M::inLevelSelection)
        .field("inCargoLevelSelection", &M::inCargoLevelSelection)
        .method("playButton", &M::playButton)
        .method("playTruckMod", &M::playTruckMod)
        .method("playTrainMod", &M::playTrainMod)
        .method("PlayTruckTrainMod", &M::PlayTruckTrainMod)
        .method("backButton", &M::backButton)
        .method("settingsDialoug", &M::settingsDialoug)
        .method("aboutUsDialoug", &M::aboutUsDialoug)
        .method("changeQuality_Settings", &M::changeQuality_Settings)
        .method("exitGame", &M::exitGame)
        .method("rateUSButton", &M::rateUSButton)
        .method("moreAppsButton", &M::moreAppsButton)
        .method("visitFacebook", &M::visitFacebook)
        .method("visitYoutube", &M::visitYoutube)
        .method("visitTwitter", &M::visitTwitter)
        .method("visitGooglePlus", &M::visitGooglePlus)
        .method("privacyPolicy", &M::privacyPolicy)
        .method("claimWelcomeBonus", &M::claimWelcomeBonus)
        .method("Truck_level_selection_initaliztion", &M::Truck_level_selection_initaliztion)
        .method("Train_level_selection_initaliztion", &M::Train_level_selection_initaliztion)
        .method("Truck_Train_level_selection_initaliztion", &M::Truck_Train_level_selection_initaliztion)
        .method("TruckLevelCheck", &M::TruckLevelCheck)
        .method("TrainLevelCheck", &M::TrainLevelCheck)
        .method("TruckTrainLevelCheck", &M::TruckTrainLevelCheck)
        .method("PlayLevel", &M::PlayLevel)
        .method("TransportTruckSelectionStuff", &M::TransportTruckSelectionStuff)
        .method("TransportTrainSelectionStuff", &M::TransportTrainSelectionStuff)
        .method("PlayLevels", &M::PlayLevels)
        .method("PlayLevelAfterAdd", &M::PlayLevelAfterAdd)
        .method("LoadStore", &M::LoadStore)
        .method("watchVideo", &M::watchVideo)
        .method("videoAdShown2", &M::videoAdShown2)
        .method("videoAdShownInCargoSelection", &M::videoAdShownInCargoSelection)
        .method("LoadLevelselection", &M::LoadLevelselection)
        .method("LoadCargoLevelSelection", &M::LoadCargoLevelSelection)
        .staticProperty<engine::Ref<Menus_Script_Handler>>("msh", [] { return msh; });
}
RR_REGISTER(Menus_Script_Handler)
