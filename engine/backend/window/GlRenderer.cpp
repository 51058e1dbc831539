/*
 * Draws instanced primitive shapes with OpenGL: sun shadows, point lights, fog, a gradient sky and
 * optional multisampling. After init, a frame runs beginFrame, then for a camera setCamera, clear,
 * a series of add calls and flush, and last endFrame. add sorts instances into batches by shape,
 * texture and shading kind and, when multisampling, marks the screen cells they may reach; flush
 * uploads the batches, renders the shadow map, then draws opaque batches, the sky and blended
 * ones. With multisampling the sky waits for endFrame, which resolves the samples over it in the
 * marked cells and paints plain sky elsewhere. Shader variants are built on demand and cached, and
 * meshes, textures and buffers are kept between frames.
 */
#include "engine/backend/window/GlRenderer.h"

// Has to stand before glext.h is included, since that header declares the prototypes of the newer
// functions only when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/Log.h"

#ifndef GL_TEXTURE_MAX_ANISOTROPY
// Fallback for headers that know the token only under its EXT name or not at all.
#define GL_TEXTURE_MAX_ANISOTROPY 0x84FE
#endif
#ifndef GL_MAX_TEXTURE_MAX_ANISOTROPY
#define GL_MAX_TEXTURE_MAX_ANISOTROPY 0x84FF
#endif

namespace engine::gl {

namespace {

// Lighting that is constant over a face is worked out per vertex (ambient from the sky and the
// ground, the sun's angle, glow), so a pixel only adds the shadowed sun, point lights and fog.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iExtra;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform float uShadowOffset;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uNight;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vShadow;
out vec3 vAmbient;  // ambient light, glow included
out vec3 vSun;      // sunlight before shadowing
out vec3 vEmit;     // light of lit windows at night
flat out vec4 vExtra;
flat out float vGlow;  // how much of the part shines by itself
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    // For a translate-rotate-scale model, M·S⁻²·n equals the inverse transpose applied to n.
    vec3 s2 = vec3(dot(iModel[0].xyz, iModel[0].xyz), dot(iModel[1].xyz, iModel[1].xyz), dot(iModel[2].xyz, iModel[2].xyz));
    vec3 m = mat3(iModel) * (aNormal / max(s2, vec3(1e-8)));
    vec3 n = m / max(length(m), 1e-8);
    vNormal = n;
#ifdef SHADOWS
    // The shadow map is read a little off the surface, along its normal, against acne.
    vShadow = (uShadowMatrix * vec4(w.xyz + n * uShadowOffset, 1.0)).xyz;
#else
    vShadow = vec3(0.0);
#endif
    float glow = iExtra.x;
    vAmbient = mix(mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5), vec3(1.0), glow);
    vSun = uSunColor * (max(dot(n, -uSunDir), 0.0) * (1.0 - glow));
    vEmit = vec3(1.0, 0.8, 0.5) * (iExtra.y * uNight);
    vGlow = clamp(glow + iExtra.y * uNight, 0.0, 1.0);
    vUv = aUv;
    vColor = iColor;
    vExtra = iExtra;
    gl_Position = uViewProj * w;
}
)";

// Variants by defines, since the software rasteriser runs both sides of a branch and every
// loop at least once: CUTOUT (textured or see-through, blended; without it no discard, so
// hidden fragments are rejected before shading), SHADOWS (the sun's shadow map is read),
// MATERIALS (ground textures), UNLIT, SUN, POINTS (point lights) and FOG.
const char* kFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vShadow;
in vec3 vAmbient;
in vec3 vSun;
in vec3 vEmit;
flat in vec4 vExtra;
flat in float vGlow;
uniform sampler2D uTex;
uniform sampler2DArray uMaterials;
uniform sampler2DShadow uShadowMap;
uniform vec4 uMaterialTile;
uniform vec3 uEye;
uniform float uShadowTexel;
uniform int uPointCount;
uniform vec3 uPointPos[8];
uniform vec3 uPointColor[8];
uniform float uPointRange[8];
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;

#ifdef SHADOWS
// Outside the map the border reads as lit.
float sunVisibility() {
    vec3 s = vShadow;
#if SHADOWS == 1
    return texture(uShadowMap, s);  // one bilinear comparison of 2 × 2 texels
#elif SHADOWS > 4
    float sum = 0.0;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) sum += texture(uShadowMap, vec3(s.xy + vec2(i, j) * uShadowTexel, s.z));
    return sum / 9.0;
#else
    // Four bilinear comparisons: a 4 × 4 texel footprint.
    float o = 0.75 * uShadowTexel;
    float sum = texture(uShadowMap, vec3(s.xy + vec2(-o, -o), s.z));
    sum += texture(uShadowMap, vec3(s.xy + vec2(o, -o), s.z));
    sum += texture(uShadowMap, vec3(s.xy + vec2(-o, o), s.z));
    sum += texture(uShadowMap, vec3(s.xy + vec2(o, o), s.z));
    return sum * 0.25;
#endif
}
#endif

void main() {
#ifdef CUTOUT
    vec4 base = vColor * texture(uTex, vUv);
    if (base.a < 0.01) discard;
#else
    vec4 base = vColor;
#endif
#ifdef MATERIALS
    // Ground materials tile in world metres over the face's main plane.
    int m = max(int(vExtra.z + 0.5), 1);
    vec3 an = abs(vNormal);
    vec2 uv = an.y >= max(an.x, an.z) ? vWorld.xz : (an.x >= an.z ? vWorld.zy : vWorld.xy);
    base.rgb *= texture(uMaterials, vec3(uv / uMaterialTile[m - 1], float(m - 1))).rgb * 1.25;
#endif
    vec3 c = base.rgb;
#ifndef UNLIT
    vec3 light = vAmbient;
#ifdef SUN
#ifdef SHADOWS
    light += vSun * sunVisibility();
#else
    light += vSun;
#endif
#endif
#ifdef POINTS
    vec3 n = normalize(vNormal);
    vec3 points = vec3(0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i] - vWorld;
        float dist = length(d);
        float att = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
        points += uPointColor[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * att * att;
    }
    light += points * (1.0 - vExtra.x);
#endif
    c = c * light + vEmit;
#endif
#ifdef FOG
    float f = clamp((length(vWorld - uEye) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
#ifndef UNLIT
    // Lamps and lit windows shine through the fog: they lose at most half their colour to it.
    f *= 1.0 - 0.5 * vGlow;
#endif
    c = mix(c, uFogColor, f);
#endif
    fragColor = vec4(c, base.a);
}
)";

// Uses the same attribute locations as the main vertex shader (0 for position, 3 to 6 for the
// model matrix), so the vertex arrays made by prepareBatch serve the shadow pass unchanged.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (iModel * vec4(aPos, 1.0)); }
)";

// Empty because the shadow framebuffer has no colour attachment; the depth is written without any
// help from the shader.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The sky: a grid over the screen whose corners take the colour of their view direction (a
// fragment shader that only interpolates, since every sky pixel is shaded). COMPOSITE lays the
// resolved multisampled scene over it: the scene's alpha is its coverage, so edges against the
// sky blend with the gradient itself.
const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uBelow;
uniform int uGrid;
out vec3 vColor;
void main() {
    int quad = gl_VertexID / 6, corner = gl_VertexID % 6;
    int cx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int cy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    vec2 p = vec2(float(quad % uGrid + cx), float(quad / uGrid + cy)) / float(uGrid) * 2.0 - 1.0;
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    float e = normalize(b.xyz / b.w - a.xyz / a.w).y;
    vColor = e >= 0.0 ? mix(uHorizon, uZenith, pow(e, 0.5)) : mix(uHorizon, uBelow, clamp(-e * 6.0, 0.0, 1.0));
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The frame is cleared to zero with alpha 0, so the average of the samples is already weighted by
// coverage and only the missing share of sky is added. With 4 samples, 3 of them opaque red and 1
// empty, f is (0.75, 0, 0, 0.75) and the pixel gets a quarter of the sky colour.
const char* kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
#ifdef COMPOSITE
uniform sampler2DMS uFrame;
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    vec4 f = vec4(0.0);
    for (int i = 0; i < COMPOSITE; ++i) f += texelFetch(uFrame, at, i);
    f *= 1.0 / float(COMPOSITE);
    fragColor = vec4(f.rgb + (1.0 - f.a) * vColor, 1.0);
}
#else
void main() { fragColor = vec4(vColor, 1.0); }
#endif
)";

