#include "engine/backend/window/Models.h"

#include <map>

namespace engine::gl {

namespace {
using P = Primitive;
const Color kDark{0.15f, 0.15f, 0.17f, 1};
const Color kGlass{0.55f, 0.75f, 0.9f, 1};
const Color kWood{0.45f, 0.3f, 0.18f, 1};
const Color kSteel{0.5f, 0.5f, 0.55f, 1};

std::map<std::string, std::vector<ModelPart>> buildModels() {
    std::map<std::string, std::vector<ModelPart>> m;
    m["box"] = {{P::Box, {}, {}, {1, 1, 1}}};
    m["cube"] = m["box"];
    m["cylinder"] = {{P::Cylinder, {}, {}, {1, 1, 1}}};
    m["sphere"] = {{P::Sphere, {}, {}, {1, 1, 1}}};
    m["plane"] = {{P::Plane, {}, {}, {1, 1, 1}}};
    m["quad"] = {{P::Quad, {}, {}, {1, 1, 1}}};
    // A locomotive 3 m wide, 12 m long along z: body, cab, roof, wheels, headlight.
    m["locomotive"] = {
        {P::Box, {0, 1.9f, 0}, {}, {2.8f, 2.6f, 11.5f}},
        {P::Box, {0, 3.4f, -3.5f}, {}, {2.9f, 0.6f, 4.0f}, kDark, true},
        {P::Box, {0, 2.6f, 5.76f}, {}, {2.2f, 0.9f, 0.05f}, kGlass, true},
        {P::Box, {0, 0.45f, 0}, {}, {2.4f, 0.7f, 10.5f}, kDark, true},
        {P::Cylinder, {1.25f, 0.5f, 3.5f}, {0, 0, 90}, {0.9f, 0.1f, 0.9f}, kSteel, true},
        {P::Cylinder, {-1.25f, 0.5f, 3.5f}, {0, 0, 90}, {0.9f, 0.1f, 0.9f}, kSteel, true},
        {P::Cylinder, {1.25f, 0.5f, -3.5f}, {0, 0, 90}, {0.9f, 0.1f, 0.9f}, kSteel, true},
        {P::Cylinder, {-1.25f, 0.5f, -3.5f}, {0, 0, 90}, {0.9f, 0.1f, 0.9f}, kSteel, true},
        {P::Sphere, {0, 1.4f, 5.8f}, {}, {0.4f, 0.4f, 0.2f}, {1, 0.95f, 0.7f, 1}, true},
    };
    m["wagon"] = {
        {P::Box, {0, 1.9f, 0}, {}, {2.8f, 2.5f, 11.0f}},
        {P::Box, {0, 3.25f, 0}, {}, {2.9f, 0.25f, 11.2f}, kDark, true},
        {P::Box, {1.41f, 2.3f, 0}, {}, {0.02f, 0.8f, 9.0f}, kGlass, true},
        {P::Box, {-1.41f, 2.3f, 0}, {}, {0.02f, 0.8f, 9.0f}, kGlass, true},
        {P::Box, {0, 0.45f, 0}, {}, {2.4f, 0.7f, 10.0f}, kDark, true},
    };
    // One 10 m piece of track along z: ballast, sleepers and two rails.
    std::vector<ModelPart> rail = {{P::Box, {0, 0.1f, 0}, {}, {3.2f, 0.2f, 10}, {0.42f, 0.4f, 0.38f, 1}, true}};
    for (int i = 0; i < 10; ++i)
        rail.push_back({P::Box, {0, 0.25f, -4.5f + float(i)}, {}, {2.6f, 0.12f, 0.3f}, kWood, true});
    rail.push_back({P::Box, {0.72f, 0.38f, 0}, {}, {0.08f, 0.14f, 10}, kSteel, true});
    rail.push_back({P::Box, {-0.72f, 0.38f, 0}, {}, {0.08f, 0.14f, 10}, kSteel, true});
    m["rail"] = rail;
    m["barrier"] = {{P::Box, {0, 0, 0}, {}, {0.15f, 0.15f, 4.0f}, {0.9f, 0.1f, 0.1f, 1}, true},
                    {P::Cylinder, {0, -0.5f, -2.0f}, {}, {0.2f, 0.5f, 0.2f}, kSteel, true}};
    m["station"] = {{P::Box, {0, 0.5f, 0}, {}, {4, 1, 20}, {0.7f, 0.7f, 0.68f, 1}, true},
                    {P::Box, {0, 3.5f, 0}, {}, {4.2f, 0.2f, 16}, {0.6f, 0.2f, 0.15f, 1}, true},
                    {P::Cylinder, {1.6f, 2.0f, -6}, {}, {0.2f, 1.5f, 0.2f}, kSteel, true},
                    {P::Cylinder, {1.6f, 2.0f, 6}, {}, {0.2f, 1.5f, 0.2f}, kSteel, true}};
    m["tree"] = {{P::Cylinder, {0, 1.0f, 0}, {}, {0.4f, 1.0f, 0.4f}, kWood, true},
                 {P::Sphere, {0, 3.0f, 0}, {}, {2.5f, 3.0f, 2.5f}, {0.2f, 0.5f, 0.2f, 1}, true}};
    return m;
}
} // namespace

const std::vector<ModelPart>& modelParts(const std::string& mesh) {
    static const auto models = buildModels();
    auto it = models.find(mesh);
    return it != models.end() ? it->second : models.at("box");
}

} // namespace engine::gl
