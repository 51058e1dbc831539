#include "environment/windmill.h"

#include "engine/World.h"

void windmill::bind(engine::Binder<windmill>&) {}
RR_REGISTER(windmill)

void windmill::update() { gameObject().rotate({float(world().deltaTime()) * 50.0f, 0, 0}); }