// Returns the shader's name, or 0 after putting the driver's log (cut to 2047 characters) into err
// and deleting the shader. On success err is left as it was.
unsigned compile(GLenum type, const char* src, std::string& err) {
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        err = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Vertex layout: position (3), normal (3), uv (2).
void pushVertex(std::vector<float>& v, Vec3 p, Vec3 n, float u, float w) {
    // These eight floats are the stride that orient, uploadMesh and the attribute pointers in
    // prepareBatch count on; a change here has to be made there as well.
    v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, u, w});
}

// The box is indexed: 24 vertices shared by 36 indices, so the software rasteriser shades each
// corner of a face once.
std::vector<float> boxData(std::vector<uint16_t>& indices) {
    // Builds each face from its normal n and two directions a and b across it, with the face's
    // centre half a unit out along n. Corners are not shared between faces, because their normals
    // differ.
    std::vector<float> v;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 n : normals) {
        // a must not be parallel to n, or the cross product below would vanish; so the top and
        // bottom faces use the x axis and the four sides use y.
        Vec3 a = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        Vec3 b = cross(n, a);
        Vec3 c = n * 0.5f;
        Vec3 p[4] = {c - a * 0.5f - b * 0.5f, c + a * 0.5f - b * 0.5f, c + a * 0.5f + b * 0.5f, c - a * 0.5f + b * 0.5f};
        float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        // Number of the face's first vertex: the second face starts at 32 floats' worth of
        // vertices, 256 / 8 for the last ones being out of reach of 16 bits by far. Its indices
        // are 4, 5, 6, 4, 6, 7.
        auto base = uint16_t(v.size() / 8);
        for (int i = 0; i < 4; ++i) pushVertex(v, p[i], n, uv[i][0], uv[i][1]);
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(uint16_t(base + i));
    }
    return v;
}

// Cylinder of diameter 1 and height 2 along y, as engines' primitives usually are.
std::vector<float> cylinderData() {
    // Each of the 16 segments adds four triangles: two for the side, one for the top cap and one
    // for the bottom. Side and cap vertices share positions but not normals, which keeps the rim
    // sharp. The winding is not uniform here; uploadMesh puts it right through orient.
    std::vector<float> v;
    const int seg = 16;
    for (int i = 0; i < seg; ++i) {
        float a0 = 2 * kPi * float(i) / seg, a1 = 2 * kPi * float(i + 1) / seg;
        Vec3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
        Vec3 b0 = n0 * 0.5f + Vec3{0, -1, 0}, b1 = n1 * 0.5f + Vec3{0, -1, 0};
        Vec3 t0 = n0 * 0.5f + Vec3{0, 1, 0}, t1 = n1 * 0.5f + Vec3{0, 1, 0};
        float u0 = float(i) / seg, u1 = float(i + 1) / seg;
        pushVertex(v, b0, n0, u0, 1); pushVertex(v, t1, n1, u1, 0); pushVertex(v, b1, n1, u1, 1);
        pushVertex(v, b0, n0, u0, 1); pushVertex(v, t0, n0, u0, 0); pushVertex(v, t1, n1, u1, 0);
        pushVertex(v, {0, 1, 0}, {0, 1, 0}, 0.5f, 0.5f); pushVertex(v, t1, {0, 1, 0}, 0, 0); pushVertex(v, t0, {0, 1, 0}, 1, 0);
        pushVertex(v, {0, -1, 0}, {0, -1, 0}, 0.5f, 0.5f); pushVertex(v, b0, {0, -1, 0}, 0, 1); pushVertex(v, b1, {0, -1, 0}, 1, 1);
    }
    return v;
}

// Cone of base diameter 1 at y = −1 and apex at y = 1.
std::vector<float> coneData() {
    std::vector<float> v;
    const int seg = 12;
    // The side falls 2 units while the radius grows by 0.5, so its direction (-0.5, 2) is
    // perpendicular to (2, 0.5). Divided by that vector's length, √4.25, the normal's outward part
    // is about 0.970 and its upward part 0.243.
    const float ny = 0.5f / std::sqrt(4.0f + 0.25f), nr = 2.0f / std::sqrt(4.0f + 0.25f);
    for (int i = 0; i < seg; ++i) {
        // am is the angle halfway across the segment. The apex is a single point without one
        // normal of its own, so each side triangle gives it the normal of its own middle.
        float a0 = 2 * kPi * float(i) / seg, a1 = 2 * kPi * float(i + 1) / seg, am = (a0 + a1) / 2;
        Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)}, dm{std::cos(am), 0, std::sin(am)};
        Vec3 b0 = d0 * 0.5f + Vec3{0, -1, 0}, b1 = d1 * 0.5f + Vec3{0, -1, 0};
        Vec3 n0 = d0 * nr + Vec3{0, ny, 0}, n1 = d1 * nr + Vec3{0, ny, 0}, nm = dm * nr + Vec3{0, ny, 0};
        pushVertex(v, b0, n0, 0, 1); pushVertex(v, {0, 1, 0}, nm, 0.5f, 0); pushVertex(v, b1, n1, 1, 1);
        pushVertex(v, {0, -1, 0}, {0, -1, 0}, 0.5f, 0.5f); pushVertex(v, b0, {0, -1, 0}, 0, 1); pushVertex(v, b1, {0, -1, 0}, 1, 1);
    }
    return v;
}

// A gable prism in the unit cube: the ridge along z at the top.
std::vector<float> wedgeData() {
    std::vector<float> v;
    const Vec3 l0{-0.5f, -0.5f, -0.5f}, r0{0.5f, -0.5f, -0.5f}, t0{0, 0.5f, -0.5f};
    const Vec3 l1{-0.5f, -0.5f, 0.5f}, r1{0.5f, -0.5f, 0.5f}, t1{0, 0.5f, 0.5f};
    auto tri = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
        pushVertex(v, a, n, 0, 1); pushVertex(v, b, n, 1, 1); pushVertex(v, c, n, 0.5f, 0);
    };
    // Splits the four corners along the line from a to c. Both halves get the triangle's texture
    // corners from tri, so the corner c has different coordinates in each half and is not merged
    // later.
    auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
        tri(a, b, c, n);
        tri(a, c, d, n);
    };
    // The slopes rise 1 unit over a half width of 0.5, in the direction (0.5, 1) on the left; (-1,
    // 0.5) is perpendicular to that, and the right side mirrors it.
    Vec3 nl = Vec3{-1, 0.5f, 0}.normalized(), nr = Vec3{1, 0.5f, 0}.normalized();
    tri(l0, t0, r0, {0, 0, -1});
    tri(l1, r1, t1, {0, 0, 1});
    quad(l0, l1, t1, t0, nl);
    quad(r0, t0, t1, r1, nr);
    quad(l0, r0, r1, l1, {0, -1, 0});
    return v;
}

// Sphere of diameter 1 from rings of latitude and segments of longitude, two triangles per cell.
// On a unit sphere the position is also the normal, so p serves as both, halved for the position.
// Texture coordinates are all 0, so a texture would contribute a single spot of itself.
std::vector<float> sphereData(int rings, int seg) {
    std::vector<float> v;
    auto at = [&](int r, int s) {
        float th = kPi * float(r) / rings, ph = 2 * kPi * float(s) / seg;
        return Vec3{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < seg; ++s) {
            // In the top ring a and d coincide at the pole, so the second triangle has no area
            // there; it covers no pixels, and orient leaves it as it is.
            Vec3 a = at(r, s), b = at(r + 1, s), c = at(r + 1, s + 1), d = at(r, s + 1);
            for (Vec3 p : {a, c, b, a, d, c}) pushVertex(v, p * 0.5f, p, 0, 0);
        }
    return v;
}

// A 10×10 plane in x-z facing up, and a unit quad in x-y facing −z (sprites, camera-facing).
std::vector<float> planeData() {
    // Corners are picked from p in two triangles that share the diagonal from 0 to 2; uploadMesh
    // reduces the six vertices to four.
    std::vector<float> v;
    Vec3 p[4] = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i : {0, 2, 1, 0, 3, 2}) pushVertex(v, p[i], {0, 1, 0}, uv[i][0], uv[i][1]);
    return v;
}

// Lies in the plane z = 0 with a side of 1. flush draws it without culling, so its winding does
// not decide whether it is seen.
std::vector<float> quadData() {
    std::vector<float> v;
    Vec3 p[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i : {0, 1, 2, 0, 2, 3}) pushVertex(v, p[i], {0, 0, -1}, uv[i][0], uv[i][1]);
    return v;
}


