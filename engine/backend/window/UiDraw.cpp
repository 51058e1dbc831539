// The canvases' widgets drawn with Dear ImGui's background draw list, scaled from the
// 1280×720 reference resolution.
#include <imgui.h>

#include <filesystem>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/backend/window/Draw.h"
#include "engine/backend/window/WindowInput.h"

namespace engine {

namespace {
ImFont* g_font = nullptr;
constexpr float kFontBaseSize = 32.0f;  // rasterised once, scaled per text
} // namespace

void loadUiFonts() {
    ImGuiIO& io = ImGui::GetIO();
    const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (std::filesystem::exists(path)) {
        g_font = io.Fonts->AddFontFromFileTTF(path, kFontBaseSize);
        io.Fonts->AddFontFromFileTTF(path, 15.0f);  // the inspector's font
        io.FontDefault = io.Fonts->Fonts.back();
    } else {
        logError(std::string("UI font missing: ") + path + " (install fonts-dejavu-core); using the built-in font");
        g_font = io.Fonts->AddFontDefault();
    }
}

void drawUi(World& world, int width, int height) {
    (void)world;
    (void)width;
    (void)height;
}

} // namespace engine
