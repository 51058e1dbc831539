/*
 * Runs one level of a train or truck career from scene start to its outcome. awake takes the mode,
 * level and vehicle from the store, puts the player into the scene and starts the loading routine,
 * which ends in the objective dialog. In train mode the door routines then hand over the driving
 * buttons and start the clock. displaySpeed feeds the scoring, and the complete and fail dialogs
 * share one latch, so whichever comes first shuts out the other. Timed steps run as routines
 * beside update, so fields they read can change while they wait.
 */
#include "career/Gameplay_Script_Handler.h"

#include <algorithm>
#include <cmath>

#include "career/CalculateMileage.h"
#include "career/Format.h"
#include "career/HUD.h"
#include "career/Person_MovementHandler.h"
#include "career/PickUp_SecondStage.h"
#include "career/Random.h"
#include "career/Sounds.h"
#include "career/TimeScript.h"
#include "core/MyStorePlugin.h"
#include "core/PrefKeys.h"
#include "core/SoundManager_Script.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/motion/CarFollowCamera.h"
#include "engine/services/Ads.h"
#include "engine/services/Analytics.h"
#include "engine/services/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "rail/SplineWalker.h"
#include "rail/pathNodes.h"

using engine::GameObject;
using Ostrel::Ferrawick::pathNodes;
using Ostrel::Ferrawick::SplineWalker;
using G = Gameplay_Script_Handler;

// Registers fields and methods under string names that repeat the members' spelling, odd ones
// included. The string does not follow when a C++ member is renamed, so both need changing
// together. StopHornAnimation is also called by its name, through invoke.
void Gameplay_Script_Handler::bind(engine::Binder<Gameplay_Script_Handler>& b) {
    b.staticField("gsh", &G::gsh)
        .field("objective_dailoug", &G::objective_dailoug)
        .field("objectiveText", &G::objectiveText)
        .field("gp_1", &G::gp_1)
        .field("gp_2", &G::gp_2)
        .field("gp_3", &G::gp_3)
        .field("drvCanvas", &G::drvCanvas)
        .field("drvCamera", &G::drvCamera)
        .field("touchPad", &G::touchPad)
        .field("loadingScreenObject", &G::loadingScreenObject)
        .field("trucks", &G::trucks)
        .field("truckLevels", &G::truckLevels)
        .field("startingPositions", &G::startingPositions)
        .field("pause_dailoug", &G::pause_dailoug)
        .field("level_fail", &G::level_fail)
        .field("level_complete", &G::level_complete)
        .field("totalLevels", &G::totalLevels)
        .field("trainCameras", &G::trainCameras)
        .field("trains", &G::trains)
        .field("AccelerateTutorial", &G::AccelerateTutorial)
        .field("TurnRightTutorial", &G::TurnRightTutorial)
        .field("BrakeTutorial", &G::BrakeTutorial)
        .field("level_complete_or_fail_event", &G::level_complete_or_fail_event)
        .field("displayAdsOnce", &G::displayAdsOnce)
        .field("level_complete_test", &G::level_complete_test)
        .field("level_fail_test", &G::level_fail_test)
        .field("rate_us_dialoug", &G::rate_us_dialoug)
        .field("openDoor_button", &G::openDoor_button)
        .field("player", &G::player)
        .field("selectedLevel_Prefs", &G::selectedLevel_Prefs)
        .field("unlockedLevel_Prefs", &G::unlockedLevel_Prefs)
        .field("unlockedCargoLevel_Prefs", &G::unlockedCargoLevel_Prefs)
        .field("unlockedTrainTruck_Prefs", &G::unlockedTrainTruck_Prefs)
        .field("selectedTrain", &G::selectedTrain)
        .field("currentCameras", &G::currentCameras)
        .field("_hud", &G::_hud)
        .field("pathN", &G::pathN)
        .field("speedText", &G::speedText)
        .field("currentScoreText", &G::currentScoreText)
        .field("currentLimit", &G::currentLimit)
        .field("currentScore", &G::currentScore)
        .field("toggleDoorEvent", &G::toggleDoorEvent)
        .field("totalTime_Aloted", &G::totalTime_Aloted)
        .field("totalPlayer_Cameras", &G::totalPlayer_Cameras)
        .field("trainSpeed_Modifier", &G::trainSpeed_Modifier)
        .field("trainSpeed_Decreaser", &G::trainSpeed_Decreaser)
        .field("train_MaxSpeed", &G::train_MaxSpeed)
        .field("doors", &G::doors)
        .field("door_Open_button", &G::door_Open_button)
        .field("otherDoor_OpenButton", &G::otherDoor_OpenButton)
        .field("directionLight", &G::directionLight)
        .field("trainStarted", &G::trainStarted)
        .field("CargoEnviornment", &G::CargoEnviornment)
        .field("TransportEnviornment", &G::TransportEnviornment)
        .field("TicketCounterCutScene", &G::TicketCounterCutScene)
        .field("hornSprite", &G::hornSprite)
        .field("hornButtonColor", &G::hornButtonColor)
        .field("totalMillage", &G::totalMillage)
        .field("breakingFactor", &G::breakingFactor)
        .field("mileageText", &G::mileageText)
        .field("Skip", &G::Skip)
        .field("wellDoneDriver", &G::wellDoneDriver)
        .field("temp", &G::temp)
        .field("cSpeed", &G::cSpeed)
        .field("scoreLock", &G::scoreLock)
        .field("redColor", &G::redColor)
        .field("greenColor", &G::greenColor)
        .field("coinsEarned", &G::coinsEarned)
        .field("HornButton", &G::HornButton)
        .field("hornAnimating", &G::hornAnimating)
        .field("cb", &G::cb)
        .field("congratsText", &G::congratsText)
        .field("milageText", &G::milageText)
        .field("coinText", &G::coinText)
        .field("unlockNewTrain", &G::unlockNewTrain)
        .method("hide_all_Train_game_play_buttons", &G::hide_all_Train_game_play_buttons)
        .method("hide_all_Truck_game_play_buttons", &G::hide_all_Truck_game_play_buttons)
        .method("show_all_Train_game_play_buttons", &G::show_all_Train_game_play_buttons)
        .method("show_all_Truck_game_play_buttons", &G::show_all_Truck_game_play_buttons)
        .method("HandleAccelerateTutorial", &G::HandleAccelerateTutorial)
        .method("HandleTurnRightTutorial", &G::HandleTurnRightTutorial)
        .method("HandleBreakTutorial", &G::HandleBreakTutorial)
        .method("changeCamera_Angles", &G::changeCamera_Angles)
        .method("setRespawnPoint", &G::setRespawnPoint)
        .method("getBackToRespawnPoint", &G::getBackToRespawnPoint)
        .method("respawnPlayerToPreviousStation", &G::respawnPlayerToPreviousStation)
        .method("Ok_dailoug_pressed", &G::Ok_dailoug_pressed)
        .method("loadNextLevel", &G::loadNextLevel)
        .method("initializeObjective_Text", &G::initializeObjective_Text)
        .method("objective_text", &G::objective_text)
        .method("displaySpeed", &G::displaySpeed)
        .method("StarHornAnimation", &G::StarHornAnimation)
        .method("StopHornAnimation", &G::StopHornAnimation)
        .method("playHorn_Sound", &G::playHorn_Sound)
        .method("level_complete_dailoug", &G::level_complete_dailoug)
        .method("level_fail_dailoug", &G::level_fail_dailoug)
        .method("level_fail_outcome", &G::level_fail_outcome)
        .method("addScore", &G::addScore)
        .method("pause_game_play", &G::pause_game_play)
        .method("resume_game_play", &G::resume_game_play)
        .method("restart_game_play", &G::restart_game_play)
        .method("home", &G::home)
        .method("next_button_pressed", &G::next_button_pressed)
        .method("rateUSButton", &G::rateUSButton)
        .method("not_now_rate", &G::not_now_rate)
        .method("newTrainUnlock", &G::newTrainUnlock)
        .method("unlockNow", &G::unlockNow)
        .method("notNowUnlock_Train", &G::notNowUnlock_Train)
        .method("coinDelayed", &G::coinDelayed)
        .method("addMilliage", &G::addMilliage)
        .method("openDoor", &G::openDoor)
        .method("skipanimations", &G::skipanimations)
        .method("disable_game_play_buttons_on_start", &G::disable_game_play_buttons_on_start)
        .method("delayed_Door_Close_Event", &G::delayed_Door_Close_Event)
        .method("UnloadTruckLoad", &G::UnloadTruckLoad);
}
RR_REGISTER(Gameplay_Script_Handler)