// Compiles both stages and links them. Returns 0 on any failure, with the reason in err and
// nothing left allocated, so callers need only test the result.
unsigned link(const char* vsSource, const std::string& fsSource, std::string& err) {
    unsigned vs = compile(GL_VERTEX_SHADER, vsSource, err);
    if (!vs) return 0;
    unsigned fs = compile(GL_FRAGMENT_SHADER, fsSource.c_str(), err);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    unsigned prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    // Once attached, a shader marked for deletion lives on until its program goes, so both can be
    // given up here whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(prog, sizeof log, nullptr, log);
        err = std::string("shader link: ") + log;
        glDeleteProgram(prog);
        return 0;
    }
    return prog;
}

// Asks for the extensions one by one, as the core profile no longer offers them as one long
// string. Names are compared whole, so one that merely begins like another does not match.
bool hasExtension(const char* name) {
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i) {
        const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}

// Metres per repeat of each ground texture (Grass, Ballast, Road, Platform).
constexpr float kMaterialTile[4] = {6.0f, 1.6f, 5.0f, 2.0f};
// Side in texels of a ground texture. The layers of an array texture must all have one size, which
// is why setMaterialTextures resamples to it.
constexpr int kMaterialSize = 256;

} // namespace

// Returns 0 in full daylight up to 1 at night. It drives the lit windows through uNight and the
// built-in sky colour in clear.
float Lighting::night() const {
    // How little light the sun (by its height) and the ambient colour give.
    Vec3 sd = sunDirection.normalized();
    // The sun reaches full weight once -sd.y is 0.4, about 24 degrees above the horizon. With no
    // sun and a grey ambient of 0.4, day is 0.8 and night 0.4; a sun of intensity 1 overhead alone
    // lifts day to 1.0, leaving 0.2 before the ambient counts.
    float day = (hasSun ? sunIntensity * std::clamp(-sd.y * 2.5f, 0.0f, 1.0f) : 0.0f) +
                2.0f * (0.3f * ambient.r + 0.59f * ambient.g + 0.11f * ambient.b);
    return std::clamp(1.2f - day, 0.0f, 1.0f);
}

// Turns a quality level into settings; levels outside 0 to 5 are pulled to the nearest end.
// samples is taken over as given and limited later, in beginFrame, by what the driver offers.
FrameSettings FrameSettings::forQuality(int level, int samples) {
    FrameSettings s;
    s.samples = samples;
    // Shadows from the middle level up; finer and farther higher up.
    switch (std::clamp(level, 0, 5)) {
    // Levels 0 and 1 do not touch the shadow fields, which keep the defaults of FrameSettings.
    case 0: s.anisotropy = 1; break;
    case 1:
        s.anisotropy = 2;
        break;
    // shadowTaps picks the filter in flush: 1 is a single lookup, above 1 four lookups, above 4
    // nine.
    case 2: s.shadowSize = 1024, s.shadowDistance = 60, s.shadowTaps = 1, s.anisotropy = 4; break;
    case 3: s.shadowSize = 2048, s.shadowDistance = 90, s.anisotropy = 8; break;
    case 4: s.shadowSize = 2048, s.shadowDistance = 120, s.shadowTaps = 9, s.anisotropy = 16; break;
    default: s.shadowSize = 4096, s.shadowDistance = 160, s.shadowTaps = 9, s.anisotropy = 16; break;
    }
    return s;
}

GlRenderer::GlRenderer() = default;

// Needs the context that made these objects to be current still. Names that were not created are 0
// and are skipped, so this also works after an init that failed halfway.
GlRenderer::~GlRenderer() {
    for (auto& m : meshes_) {
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ebo) glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [k, b] : batches_) {
        if (b.vao) glDeleteVertexArrays(1, &b.vao);
        if (b.vbo) glDeleteBuffers(1, &b.vbo);
    }
    for (auto& [serial, t] : textures_) glDeleteTextures(1, &t.id);
    if (whiteTex_) glDeleteTextures(1, &whiteTex_);
    if (materialTex_) glDeleteTextures(1, &materialTex_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (skyIndices_) glDeleteBuffers(1, &skyIndices_);
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    if (msColor_) glDeleteTextures(1, &msColor_);
    if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    for (unsigned p : programs_)
        if (p) glDeleteProgram(p);
    for (unsigned p : compositePrograms_)
        if (p) glDeleteProgram(p);
    for (unsigned p : {depthProgram_, skyProgram_})
        if (p) glDeleteProgram(p);
}

// Needs a current context and has to succeed before anything is drawn. On false, err holds the
// reason and whatever was already made stays in the members for the destructor.
bool GlRenderer::init(std::string& err) {
    // The two plain sunlit variants are built now, so a driver that rejects the shaders shows it
    // here; other variants wait until flush first asks for them.
    for (int variant : {kSun, kSun | kCutout})
        if (!program(variant, err)) return false;
    depthProgram_ = link(kDepthVertex, kDepthFragment, err);
    skyProgram_ = link((std::string("#version 330 core\n") + kSkyVertex).c_str(),
                       std::string("#version 330 core\n") + kSkyFragment, err);
    if (!depthProgram_ || !skyProgram_) return false;
    // The sky has no vertex attributes, as its shader works from gl_VertexID, but the core profile
    // still wants a vertex array bound to draw.
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyIndices_);
    // Sky corners are numbered in 16 bits, so six times the number of cells may not exceed 65536.
    for (int i = 0; i < kSkyCells * 6; ++i) allSkyCells_.push_back(uint16_t(i));
    buildMeshes();
    // Bound for batches without a texture. The blended shader multiplies by the texture, and white
    // leaves the instance's colour as it is.
    uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTex_);
    glBindTexture(GL_TEXTURE_2D, whiteTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Upper limit for the sample count that beginFrame chooses; ensureTargets sets it to 0 if such
    // a frame cannot be made.
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    // Anisotropic filtering where the driver has it in hardware: a software rasteriser pays
    // several texture lookups per pixel for it, more than the whole rest of a ground pixel.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, so the pointer is tested before the search. When a software
    // renderer is found, maxAnisotropy_ keeps its initial value.
    const bool software = renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"));
    if (!software &&
        (hasExtension("GL_EXT_texture_filter_anisotropic") || hasExtension("GL_ARB_texture_filter_anisotropic")))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &maxAnisotropy_);
    // The ground textures start plain (white) until the world's generated ones are handed over.
    glGenTextures(1, &materialTex_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, materialTex_);
    // 204 of 255 is 0.8, and the fragment shader multiplies the ground texture by 1.25, so a plain
    // layer comes out as exactly 1 and leaves the colour unchanged.
    std::vector<uint8_t> plain(std::size_t(kMaterialSize) * kMaterialSize * 4 * (int(Material::Count) - 1), 204);
    // There is one layer fewer than there are materials: value 0 means no material, and material m
    // reads layer m - 1, both here and in the shader.
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kMaterialSize, kMaterialSize, int(Material::Count) - 1, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, plain.data());
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return true;
}

// Returns the program for a set of variant bits, building it on first use. A failed build leaves 0
// in the cache, so the next request tries again and reports through err once more.
unsigned GlRenderer::program(int variant, std::string& err) {
    unsigned& p = programs_[variant];
    if (p) return p;
    std::string defines = "#version 330 core\n";
    if (variant & kCutout) defines += "#define CUTOUT 1\n";
    // The shadow filter is a two-bit number inside the variant whose lowest bit is kShadowTaps1;
    // dividing by that bit brings it down to an index. flush adds 2 × kShadowTaps1 for four
    // lookups, which selects entry 2, SHADOWS 4.
    static const char* const kTaps[] = {"", "#define SHADOWS 1\n", "#define SHADOWS 4\n", "#define SHADOWS 9\n"};
    defines += kTaps[(variant / kShadowTaps1) & 3];
    if (variant & kMaterials) defines += "#define MATERIALS 1\n";
    if (variant & kUnlit) defines += "#define UNLIT 1\n";
    if (variant & kSun) defines += "#define SUN 1\n";
    if (variant & kPoints) defines += "#define POINTS 1\n";
    if (variant & kFog) defines += "#define FOG 1\n";
    // The version line has to come first in a shader, so the defines start with it and the shared
    // sources carry none. Both stages get the same defines, or their inputs and outputs would not
    // agree.
    p = link((defines + kVertex).c_str(), defines + kFragment, err);
    return p;
}

// The resolve has its sample count built in, so its loop unrolls.
unsigned GlRenderer::compositeProgram(int samples, std::string& err) {
    // Slots 0, 1 and 2 stand for 2, 4 and 8 samples: a frame of 4 samples takes slot 1, and 2 << 1
    // writes COMPOSITE 4 into the shader.
    const int slot = samples >= 8 ? 2 : samples >= 4 ? 1 : 0;
    unsigned& p = compositePrograms_[slot];
    if (!p)
        p = link((std::string("#version 330 core\n") + kSkyVertex).c_str(),
                 "#version 330 core\n#define COMPOSITE " + std::to_string(2 << slot) + "\n" + kSkyFragment, err);
    return p;
}

