#pragma once
// The resource registry: project resources (from content/ and generated assets) and a layer of
// resources that belong to the scene file in use, which go before project resources of the
// same name.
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
    std::multimap<std::string, std::shared_ptr<Resource>> project_;
    std::map<std::string, std::shared_ptr<Resource>> scene_;
};

} // namespace engine
