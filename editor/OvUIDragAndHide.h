#pragma once
// A panel that opens and closes on a button and keeps a list of other panels closed while it is
// open. A sliding panel moves on every physics step toward its open or closed marker; an animated
// panel switches at once and leaves the motion to its animator (AnimatedPanelPose stands in for
// the animation). Panels whose name contains "Settings" tell the "GameController" when they open
// and close, so that taps meant for them never reach the editor's grid behind.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Reflect.h"
#include "engine/Resource.h"
#include "engine/Routine.h"
#include "engine/render/Camera.h"

namespace Ostrel::Ferrawick {

class OvUIDragAndHide : public engine::Component {
    RR_COMPONENT(OvUIDragAndHide, engine::Component)
public:
    enum class MoveMode : int32_t { RightToLeft = 0, LeftToRight = 1, TopToDown = 2, BottonToUp = 3 };
    enum class MoveListClipsOpen : int32_t {
        chatView = 0,
        heliDashBoardOpen = 1,
        PanelSettingsCarRaceOpen = 2,
        PanelGameContainerCarOpen = 3
    };
    enum class MoveListClipsClose : int32_t {
        chatViewClose = 0,
        HeliDashBoardClose = 1,
        PanelSettingsCarRaceClose = 2,
        PanelGameContainerCarClose = 3
    };

    MoveMode moveMode = MoveMode::RightToLeft;
    engine::Ref<engine::GameObject> menuBlockerOpen;
    engine::Ref<engine::GameObject> menuBlockerClose;
    engine::Ref<engine::GameObject> buttonActivate;
    float moveSpeed = 10;
    bool close = false;
    bool open = false;
    bool isOpen = false;
    bool isMoveing = false;
    std::vector<engine::Ref<engine::GameObject>> othersPanelToHide;
    engine::Vec3 currentVectorDirectionOnOpen{};
    engine::Vec3 currentVectorDirectionOnClose{};
    engine::AudioClipRef tapClip;
    engine::AudioClipRef dragClip;
    float WValue = 0;
    float HValue = 0;
    engine::Ref<engine::Camera> cameraToUse;
    bool openAtStart = false;
    MoveListClipsOpen moveListClipsOpen = MoveListClipsOpen::chatView;
    MoveListClipsClose moveListClipsClose = MoveListClipsClose::chatViewClose;
    std::string currentAniOpen;
    std::string currentAniClose;
    bool useAnimations = false;

    void awake() override;
    void start() override;
    void fixedUpdate() override;

    void gotButtonController();
    void gotButtonControllerF(bool forceClose);
    void closeOthersPanels();
    void setPositionsController();
    engine::Routine playDrag();

    static const char* openStateName(MoveListClipsOpen v);
    static const char* closeStateName(MoveListClipsClose v);

private:
    void tellController(const char* method);
    void playClip(const engine::AudioClipRef& clip);
};

/// Shows an animated panel's open or closed pose from the state its animator last played: at
/// `openPosition` after the panel's open state, at `closedPosition` otherwise (anchored
/// positions of its rect).
class AnimatedPanelPose : public engine::Component {
    RR_COMPONENT(AnimatedPanelPose, engine::Component)
public:
    engine::Vec2 openPosition{};
    engine::Vec2 closedPosition{};

    void start() override;
    void lateUpdate() override;
};

} // namespace Ostrel::Ferrawick
