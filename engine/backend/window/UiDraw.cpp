// The canvases' widgets drawn with Dear ImGui's background draw list, in the event system's
// drawing order. Screen rects come bottom-up (y up); ImGui draws top-down.
#include <imgui.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/backend/window/Draw.h"
#include "engine/backend/window/GlRenderer.h"
#include "engine/backend/window/WindowInput.h"
#include "engine/motion/UIParticleBurst.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
ImFont* g_font = nullptr;
constexpr float kFontBaseSize = 64.0f;  // rasterised once, scaled per text

ImU32 toImColor(Color c) {
    auto ch = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

ImTextureID texId(gl::GlRenderer& r, const Texture* t) {
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(r.textureId(*t)));
}

// Filled images: a part of the rect (horizontal, vertical) or a pie of it (radial).
void drawFilled(ImDrawList* dl, const Image& img, ImVec2 a, ImVec2 b, ImTextureID tex, ImU32 col) {
    float f = img.fillAmount();
    if (f <= 0) return;
    using FM = Image::FillMethod;
    if (img.fillMethod == FM::Horizontal || img.fillMethod == FM::Vertical) {
        ImVec2 pa = a, pb = b, ua(0, 0), ub(1, 1);
        if (img.fillMethod == FM::Horizontal) {
            float w = (b.x - a.x) * f;
            if (img.fillOrigin == 0) { pb.x = a.x + w; ub.x = f; }
            else { pa.x = b.x - w; ua.x = 1 - f; }
        } else {
            float h = (b.y - a.y) * f;
            if (img.fillOrigin == 0) { pa.y = b.y - h; ua.y = 1 - f; }  // from the bottom
            else { pb.y = a.y + h; ub.y = f; }
        }
        dl->AddImage(tex, pa, pb, ua, ub, col);
        return;
    }
    // Radial: a fan from the centre, starting at the top and turning clockwise by default.
    float span = img.fillMethod == FM::Radial90 ? 90.0f : img.fillMethod == FM::Radial180 ? 180.0f : 360.0f;
    ImVec2 c((a.x + b.x) / 2, (a.y + b.y) / 2);
    float rx = (b.x - a.x) / 2, ry = (b.y - a.y) / 2;
    const int steps = std::max(3, int(48 * f * span / 360));
    float start = -90.0f + float(img.fillOrigin) * 90.0f;
    float dir = img.fillClockwise ? 1.0f : -1.0f;
    dl->PushTextureID(tex);
    dl->PrimReserve(steps * 3, steps * 3);
    auto vtx = [&](float deg) {
        // Points on the rect's border in that direction, so a full fill covers the whole rect.
        float rad = deg * kDeg2Rad;
        float cx = std::cos(rad), cy = std::sin(rad);
        float s = 1.0f / std::max(std::fabs(cx), std::fabs(cy));
        ImVec2 p(c.x + cx * s * rx, c.y + cy * s * ry);
        return p;
    };
    for (int i = 0; i < steps; ++i) {
        float d0 = start + dir * span * f * float(i) / steps;
        float d1 = start + dir * span * f * float(i + 1) / steps;
        ImVec2 p0 = vtx(d0), p1 = vtx(d1);
        auto uv = [&](ImVec2 p) { return ImVec2((p.x - a.x) / (b.x - a.x), (p.y - a.y) / (b.y - a.y)); };
        dl->PrimVtx(c, ImVec2(0.5f, 0.5f), col);
        dl->PrimVtx(p0, uv(p0), col);
        dl->PrimVtx(p1, uv(p1), col);
    }
    dl->PopTextureID();
}

// Text scales with its canvas, as the widgets do: the canvas's scale is the object's world scale.
float textScale(const Text& t) { return std::fabs(t.gameObject().lossyScale().y); }

