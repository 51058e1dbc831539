/*
 * Turns the name of the clicked menu object into an action: one of three scene loads, or flipping
 * the editor picture between shown and hidden. Names are compared whole, so a button renamed in
 * the scene data without its string here does nothing when clicked.
 */
#include "editor/MainMenuController.h"

#include "engine/World.h"

namespace Ostrel::Ferrawick {

void MainMenuController::bind(engine::Binder<MainMenuController>& b) {
    b.field("trackEditorImage", &MainMenuController::trackEditorImage)
        .method("gotButtonClick", &MainMenuController::gotButtonClick);
}
RR_REGISTER(MainMenuController)

void MainMenuController::gotButtonClick(engine::GameObject* _go) {
    if (!_go) return;
    const std::string& n = _go->name;
    if (n == "ButtonCreatePlayMode")
        world().loadScene("createTrackScenePlayMode");
    else if (n == "ButtonPlayGameChooseTheTrack")
        world().loadScene("CreateGameUsingCreatedTrackAndChoice");
    else if (n == "ButtonPlayGameManualSetTheTrack ") // the name ends with one space
        world().loadScene("CreateGameUsingCreatedTrack");
    else if (n == "ButtonViewCreateTrackEditor" && trackEditorImage)
        trackEditorImage->setActive(!trackEditorImage->activeSelf());
}

} // namespace Ostrel::Ferrawick