// Turns every triangle of a plain list to wind like the box's faces (`sign` of the corner order
// against the normal), so closed meshes can drop their back faces too.
void orient(std::vector<float>& v, float sign) {
    // pos and nrm read a vertex's position (floats 0 to 2) and normal (3 to 5) by its number.
    auto pos = [&](std::size_t i) { return Vec3{v[i * 8], v[i * 8 + 1], v[i * 8 + 2]}; };
    auto nrm = [&](std::size_t i) { return Vec3{v[i * 8 + 3], v[i * 8 + 4], v[i * 8 + 5]}; };
    for (std::size_t t = 0; t + 3 <= v.size() / 8; t += 3) {
        // g is the normal implied by the corner order. Measuring it against the sum of the three
        // vertex normals works for smooth faces too, where they differ. If the side is wrong, the
        // second and third vertices are exchanged whole, so every corner keeps its own normal and
        // texture coordinates.
        Vec3 g = cross(pos(t + 1) - pos(t), pos(t + 2) - pos(t));
        if (dot(g, nrm(t) + nrm(t + 1) + nrm(t + 2)) * sign < 0)
            std::swap_ranges(v.begin() + std::ptrdiff_t((t + 1) * 8), v.begin() + std::ptrdiff_t((t + 2) * 8),
                             v.begin() + std::ptrdiff_t((t + 2) * 8));
    }
}

// Stores a shape in static buffers. A list with its own indices, as the box has, is taken as it
// is; a plain triangle list is first oriented, then reduced to distinct vertices. Needs a vertex
// array to be bound, because the element buffer's binding belongs to it.
void GlRenderer::uploadMesh(Primitive p, const std::vector<float>& given, const std::vector<uint16_t>& givenIndices) {
    // Plain triangle lists are oriented and indexed here: shared corners are shaded once per
    // instance.
    std::vector<float> triangles = given;
    // Relies on windingSign_, so buildMeshes must have measured the box before it hands over a
    // plain list.
    if (givenIndices.empty()) orient(triangles, windingSign_);
    std::vector<float> data = triangles;
    std::vector<uint16_t> indices = givenIndices;
    if (indices.empty()) {
        data.clear();
        // The key is all eight floats, compared exactly, so vertices merge only where position,
        // normal and texture coordinates agree. The plane's six corners become four vertices,
        // while an edge between two flat faces keeps separate ones.
        std::map<std::array<float, 8>, uint16_t> seen;
        for (std::size_t v = 0; v + 8 <= triangles.size(); v += 8) {
            std::array<float, 8> key;
            std::copy_n(triangles.begin() + std::ptrdiff_t(v), 8, key.begin());
            // A new vertex gets the next free number, its place in data. Indices are 16 bits wide,
            // so a mesh may hold at most 65536 distinct vertices.
            auto [it, added] = seen.emplace(key, uint16_t(data.size() / 8));
            if (added) data.insert(data.end(), key.begin(), key.end());
            indices.push_back(it->second);
        }
    }
    // The radius is the greatest distance of a vertex from the shape's own origin, for cover's
    // bounding sphere. For the unit box it is √0.75, about 0.87; for the cylinder √1.25, about
    // 1.12.
    Mesh& m = meshes_[int(p)];
    for (std::size_t v = 0; v + 8 <= data.size(); v += 8)
        m.radius = std::max(m.radius, Vec3{data[v], data[v + 1], data[v + 2]}.magnitude());
    m.vertexCount = int(data.size() / 8);
    m.indexCount = int(indices.size());
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    if (!indices.empty()) {
        glGenBuffers(1, &m.ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                     GL_STATIC_DRAW);
    }
}

void GlRenderer::buildMeshes() {
    unsigned scratch = 0;  // element buffers are bound through a vertex array
    glGenVertexArrays(1, &scratch);
    glBindVertexArray(scratch);
    std::vector<uint16_t> boxIndices;
    std::vector<float> box = boxData(boxIndices);
    {
        // Position of the box corner that the k-th index refers to.
        auto at = [&](int k) {
            std::size_t i = std::size_t(boxIndices[std::size_t(k)]) * 8;
            return Vec3{box[i], box[i + 1], box[i + 2]};
        };
        std::size_t i0 = std::size_t(boxIndices[0]) * 8;
        // Measures which way the box's first triangle winds against its normal. The other shapes
        // are then turned to match, so a single glFrontFace setting is right for culling all
        // closed shapes.
        windingSign_ =
            dot(cross(at(1) - at(0), at(2) - at(0)), Vec3{box[i0 + 3], box[i0 + 4], box[i0 + 5]}) > 0 ? 1.0f : -1.0f;
    }
    uploadMesh(Primitive::Box, box, boxIndices);
    uploadMesh(Primitive::Cylinder, cylinderData(), {});
    // The sphere has 10 × 18 cells, 360 triangles; the blob is the same form with 6 × 10 cells and
    // 120 triangles.
    uploadMesh(Primitive::Sphere, sphereData(10, 18), {});
    uploadMesh(Primitive::Blob, sphereData(6, 10), {});
    uploadMesh(Primitive::Plane, planeData(), {});
    uploadMesh(Primitive::Quad, quadData(), {});
    uploadMesh(Primitive::Cone, coneData(), {});
    uploadMesh(Primitive::Wedge, wedgeData(), {});
    glBindVertexArray(0);
    // The buffers outlive this vertex array, since their names are kept in meshes_; prepareBatch
    // attaches them to the arrays used for drawing.
    glDeleteVertexArrays(1, &scratch);
}

// Gets a batch ready to draw: on first use it records the attribute layout, and on each call it
// uploads the instance list. Called by flush for batches that have instances, before the shadow
// pass and the colour passes draw from the same buffer.
void GlRenderer::prepareBatch(Primitive p, Batch& b) {
    const Mesh& m = meshes_[int(p)];
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glBindVertexArray(b.vao);
        // glVertexAttribPointer remembers the array buffer bound at the time of the call. So the
        // mesh's buffer is bound while attributes 0 to 2 are set, and the batch's own before 3 to
        // 8.
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        if (m.ebo) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        const GLsizei istride = sizeof(Instance);
        // A mat4 attribute occupies four locations, one for each column of four floats; column 2,
        // for example, goes to location 5 at byte 32. This needs model to be the first member of
        // Instance.
        for (int i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(GLuint(3 + i));
            glVertexAttribPointer(GLuint(3 + i), 4, GL_FLOAT, GL_FALSE, istride,
                                  reinterpret_cast<void*>(i * 4 * sizeof(float)));
            // A divisor of 1 advances the attribute once per instance instead of once per vertex.
            glVertexAttribDivisor(GLuint(3 + i), 1);
        }
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offsetof(Instance, color)));
        glVertexAttribDivisor(7, 1);
        glEnableVertexAttribArray(8);
        // Reads four floats in a row from glow onwards into iExtra. The shaders use the first as
        // the part's own glow, the second as window light at night and the third as the material
        // number, so the order of these members in Instance matters.
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offsetof(Instance, glow)));
        glVertexAttribDivisor(8, 1);
        glBindVertexArray(0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    const auto bytes = GLsizeiptr(b.list.size() * sizeof(Instance));
    // Grows with half as much again to spare: 100 instances reserve room for 150, so small
    // increases do not allocate anew. The buffer keeps its name, so the vertex array stays valid.
    if (b.list.size() > b.capacity) {
        b.capacity = b.list.size() + b.list.size() / 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.capacity * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, b.list.data());
}

// Draws all of a batch's instances in one call with whatever program is in use. The shadow pass
// comes through here too, so the counters include its work.
void GlRenderer::drawBatch(Primitive p, const Batch& b) {
    const Mesh& m = meshes_[int(p)];
    triangles_ += std::size_t(m.indexCount ? m.indexCount : m.vertexCount) / 3 * b.list.size();
    glBindVertexArray(b.vao);
    if (m.indexCount)
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, GLsizei(b.list.size()));
    else
        glDrawArraysInstanced(GL_TRIANGLES, 0, m.vertexCount, GLsizei(b.list.size()));
    ++drawCalls_;
}