namespace {

// An unset reference makes this a no-op, which is why the callers below pass scene objects without
// testing them.
void setActive(const engine::Ref<GameObject>& g, bool on) {
    if (g) g->setActive(on);
}

// Both singletons are fetched afresh at each use and may be null, so callers test the pointer
// first.
MyStorePlugin* coinStore() { return MyStorePlugin::instance.get(); }
SoundManager_Script* sounds() { return SoundManager_Script::_instance.get(); }

// Switches off the source and leaves the object active. An empty reference or an object without an
// AudioSource is passed over.
void disableAudio(const engine::Ref<GameObject>& g) {
    if (auto* s = g ? g->getComponent<engine::AudioSource>() : nullptr) s->setEnabled(false);
}

// Bounds-checked lookup: a negative or too large index gives null, so numbers from the store can
// be used as they come. In a list of object references the entry found may itself be empty, hence
// the double tests such as lvl && *lvl at the callers.
template <class T> const T* at(const std::vector<T>& v, int i) {
    return i >= 0 && std::size_t(i) < v.size() ? &v[std::size_t(i)] : nullptr;
}

} // namespace

// The two modes are tested separately because neither may be selected yet when the scene starts;
// awake settles that.
bool G::trainMode() const { return MyStorePlugin::SelectedMod == MyStorePlugin::TrainMod; }
bool G::truckMode() const { return MyStorePlugin::SelectedMod == MyStorePlugin::TruckMod; }
// An unset dialog counts as not shown, and so does one that is inactive in the hierarchy.
bool G::dialogShown() const {
    for (const ObjRef* d : {&objective_dailoug, &pause_dailoug, &level_fail, &level_complete})
        if (*d && (*d)->activeInHierarchy()) return true;
    return false;
}
// Without a live handler there is no dialog to hold the keys back, so the answer is true.
bool G::drivingKeysInForce(engine::World&) { return !gsh || !gsh->dialogShown(); }

// Looked up on each call, since player is assigned during awake and may stay null. Callers have to
// accept a null walker.
SplineWalker* G::playerWalker() const { return player ? player->getComponent<SplineWalker>() : nullptr; }
TimeScript* G::timer() const { return getComponent<TimeScript>(); }

void G::hideModeButtons() {
    if (truckMode())
        hide_all_Truck_game_play_buttons();
    else if (trainMode())
        hide_all_Train_game_play_buttons();
}

void G::showModeButtons() {
    if (truckMode())
        show_all_Truck_game_play_buttons();
    else if (trainMode())
        show_all_Train_game_play_buttons();
}

// ---------------------------------------------------------------- creation

