#pragma once
// The resource registry: project resources (from content/ and generated assets) and a layer of
// resources that belong to the scene file in use, which go before project resources of the
// same name.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Resource.h"

namespace engine {

class Resources {
public:
    void add(std::shared_ptr<Resource> r);
    /// A resource made when it is first looked up (generated pictures and sounds): listed by
    /// name and kind at once, built by `make` on the first find. A `make` that returns nothing
    /// leaves the name unresolved.
    using Maker = std::function<std::shared_ptr<Resource>()>;
    void addLazy(const std::string& name, ResourceKind kind, Maker make);
    /// Replaces the scene file's own resources.
    void setSceneLayer(std::map<std::string, std::shared_ptr<Resource>> layer) { scene_ = std::move(layer); }
    const std::map<std::string, std::shared_ptr<Resource>>& sceneLayer() const { return scene_; }
    std::shared_ptr<Resource> find(const std::string& name, std::optional<ResourceKind> kind = std::nullopt) const;
    template <class R>
    std::shared_ptr<R> get(const std::string& name) const {
        return std::static_pointer_cast<R>(find(name, ResourceKindOf<R>::value));
    }
    std::vector<std::string> names() const;
    /// Generated stand-ins: a plain-colour sprite and a silent clip.
    static std::shared_ptr<Sprite> makeSprite(const std::string& name, int w, int h, Color c);
    static std::shared_ptr<AudioClip> makeClip(const std::string& name, double duration);

private:
    struct Slot {
        ResourceKind kind;
        mutable std::shared_ptr<Resource> r; // null until a lazy slot is made
        mutable Maker make;
    };
    const std::shared_ptr<Resource>& resolve(const Slot& s) const;
    std::multimap<std::string, Slot> project_;
    std::map<std::string, std::shared_ptr<Resource>> scene_;
};

} // namespace engine