// Recreates the multisampled frame when its size or sample count changes and otherwise returns at
// once. With 0 samples it just frees the old one.
void GlRenderer::ensureTargets(int w, int h, int samples) {
    if (samples == samples_ && w == targetW_ && h == targetH_) return;
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    if (msColor_) glDeleteTextures(1, &msColor_);
    if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
    // Zero is also the name of the window's framebuffer, so binding msFbo_ leads to the right
    // target with and without multisampling.
    msFbo_ = msColor_ = msDepth_ = 0;
    samples_ = samples;
    targetW_ = w;
    targetH_ = h;
    if (!samples) return;
    glGenFramebuffers(1, &msFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    // The colour is a multisampled texture: the sky pass resolves it as it reads it.
    glGenTextures(1, &msColor_);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, msColor_);
    // The last argument asks for fixed sample positions, which OpenGL demands of a multisampled
    // texture that shares a framebuffer with a renderbuffer.
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, w, h, GL_TRUE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, msColor_, 0);
    glGenRenderbuffers(1, &msDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        logError("multisampled frame of " + std::to_string(samples) + " samples is not available; drawing without");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &msFbo_);
        glDeleteTextures(1, &msColor_);
        glDeleteRenderbuffers(1, &msDepth_);
        // From here on the renderer behaves as if multisampling were off: drawing goes to the
        // window and flush draws the sky itself.
        msFbo_ = msColor_ = msDepth_ = 0;
        samples_ = 0;
        maxSamples_ = 0;  // do not try again every frame
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Starts a frame of w × h pixels: takes over the settings, picks the sample count and the target,
// and forgets the marked cells. Has to come before the frame's clear and add calls, which depend
// on these.
void GlRenderer::beginFrame(int w, int h, const FrameSettings& s) {
    settings_ = s;
    // Textures not drawn for a while are let go (their texture objects may be gone).
    constexpr uint64_t kTextureIdleFrames = 600;
    // The sweep runs on every 600th frame. A texture last used in frame 601 has been idle for 599
    // frames at 1200 and stays until 1800, so the actual wait lies between 600 and 1199 frames.
    if (++frameNumber_ % kTextureIdleFrames == 0)
        for (auto it = textures_.begin(); it != textures_.end();) {
            if (frameNumber_ - it->second.lastUsed < kTextureIdleFrames) {
                ++it;
                continue;
            }
            // Works from the renderer's own record alone, without looking at the Texture it was
            // made from.
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        }
    frameW_ = w;
    frameH_ = h;
    int samples = s.samples > 1 ? std::min(s.samples, maxSamples_) : 0;
    // Catches a driver limit below 2 as well: with 4 samples asked for and a limit of 0, the line
    // above gives 0 and the frame is drawn directly.
    if (samples < 2) samples = 0;
    ensureTargets(w, h, samples);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glViewport(0, 0, w, h);
    fullViewport_ = true;
    std::fill(std::begin(covered_), std::end(covered_), false);
    coveredCount_ = 0;
    // Texture filtering follows the quality level.
    float aniso = std::clamp(s.anisotropy, 1.0f, std::max(maxAnisotropy_, 1.0f));
    // The parameter exists only where the extension does, so nothing is set unless init found a
    // limit above 1. Remembering the applied value saves a call in frames where the quality stays
    // the same.
    if (aniso != appliedAnisotropy_ && maxAnisotropy_ > 1) {
        glBindTexture(GL_TEXTURE_2D_ARRAY, materialTex_);
        glTexParameterf(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_ANISOTROPY, aniso);
        appliedAnisotropy_ = aniso;
    }
}

// Finishes the frame in the window's framebuffer, which readPixels and the display take it from.
// Without multisampling the picture is there already, since flush drew straight into it.
void GlRenderer::endFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frameW_, frameH_);
    if (!msFbo_) return;
    // Resolve the samples and lay them over the sky, into the window's framebuffer.
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, msColor_);
    std::string err;
    const unsigned prog = compositeProgram(samples_, err);
    if (!prog) {
        logError(err);
        return;
    }
    // Cells nothing was drawn in show the sky alone, without reading their samples.
    std::vector<uint16_t> drawn, empty;
    // Splits the grid's corners by whether cover marked their cell. Cell c owns the corners 6c to
    // 6c + 5, the same numbering that the sky's vertex shader undoes with gl_VertexID / 6 and % 6.
    for (int c = 0; c < kSkyCells; ++c)
        for (int k = 0; k < 6; ++k) (covered_[c] ? drawn : empty).push_back(uint16_t(c * 6 + k));
    glUseProgram(prog);
    glUniform1i(glGetUniformLocation(prog, "uFrame"), 0);
    drawSkyGrid(prog, drawn);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    glUseProgram(skyProgram_);
    // The plain sky shader reads the same gradient for the remaining cells, so the two parts of
    // the grid meet without a seam.
    drawSkyGrid(skyProgram_, empty);
}

// Cells are reckoned over the whole frame, so while a smaller viewport is set cover marks the
// entire grid. Set it after beginFrame, which resets it, and before the add calls it concerns.
void GlRenderer::setViewport(int x, int y, int w, int h) {
    glViewport(x, y, w, h);
    fullViewport_ = x == 0 && y == 0 && w == frameW_ && h == frameH_;
}

// Prepares the background for one camera. A value of 3 keeps the picture and depth, 2 clears depth
// alone, 0 uses the built-in sky, and others use bg. Needs the camera and the lighting to be set
// first, as the sky is derived from both.
void GlRenderer::clear(int clearFlags, Color bg, bool orthographic) {
    // glClear leaves the depth untouched while depth writes are masked, so they are turned on
    // first.
    glDepthMask(GL_TRUE);
    sky_.pending = false;
    if (clearFlags == 3) return;
    if (clearFlags == 2) {
        glClear(GL_DEPTH_BUFFER_BIT);
        return;
    }
    if (clearFlags == 0) {
        // The built-in sky: blue by day, deep blue at night.
        const float n = lighting_.night();
        // Blends from the day colour to the night colour by n: red goes from 0.53 at n = 0 through
        // 0.28 at 0.5 to 0.03 at 1.
        bg = Color{0.53f + (0.03f - 0.53f) * n, 0.74f + (0.05f - 0.74f) * n, 0.92f + (0.12f - 0.92f) * n, 1};
    }
    const Vec3 flat{bg.r, bg.g, bg.b};
    // With three equal colours the gradient is flat, which is what an orthographic camera keeps.
    sky_.zenith = sky_.horizon = sky_.below = flat;
    sky_.invViewProj = (proj_ * view_).inverse();
    if (!orthographic) {
        // The gradient: a little deeper overhead, lighter towards the horizon (in proportion to
        // the colour's brightness, so black stays black).
        float peak = std::max({bg.r, bg.g, bg.b});
        // Moves a channel towards 1 by the share k, scaled by the brightest channel. With c = 0.5,
        // k = 0.45 and a peak of 1 the result is 0.725; with black the peak is 0 and c stays 0.
        auto toward = [&](float c, float k) { return c + (1 - c) * k * peak; };
        sky_.zenith = {bg.r * 0.85f, bg.g * 0.88f, bg.b * 0.95f};
        sky_.horizon = {toward(bg.r, 0.45f), toward(bg.g, 0.4f), toward(bg.b, 0.3f)};
        sky_.below = sky_.horizon * 0.9f;
    }
    if (msFbo_) {
        // Multisampled: the colour stays empty (alpha 0) and the sky goes under it when resolved.
        glClearColor(0, 0, 0, 0);
    } else {
        glClearColor(bg.r, bg.g, bg.b, 1);
        // An orthographic background is fully painted by the clear colour, so drawSky has nothing
        // to add for it.
        sky_.pending = !orthographic;
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws the given cells of the sky with prog, which the caller must already have in use, since
// glUniform calls act on the current program. Serves the plain and the composite shader alike, as
// they share one vertex stage.
void GlRenderer::drawSkyGrid(unsigned prog, const std::vector<uint16_t>& cells) {
    if (cells.empty()) return;
    glUniformMatrix4fv(glGetUniformLocation(prog, "uInvViewProj"), 1, GL_FALSE, sky_.invViewProj.m);
    const Vec3 z = sky_.zenith, h = sky_.horizon, b = sky_.below;
    glUniform3f(glGetUniformLocation(prog, "uZenith"), z.x, z.y, z.z);
    glUniform3f(glGetUniformLocation(prog, "uHorizon"), h.x, h.y, h.z);
    glUniform3f(glGetUniformLocation(prog, "uBelow"), b.x, b.y, b.z);
    glUniform1i(glGetUniformLocation(prog, "uGrid"), kSkyGrid);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao_);
    // The full grid needs no index upload, because the corners then simply count upwards.
    if (int(cells.size()) == kSkyCells * 6) {
        glDrawArrays(GL_TRIANGLES, 0, kSkyCells * 6);
    } else {
        // The corners' numbers as indices: the vertex shader places a corner by its number.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIndices_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(cells.size() * sizeof(uint16_t)), cells.data(),
                     GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, GLsizei(cells.size()), GL_UNSIGNED_SHORT, nullptr);
    }
    glBindVertexArray(0);
}