void G::awake() {
    // Set before anything is spawned, so code that runs during the rest of awake can already reach
    // the handler through gsh.
    gsh = this;
    if (SoundManager_Script* s = sounds()) s->playMusic_Sound(s->gpSound, 0.45f);

    engine::Store& store = world().store();
    selectedLevel_Prefs = prefs::Selected_level.get(store);
    engine::log("LevelNumberStoredInPrefs" + std::to_string(selectedLevel_Prefs));
    selectedTrain = prefs::Selected_Train.get(store);
    totalMillage = prefs::totalMillage_Train.get(store);

    // Launched without a mode (straight into this scene, not from the menu): the train career.
    if (!trainMode() && !truckMode()) {
        engine::log("Gameplay_Script_Handler: no game mode selected ('" + MyStorePlugin::SelectedMod +
                    "'), playing the train career");
        // After this, one of the two modes holds, so the truck and train branches below cannot
        // both be passed over.
        MyStorePlugin::SelectedMod = MyStorePlugin::TrainMod;
    }

    // A stored level the scene does not hold (a damaged store, or fewer levels than a player
    // reached) plays level 1, and the store says so, so every reader of "Selected_level" agrees.
    {
        // Levels count from 1, so slot 0 is not a playable level: a list of 11 entries accepts 1
        // to 10. Truck mode is measured by its start positions, because a truck cannot be placed
        // without one.
        const auto& levels = truckMode() ? startingPositions : totalLevels;
        const int L = selectedLevel_Prefs;
        if (L < 1 || std::size_t(L) >= levels.size() || !levels[std::size_t(L)]) {
            engine::logError("Gameplay_Script_Handler: the stored level " + std::to_string(L) +
                             " is not in this scene (" + std::to_string(levels.empty() ? 0 : levels.size() - 1) +
                             " levels); playing level 1");
            selectedLevel_Prefs = 1;
            prefs::Selected_level.set(store, 1);
        }
    }
    // Taken after the correction above, so the rest of awake works with the level that is really
    // played.
    const int L = selectedLevel_Prefs;
    // Trains count from 0, unlike levels. A bad number is corrected in the field alone and the
    // store keeps its value, so the two numbers loadNextLevel logs can differ.
    if (trainMode() &&
        (selectedTrain < 0 || std::size_t(selectedTrain) >= trains.size() || !trains[std::size_t(selectedTrain)])) {
        engine::logError("Gameplay_Script_Handler: the stored train " + std::to_string(selectedTrain) +
                         " is not in this scene (" + std::to_string(trains.size()) + " trains); playing train 0");
        selectedTrain = 0;
    }

    // delayedTimeScale may have brought the world almost to a standstill earlier. The timed wait
    // of the loading screen needs normal speed to end.
    world().setTimeScale(1);
    currentScore = 0;
    if (currentScoreText) currentScoreText->text = "0";

    prefs::ChartBoastPart.set(store, 1);
    if (auto* ads = world().service<engine::Ads>()) {
        ads->hideBanner();
        ads->hideBigBanner();
    }

    if (const auto* lvl = at(truckLevels, L)) setActive(*lvl, true);
    // The path sits on the level's child 3: a pathNodes on that object itself wins, otherwise one
    // from below it is taken. Without such a child pathN keeps what it had.
    if (const auto* lvl = at(totalLevels, L); lvl && *lvl)
        if (GameObject* c3 = (*lvl)->child(3)) {
            pathNodes* p = c3->getComponent<pathNodes>();
            pathN = p ? p : c3->getComponentInChildren<pathNodes>(true);
        }

    auto* analytics = world().service<engine::Analytics>();
    if (truckMode()) {
        if (analytics) analytics->designEvent("User_TruckMod_LevelStarted_" + std::to_string(L));
        // Checked like the train number above, but in a local: a bad value plays truck 0 and the
        // stored choice stays.
        int t = prefs::SelectedTruck.get(store);
        if (t < 0 || std::size_t(t) >= trucks.size() || !trucks[std::size_t(t)]) {
            engine::logError("Gameplay_Script_Handler: the stored truck " + std::to_string(t) +
                             " is not in this scene; playing truck 0");
            t = 0;
        }
        // The template and the start position must both exist. If either is missing the error is
        // logged and player is not assigned, which later code allows for by testing it before use.
        const auto* start = at(startingPositions, L);
        if (const auto* tmpl = at(trucks, t); tmpl && *tmpl && start && *start) {
            player = engine::instantiateTemplate(world(), **tmpl, (*start)->position(), (*start)->rotation());
            // The truck is created at run time, so the follow camera can get its target only here,
            // and it needs the target before snap is called.
            if (auto* cam = drvCamera ? drvCamera->getComponentInChildren<engine::CarFollowCamera>(true) : nullptr) {
                cam->target = player;
                cam->snap();
            }
        } else {
            engine::logError("Gameplay_Script_Handler: no truck template or start position for level " +
                             std::to_string(L));
        }
    } else if (trainMode()) {
        if (analytics) analytics->designEvent("User_TrainMod_LevelStarted_" + std::to_string(L));
        setActive(CargoEnviornment, true);
        // Has to come before the tag search: it creates the train from its template, and the
        // search for "Player" is how the handler then gets hold of it.
        loadNextLevel(L);
        player = world().findWithTag("Player");
    }

    // Child 2 of the vehicle is switched off on level 3 alone. The tests cover a failed spawn and
    // a vehicle without that child.
    if (L == 3 && player && player->child(2)) player->child(2)->setActive(false);

    // The routine waits for some seconds before it opens the objective dialog, which leaves the
    // remaining set-up time to finish.
    startRoutine(loadScreenDisplay());

    // Slot 0 is the main camera and slots 1 to 4 take the walker's extra cameras, so a sixth
    // camera would not fit. With two extra ones, slots 3 and 4 stay null and changeCamera_Angles
    // steps over them. In truck mode just slot 0 is filled.
    totalPlayer_Cameras.assign(5, nullptr);
    totalPlayer_Cameras[0] = world().findWithTag("MainCamera");
    if (trainMode())
        if (SplineWalker* w = playerWalker())
            for (std::size_t i = 0; i < w->additionalCameras.size() && i < 4; ++i)
                totalPlayer_Cameras[i + 1] = w->additionalCameras[i];

    HUD* hud = _hud.get();
    // The maximum speed and the HUD factor rise together: train 1 gets 15 and 0.035, trains 3 and
    // 4 get 25 and 0.05. Train 0 leaves the HUD factor as the scene has it. The default case can
    // be reached in truck mode, where an out-of-range train number is not corrected above.
    switch (selectedTrain) {
    case 0:
        train_MaxSpeed = 10;
        break;
    case 1:
        train_MaxSpeed = 15;
        if (hud) hud->slidingIncreaingDecresingFactor = 0.035f;
        break;
    case 2:
        train_MaxSpeed = 20;
        if (hud) hud->slidingIncreaingDecresingFactor = 0.045f;
        break;
    case 3:
    case 4:
        train_MaxSpeed = 25;
        if (hud) hud->slidingIncreaingDecresingFactor = 0.05f;
        break;
    default:
        break;
    }

    // Levels 7 and 8 turn the light to a low angle; other levels keep the angles set in the scene.
    if (directionLight) {
        if (L == 8) directionLight->setEulerAngles({-10, 30, 0});
        if (L == 7) directionLight->setEulerAngles({-5, 30, 0});
    }

    // Copied after the switch, so it holds the factor chosen for this train.
    if (hud) breakingFactor = hud->slidingIncreaingDecresingFactor;

    // Collected once, after the vehicle is in place, so tagged objects it brings along can be
    // found too. Pausing, completing and failing mute this list; an object tagged later is not in
    // it.
    temp.clear();
    for (GameObject* a : world().findAllWithTag("Train_Amb")) temp.push_back(a);

    // Driving waits for the player: a truck gets its buttons when the objective dialog is
    // confirmed, a train when doorClosing has run.
    if (trainMode())
        hide_all_Train_game_play_buttons();
    else if (truckMode())
        hide_all_Truck_game_play_buttons();

    // The scene supplies both colours. The speed label's own colour becomes the over-limit one and
    // the score label's the normal one. The speed label must be read before it is recoloured, or
    // the two would end up the same.
    if (speedText) redColor = speedText->color;
    if (currentScoreText) greenColor = currentScoreText->color;
    if (speedText) speedText->color = greenColor;

    // Label and store start from the same limit, which is also the floor checkScore holds the
    // stored value to.
    if (currentLimit) currentLimit->text = "30";
    prefs::speedLimit.set(store, 30.0f);

    // Level 1 alone shows the throttle hint. displaySpeed takes it away at the first speed above
    // zero.
    if (prefs::Selected_level.get(store) == 1) HandleAccelerateTutorial(true);
}

