#include "engine/script/Commands.h"

#include <map>

#include "engine/Resources.h"

namespace engine::script {

namespace {
std::map<std::string, Handler>& registry() {
    static std::map<std::string, Handler> r;
    return r;
}
} // namespace

void registerCommand(const std::string& name, Handler h) { registry()[name] = std::move(h); }

const Handler* findCommand(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : &it->second;
}

void Context::runFrames(int n) const {
    if (n <= 0) return;
    if (stepFrames)
        stepFrames(n);
    else
        world.runFrames(n);
}

std::string Context::rawArgs(std::size_t from) const {
    if (from >= args.size()) return {};
    std::size_t b = args[from].begin, e = args.back().end;
    if (b >= line.size() || e <= b) {
        // Tokens made up by a caller without a source line: join their texts.
        std::string out;
        for (std::size_t i = from; i < args.size(); ++i) out += (i > from ? " " : "") + args[i].text;
        return out;
    }
    return line.substr(b, e - b);
}

GameObject* Context::object(const std::string& path) const {
    if (path.empty()) return nullptr;
    if (GameObject* g = world.findPath(path)) return g;
    if (path[0] == '/') return nullptr;
    // A plain path may start at any object, not only a root: "Wheel" or "Train/Wheel".
    auto slash = path.find('/');
    std::string first = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    GameObject* found = nullptr;
    world.forEachObject([&](GameObject& g) {
        if (found || g.name != first) return;
        found = rest.empty() ? &g : g.find(rest);
    });
    return found;
}

JsonRefContext Context::refs() const {
    JsonRefContext c;
    c.resolveObject = [this](const std::string& path) { return object(path); };
    World* w = &world;
    c.resolveResource = [w](const std::string& name, ResourceKind kind) -> std::shared_ptr<Resource> {
        if (auto r = w->resources().find(name, kind)) return r;
        // A texture is also reachable through the sprite that carries it.
        if (kind == ResourceKind::Texture)
            if (auto sp = w->resources().get<Sprite>(name)) return sp->texture;
        return nullptr;
    };
    c.barePaths = true;
    return c;
}

} // namespace engine::script
