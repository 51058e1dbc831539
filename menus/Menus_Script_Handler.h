#pragma once
// The menu scene's controller: the first-run welcome bonus, the main panel with the balance and
// the mileage, the mode panel, the settings, about and exit dialogs, the outside links, back and
// escape navigation, the level lists and the level launch, and the store and rewarded-video
// entries. Its buttons are wired in the scene; other components of the scene reach it through
// `msh`.
#include <string>
#include <vector>

#include "engine/Reflect.h"
#include "engine/Resource.h"
#include "engine/Routine.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class Menus_Script_Handler : public engine::Component {
    RR_COMPONENT(Menus_Script_Handler, engine::Component)
public:
    using Obj = engine::Ref<engine::GameObject>;

    /// The controller of the menu scene in use; empty outside it.
    static inline engine::Ref<Menus_Script_Handler> msh;

    // ---- panels and dialogs
    Obj welcomeBonusPanel;
    Obj main_menu_screen;
    Obj levelType; ///< the mode panel
    Obj level_selection_truck, level_selection_train, level_selection_trucktrain;
    Obj StoreStuff;
    /// The carousels' objects; the second object of TrainSelectionstuff carries the TrainSelectionScript.
    std::vector<Obj> TrainSelectionstuff, TruckSelectionStuff;
    Obj exitDialogue;
    Obj settings_Dialoug, aboutUs_Dialoug;
    Obj loadingScreenObject;

    // ---- settings
    Obj lowButton, mediumButton, highButton;                            ///< objects with an Image
    std::vector<engine::SpriteRef> graphicsSettings_Buttons_Selected;   ///< 0 low, 1 medium, 2 high
    std::vector<engine::SpriteRef> graphicsSettings_Buttons_UnSelected; ///< 0 low, 1 medium, 2 high

    // ---- main panel
    engine::Ref<engine::Text> totalCoins_Text, totalMilage_Text;
    int totalEarned_Coins = 0; ///< the balance as last shown
    int totalMilage = 0;

    // ---- links
    std::string fb_Link, youTube_Link, twitterLink, gPlus_Link;
    // Publisher flags, in priority order: the first set one picks the privacy link and icon.
    bool corvane_PrivacyLink = false, hulst_PrivacyLink = false, TARVEL_PrivacyLink = false, DORVIK_PrivacyLink = false,
         ALBRIN_PrivacyLink = false, NESSOP_PrivacyLink = false;
    std::vector<std::string> temp_privacyLink;   ///< one address per publisher flag
    std::vector<engine::SpriteRef> privacyIcons; ///< one icon per publisher flag
    engine::Ref<engine::Image> privacyButton;
    std::string privacyLink;
    bool enableHints_loadingScreen = true;

    // ---- level lists (button i plays level i + 1)
    std::vector<Obj> levelTruckMod, levelTrainMod, levelTrainTruckMod;
    Obj watchVid;              ///< truck list: next level for a rewarded video
    Obj watchVideoCargoLevels; ///< train list (and the mixed list): the same
    int playerPrefUnlockValue = 0;
    int StartingLevel = 0;

    // ---- objects the carousels reach
    Obj lockImage, selectButton, unlockTrain_Button;
    Obj lockImageTruck, selectTruckButton, unlockTruck_Button;

    // ---- store
    engine::Ref<engine::Text> totalCoins_Text_Store;
    /// Set while the truck (train) list is open through LoadLevelselection (LoadCargoLevelSelection),
    /// that is while videoAdShown2 (videoAdShownInCargoSelection) is subscribed.
    bool inLevelSelection = false, inCargoLevelSelection = false;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // ---- main menu and modes
    void playButton();
    void playTruckMod();
    void playTrainMod();
    void PlayTruckTrainMod();
    void backButton();
    void settingsDialoug(int temp);
    void aboutUsDialoug(int temp);
    /// 1 low, 2 medium, 3 high; anything else does nothing. The choice is kept for the next start.
    void changeQuality_Settings(int temp);
    void exitGame();
    void rateUSButton();
    void moreAppsButton();
    void visitFacebook();
    void visitYoutube();
    void visitTwitter();
    void visitGooglePlus();
    void privacyPolicy();
    void claimWelcomeBonus();

    // ---- level lists and launch
    void Truck_level_selection_initaliztion();
    void Train_level_selection_initaliztion();
    void Truck_Train_level_selection_initaliztion();
    void TruckLevelCheck();
    void TrainLevelCheck();
    void TruckTrainLevelCheck();
    void PlayLevel(int levelNumber);
    void TransportTruckSelectionStuff();
    void TransportTrainSelectionStuff();
    void PlayLevels();
    /// Starts the launch routine for `levelNumber`.
    void PlayLevelAfterAdd(int levelNumber);

    // ---- store and rewarded videos
    void LoadStore();
    void watchVideo();
    void videoAdShown2();
    void videoAdShownInCargoSelection();
    void LoadLevelselection();
    void LoadCargoLevelSelection();

    /// Reads the balance and shows it on the main panel.
    void showBalance();

private:
    void mainMenuAdvertRule();
    void choosePrivacyLink();
    void openAddress(const std::string& url);
    void unsubscribeLevelListVideos();
    engine::Routine welcomeBonusRoutine();
    engine::Routine delayedCarouselStep();
    engine::Routine launchRoutine(int levelNumber);
};
