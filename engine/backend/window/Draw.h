#pragma once
// What the window draws each frame, in order: the scene through every camera by depth, the
// user interface over it, then the inspector.
namespace engine {
class World;
namespace gl { class GlRenderer; }

void drawScene(World& world, gl::GlRenderer& renderer, int width, int height);
/// Queues the canvases' widgets on Dear ImGui's background draw list.
void drawUi(World& world, gl::GlRenderer& renderer, int width, int height);
/// The F1 inspector window: the hierarchy and every reflected field, editable.
void drawInspector(World& world, bool& open);
} // namespace engine