// Switches on the level object, places the selected train at its start point and prepares the
// clock. awake calls it with the current level, whatever the name suggests. A missing level
// returns before anything changes; a missing train template or start point is logged and the clock
// is still prepared.
void G::loadNextLevel(int levelNumber) {
    const auto* lvl = at(totalLevels, levelNumber);
    if (!lvl || !*lvl) {
        engine::logError("Gameplay_Script_Handler.loadNextLevel: no level " + std::to_string(levelNumber));
        return;
    }
    (*lvl)->setActive(true);
    engine::log("TrainNumberSelected:" + std::to_string(selectedTrain) + "/" +
                std::to_string(prefs::Selected_Train.get(world().store())));
    const auto* tmpl = at(trains, selectedTrain);
    GameObject* startPoint = (*lvl)->child(2);
    if (tmpl && *tmpl && startPoint)
        engine::instantiateTemplate(world(), **tmpl, startPoint->position(), startPoint->rotation());
    else
        engine::logError("Gameplay_Script_Handler.loadNextLevel: level " + std::to_string(levelNumber) +
                         " needs a train template and a start point (child 2)");
    if (TimeScript* t = timer()) {
        // Levels count from 1 and the time list from 0, so level 3 reads entry 2. Without an entry
        // the timer keeps the value it already had.
        if (const float* secs = at(totalTime_Aloted, levelNumber - 1))
            t->TimerVal = *secs;
        else
            engine::logError("Gameplay_Script_Handler: totalTime_Aloted has no entry for level " +
                             std::to_string(levelNumber));
        // The timer is marked ready but held; doorClosing or resume_game_play lets it run by
        // clearing Stop.
        t->initalized = true;
        t->Stop = true;
    }
}

// Level 11 and up need no door press: doorClosing is launched at once and, after its wait of one
// second, shows the driving buttons and releases the clock.
void G::start() {
    if (selectedLevel_Prefs > 10) {
        delayed_Door_Close_Event();
        setActive(Skip, false);
        setActive(openDoor_button, false);
    }
}

void G::update() {
    handleKeys();
    // The two test flags are cleared before the call, so setting one triggers its outcome a single
    // time instead of once per frame.
    if (level_complete_test) {
        level_complete_test = false;
        level_complete_dailoug();
    }
    if (level_fail_test) {
        level_fail_test = false;
        level_fail_dailoug();
    }
}

// Pause, completion and failure put up the big banner. Hiding it here keeps it from outliving the
// handler when the path taken did not hide it.
void G::onDisable() {
    if (auto* ads = world().service<engine::Ads>()) ads->hideBigBanner();
}

void G::onDestroy() {
    // Clears gsh only while it still points here. If the next scene's handler has already
    // registered itself in awake, the old one must not wipe that out.
    if (gsh.get() == this) gsh = nullptr;
}

// The objective dialog opens after the loading screen is gone, so the two are not shown together
// by this routine.
engine::Routine G::loadScreenDisplay() {
    setActive(loadingScreenObject, true);
    co_await engine::wait(career::randomRange(4, 5));
    setActive(loadingScreenObject, false);
    initializeObjective_Text();
}

// Level 1 reads text 0. With no text for the level the error is logged and the dialog still opens,
// because confirming it is what gives the player the truck buttons or the door button.
void G::initializeObjective_Text() {
    if (const std::string* t = at(objectiveText, selectedLevel_Prefs - 1))
        objective_text(*t);
    else
        engine::logError("Gameplay_Script_Handler: objectiveText has no entry for level " +
                         std::to_string(selectedLevel_Prefs));
    setActive(objective_dailoug, true);
}

// The label is found by position, so the order of the objects under the dialog matters. Each step
// down tolerates a missing child.
void G::objective_text(const std::string& text) {
    GameObject* c = objective_dailoug ? objective_dailoug->child(0) : nullptr;
    c = c ? c->child(0) : nullptr;
    if (auto* label = c ? c->getComponent<engine::Text>() : nullptr)
        label->text = text;
    else
        engine::logError("Gameplay_Script_Handler: the objective dialog has no label on its first child's first child");
}

// The modes part here: a truck can drive straight away, while a train first gets the door button
// and has its driving buttons shown by doorClosing.
void G::Ok_dailoug_pressed() {
    setActive(objective_dailoug, false);
    career::clickSound();
    if (truckMode()) show_all_Truck_game_play_buttons();
    if (trainMode()) setActive(openDoor_button, true);
}

// ---------------------------------------------------------------- driving buttons and tutorials

void G::hide_all_Train_game_play_buttons() {
    setActive(gp_1, false);
    setActive(gp_2, false);
    setActive(gp_3, false);
    setActive(touchPad, false);
    // Lets go of the brake along with the buttons, since a button hidden while pressed might not
    // report its release.
    if (_hud) _hud->applyBrakes_Up();
}

// Takes away the truck's camera and canvas as well as the buttons. A caller that still needs the
// view, like UnloadTruckLoad, has to switch drvCamera on again afterwards.
void G::hide_all_Truck_game_play_buttons() {
    setActive(gp_1, false);
    setActive(gp_2, false);
    setActive(gp_3, false);
    setActive(touchPad, false);
    setActive(drvCamera, false);
    setActive(drvCanvas, false);
    if (_hud) _hud->applyBrakes_Up();
}

// Mirror image of the truck version: trains use gp_3 and the touch pad and do without drvCamera
// and drvCanvas, trucks the other way round.
void G::show_all_Train_game_play_buttons() {
    setActive(gp_1, true);
    setActive(gp_2, true);
    setActive(gp_3, true);
    setActive(touchPad, true);
    setActive(drvCamera, false);
    setActive(drvCanvas, false);
}

void G::show_all_Truck_game_play_buttons() {
    setActive(gp_1, true);
    setActive(gp_2, true);
    setActive(gp_3, false);
    setActive(touchPad, false);
    setActive(drvCamera, true);
    setActive(drvCanvas, true);
}

void G::HandleAccelerateTutorial(bool check) { setActive(AccelerateTutorial, check); }
void G::HandleTurnRightTutorial(bool check) { setActive(TurnRightTutorial, check); }

// This hint stays in the scene and just its animator is switched, unlike the other two. An
// animation stopped halfway can leave the object at an odd size, so switching off also puts the
// scale back to 1.
void G::HandleBreakTutorial(bool check) {
    if (!BrakeTutorial) return;
    if (auto* a = BrakeTutorial->getComponent<engine::Animator>()) a->setEnabled(check);
    if (!check) BrakeTutorial->setLocalScale({1, 1, 1});
}

