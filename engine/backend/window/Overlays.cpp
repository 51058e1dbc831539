/*
 * Draws the window's overlays in Dear ImGui's immediate mode, so each one must be called again in
 * every frame it should show. The frame and key help panels are ImGui windows, while the paused
 * banner and selection mark go straight onto the foreground draw list, above those windows. Apart
 * from the frame history, nothing is kept here between calls: the key help returns its button
 * clicks for the caller to act on.
 */
#include "engine/backend/window/Overlays.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "engine/Navigation.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Times must not decrease, since old frames are dropped from the front only. Adding at 5.0 drops a
// frame that ended at 4.0 but keeps one at 4.01, so the number left is the frame rate.
void FrameTimes::add(double now, double seconds) {
    frames_.emplace_back(now, seconds);
    while (!frames_.empty() && frames_.front().first <= now - 1.0) frames_.pop_front();
}

// Works on a copy, because nth_element reorders its input and the history must stay in time order.
// An even count gives the upper middle value: 10, 12, 16 and 40 ms give 16.
double FrameTimes::medianSeconds() const {
    if (frames_.empty()) return 0;
    std::vector<double> d;
    d.reserve(frames_.size());
    for (const auto& f : frames_) d.push_back(f.second);
    std::nth_element(d.begin(), d.begin() + std::ptrdiff_t(d.size() / 2), d.end());
    return d[d.size() / 2];
}

double FrameTimes::worstSeconds() const {
    double worst = 0;
    for (const auto& f : frames_) worst = std::max(worst, f.second);
    return worst;
}

// Leaves both draw call counts at zero; they are not known from the world.
FrameCounts countObjects(const World& world) {
    FrameCounts c;
    world.forEachObject([&c](GameObject& go) {
        ++c.objects;
        c.components += go.components().size();
    });
    return c;
}

namespace {
// A small translucent window in a corner that takes no input.
bool beginOverlay(const char* id, ImVec2 pos, ImVec2 pivot) {
    ImGui::SetNextWindowPos(pos, ImGuiCond_Always, pivot);
    ImGui::SetNextWindowBgAlpha(0.7f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
    // The caller must call ImGui::End even when this returns false.
    return ImGui::Begin(id, nullptr, flags);
}
} // namespace

void drawFrameOverlay(const FrameTimes& times, const FrameCounts& counts) {
    if (beginOverlay("##frametimes", ImVec2(10, 10), ImVec2(0, 0))) {
        ImGui::Text("%d frames per second", times.framesPerSecond());
        ImGui::Text("frame time  median %.1f ms  worst %.1f ms", times.medianSeconds() * 1000.0,
                    times.worstSeconds() * 1000.0);
        ImGui::Text("draw calls  %zu scene + %zu interface", counts.sceneDrawCalls, counts.uiDrawCalls);
        ImGui::Text("live objects %zu  components %zu", counts.objects, counts.components);
        ImGui::TextDisabled("F3 hides this");
    }
    ImGui::End();
}

KeyHelpRequest drawKeyHelp(const std::string& title, const std::vector<KeyHelpEntry>& entries,
                           const std::vector<std::pair<std::string, std::string>>& extra, const std::string& waitingFor,
                           const std::string& message) {
    KeyHelpRequest req;
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    // The pivot (1, 0) pins the top right corner, so the auto-sized window grows leftwards and
    // down.
    ImGui::SetNextWindowPos(ImVec2(size.x - 10, 10), ImGuiCond_Always, ImVec2(1, 0));
    ImGui::SetNextWindowBgAlpha(0.8f);
    // Takes clicks (its buttons) but never the keyboard focus, so the game keeps its keys.
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("##keyhelp", nullptr, flags)) {
        ImGui::TextUnformatted(title.c_str());
        ImGui::Separator();
        if (entries.empty() && extra.empty()) ImGui::TextDisabled("no keys in this scene");
        // EndTable belongs inside this branch: unlike End, it may only be called when its Begin
        // returned true.
        if (ImGui::BeginTable("keys", 3)) {
            for (const KeyHelpEntry& e : entries) {
                // Every row repeats the same button labels, so the action serves as the ID that
                // tells them apart; it has to be unique among the entries.
                ImGui::PushID(e.action.c_str());
                ImGui::TableNextRow();
                ImGui::TableSetColumnIndex(0);
                ImGui::TextUnformatted(e.keys.c_str());
                ImGui::TableSetColumnIndex(1);
                ImGui::TextUnformatted(e.what.c_str());
                ImGui::TableSetColumnIndex(2);
                // The awaited row shows the prompt in place of its buttons, so it can't be
                // requested again meanwhile.
                if (e.action == waitingFor) {
                    ImGui::TextColored(ImVec4(1, 0.84f, 0, 1), "press a key (Esc: cancel)");
                } else {
                    if (ImGui::SmallButton("add key")) req.change = e.action;
                    if (e.changed) {
                        ImGui::SameLine();
                        if (ImGui::SmallButton("reset")) req.reset = e.action;
                    }
                }
                ImGui::PopID();
            }
            for (const auto& [keys, what] : extra) {
                ImGui::TableNextRow();
                ImGui::TableSetColumnIndex(0);
                ImGui::TextUnformatted(keys.c_str());
                ImGui::TableSetColumnIndex(1);
                ImGui::TextUnformatted(what.c_str());
            }
            ImGui::EndTable();
        }
        if (!message.empty()) ImGui::TextUnformatted(message.c_str());
        ImGui::TextDisabled("F2 hides this; added keys are kept in controls.json");
    }
    ImGui::End();
    return req;
}

void drawPausedBanner(int width, int height) {
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    dl->AddRectFilled(ImVec2(0, 0), ImVec2(float(width), float(height)), IM_COL32(0, 0, 0, 110));
    const char* text = "Paused: the window is not focused";
    ImVec2 t = ImGui::CalcTextSize(text);
    // Centres the text: 200 wide in a 1280 window, it starts at x 540, and the box behind it spans
    // 524 to 756.
    ImVec2 at((float(width) - t.x) / 2, (float(height) - t.y) / 2);
    dl->AddRectFilled(ImVec2(at.x - 16, at.y - 10), ImVec2(at.x + t.x + 16, at.y + t.y + 10), IM_COL32(20, 20, 24, 220),
                      6);
    dl->AddText(at, IM_COL32(255, 255, 255, 255), text);
}

// Draws nothing when no object is selected or the selected one has no screen rectangle.
void drawSelectionMark(World& world, int screenHeight) {
    GameObject* go = navigatedSelection(world);
    if (!go) return;
    auto r = RectTransform::screenRectOf(*go);
    if (!r) return;
    // Screen points count y from the bottom; Dear ImGui from the top.
    const float h = float(screenHeight);
    // The rectangle's top edge, y + height, becomes the smaller y. On a 720 high screen, y 100 and
    // height 40 give 575 to 625, including the 5 pixel margin.
    const ImVec2 a(r->x - 5, h - (r->y + r->height) - 5), b(r->x + r->width + 5, h - r->y + 5);
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    // Drawn before the yellow frame, which covers its inner part and leaves a thin dark rim
    // outside.
    dl->AddRect(ImVec2(a.x - 2, a.y - 2), ImVec2(b.x + 2, b.y + 2), IM_COL32(0, 0, 0, 200), 8.0f, 0, 2.0f);
    dl->AddRect(a, b, IM_COL32(255, 214, 0, 255), 6.0f, 0, 4.0f);
}

} // namespace engine
