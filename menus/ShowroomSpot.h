#pragma once
// A spot of the menu's showroom holding a copy of a vehicle template (the same templates the
// gameplay scene uses) for display only. Created before the copy below it, it stops the copy's
// rail walkers from looking for rails and switches off everything but what draws it: the
// copy's cameras (no longer tagged "MainCamera"), sounds, drivers and gameplay components.
#include "engine/Reflect.h"

class ShowroomSpot : public engine::Component {
    RR_COMPONENT(ShowroomSpot, engine::Component)
public:
    void awake() override;
    /// Applies the same to a copy placed below this spot later.
    void makeDisplayOnly();
};