// Steps through slots 1 to 4 and then returns to the main camera in slot 0. The cameras are all
// switched off first, so at most one of them ends up on. With slots 0, 1 and 3 filled, repeated
// calls from 0 choose 1, 3, 0 and then 1 again.
void G::changeCamera_Angles() {
    currentCameras += 1;
    for (auto& c : totalPlayer_Cameras)
        if (c) c->setActive(false);
    // Slots without a camera are passed over, so a train with fewer extra cameras never leaves
    // the screen without one.
    while (currentCameras >= 1 && currentCameras <= 4 &&
           (std::size_t(currentCameras) >= totalPlayer_Cameras.size() ||
            !totalPlayer_Cameras[std::size_t(currentCameras)]))
        currentCameras += 1;
    if (currentCameras >= 1 && currentCameras <= 4) {
        totalPlayer_Cameras[std::size_t(currentCameras)]->setActive(true);
    } else {
        if (!totalPlayer_Cameras.empty()) setActive(totalPlayer_Cameras[0], true);
        currentCameras = 0;
    }
}

// This and the next method are passed on to the player's SplineWalker and do nothing for a player
// without one.
void G::setRespawnPoint() {
    if (SplineWalker* w = playerWalker()) w->setRespawnPoint();
}

void G::getBackToRespawnPoint() {
    if (SplineWalker* w = playerWalker()) w->getBackToRespawnPoint();
}

// ---------------------------------------------------------------- speed display and horn

void G::displaySpeed(float speed) {
    // One cap for each train from 0 to 4. The shown speed is ten times the raw one: on train 1 a
    // raw 12 shows 120, a raw 16 is cut from 160 to 150, and a negative speed shows 0. For other
    // train numbers the raw speed is kept and the label is left alone.
    static constexpr float caps[] = {100, 150, 200, 250, 180};
    float shown = speed;
    if (selectedTrain >= 0 && selectedTrain <= 4) {
        shown = std::clamp(speed * 10, 0.0f, caps[selectedTrain]);
        if (speedText) speedText->text = career::wholeNumber(shown);
    }
    if (shown > 0) setActive(AccelerateTutorial, false);
    // Must be stored before checkScore, which compares cSpeed with the limit. Both are in shown
    // units, not raw ones.
    cSpeed = shown;
    checkScore();
}

void G::StarHornAnimation() {
    if (HornButton)
        if (auto* a = HornButton->getComponent<engine::Animator>()) a->setEnabled(true);
    // While this is true a horn press earns points. The invoke ends the chance after 2 seconds if
    // the player has not pressed by then.
    hornAnimating = true;
    invoke("StopHornAnimation", 2);
}

// Reached both from the invoke and from playHorn_Sound, so it may run twice for one animation; a
// second run in a row changes nothing. The scale is reset because the animator can stop at any
// size.
void G::StopHornAnimation() {
    if (HornButton) {
        if (auto* a = HornButton->getComponent<engine::Animator>()) a->setEnabled(false);
        HornButton->setLocalScale({1, 1, 1});
    }
    hornAnimating = false;
}

// A horn that is still sounding is not started again. The flag is tested before StopHornAnimation
// clears it, so one animation pays its 20 points at most once.
void G::playHorn_Sound() {
    if (auto* horn = getComponent<engine::AudioSource>(); horn && !horn->isPlaying()) horn->play();
    if (hornAnimating) addScore(20);
    StopHornAnimation();
}

// ---------------------------------------------------------------- score and outcome

// The scoring step of every physics step. Only a step that scores needs a routine (to hold the
// lock for 5 s); the others finish at once, so they run inline.
void G::checkScore() {
    engine::Store& store = world().store();
    float limit = prefs::speedLimit.get(store);
    // A stored limit below 30 is raised and written back, so other readers of the store get the
    // same number that is used here.
    if (limit < 30) {
        prefs::speedLimit.set(store, 30.0f);
        limit = 30;
    }
    // The colour follows each call, even while scoring is locked or the level has ended. Driving
    // exactly at the limit still counts as normal.
    if (speedText) speedText->color = limit < cSpeed ? redColor : greenColor;
    if (cSpeed > 25 && !level_complete_or_fail_event && scoreLock) {
        // scoreLock true means free to score, so clearing it takes the lock and releaseScoreLock
        // gives it back. With a limit of 60, a speed of 70 costs 3 points, exactly 60 earns 20 and
        // 40 earns 5. The match is exact: 59.9 is displayed as 60 but earns 5. At a score of 0
        // speeding costs nothing.
        scoreLock = false;
        if (currentScore <= 0) {
            currentScore = 0;
            if (currentScoreText) currentScoreText->text = std::to_string(currentScore);
        } else if (limit < cSpeed) {
            addScore(-3);
        }
        if (limit == cSpeed)
            addScore(20);
        else if (limit > cSpeed)
            addScore(5);
        startRoutine(releaseScoreLock());
    }
}

engine::Routine G::releaseScoreLock() {
    co_await engine::wait(5);
    scoreLock = true;
}

// The score cannot fall below zero: with 2 points, a fine of 3 leaves 0.
void G::addScore(int _Score) {
    currentScore = std::max(0, currentScore + _Score);
    if (currentScoreText) currentScoreText->text = std::to_string(currentScore);
}

// Stores progress and pays the coins at once, while the dialog comes later from
// WellDoneDriverAnimation. The latch is tested first, so a repeated call, or one after a failure,
// cannot pay again.
void G::level_complete_dailoug() {
    if (level_complete_or_fail_event) return;
    startRoutine(WellDoneDriverAnimation());
    level_complete_or_fail_event = true;
    if (TimeScript* t = timer()) t->Stop = true;

    engine::Store& store = world().store();
    auto* analytics = world().service<engine::Analytics>();
    const int L = selectedLevel_Prefs;
    // The next level opens when the newest unlocked one is finished: with 4 unlocked, finishing 4
    // stores 5, and replaying 2 changes nothing. The completion event is sent under the same
    // condition. Each mode keeps its own count.
    if (prefs::Selected_level.get(store, 1) == prefs::unlockedTruckLevels.get(store) && truckMode()) {
        if (analytics) analytics->designEvent("User_TruckMod_LevelCompleted_" + std::to_string(L));
        prefs::unlockedTruckLevels.set(store, prefs::unlockedTruckLevels.get(store) + 1);
    }
    if (prefs::Selected_level.get(store, 0) == prefs::unlockedTrainLevels.get(store) && trainMode()) {
        if (analytics) analytics->designEvent("User_TrainMod_LevelCompleted_" + std::to_string(L));
        prefs::unlockedTrainLevels.set(store, prefs::unlockedTrainLevels.get(store) + 1);
    }
    engine::log("selectedLevel_Prefs" + std::to_string(L));

    coinsEarned = 2000;
    // The level bonus goes straight into the field without refreshing the label. A score of 35 on
    // level 3 becomes 65, which is handed to addCoins.
    currentScore += 10 * L;
    if (MyStorePlugin* coins = coinStore()) {
        coins->addCoins(currentScore);
        // The total is read after addCoins, so whatever that call did to it is kept when the flat
        // 2000 is added on top.
        coins->setTotalCoins(coins->getTotalCoins() + coinsEarned);
    }

    if (auto* device = world().service<engine::Device>()) device->vibrate();
    if (SoundManager_Script* s = sounds()) {
        s->gp_Sound_Stop();
        s->levelFail_Or_CompleteSound(s->levelComplete);
    }
    hideModeButtons();
    for (auto& a : temp) disableAudio(a);
}