// Drawn after the opaque batches at the far plane, so only the pixels they left are shaded.
void GlRenderer::drawSky() {
    // The flag is set by clear and dropped here, so a second flush after the same clear does not
    // paint the sky again.
    if (!sky_.pending) return;
    sky_.pending = false;
    glUseProgram(skyProgram_);
    // The sky lies at depth 1, the value the buffer was cleared to, so the comparison must accept
    // equality or no sky pixel would pass.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The sky leaves the depth alone; writes are switched on again afterwards because the blended
    // batches and the next clear expect them.
    glDepthMask(GL_FALSE);
    drawSkyGrid(skyProgram_, allSkyCells_);
    glDepthMask(GL_TRUE);
}

// To be called before clear and add: clear derives the sky's directions from these matrices and
// cover projects with them. flush draws what has been collected with one camera, so a change of
// camera needs a flush in between.
void GlRenderer::setCamera(const Mat4& view, const Mat4& proj, Vec3 eye) {
    view_ = view;
    proj_ = proj;
    eye_ = eye;
}

// Replaces the ground layers whose source has changed. Entry 0 is not read, since material 0 has
// no texture.
void GlRenderer::setMaterialTextures(const Texture* const textures[int(Material::Count)]) {
    for (int i = 1; i < int(Material::Count); ++i) {
        const Texture* t = textures[i];
        // Sources are told apart by their pointer, so an unchanged pointer means no upload,
        // whatever the pixels hold.
        if (t == materialSources_[i]) continue;
        materialSources_[i] = t;
        // Each layer is 256 × 256; other sizes are resampled to it (nearest texel).
        std::vector<uint8_t> layer(std::size_t(kMaterialSize) * kMaterialSize * 4, 204);
        // A null texture, an empty size or too few bytes leaves the layer at its plain 204, which
        // is neutral after the shader's factor of 1.25.
        if (t && t->width > 0 && t->height > 0 && t->rgba.size() >= std::size_t(t->width) * t->height * 4) {
            for (int y = 0; y < kMaterialSize; ++y)
                for (int x = 0; x < kMaterialSize; ++x) {
                    // Scales with integers, rounding down: in a source 512 wide, column 100 reads
                    // column 200; in one 64 wide, column 255 reads 63, so the last column is not
                    // overstepped.
                    int sx = x * t->width / kMaterialSize, sy = y * t->height / kMaterialSize;
                    std::memcpy(&layer[(std::size_t(y) * kMaterialSize + x) * 4],
                                &t->rgba[(std::size_t(sy) * t->width + sx) * 4], 4);
                }
        }
        glBindTexture(GL_TEXTURE_2D_ARRAY, materialTex_);
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, i - 1, kMaterialSize, kMaterialSize, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        layer.data());
        // The upload replaces just the full-size level, so the smaller ones have to be derived
        // again or distant ground would still show the old texture.
        glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    }
}

// Queues one instance for the next flush; nothing is drawn yet. The texture pointer becomes part
// of the batch key and is followed in flush, so the texture has to live until then.
void GlRenderer::add(Primitive p, const Mat4& model, Color color, const Texture* texture, bool unlit) {
    cover(p, model);
    batches_[BatchKey{p, texture, unlit}].list.push_back({model, color});
}

// As above, but with glow and material given by the caller. A material above 0 puts the instance
// in a separate batch, as ground textures need a shader variant of their own.
void GlRenderer::add(Primitive p, const Instance& instance, const Texture* texture) {
    cover(p, instance.model);
    batches_[BatchKey{p, texture, false, instance.material > 0}].list.push_back(instance);
}

// Marks the sky grid's cells an instance may reach on the screen (a bounding sphere's box,
// under the current camera), so the multisampled frame is resolved only there.
void GlRenderer::cover(Primitive p, const Mat4& model) {
    // Cells matter only when endFrame resolves a multisampled frame, and once all are marked there
    // is nothing left to find out.
    if (!msFbo_ || coveredCount_ == kSkyCells) return;
    auto coverAll = [&] {
        std::fill(std::begin(covered_), std::end(covered_), true);
        coveredCount_ = kSkyCells;
    };
    if (!fullViewport_) return coverAll();
    // The longest of the matrix's first three columns is the largest scale along an axis, so the
    // sphere stays big enough for an instance stretched unevenly.
    float scale = 0;
    for (int c = 0; c < 3; ++c)
        scale = std::max(scale, Vec3{model.at(0, c), model.at(1, c), model.at(2, c)}.magnitude());
    const float r = meshes_[int(p)].radius * scale;
    // Centre of the sphere in view space: the model's translation, which is where the shape's
    // origin ends up.
    const Vec3 v = view_.transformPoint({model.at(0, 3), model.at(1, 3), model.at(2, 3)});
    float x0, x1, y0, y1;      // in normalised device coordinates
    // An orthographic matrix has 1 in its last corner, a perspective one has 0 there.
    if (proj_.at(3, 3) == 1) { // orthographic
        x0 = proj_.at(0, 0) * (v.x - r) + proj_.at(0, 3), x1 = proj_.at(0, 0) * (v.x + r) + proj_.at(0, 3);
        y0 = proj_.at(1, 1) * (v.y - r) + proj_.at(1, 3), y1 = proj_.at(1, 1) * (v.y + r) + proj_.at(1, 3);
    } else {
        // The sphere's bounding cube seen in perspective: its corners' extremes bound it.
        const float dNear = -v.z - r, dFar = -v.z + r;
        // The camera looks along -z, so dNear is the distance to the nearest side. If the sphere
        // touches or passes the camera's plane, dividing by it would give no usable bound, so the
        // whole grid is marked.
        if (dNear <= 1e-3f) return coverAll();
        const float ax = proj_.at(0, 0), ay = proj_.at(1, 1);
        // Which depth gives the extreme depends on the sign of the numerator, so both are tried.
        // With v.x = 2, r = 1 and a distance of 10 the depths are 9 and 11; the left bound is 1 /
        // 11, about 0.09, and the right one 3 / 9, about 0.33, each times ax.
        x0 = std::min((v.x - r) / dNear, (v.x - r) / dFar) * ax,
        x1 = std::max((v.x + r) / dNear, (v.x + r) / dFar) * ax;
        y0 = std::min((v.y - r) / dNear, (v.y - r) / dFar) * ay,
        y1 = std::max((v.y + r) / dNear, (v.y + r) / dFar) * ay;
    }
    // A pixel's samples reach half a pixel past its centre: a pixel's margin on each side.
    const float mx = 2.0f / float(std::max(frameW_, 1)), my = 2.0f / float(std::max(frameH_, 1));
    // Maps -1 to 1 across the screen onto cell numbers from 0; rounding down also keeps places
    // left of the screen negative rather than pulling them into cell 0.
    auto cell = [](float ndc) { return int(std::floor((ndc + 1) * 0.5f * float(kSkyGrid))); };
    // Limits the range to the grid. For an instance wholly off the screen the first cell comes out
    // greater than the last, so the loops mark nothing.
    const int cx0 = std::max(cell(x0 - mx), 0), cx1 = std::min(cell(x1 + mx), kSkyGrid - 1);
    const int cy0 = std::max(cell(y0 - my), 0), cy1 = std::min(cell(y1 + my), kSkyGrid - 1);
    for (int y = cy0; y <= cy1; ++y)
        for (int x = cx0; x <= cx1; ++x) {
            bool& c = covered_[y * kSkyGrid + x];
            // Counts a cell just the first time it is marked, so that coveredCount_ equals
            // kSkyCells exactly when the grid is full.
            coveredCount_ += !c;
            c = true;
        }
}

// Returns the OpenGL texture for t, uploading it on first use, and notes the frame for the sweep
// in beginFrame. The cache goes by serial number, not by address, so pixels are sent once per
// serial until the entry is dropped. A first upload leaves the texture bound to the active unit.
unsigned GlRenderer::textureId(const Texture& t) {
    auto it = textures_.find(t.serial.value());
    if (it != textures_.end()) {
        it->second.lastUsed = frameNumber_;
        return it->second.id;
    }
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    if (!t.rgba.empty() && t.width > 0 && t.height > 0 && t.rgba.size() >= std::size_t(t.width) * t.height * 4) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    } else {
        // Without usable pixels the texture becomes a single texel of t.color, whose channels must
        // lie between 0 and 1; 0.5, for instance, becomes 127.
        uint8_t c[4] = {uint8_t(t.color.r * 255), uint8_t(t.color.g * 255), uint8_t(t.color.b * 255),
                        uint8_t(t.color.a * 255)};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, c);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    textures_[t.serial.value()] = {id, frameNumber_};
    return id;
}

