#pragma once
// The OpenGL 3.3 core renderer: instanced primitive meshes lit by a sun with a filtered shadow
// map, point lights, hemisphere ambient light and fog; glowing parts; ground materials tiled
// in world space; a sky gradient; textured world quads for sprites; a multisampled frame
// resolved before the user interface; pixel read-back.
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
/// Blob: a coarse sphere for foliage.
enum class Primitive { Box, Cylinder, Sphere, Plane, Quad, Cone, Wedge, Blob, Count };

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

    /// 0 by day … 1 at night: lit windows glow and headlamps shine by it.
    float night() const;
};

/// What the quality level and the anti-aliasing setting ask of a frame.
struct FrameSettings {
    int samples = 0;            ///< multisampling: 0 off, else 2, 4 or 8 (the driver's most at most)
    int shadowSize = 0;         ///< shadow map texels a side; 0: no shadows
    float shadowDistance = 60;  ///< metres of the view the shadow map covers
    int shadowTaps = 4;         ///< filtered taps per pixel: 1, 4 or 9 (each a bilinear comparison)
    float anisotropy = 1;       ///< texture filtering, where the driver has it

    /// The settings of a quality level (0 lowest … 5) and an anti-aliasing sample count.
    static FrameSettings forQuality(int level, int samples);
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    bool init(std::string& err);

    /// Starts a frame of w × h pixels: binds the scene's target (multisampled when asked).
    void beginFrame(int w, int h, const FrameSettings& s);
    /// Resolves the scene's target into the window's framebuffer, which stays bound.
    void endFrame();

    void setViewport(int x, int y, int w, int h);
    /// clearFlags as the camera's: 0 sky, 1 solid colour, 2 depth only, 3 nothing. Sky and solid
    /// colour draw a vertical gradient (lighter at the horizon) for perspective cameras; the
    /// built-in sky darkens with the lighting's night. Call after setCamera and setLighting.
    void clear(int clearFlags, Color background, bool orthographic = false);
    void setCamera(const Mat4& view, const Mat4& proj, Vec3 eye);
    void setLighting(const Lighting& l) { lighting_ = l; }
    /// The ground textures by Material (index 1 … 4); null entries tile a plain surface.
    void setMaterialTextures(const Texture* const textures[int(Material::Count)]);
    /// Queues an instance; `texture` may be null.
    void add(Primitive p, const Mat4& model, Color color, const Texture* texture = nullptr, bool unlit = false);
    /// Queues an instance with its glow and material.
    void add(Primitive p, const Instance& instance, const Texture* texture = nullptr);
    /// Draws everything queued since the last flush with the current camera.
    void flush();
    std::size_t drawCalls() const { return drawCalls_; }
    /// Triangles the last flush drew, the shadow map's included.
    std::size_t triangles() const { return triangles_; }
    /// Whether the last flush shaded with a shadow map.
    bool shadowsDrawn() const { return shadowsDrawn_; }
    /// How many times a shadow map was rendered (a still scene re-uses the last one).
    std::size_t shadowMapRenders() const { return shadowMapRenders_; }
    int samples() const { return samples_; }

    /// RGBA pixels of the framebuffer, top row first.
    std::vector<uint8_t> readPixels(int w, int h) const;
    unsigned textureId(const Texture& t);

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int vertexCount = 0;
        int indexCount = 0;  ///< 0: drawn as plain triangles
        float radius = 0;    ///< of a sphere about the origin holding every vertex
    };
    struct BatchKey {
        Primitive prim;
        const Texture* tex;
        bool unlit;
        bool materials = false;  ///< its instances use ground materials
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash {
        std::size_t operator()(const BatchKey& k) const {
            return std::hash<const void*>()(k.tex) ^ (std::size_t(k.prim) * 31) ^ (k.unlit ? 7 : 0) ^
                   (k.materials ? 1024 : 0);
        }
    };
    /// A batch's instances and its own vertex array and instance buffer, so the shadow pass and
    /// the colour pass draw the same upload.
    struct Batch {
        std::vector<Instance> list;
        unsigned vao = 0, vbo = 0;
        std::size_t capacity = 0;
    };
    void buildMeshes();
    float windingSign_ = 1;
    void uploadMesh(Primitive p, const std::vector<float>& data, const std::vector<uint16_t>& indices);
    void prepareBatch(Primitive p, Batch& b);
    void drawBatch(Primitive p, const Batch& b);
    bool drawShadowMap();
    static bool castsShadow(const BatchKey& key, const Batch& b);
    void ensureTargets(int w, int h, int samples);
    void ensureShadowMap(int size);
    void setFrameUniforms(unsigned program);
    void drawSky();
    void drawSkyGrid(unsigned program, const std::vector<uint16_t>& cells);
    void cover(Primitive p, const Mat4& model);

    /// The sky is drawn as a grid over the screen; with multisampling only the cells something
    /// was drawn in are resolved.
    static constexpr int kSkyGrid = 16, kSkyCells = kSkyGrid * kSkyGrid;
    bool covered_[kSkyCells] = {};
    int coveredCount_ = 0;
    bool fullViewport_ = true;
    unsigned skyIndices_ = 0;
    std::vector<uint16_t> allSkyCells_;
    /// The last clear's sky: a gradient (or one colour) and the camera it was seen through.
    struct Sky {
        bool pending = false;  ///< still to draw under the current camera (no multisampling)
        Vec3 zenith, horizon, below;
        Mat4 invViewProj;
    } sky_;

    /// Shader variants, compiled on first use.
    /// Bits: cutout, materials, the shadow filter (0 none, 1, 4 or 9 taps) in two bits, unlit,
    /// sun, point lights, fog.
    static constexpr int kCutout = 1, kMaterials = 2, kShadowTaps1 = 4, kShadowTapsMask = 12, kUnlit = 16, kSun = 32,
                         kPoints = 64, kFog = 128, kVariants = 256;
    unsigned program(int variant, std::string& err);
    unsigned compositeProgram(int samples, std::string& err);
    unsigned programs_[kVariants] = {};
    unsigned compositePrograms_[3] = {}; ///< by samples: 2, 4, 8
    unsigned depthProgram_ = 0, skyProgram_ = 0, skyVao_ = 0;
    Mesh meshes_[int(Primitive::Count)];
    std::unordered_map<BatchKey, Batch, BatchKeyHash> batches_;
    /// Uploaded textures by their serial, with the frame that last drew each.
    struct CachedTexture {
        unsigned id = 0;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<uint64_t, CachedTexture> textures_;
    uint64_t frameNumber_ = 0;
    Mat4 view_, proj_;
    Vec3 eye_;
    Lighting lighting_;
    FrameSettings settings_;
    unsigned whiteTex_ = 0;
    std::size_t drawCalls_ = 0, triangles_ = 0;

    // The multisampled scene target.
    unsigned msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
    int targetW_ = 0, targetH_ = 0, samples_ = 0, maxSamples_ = 0;
    int frameW_ = 0, frameH_ = 0;

    // The sun's shadow map.
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    Mat4 shadowMatrix_;
    float shadowTexelWorld_ = 0;
    bool shadowsDrawn_ = false;
    bool shadowMapValid_ = false;                     ///< the map holds what shadowKey_ describes
    std::vector<float> shadowKey_, shadowKeyScratch_; ///< the light's matrix, size and casters' models
    std::size_t shadowMapRenders_ = 0;

    // Ground materials: a texture array, one layer per Material after None.
    unsigned materialTex_ = 0;
    const Texture* materialSources_[int(Material::Count)] = {};
    float maxAnisotropy_ = 1, appliedAnisotropy_ = 0;
};

} // namespace engine::gl