// Shows the praise for three seconds of real time, which do not depend on the time scale, and then
// opens whichever dialog is due.
engine::Routine G::WellDoneDriverAnimation() {
    setActive(wellDoneDriver, true);
    co_await engine::waitRealtime(3);
    setActive(wellDoneDriver, false);
    engine::Store& store = world().store();
    // The rating question comes up once, after level 2. Its flag is stored before the dialog is
    // shown, so finishing level 2 again goes straight to the complete dialog. While the question
    // is up, the complete dialog is left to not_now_rate.
    if (prefs::Selected_level.get(store) == 2 && prefs::rateDialoug_show.get(store) != 1) {
        prefs::rateDialoug_show.set(store, 1);
        setActive(rate_us_dialoug, true);
    } else {
        setActive(rate_us_dialoug, false);
        setActive(level_complete, true);
    }
    startRoutine(showAd(2));
    startRoutine(delayedCoinTextShower());
    addMilliage();
}

void G::addMilliage() {
    engine::Store& store = world().store();
    // The level's driven distance joins the total before it is stored, so the total (and the
    // mileage reward above 150) can grow.
    if (auto* m = player ? player->getComponent<CalculateMileage>() : nullptr)
        totalMillage += int32_t(std::lround(m->mileageCalculated));
    // Stored before the test below, because the test reads the total back from the store.
    prefs::totalMillage_Train.set(store, totalMillage);
    // The mileage reward is paid a single time, as trainMillage is marked in the same branch. A
    // stored 148 plus 3.6 driven, rounded to 4, makes 152 and qualifies; exactly 150 does not.
    if (prefs::totalMillage_Train.get(store) > 150 && !prefs::trainMillage.isYes(store)) {
        if (MyStorePlugin* coins = coinStore()) {
            coins->setTotalCoins(coins->getTotalCoins() + 10000);
            coinsEarned = coins->getTotalCoins();
        }
        setActive(congratsText, true);
        prefs::trainMillage.set(store, prefs::kYes);
    }
    startRoutine(delayedMilageTextShower());
}

namespace {
// A missing object or one without a Text is passed over, so a counting routine can run on without
// its label.
void setLabel(const engine::Ref<GameObject>& g, const std::string& text) {
    if (auto* t = g ? g->getComponent<engine::Text>() : nullptr) t->text = text;
}
} // namespace

engine::Routine G::delayedMilageTextShower() {
    // Counts from 0 in steps of one with a wait after each, so a total of 300 takes 301 rounds and
    // a larger total takes longer to show.
    for (int i = 0; i <= totalMillage; ++i) {
        setLabel(milageText, std::to_string(i));
        co_await engine::wait(0.01);
    }
}

engine::Routine G::delayedCoinTextShower() {
    // The wait hands control back to WellDoneDriverAnimation, which goes on to addMilliage. That
    // may change both the coin total and coinsEarned, so they are read after it.
    co_await engine::wait(5e-9);
    MyStorePlugin* coins = coinStore();
    if (!coins) co_return;
    for (int v = coins->getTotalCoins() - coinsEarned; v <= coins->getTotalCoins(); v += career::randomRange(40, 100))
        setLabel(coinText, std::to_string(v));
}

// Holds just the latch. The work is in level_fail_outcome, which is registered as a method too and
// does not test the latch itself, so a direct call to it runs unconditionally.
void G::level_fail_dailoug() {
    if (level_complete_or_fail_event) return;
    level_complete_or_fail_event = true;
    level_fail_outcome();
}

void G::level_fail_outcome() {
    if (TimeScript* t = timer()) t->Stop = true;
    if (SoundManager_Script* s = sounds()) {
        s->gp_Sound_Stop();
        // Comes before the fail sound is started, so the silencing cannot take that sound with it.
        career::silenceEffects();
        s->levelFail_Or_CompleteSound(s->levelFail);
    }
    // Failing mutes the player's own source as well as the Train_Amb objects; completing a level
    // leaves the player's source alone.
    disableAudio(player);
    for (auto& a : temp) disableAudio(a);
    const std::string L = std::to_string(selectedLevel_Prefs);
    auto* analytics = world().service<engine::Analytics>();
    if (truckMode()) {
        if (analytics) analytics->designEvent("User_TruckMod_LevelFail_" + L);
        hide_all_Truck_game_play_buttons();
    } else if (trainMode()) {
        if (analytics) analytics->designEvent("User_TrainMod_LevelFail_" + L);
        hide_all_Train_game_play_buttons();
    }
    if (auto* device = world().service<engine::Device>()) device->vibrate();
    setActive(level_fail, true);
    startRoutine(showAd(2));
}

// The banner appears at once and the interstitial follows after the waits. The ads service is
// looked up again then, rather than carrying the pointer across a suspension.
engine::Routine G::showAd(int) {
    if (auto* ads = world().service<engine::Ads>()) ads->showBigBannerRight();
    co_await engine::wait(0.3);
    co_await engine::wait(5e-8);
    engine::log("Interstitial Call Sent Now Show Ad = Gameplay(Fail/Complete) Interstitial");
    if (auto* ads = world().service<engine::Ads>()) ads->showInterstitial(2);
}