// Makes the square depth texture and its framebuffer, or keeps the present ones if the size fits.
void GlRenderer::ensureShadowMap(int size) {
    if (size == shadowSize_ && shadowTex_) return;
    // The new texture is empty, so drawShadowMap must not take it for the map its stored key
    // describes.
    shadowMapValid_ = false;
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    shadowSize_ = size;
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear filtering combined with the compare mode below is what makes one lookup return a
    // blend of four comparisons rather than a blend of depths.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Beyond the map's edge its border reads as far away: lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float farBorder[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farBorder);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A lookup gives 1, meaning lit, where the point is no farther from the sun than the stored
    // depth; the border's 1 is the farthest depth there is.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // A framebuffer without a colour attachment has to say that none is drawn or read, or OpenGL
    // 3.3 counts it as incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
}

// Untextured lit solids throw shadows; the ground (planes) and sprites (quads) do not.
bool GlRenderer::castsShadow(const BatchKey& key, const Batch& b) {
    // Also used when the cache key is built, so what counts as a caster and what is drawn into the
    // map cannot drift apart.
    return !b.list.empty() && !key.tex && !key.unlit && key.prim != Primitive::Plane && key.prim != Primitive::Quad;
}

// Renders the depth of every opaque caster as the sun sees it, over the part of the view nearest
// the camera: from where the view first meets the ground, `shadowDistance` metres deep (more
// when that start is far away), bounded by a sphere so the map keeps its size as the camera
// turns, and snapped to whole texels so edges do not crawl as it moves.
bool GlRenderer::drawShadowMap() {
    const FrameSettings& s = settings_;
    const Lighting& L = lighting_;
    // Without a map flush leaves the shadow bits out of the variants, and sunlight is added
    // unshadowed.
    if (s.shadowSize <= 0 || !L.hasSun || L.sunIntensity <= 0) return false;
    // The inverse carries the corners of the clip cube back into the world, giving the ends of the
    // view's four corner rays.
    const Mat4 invVP = (proj_ * view_).inverse();
    Vec3 nearC[4], farC[4];
    const float ndc[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        nearC[i] = invVP.transformPoint({ndc[i][0], ndc[i][1], -1});
        farC[i] = invVP.transformPoint({ndc[i][0], ndc[i][1], 1});
    }
    // Depth along the view as a fraction of near → far: linear along each corner ray.
    float start = 1;
    // Finds where the first corner ray crosses the ground, y = 0. A ray from height 10 down to -90
    // crosses at 10 / 100, a tenth of its way. A near corner already at or below the ground puts
    // the start at the camera.
    for (int i = 0; i < 4; ++i) {
        Vec3 a = nearC[i], b = farC[i];
        if (a.y > 0 && b.y < 0) start = std::min(start, a.y / (a.y - b.y));
        else if (a.y <= 0) start = 0;
    }
    if (start >= 1) start = 0;  // the view never meets the ground: shade what is near
    const float depth = (farC[0] - nearC[0]).magnitude();
    const float startM = start * depth;
    // Far starts get a longer stretch: with a shadow distance of 90 and a start 50 m off the span
    // is 90 m, while a start at 200 m gives 160 m.
    const float spanM = std::max(s.shadowDistance, startM * 0.8f);
    // The stretch as fractions of the way from near to far, cut off at the far plane; the lower
    // limit on depth avoids dividing by zero.
    const float t0 = start, t1 = std::min(1.0f, (startM + spanM) / std::max(depth, 1e-3f));
    Vec3 pts[8];
    Vec3 centre{};
    for (int i = 0; i < 4; ++i) {
        pts[i] = nearC[i] + (farC[i] - nearC[i]) * t0;
        pts[4 + i] = nearC[i] + (farC[i] - nearC[i]) * t1;
    }
    // The mean of the eight corners, each counting one eighth.
    for (Vec3 p : pts) centre = centre + p * 0.125f;
    float radius = 0;
    for (Vec3 p : pts) radius = std::max(radius, (p - centre).magnitude());
    // Rounding up to a whole metre hides small rounding differences from frame to frame, which
    // would otherwise change the texel size and undo the snapping below.
    radius = std::ceil(radius);
    // The sun's frame: f along the light, r and u across it.
    Vec3 f = L.sunDirection.normalized();
    // When the light falls almost straight down or up, the y axis is nearly parallel to f and
    // their cross product close to zero, so z takes its place.
    Vec3 up = std::fabs(f.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    Vec3 r = cross(up, f).normalized();
    Vec3 u = cross(f, r);
    // World width of one texel. With a radius of 64 m and a map of 2048 it is 0.0625 m, and a
    // centre at 10.10 snaps to 161 texels, 10.0625.
    const float texel = 2 * radius / float(s.shadowSize);
    float cx = std::floor(dot(centre, r) / texel) * texel, cy = std::floor(dot(centre, u) / texel) * texel;
    float cz = dot(centre, f);
    const float back = radius + 120;  // casters up to 120 m towards the sun still shade the view
    const float zMin = cz - back, zMax = cz + radius;
    Mat4 lightVP;
    // Fills in an orthographic projection by columns. The first two rows map the circle's width
    // around cx and cy to -1 to 1, and the third maps zMin to -1 and zMax to 1, so depth grows
    // away from the sun.
    for (int c = 0; c < 3; ++c) {
        float rc = c == 0 ? r.x : c == 1 ? r.y : r.z;
        float uc = c == 0 ? u.x : c == 1 ? u.y : u.z;
        float fc = c == 0 ? f.x : c == 1 ? f.y : f.z;
        lightVP.at(0, c) = rc / radius;
        lightVP.at(1, c) = uc / radius;
        lightVP.at(2, c) = 2 * fc / (zMax - zMin);
    }
    lightVP.at(0, 3) = -cx / radius;
    lightVP.at(1, 3) = -cy / radius;
    lightVP.at(2, 3) = -(zMax + zMin) / (zMax - zMin);
    // Takes -1 to 1 to the 0 to 1 that texture coordinates and stored depths use. The last rows of
    // this matrix and of lightVP are not set here, so both need Mat4 to start out as the identity.
    Mat4 bias;
    for (int i = 0; i < 3; ++i) {
        bias.at(i, i) = 0.5f;
        bias.at(i, 3) = 0.5f;
    }
    // Set before the cache is consulted, because setFrameUniforms needs it even when the map is
    // not drawn again.
    shadowMatrix_ = bias * lightVP;
    shadowTexelWorld_ = texel;

    // A map drawn from the same light, fit and casters is still right: a still scene keeps it.
    std::vector<float>& key = shadowKeyScratch_;
    key.assign(lightVP.m, lightVP.m + 16);
    key.push_back(float(s.shadowSize));
    for (auto& [bk, b] : batches_) {
        if (!castsShadow(bk, b)) continue;
        // Shape and count go ahead of the matrices, so two different sets of batches cannot yield
        // the same sequence by accident of where one list ends.
        key.push_back(float(int(bk.prim)));
        key.push_back(float(b.list.size()));
        for (const Instance& i : b.list) key.insert(key.end(), i.model.m, i.model.m + 16);
    }
    // Has to come before the comparison, since a change of size clears shadowMapValid_.
    ensureShadowMap(s.shadowSize);
    if (shadowMapValid_ && key == shadowKey_) return true;
    // Swapping stores the new key and hands the old one's memory to the scratch vector for the
    // next flush, without copying.
    std::swap(shadowKey_, key);
    shadowMapValid_ = true;
    ++shadowMapRenders_;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, s.shadowSize, s.shadowSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Only the faces turned away from the sun: half the triangles, and a lit face never
    // shadows itself (faces lit at a grazing angle no longer darken).
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths a little away from the sun, more on steep faces, which works against
    // surfaces shadowing themselves.
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(depthProgram_);
    // The projection without the bias, as rasterising needs -1 to 1; the biased matrix is for the
    // lookup.
    glUniformMatrix4fv(glGetUniformLocation(depthProgram_, "uLightViewProj"), 1, GL_FALSE, lightVP.m);
    for (auto& [bk, b] : batches_)
        if (castsShadow(bk, b)) drawBatch(bk.prim, b);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glViewport(0, 0, frameW_, frameH_);
    return true;
}

// Sets what stays the same during a flush. Uniform values belong to a program, so flush calls this
// once for each program it uses, and the program is left in use.
void GlRenderer::setFrameUniforms(unsigned prog) {
    glUseProgram(prog);
    // A uniform that a variant compiled away has location -1, which OpenGL silently ignores, so
    // one function can serve all variants.
    auto loc = [&](const char* n) { return glGetUniformLocation(prog, n); };
    const Mat4 viewProj = proj_ * view_;  // once per flush, not once per vertex
    glUniformMatrix4fv(loc("uViewProj"), 1, GL_FALSE, viewProj.m);
    glUniform3f(loc("uEye"), eye_.x, eye_.y, eye_.z);
    const Lighting& L = lighting_;
    // Hemisphere ambient: the ambient colour a little stronger from the sky, dimmer and warmer
    // from the ground, about as bright as the flat term on average.
    glUniform3f(loc("uSkyAmbient"), L.ambient.r * 1.25f, L.ambient.g * 1.25f, L.ambient.b * 1.3f);
    // With a grey ambient of 0.4, red is 0.5 for a face looking up and 0.26 for one looking down;
    // a wall gets the middle, 0.38.
    glUniform3f(loc("uGroundAmbient"), L.ambient.r * 0.65f, L.ambient.g * 0.6f, L.ambient.b * 0.5f);
    Vec3 sd = L.sunDirection.normalized();
    glUniform3f(loc("uSunDir"), sd.x, sd.y, sd.z);
    glUniform3f(loc("uSunColor"), L.sunColor.r * L.sunIntensity, L.sunColor.g * L.sunIntensity,
                L.sunColor.b * L.sunIntensity);
    glUniform1f(loc("uNight"), L.night());
    // The shader's arrays hold eight lights, so the first eight in the list count and the rest are
    // passed over.
    int n = int(std::min<std::size_t>(L.points.size(), 8));
    glUniform1i(loc("uPointCount"), n);
    for (int i = 0; i < n; ++i) {
        const PointLight& p = L.points[std::size_t(i)];
        std::string idx = "[" + std::to_string(i) + "]";
        glUniform3f(loc(("uPointPos" + idx).c_str()), p.position.x, p.position.y, p.position.z);
        glUniform3f(loc(("uPointColor" + idx).c_str()), p.color.r * p.intensity, p.color.g * p.intensity,
                    p.color.b * p.intensity);
        glUniform1f(loc(("uPointRange" + idx).c_str()), p.range);
    }
    glUniform3f(loc("uFogColor"), L.fogColor.r, L.fogColor.g, L.fogColor.b);
    glUniform2f(loc("uFogRange"), L.fogStart, L.fogEnd);
    // Texture units, which must match the ones flush binds: 0 for the batch's texture, 1 for the
    // ground layers, 2 for the shadow map.
    glUniform1i(loc("uTex"), 0);
    glUniform1i(loc("uMaterials"), 1);
    glUniform1i(loc("uShadowMap"), 2);
    glUniform4f(loc("uMaterialTile"), kMaterialTile[0], kMaterialTile[1], kMaterialTile[2], kMaterialTile[3]);
    glUniformMatrix4fv(loc("uShadowMatrix"), 1, GL_FALSE, shadowMatrix_.m);
    // One and a half texels of the map in world units, so the offset against acne follows the
    // map's resolution.
    glUniform1f(loc("uShadowOffset"), shadowsDrawn_ ? shadowTexelWorld_ * 1.5f : 0.0f);
    // The step of one texel in the map's 0 to 1 coordinates, from which the shader spaces its
    // lookups.
    glUniform1f(loc("uShadowTexel"), shadowSize_ > 0 ? 1.0f / float(shadowSize_) : 0.0f);
}

// Draws everything queued since the last flush and empties the lists. Needs the camera, the
// lighting and beginFrame's settings to be in place.
void GlRenderer::flush() {
    drawCalls_ = 0;
    triangles_ = 0;
    // Uploads come first because drawShadowMap, too, draws from these buffers.
    for (auto& [key, b] : batches_)
        if (!b.list.empty()) prepareBatch(key.prim, b);
    shadowsDrawn_ = drawShadowMap();
    // The states are set in full here, as the shadow pass changes several of them, and it does so
    // only when the map is drawn afresh.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // world space is left-handed: outward faces wind clockwise on screen
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, materialTex_);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadowsDrawn_ ? shadowTex_ : 0);
    glActiveTexture(GL_TEXTURE0);
    // A batch is judged as a whole: one instance with an alpha below 0.999 sends the entire batch
    // to the blended pass, as do a texture or unlit shading.
    auto opaque = [](const BatchKey& key, const std::vector<Instance>& list) {
        if (key.tex || key.unlit) return false;
        for (const Instance& i : list)
            if (i.color.a < 0.999f) return false;
        return true;
    };
    // What every lit batch of this flush shades with: the sun (and its shadow filter), point
    // lights and fog.
    int lightBits =
        (lighting_.hasSun ? kSun : 0) | (lighting_.points.empty() ? 0 : kPoints) | (lighting_.fog ? kFog : 0);
    // Adding works like setting bits because the two-bit field is still 0. Nine lookups become 3,
    // four become 2 and one becomes 1, the indices that program uses to choose the define.
    if (shadowsDrawn_) lightBits += kShadowTaps1 * (settings_.shadowTaps > 4 ? 3 : settings_.shadowTaps > 1 ? 2 : 1);
    // Opaque batches first without blending, then textured and see-through ones over them.
    bool ready[kVariants] = {};
    for (int pass = 0; pass < 2; ++pass) {
        bool cutout = pass == 1;
        // Between the passes, so that opaque parts keep the sky from being shaded behind them
        // while see-through ones still blend with it.
        if (cutout) drawSky();
        if (cutout) {
            glEnable(GL_BLEND);
            // Alpha adds up as coverage, so a multisampled frame can be laid over the sky.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        // Forgotten at the start of each pass, as drawSky may have put another program in use.
        int current = -1;
        for (auto& [key, b] : batches_) {
            // Skips empty batches and those that belong to the other pass: opaque ones in the
            // second, the rest in the first.
            if (b.list.empty() || opaque(key, b.list) == cutout) continue;
            int variant = (cutout ? kCutout : 0) | (key.materials ? kMaterials : 0) | lightBits;
            // An unlit batch ignores the sun, its shadows and point lights but keeps the fog.
            // Dropping the unused bits also avoids building several programs that shade alike.
            if (key.unlit) variant = (variant & ~(kSun | kPoints | kShadowTapsMask)) | kUnlit;
            if (variant != current) {
                std::string err;
                unsigned prog = program(variant, err);
                // If a variant cannot be built, its batches are left out of this flush and the
                // others are still drawn.
                if (!prog) {
                    logError(err);
                    continue;
                }
                current = variant;
                // The first use in a flush fills in the uniforms; after that, switching back to
                // the program is enough.
                if (!ready[variant]) {
                    setFrameUniforms(prog);
                    ready[variant] = true;
                } else {
                    glUseProgram(prog);
                }
            }
            // Closed meshes drop their back faces before rasterising; planes and quads are two-sided.
            if (key.prim != Primitive::Plane && key.prim != Primitive::Quad)
                glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
            glBindTexture(GL_TEXTURE_2D, key.tex ? textureId(*key.tex) : whiteTex_);
            drawBatch(key.prim, b);
        }
    }
    // Only the instances go; the batches stay in the map with their buffers and lists' memory,
    // ready for the next flush.
    for (auto& [key, b] : batches_) b.list.clear();
    // Leaves culling off, counter-clockwise front faces and blending on for whatever is drawn
    // next.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glEnable(GL_BLEND);
}

// Returns w × h pixels of the window's framebuffer as RGBA bytes, top row first. With
// multisampling the picture arrives there in endFrame, so that has to run before.
std::vector<uint8_t> GlRenderer::readPixels(int w, int h) const {
    std::vector<uint8_t> px(std::size_t(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // OpenGL reads bottom-up; images are top-down.
    std::vector<uint8_t> flipped(px.size());
    // Row y goes to row h - 1 - y: with a height of 600, the first row read lands in row 599.
    for (int y = 0; y < h; ++y)
        std::copy_n(px.begin() + std::ptrdiff_t(y) * w * 4, w * 4, flipped.begin() + std::ptrdiff_t(h - 1 - y) * w * 4);
    return flipped;
}

} // namespace engine::gl
