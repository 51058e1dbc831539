#pragma once
// The level controller of the gameplay scene: activates the selected level, creates the train
// (or truck) at its start point, hands the locomotive its start path and top speed, wires the
// driver's cameras, shows the loading screen and the objective, runs the door cycle, the speed
// display and the horn, scores the driving and decides the outcome exactly once. Published in
// the static `gsh` while it exists; track-side components call it by name.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Reflect.h"
#include "engine/Resource.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Text;
} // namespace engine
namespace Ostrel::Ferrawick {
class pathNodes;
class SplineWalker;
} // namespace Ostrel::Ferrawick

class HUD;
class TimeScript;

class Gameplay_Script_Handler : public engine::Component {
    RR_COMPONENT(Gameplay_Script_Handler, engine::Component)
public:
    using ObjRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::Text>;

    /// The level controller of the running scene.
    static inline engine::Ref<Gameplay_Script_Handler> gsh;

    ObjRef objective_dailoug;               ///< its first child's first child carries the text
    std::vector<std::string> objectiveText; ///< index L-1
    ObjRef gp_1, gp_2, gp_3;                ///< the three groups of driving buttons
    ObjRef drvCanvas;                       ///< the truck controller's control panel
    ObjRef drvCamera;                       ///< the truck controller's follow camera
    ObjRef touchPad;
    ObjRef loadingScreenObject;
    std::vector<engine::TemplateRef> trucks;
    std::vector<ObjRef> truckLevels;       ///< index L, activated in every mode
    std::vector<ObjRef> startingPositions; ///< truck start pose, index L
    ObjRef pause_dailoug, level_fail, level_complete;
    std::vector<ObjRef> totalLevels; ///< level roots, index L
    std::vector<ObjRef> trainCameras;
    std::vector<engine::TemplateRef> trains; ///< index = train index
    ObjRef AccelerateTutorial, TurnRightTutorial, BrakeTutorial;
    bool level_complete_or_fail_event = false;
    bool displayAdsOnce = false;
    bool level_complete_test = false, level_fail_test = false; ///< force an outcome next frame
    ObjRef rate_us_dialoug, openDoor_button, player;
    int32_t selectedLevel_Prefs = 0;
    int32_t unlockedLevel_Prefs = 0, unlockedCargoLevel_Prefs = 0, unlockedTrainTruck_Prefs = 0;
    int32_t selectedTrain = 0;
    int32_t currentCameras = 0;
    engine::Ref<HUD> _hud;
    engine::Ref<Ostrel::Ferrawick::pathNodes> pathN; ///< the level's start path
    TextRef speedText, currentScoreText, currentLimit;
    int32_t currentScore = 0;
    bool toggleDoorEvent = false;
    std::vector<float> totalTime_Aloted; ///< seconds, index L-1
    std::vector<ObjRef> totalPlayer_Cameras;
    float trainSpeed_Modifier = 0, trainSpeed_Decreaser = 0;
    float train_MaxSpeed = 0;
    std::vector<engine::SpriteRef> doors;
    ObjRef door_Open_button, otherDoor_OpenButton;
    ObjRef directionLight;
    bool trainStarted = false;
    ObjRef CargoEnviornment, TransportEnviornment;
    std::vector<ObjRef> TicketCounterCutScene;
    engine::SpriteRef hornSprite;
    engine::Color hornButtonColor = engine::Color::white();
    int32_t totalMillage = 0;
    float breakingFactor = 0;
    TextRef mileageText;
    ObjRef Skip, wellDoneDriver;
    std::vector<ObjRef> temp; ///< ambient sound objects ("Train_Amb")
    float cSpeed = 0;
    bool scoreLock = true;
    engine::Color redColor = engine::Color::white(), greenColor = engine::Color::white();
    int32_t coinsEarned = 0;
    ObjRef HornButton;
    bool hornAnimating = false;
    engine::ColorBlock cb;
    ObjRef congratsText, milageText, coinText, unlockNewTrain;

    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

    // ---- set-up, driving buttons, tutorials, cameras
    void hide_all_Train_game_play_buttons();
    void hide_all_Truck_game_play_buttons();
    void show_all_Train_game_play_buttons();
    void show_all_Truck_game_play_buttons();
    void HandleAccelerateTutorial(bool check);
    void HandleTurnRightTutorial(bool check);
    void HandleBreakTutorial(bool check);
    void changeCamera_Angles();
    void setRespawnPoint();
    void getBackToRespawnPoint();
    void respawnPlayerToPreviousStation() {}
    void Ok_dailoug_pressed();
    void loadNextLevel(int levelNumber);
    void initializeObjective_Text();
    void objective_text(const std::string& text);

    // ---- speed display and horn
    void displaySpeed(float temp);
    void StarHornAnimation();
    void StopHornAnimation();
    void playHorn_Sound();

    // ---- outcome, score, dialogs
    void level_complete_dailoug();
    void level_fail_dailoug();
    /// Every step of the failure outcome after its guard (the truck's fall into water runs it
    /// with the guard already set).
    void level_fail_outcome();
    void addScore(int _Score);
    void pause_game_play();
    void resume_game_play();
    void restart_game_play();
    void home();
    void next_button_pressed();
    void rateUSButton();
    void not_now_rate();
    void newTrainUnlock();
    void unlockNow();
    void notNowUnlock_Train();
    void coinDelayed() {}
    void addMilliage();

    // ---- doors and boarding
    void openDoor();
    void skipanimations();
    void disable_game_play_buttons_on_start(float disable_time);
    void delayed_Door_Close_Event();

    // ---- truck levels
    void UnloadTruckLoad();

    /// The walker of `player`, when it has one.
    Ostrel::Ferrawick::SplineWalker* playerWalker() const;
    TimeScript* timer() const;
    bool trainMode() const;
    /// The objective, pause or an outcome dialog is shown (the driving keys and pad give way to
    /// the dialog's buttons then).
    bool dialogShown() const;
    /// The key tables' in-force test: no level controller, or none of its dialogs shown.
    static bool drivingKeysInForce(engine::World&);
    bool truckMode() const;
    /// Hides or shows the driving buttons of the selected mode.
    void hideModeButtons();
    void showModeButtons();

private:
    void setTimeScale() {}

    engine::Routine loadScreenDisplay();
    void checkScore();
    engine::Routine releaseScoreLock();
    engine::Routine WellDoneDriverAnimation();
    engine::Routine delayedMilageTextShower();
    engine::Routine delayedCoinTextShower();
    engine::Routine delayedTimeScale();
    engine::Routine showAd(int id);
    engine::Routine doorOpening(float disable_time);
    engine::Routine doorClosing();

    void handleKeys();
    bool brakeKeyHeld_ = false;
    bool steerKeyHeld_ = false;
};
