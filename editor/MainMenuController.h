#pragma once
// The framework's own menu: opens the track editor or one of the two play modes, and shows or
// hides a picture of the editor.
#include "engine/Object.h"
#include "engine/Reflect.h"

namespace Ostrel::Ferrawick {

class MainMenuController : public engine::Component {
    RR_COMPONENT(MainMenuController, engine::Component)
public:
    engine::Ref<engine::GameObject> trackEditorImage;

    void gotButtonClick(engine::GameObject* _go);
};

} // namespace Ostrel::Ferrawick
