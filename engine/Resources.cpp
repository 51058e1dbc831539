/*
 * Looks resources up by name and kind, the scene layer first and then the project slots, where a
 * name has at most one slot per kind. Registering a taken pair overwrites its slot, and a lookup
 * that reaches an unbuilt slot fills it in place, even through a const registry. The two static
 * makers only build a resource; the caller has to register it.
 */
#include "engine/Resources.h"

namespace engine {

const char* resourceKindName(ResourceKind k) {
    switch (k) {
    case ResourceKind::Texture: return "Texture";
    case ResourceKind::Sprite: return "Sprite";
    case ResourceKind::AudioClip: return "AudioClip";
    case ResourceKind::Font: return "Font";
    case ResourceKind::Template: return "Template";
    }
    return "?";
}

std::string Resource::shortName() const {
    // "Folder/Name" gives "Name"; a name without a slash comes back whole.
    auto p = name.rfind('/');
    return p == std::string::npos ? name : name.substr(p + 1);
}

void Resources::add(std::shared_ptr<Resource> r) {
    // A later registration of the same name and kind replaces the earlier one.
    auto [lo, hi] = project_.equal_range(r->name);
    for (auto it = lo; it != hi; ++it)
        if (it->second.kind == r->kind) {
            it->second.make = nullptr;
            it->second.r = std::move(r);
            return;
        }
    // Copied first because the same call moves r into the slot, and r->name could then be read
    // through an empty pointer.
    std::string name = r->name;
    const ResourceKind kind = r->kind;
    project_.emplace(std::move(name), Slot{kind, std::move(r), nullptr});
}

void Resources::addLazy(const std::string& name, ResourceKind kind, Maker make) {
    auto [lo, hi] = project_.equal_range(name);
    for (auto it = lo; it != hi; ++it)
        if (it->second.kind == kind) {
            it->second.r = nullptr;
            it->second.make = std::move(make);
            return;
        }
    project_.emplace(name, Slot{kind, nullptr, std::move(make)});
}

const std::shared_ptr<Resource>& Resources::resolve(const Slot& s) const {
    if (!s.r && s.make) {
        // Cleared before the call, so a maker runs at most once: one that returns null is not
        // retried, and one that looks up its own name finds nothing instead of recursing.
        Maker make = std::move(s.make);
        s.make = nullptr;
        s.r = make();
    }
    return s.r;
}

std::shared_ptr<Resource> Resources::find(const std::string& name, std::optional<ResourceKind> kind) const {
    // A scene resource of another kind does not hide the project one.
    if (auto it = scene_.find(name); it != scene_.end() && (!kind || it->second->kind == *kind)) return it->second;
    auto [lo, hi] = project_.equal_range(name);
    for (auto it = lo; it != hi; ++it)
        if (!kind || it->second.kind == *kind)
            if (const auto& r = resolve(it->second)) return r;
    return nullptr;
}

std::vector<std::string> Resources::names() const {
    std::vector<std::string> out;
    for (auto& [n, r] : scene_) out.push_back(n);
    // A project name registered under two kinds is listed twice, and lazy names are listed without
    // being built.
    for (auto& [n, r] : project_)
        if (!scene_.count(n)) out.push_back(n);
    return out;
}

std::shared_ptr<Sprite> Resources::makeSprite(const std::string& name, int w, int h, Color c) {
    auto tex = std::make_shared<Texture>();
    auto sp = std::make_shared<Sprite>();
    sp->name = name;
    tex->name = sp->shortName();
    tex->width = w;
    tex->height = h;
    tex->color = c;
    sp->texture = tex;
    return sp;
}

std::shared_ptr<AudioClip> Resources::makeClip(const std::string& name, double duration) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->duration = duration;
    return clip;
}

} // namespace engine