// Pausing stops the level clock and hides the driving buttons, which also releases the brake. The
// time scale is left alone, so routines that are already waiting keep going while the dialog is
// up.
void G::pause_game_play() {
    career::clickSound();
    if (SoundManager_Script* s = sounds()) s->gp_Sound_Stop();
    for (auto& a : temp) disableAudio(a);
    const std::string L = std::to_string(selectedLevel_Prefs);
    auto* analytics = world().service<engine::Analytics>();
    if (truckMode()) {
        if (analytics) analytics->designEvent("User_TruckMod_LevelPause_" + L);
        hide_all_Truck_game_play_buttons();
    } else if (trainMode()) {
        if (analytics) analytics->designEvent("User_TrainMod_LevelPause_" + L);
        hide_all_Train_game_play_buttons();
    }
    if (TimeScript* t = timer()) t->Stop = true;
    setActive(pause_dailoug, true);
    if (auto* ads = world().service<engine::Ads>()) {
        ads->showInterstitial(3);
        ads->showBigBannerRight();
    }
}

// Brings back the button set of the current mode and lets the clock run. The time scale is set to
// 1 whatever it was before.
void G::resume_game_play() {
    career::clickSound();
    if (SoundManager_Script* s = sounds()) s->gp_Sound_Resume();
    if (auto* ads = world().service<engine::Ads>()) ads->hideBigBanner();
    if (auto* s = player ? player->getComponent<engine::AudioSource>() : nullptr) s->setEnabled(true);
    if (TimeScript* t = timer()) t->Stop = false;
    showModeButtons();
    setActive(pause_dailoug, false);
    world().setTimeScale(1);
}

// Reloads the active scene, so the new handler's awake reads level and vehicle from the store
// again. The time scale is put back first, since delayedTimeScale may have left it near zero.
void G::restart_game_play() {
    if (auto* ads = world().service<engine::Ads>()) ads->hideBigBanner();
    career::clickSound();
    world().setTimeScale(1);
    const std::string L = std::to_string(selectedLevel_Prefs);
    if (auto* analytics = world().service<engine::Analytics>()) {
        if (truckMode()) analytics->designEvent("User_TruckMod_LevelRestarted_" + L);
        if (trainMode()) analytics->designEvent("User_TrainMod_LevelRestarted_" + L);
    }
    world().loadScene(world().activeSceneIndex());
}

void G::home() {
    if (auto* ads = world().service<engine::Ads>()) ads->hideBigBanner();
    career::clickSound();
    world().setTimeScale(1);
    world().loadScene(1);
}

void G::next_button_pressed() {
    if (auto* ads = world().service<engine::Ads>()) ads->hideBigBanner();
    career::clickSound();
    if (SoundManager_Script* s = sounds()) s->Stop_levelFail_Or_CompleteSound();
    engine::Store& store = world().store();
    // home loads the same scene, so what tells the two ways apart is in the store, and the values
    // must be written before the load.
    prefs::Coming_From_GP.set(store, prefs::kYes);
    prefs::ChartBoastPart.set(store, 0);
    world().loadScene(1);
}

void G::rateUSButton() {
    career::clickSound();
    if (auto* ads = world().service<engine::Ads>()) ads->openRatePage();
}

// Finishes what WellDoneDriverAnimation left open after level 2: the rating question goes and the
// complete dialog takes its place.
void G::not_now_rate() {
    if (auto* ads = world().service<engine::Ads>()) ads->hideBigBanner();
    career::clickSound();
    setActive(rate_us_dialoug, false);
    setActive(level_complete, true);
    startRoutine(delayedTimeScale());
}

void G::newTrainUnlock() { setActive(unlockNewTrain, true); }

// The choice is handed over through the store, so the values are written before scene 1 is loaded.
// The loading screen goes up first to cover the change.
void G::unlockNow() {
    engine::Store& store = world().store();
    prefs::ChartBoastPart.set(store, 1);
    prefs::Coming_From_GP.set(store, prefs::kYes);
    setActive(loadingScreenObject, true);
    prefs::unlockIt.set(store, 1);
    world().loadScene(1);
}

void G::notNowUnlock_Train() {
    setActive(unlockNewTrain, false);
    startRoutine(delayedTimeScale());
}

// Brings the world nearly to a halt, though not to zero. At this scale one second of game time
// takes ten million real ones, so a scaled wait begun afterwards would hardly end until awake,
// resume, restart or home sets the scale to 1.
engine::Routine G::delayedTimeScale() {
    co_await engine::wait(1.5);
    world().setTimeScale(0.0000001);
}

// ---------------------------------------------------------------- doors and boarding

void G::openDoor() {
    // Works as a toggle: with toggleDoorEvent false a press opens the doors, with it true a press
    // closes them. The button is hidden straight away so it cannot be pressed again during the
    // movement; doorOpening shows it once the doors are open.
    setActive(openDoor_button, false);
    setActive(Skip, false);
    if (toggleDoorEvent) {
        toggleDoorEvent = false;
        delayed_Door_Close_Event();
    } else {
        toggleDoorEvent = true;
        const int L = selectedLevel_Prefs;
        // doorOpening waits this long twice, so boarding takes about 1 second on levels 4 and 6
        // and about 2 on the others.
        disable_game_play_buttons_on_start(L == 4 || L == 6 ? 0.5f : 1.0f);
    }
}

// Jumps to the closing step, which ends as a normal departure does: driving buttons shown, clock
// running.
void G::skipanimations() {
    delayed_Door_Close_Event();
    setActive(Skip, false);
}

void G::disable_game_play_buttons_on_start(float disable_time) { startRoutine(doorOpening(disable_time)); }
void G::delayed_Door_Close_Event() { startRoutine(doorClosing()); }

namespace {
// The first station's passengers: child 0 of child 0 of the level object.
Person_MovementHandler* firstStationPeople(const engine::Ref<GameObject>& level) {
    GameObject* c = level ? level->child(0) : nullptr;
    c = c ? c->child(0) : nullptr;
    return c ? c->getComponent<Person_MovementHandler>() : nullptr;
}

void setDoors(SplineWalker* w, bool open) {
    if (!w) return;
    // Each car that has an animator gets the same flag, so the whole train opens or closes
    // together. Missing cars and cars without an animator are passed over.
    for (auto& car : w->allLocomotorVagonsList)
        if (auto* a = car ? car->getComponent<engine::Animator>() : nullptr) a->setBool("open_trainDoors", open);
}
} // namespace

