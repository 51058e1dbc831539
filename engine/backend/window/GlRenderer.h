#pragma once
// The OpenGL 3.3 core renderer: instanced primitive meshes with a directional light, point
// lights, ambient light and fog; textured world quads for sprites; pixel read-back.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Resource.h"
#include "engine/backend/window/GlMath.h"

namespace engine::gl {

/// Cone: base diameter 1 at y = −1, apex at y = 1 (the cylinder's extents). Wedge: a gable
/// prism in the unit cube, base 1 wide at y = −0.5, ridge along z at y = 0.5.
enum class Primitive { Box, Cylinder, Sphere, Plane, Quad, Cone, Wedge, Count };

/// Generated ground textures, tiled in world space (metres) over a part's faces.
enum class Material : uint8_t { None, Grass, Ballast, Road, Platform, Count };

struct Instance {
    Mat4 model;
    Color color;
    float glow = 0;       ///< 1: drawn at full brightness (lamps)
    float nightGlow = 0;  ///< glows as the scene darkens (lit windows)
    float material = 0;   ///< a Material, as a number for the shader
    float pad = 0;
};

struct PointLight {
    Vec3 position;
    Color color;
    float intensity = 1;
    float range = 10;
};

struct Lighting {
    bool hasSun = false;
    Vec3 sunDirection{0, -1, 0};  ///< the direction the light travels
    Color sunColor = Color::white();
    float sunIntensity = 1;
    std::vector<PointLight> points;  ///< at most 8 are used
    Color ambient{0.2f, 0.2f, 0.2f, 1};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStart = 0, fogEnd = 300;
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    bool init(std::string& err);

    void setViewport(int x, int y, int w, int h);
    /// clearFlags as the camera's: 0 sky, 1 solid colour, 2 depth only, 3 nothing.
    void clear(int clearFlags, Color background);
    void setCamera(const Mat4& view, const Mat4& proj, Vec3 eye);
    void setLighting(const Lighting& l) { lighting_ = l; }
    /// Queues an instance; `texture` may be null.
    void add(Primitive p, const Mat4& model, Color color, const Texture* texture = nullptr, bool unlit = false);
    /// Queues an untextured instance with its glow and material.
    void add(Primitive p, const Instance& instance, const Texture* texture = nullptr);
    /// Draws everything queued since the last flush with the current camera.
    void flush();
    std::size_t drawCalls() const { return drawCalls_; }

    /// RGBA pixels of the framebuffer, top row first.
    std::vector<uint8_t> readPixels(int w, int h) const;
    unsigned textureId(const Texture& t);

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ebo = 0, instanceVbo = 0;
        int vertexCount = 0;
        int indexCount = 0;  ///< 0: drawn as plain triangles
    };
    struct BatchKey {
        Primitive prim;
        const Texture* tex;
        bool unlit;
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash {
        std::size_t operator()(const BatchKey& k) const {
            return std::hash<const void*>()(k.tex) ^ (std::size_t(k.prim) * 31) ^ (k.unlit ? 7 : 0);
        }
    };
    void buildMeshes();
    void uploadMesh(Primitive p, const std::vector<float>& data, const std::vector<uint16_t>& indices);

    void setFrameUniforms(unsigned program);

    unsigned programs_[2] = {0, 0};  ///< opaque, cutout
    Mesh meshes_[int(Primitive::Count)];
    std::unordered_map<BatchKey, std::vector<Instance>, BatchKeyHash> batches_;
    std::unordered_map<const Texture*, unsigned> textures_;
    Mat4 view_, proj_;
    Vec3 eye_;
    Lighting lighting_;
    unsigned whiteTex_ = 0;
    std::size_t drawCalls_ = 0;
};

} // namespace engine::gl