void drawText(ImDrawList* dl, const Text& t, ImVec2 a, ImVec2 b, ImU32 col, float grow = 1) {
    if (t.text.empty() || !g_font) return;
    float size = float(t.fontSize) * textScale(t) * grow;
    float width = b.x - a.x;
    ImVec2 extent = g_font->CalcTextSizeA(size, FLT_MAX, width, t.text.c_str());
    int al = int(t.alignment);
    float x = a.x, y = a.y;
    int col3 = al % 3, row = al / 3;
    if (col3 == 1) x = a.x + (width - extent.x) / 2;
    if (col3 == 2) x = b.x - extent.x;
    if (row == 1) y = a.y + (b.y - a.y - extent.y) / 2;
    if (row == 2) y = b.y - extent.y;
    if (col3 == 0) {
        dl->AddText(g_font, size, ImVec2(x, y), col, t.text.c_str(), nullptr, width > 0 ? width : 0.0f);
        return;
    }
    // Centred and right-aligned text is aligned line by line ("500" above "coins"), with the same
    // line breaks as ImGui's own wrapping.
    const float scale = size / g_font->FontSize;
    const char* s = t.text.c_str();
    const char* end = s + t.text.size();
    while (s < end) {
        const char* eol = static_cast<const char*>(std::memchr(s, '\n', std::size_t(end - s)));
        if (!eol) eol = end;
        const char* lineEnd = eol;
        if (width > 0) {
            lineEnd = g_font->CalcWordWrapPositionA(scale, s, eol, width);
            if (lineEnd <= s) { // not even one character fits: take one anyway
                lineEnd = s + 1;
                while (lineEnd < eol && (static_cast<unsigned char>(*lineEnd) & 0xC0) == 0x80) ++lineEnd;
            }
        }
        const char* visibleEnd = lineEnd;
        while (visibleEnd > s && (visibleEnd[-1] == ' ' || visibleEnd[-1] == '\t')) --visibleEnd;
        float lineWidth = g_font->CalcTextSizeA(size, FLT_MAX, 0.0f, s, visibleEnd).x;
        float lx = col3 == 1 ? a.x + (width - lineWidth) / 2 : b.x - lineWidth;
        if (visibleEnd > s) dl->AddText(g_font, size, ImVec2(lx, y), col, s, visibleEnd);
        y += size;
        s = lineEnd;
        if (lineEnd == eol) {
            if (s < end) ++s; // the line break itself
        } else {
            while (s < end && (*s == ' ' || *s == '\t')) ++s;
            if (s < end && *s == '\n') ++s;
        }
    }
}

// The text of an input field is one line: it never wraps; when longer than its rect it is drawn
// from its end backwards, so what is being typed (and the caret after it) stays in sight, and it
// is clipped to the rect. Returns where the line starts; `width` gets its width.
float singleLineStart(const Text& t, ImVec2 a, ImVec2 b, float size, float& width) {
    width = g_font->CalcTextSizeA(size, FLT_MAX, 0.0f, t.text.c_str()).x;
    const float room = b.x - a.x;
    if (width > room - 4) return b.x - 4 - width;
    const int col3 = int(t.alignment) % 3;
    return col3 == 1 ? a.x + (room - width) / 2 : col3 == 2 ? b.x - width : a.x;
}

// An input field's own text: the field sits on the text's object or its parent.
bool isInputFieldText(const Text& t) {
    for (GameObject* g = &t.gameObject(); g; g = g == &t.gameObject() ? g->parent() : nullptr)
        if (auto* f = g->getComponent<InputField>())
            if (f->textComponent.get() == &t) return true;
    return false;
}

void drawInputText(ImDrawList* dl, const Text& t, ImVec2 a, ImVec2 b, ImU32 col) {
    if (t.text.empty() || !g_font) return;
    const float size = float(t.fontSize) * textScale(t);
    float width = 0;
    const float x = singleLineStart(t, a, b, size, width);
    const int row = int(t.alignment) / 3;
    float y = a.y;
    if (row == 1) y = a.y + (b.y - a.y - size) / 2;
    if (row == 2) y = b.y - size;
    dl->PushClipRect(a, b, true);
    dl->AddText(g_font, size, ImVec2(x, y), col, t.text.c_str());
    dl->PopClipRect();
}

// A widget whose object (or an ancestor's) carries an enabled Animator that plays no named state
// pulses: the prompts and buttons the game draws attention to (the brake prompt, the horn prompt,
// a running-out countdown) grow and shrink about the animator object's centre, on the unscaled
// clock so a prompt pulses while the game stands nearly frozen.
struct Pulse {
    float scale = 1;
    ImVec2 centre;
};

std::optional<Pulse> pulseOf(GameObject& go, float H, double t) {
    for (GameObject* g = &go; g; g = g->parent()) {
        auto* a = g->getComponent<Animator>();
        if (!a) continue;
        // A disabled animator plays nothing; one playing a named state (a sliding panel's "open")
        // has that state drawn by its own component, not a pulse.
        if (!a->enabled() || !a->state.empty()) return std::nullopt;
        auto r = RectTransform::screenRectOf(*g);
        if (!r) return std::nullopt;
        Pulse p;
        p.scale = 1.0f + 0.12f * float(0.5 - 0.5 * std::cos(t * 2.0 * kPi / 0.8));
        p.centre = ImVec2(r->x + r->width / 2, H - (r->y + r->height / 2));
        return p;
    }
    return std::nullopt;
}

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