// The order makes the scene: passengers start moving, the doors open after one wait, and the door
// button returns after a second one so that the player can close them.
engine::Routine G::doorOpening(float disable_time) {
    // Sprite 1 is the one used here, so the list needs at least two entries; with fewer the button
    // keeps its picture.
    if (door_Open_button && doors.size() > 1)
        if (auto* img = door_Open_button->getComponent<engine::Image>()) img->sprite = doors[1];
    engine::log("Level number" + std::to_string(selectedLevel_Prefs));
    const auto* lvl = at(totalLevels, selectedLevel_Prefs);
    if (Person_MovementHandler* people = lvl ? firstStationPeople(*lvl) : nullptr) people->initalize_Movement();
    co_await engine::wait(disable_time);
    // The walker is fetched after the wait, so no pointer to it is held while the routine is
    // suspended.
    setDoors(playerWalker(), true);
    career::playDoorSound();
    co_await engine::wait(disable_time);
    setActive(openDoor_button, true);
}

// The gate between boarding and driving. After a second it hides the level's child 1, shuts the
// doors, clears the passengers, then shows the driving buttons and starts the clock. It is
// launched by the closing press in openDoor, by skipanimations, and by start on levels above 10.
engine::Routine G::doorClosing() {
    co_await engine::wait(1);
    const auto* lvl = at(totalLevels, selectedLevel_Prefs);
    if (lvl && *lvl && (*lvl)->child(1)) (*lvl)->child(1)->setActive(false);
    setDoors(playerWalker(), false);
    if (Person_MovementHandler* people = lvl ? firstStationPeople(*lvl) : nullptr) people->disableAll();
    career::playDoorSound();
    showModeButtons();
    setActive(openDoor_button, false);
    setActive(Skip, false);
    if (TimeScript* t = timer()) t->Stop = false;
}

// ---------------------------------------------------------------- truck levels

void G::UnloadTruckLoad() {
    // Hiding the truck buttons also switches drvCamera off, so the camera has to come back on
    // after this call for the unloading animation to be seen.
    hide_all_Truck_game_play_buttons();
    setActive(drvCamera, true);
    if (auto* a = player ? player->getComponent<engine::Animator>() : nullptr) a->play("TruckAnimation");
}

// ---------------------------------------------------------------- keyboard

namespace {
// A component must be enabled as well as active to count as shown; for an object, being active in
// the hierarchy is enough. Both forms take null as not shown.
bool shown(const engine::Component* c) { return c && c->isActiveAndEnabled(); }
bool shown(const engine::Ref<GameObject>& g) { return g && g->activeInHierarchy(); }

// Presses the object's button as a pointer click would; true when it had one that was shown.
bool pressButton(const engine::Ref<GameObject>& g) {
    auto* b = shown(g) ? g->getComponent<engine::Button>() : nullptr;
    if (!b) return false;
    b->press();
    return true;
}

// The query is passed as a member pointer, so one helper serves both the just-pressed and the held
// test for a pair of keys.
bool anyKey(const engine::Input& in, bool (engine::Input::*test)(std::string_view) const, const char* a,
            const char* b) {
    return (in.*test)(a) || (in.*test)(b);
}
} // namespace

void G::handleKeys() {
    auto* in = world().service<engine::Input>();
    // Nothing to do in the frames without a key down (most of them), unless a held brake or
    // steering key has to be let go.
    if (!in || (!in->anyKey() && !in->anyKeyDown() && !brakeKeyHeld_ && !steerKeyHeld_)) return;
    if (in->getKeyDown("escape")) pause_game_play();

    if (in->getKeyDown("h")) {
        // Reached when HornButton is shown but carries no Button to press. While the object is
        // hidden the key does nothing.
        if (!pressButton(HornButton) && shown(HornButton)) playHorn_Sound();
    }
    if (in->getKeyDown("c")) changeCamera_Angles();
    if (in->getKeyDown("o")) {
        // The first door button shown: the station's, the pick-up one, then any pick-up stage's
        // own (a departure button may stand with its station).
        bool pressed = pressButton(openDoor_button) || pressButton(otherDoor_OpenButton);
        // The stages are searched only if neither fixed button was pressed, and the search stops
        // at the first success, so one key press works one door.
        if (!pressed)
            for (PickUp_SecondStage* stage : world().findObjectsOfType<PickUp_SecondStage>())
                if ((pressed = pressButton(stage->doorOpen))) break;
    }

    HUD* hud = _hud.get();
    // The keys below act on the HUD's train controls, so truck mode ends here, as does a scene
    // without a HUD.
    if (!hud || !trainMode()) return;

    // Throttle: a step on the press, then a steady slide while the key is held.
    if (engine::Slider* s = hud->accel_Slider.get(); shown(s) && s->isInteractable()) {
        using engine::Input;
        // A fraction of the slider's range, not a value: on a slider from 0 to 10 a press moves it
        // by 1 and holding moves it by 5 each second. The else keeps the press and the slide from
        // adding up in the same frame.
        float step = 0;
        if (anyKey(*in, &Input::getKeyDown, "up", "w"))
            step += 0.1f;
        else if (anyKey(*in, &Input::getKey, "up", "w"))
            step += 0.5f * float(world().unscaledDeltaTime());
        // Tested apart from the up keys, so holding both directions cancels to 0 and the slider is
        // left untouched.
        if (anyKey(*in, &Input::getKeyDown, "down", "s"))
            step -= 0.1f;
        else if (anyKey(*in, &Input::getKey, "down", "s"))
            step -= 0.5f * float(world().unscaledDeltaTime());
        if (step != 0) s->setValue(s->value() + step * (s->maxValue() - s->minValue()));
    }

    // Brake: held while Space is.
    if (in->getKeyDown("space") && shown(hud->accel_Slider.get())) {
        // Remembered so that the release below still happens if the slider is hidden in the
        // meantime. It also keeps handleKeys from returning early in the frame where no key is
        // down any more.
        brakeKeyHeld_ = true;
        hud->applyBrakes_Down();
    }
    if (brakeKeyHeld_ && !in->getKey("space")) {
        brakeKeyHeld_ = false;
        hud->applyBrakes_Up();
    }

    // Steering: held to a side, centred on release.
    engine::Scrollbar* steer = hud->leftRight_scroll.get();
    const bool left = in->getKey("left") || in->getKey("a");
    const bool right = in->getKey("right") || in->getKey("d");
    // Holding left and right together counts as neither, and so does a hidden or locked scrollbar;
    // a steering key held until then is treated as released.
    if (shown(steer) && steer->isInteractable() && (left != right)) {
        const float v = right ? 1.0f : 0.0f;
        // 1 is full right and 0 full left. The value is written on the first press and again if
        // something else has moved the bar, not in each frame.
        if (!steerKeyHeld_ || steer->value() != v) steer->setValue(v);
        steerKeyHeld_ = true;
    } else if (steerKeyHeld_) {
        // Clearing the flag makes scrollBar_Up run once for each release, and lets the early
        // return above take effect again.
        steerKeyHeld_ = false;
        hud->scrollBar_Up();
    }
}
