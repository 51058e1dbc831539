#pragma once
// The editor's generated pictures, registered in every world's resources when the world is made:
// one palette picture per part ("RailAndRoadImages/" + part name, drawn from the part's rail
// layout), the empty cell "RailAndRoadImages/basePlaneBordered", the station panel's train marker
// and switch arrow, and a picture of the editor for the framework's menu.
//
// Each world gets its own textures (placing a part resizes its picture), copied from pictures
// drawn once per process when the first of them is looked up.
#include "engine/World.h"

namespace Ostrel::Ferrawick {

class EditorAssets : public engine::Service {
public:
    static constexpr const char* kImages = "RailAndRoadImages/";
    static constexpr const char* kTrainMarker = "Editor/trainMarker";
    static constexpr const char* kSwitchArrow = "Editor/switchArrow";
    static constexpr const char* kEditorPicture = "Editor/editorPicture";

    EditorAssets();
};

} // namespace Ostrel::Ferrawick