void drawUi(World& world, gl::GlRenderer& renderer, int /*width*/, int height) {
    auto* es = world.service<EventSystem>();
    if (!es) return;
    es->layout();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const float H = float(height);
    for (const UIDrawItem& item : es->drawList()) {
        ImVec2 a(item.rect.x, H - (item.rect.y + item.rect.height));
        ImVec2 b(item.rect.x + item.rect.width, H - item.rect.y);
        float textGrow = 1;
        if (item.graphic)
            if (auto p = pulseOf(item.graphic->gameObject(), H, world.unscaledTime())) {
                auto grow = [&](ImVec2 v) {
                    return ImVec2(p->centre.x + (v.x - p->centre.x) * p->scale,
                                  p->centre.y + (v.y - p->centre.y) * p->scale);
                };
                a = grow(a);
                b = grow(b);
                textGrow = p->scale;
            }
        if (item.clipped)
            dl->PushClipRect(ImVec2(item.clip.x, H - (item.clip.y + item.clip.height)),
                             ImVec2(item.clip.x + item.clip.width, H - item.clip.y), true);
        ImU32 col = toImColor(item.color);
        if (auto* img = dynamic_cast<Image*>(item.graphic)) {
            const Texture* t = img->sprite ? img->sprite->texture.get() : nullptr;
            if (img->type == Image::Type::Filled)
                drawFilled(dl, *img, a, b, t ? texId(renderer, t) : ImGui::GetIO().Fonts->TexID, col);
            else if (t) dl->AddImage(texId(renderer, t), a, b, ImVec2(0, 0), ImVec2(1, 1), col);
            else dl->AddRectFilled(a, b, col);
        } else if (auto* raw = dynamic_cast<RawImage*>(item.graphic)) {
            if (raw->texture)
                dl->AddImage(texId(renderer, raw->texture.get()), a, b, ImVec2(raw->uvMin.x, 1 - raw->uvMax.y),
                             ImVec2(raw->uvMax.x, 1 - raw->uvMin.y), col);
            else dl->AddRectFilled(a, b, col);
        } else if (auto* text = dynamic_cast<Text*>(item.graphic)) {
            if (isInputFieldText(*text))
                drawInputText(dl, *text, a, b, col);
            else
                drawText(dl, *text, a, b, col, textGrow);
        }
        if (item.clipped) dl->PopClipRect();
    }
    // Particle bursts over the widgets: each particle a four-pointed sparkle, scaled with its canvas.
    for (UIParticleBurst* burst : world.findObjectsOfType<UIParticleBurst>()) {
        if (!burst->isActiveAndEnabled() || !burst->isPlaying()) continue;
        auto r = RectTransform::screenRectOf(burst->gameObject());
        if (!r) continue;
        const float k = std::fabs(burst->gameObject().lossyScale().y);
        const float cx = r->x + r->width / 2, cy = r->y + r->height / 2;
        for (int i = 0; i < burst->aliveCount(); ++i) {
            const UIParticleBurst::Particle p = burst->particle(i);
            if (p.alpha <= 0 || p.size <= 0) continue;
            Color c = burst->color;
            c.a = p.alpha;
            const ImU32 col = toImColor(c);
            const ImVec2 at(cx + p.offset.x * k, H - (cy + p.offset.y * k));
            const float s = p.size * k / 2, w = s * 0.3f;
            dl->AddQuadFilled(ImVec2(at.x - s, at.y), ImVec2(at.x, at.y - w), ImVec2(at.x + s, at.y),
                              ImVec2(at.x, at.y + w), col);
            dl->AddQuadFilled(ImVec2(at.x, at.y - s), ImVec2(at.x + w, at.y), ImVec2(at.x, at.y + s),
                              ImVec2(at.x - w, at.y), col);
        }
    }
    // The caret of a focused input field, after its text, blinking twice a second.
    if (std::fmod(world.unscaledTime(), 1.0) < 0.5)
        for (InputField* f : world.findObjectsOfType<InputField>()) {
            if (!f->isFocused() || !f->textComponent || !g_font) continue;
            const Text& t = *f->textComponent;
            auto r = RectTransform::screenRectOf(t.gameObject());
            if (!r) continue;
            float size = float(t.fontSize) * textScale(t);
            const ImVec2 a(r->x, H - (r->y + r->height)), b(r->x + r->width, H - r->y);
            float width = 0;
            float x = std::min(singleLineStart(t, a, b, size, width) + width + 2, b.x - 2);
            float yTop = H - (r->y + r->height / 2) - size / 2;
            dl->AddLine(ImVec2(x, yTop), ImVec2(x, yTop + size), toImColor(t.color), 2.0f);
        }
}

} // namespace engine
