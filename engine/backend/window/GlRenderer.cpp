#include "engine/backend/window/GlRenderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>

#include "engine/Log.h"

namespace engine::gl {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iExtra;
uniform mat4 uViewProj;
flat out vec4 vExtra;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    // For a translate-rotate-scale model, M·S⁻²·n equals the inverse transpose applied to n.
    vec3 s2 = vec3(dot(iModel[0].xyz, iModel[0].xyz), dot(iModel[1].xyz, iModel[1].xyz), dot(iModel[2].xyz, iModel[2].xyz));
    vNormal = mat3(iModel) * (aNormal / max(s2, vec3(1e-8)));
    vUv = aUv;
    vColor = iColor;
    vExtra = iExtra;
    gl_Position = uViewProj * w;
}
)";

// Two variants: opaque (no texture, no discard, so the rasteriser can reject hidden fragments
// before shading them) and CUTOUT (textured or see-through, blended).
const char* kFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vExtra;
uniform sampler2D uTex;
uniform bool uUnlit;
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform bool uHasSun;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uPointCount;
uniform vec3 uPointPos[8];
uniform vec3 uPointColor[8];
uniform float uPointRange[8];
uniform bool uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
#ifdef CUTOUT
    vec4 base = vColor * texture(uTex, vUv);
    if (base.a < 0.01) discard;
#else
    vec4 base = vColor;
#endif
    vec3 c = base.rgb;
    if (!uUnlit) {
        vec3 n = normalize(vNormal);
        vec3 light = uAmbient;
        if (uHasSun) light += uSunColor * max(dot(n, -uSunDir), 0.0);
        for (int i = 0; i < uPointCount; ++i) {
            vec3 d = uPointPos[i] - vWorld;
            float dist = length(d);
            float att = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
            light += uPointColor[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * att * att;
        }
        c = mix(c * light, c, vExtra.x);
    }
    if (uFog) {
        float f = clamp((length(vWorld - uEye) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
        c = mix(c, uFogColor, f);
    }
    fragColor = vec4(c, base.a);
}
)";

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
    v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, u, w});
}

// The box is indexed: 24 vertices shared by 36 indices, so the software rasteriser shades each
// corner of a face once.
std::vector<float> boxData(std::vector<uint16_t>& indices) {
    std::vector<float> v;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 n : normals) {
        Vec3 a = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        Vec3 b = cross(n, a);
        Vec3 c = n * 0.5f;
        Vec3 p[4] = {c - a * 0.5f - b * 0.5f, c + a * 0.5f - b * 0.5f, c + a * 0.5f + b * 0.5f, c - a * 0.5f + b * 0.5f};
        float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        auto base = uint16_t(v.size() / 8);
        for (int i = 0; i < 4; ++i) pushVertex(v, p[i], n, uv[i][0], uv[i][1]);
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(uint16_t(base + i));
    }
    return v;
}

// Cylinder of diameter 1 and height 2 along y, as engines' primitives usually are.
std::vector<float> cylinderData() {
    std::vector<float> v;
    const int seg = 24;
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
    const int seg = 20;
    const float ny = 0.5f / std::sqrt(4.0f + 0.25f), nr = 2.0f / std::sqrt(4.0f + 0.25f);
    for (int i = 0; i < seg; ++i) {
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
    auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
        tri(a, b, c, n);
        tri(a, c, d, n);
    };
    Vec3 nl = Vec3{-1, 0.5f, 0}.normalized(), nr = Vec3{1, 0.5f, 0}.normalized();
    tri(l0, t0, r0, {0, 0, -1});
    tri(l1, r1, t1, {0, 0, 1});
    quad(l0, l1, t1, t0, nl);
    quad(r0, t0, t1, r1, nr);
    quad(l0, r0, r1, l1, {0, -1, 0});
    return v;
}

std::vector<float> sphereData() {
    std::vector<float> v;
    const int rings = 12, seg = 24;
    auto at = [](int r, int s) {
        float th = kPi * float(r) / rings, ph = 2 * kPi * float(s) / seg;
        return Vec3{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < seg; ++s) {
            Vec3 a = at(r, s), b = at(r + 1, s), c = at(r + 1, s + 1), d = at(r, s + 1);
            for (Vec3 p : {a, c, b, a, d, c}) pushVertex(v, p * 0.5f, p, 0, 0);
        }
    return v;
}

// A 10×10 plane in x-z facing up, and a unit quad in x-y facing −z (sprites, camera-facing).
std::vector<float> planeData() {
    std::vector<float> v;
    Vec3 p[4] = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i : {0, 2, 1, 0, 3, 2}) pushVertex(v, p[i], {0, 1, 0}, uv[i][0], uv[i][1]);
    return v;
}

std::vector<float> quadData() {
    std::vector<float> v;
    Vec3 p[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i : {0, 1, 2, 0, 2, 3}) pushVertex(v, p[i], {0, 0, -1}, uv[i][0], uv[i][1]);
    return v;
}

} // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    for (auto& m : meshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ebo) glDeleteBuffers(1, &m.ebo);
        if (m.instanceVbo) glDeleteBuffers(1, &m.instanceVbo);
    }
    for (auto& [t, id] : textures_) glDeleteTextures(1, &id);
    if (whiteTex_) glDeleteTextures(1, &whiteTex_);
    for (unsigned p : programs_)
        if (p) glDeleteProgram(p);
}

bool GlRenderer::init(std::string& err) {
    for (int variant = 0; variant < 2; ++variant) {
        unsigned vs = compile(GL_VERTEX_SHADER, kVertex, err);
        if (!vs) return false;
        std::string fsSource = std::string("#version 330 core\n") + (variant ? "#define CUTOUT 1\n" : "") + kFragment;
        unsigned fs = compile(GL_FRAGMENT_SHADER, fsSource.c_str(), err);
        if (!fs) return false;
        unsigned& prog = programs_[variant];
        prog = glCreateProgram();
        glAttachShader(prog, vs);
        glAttachShader(prog, fs);
        glLinkProgram(prog);
        glDeleteShader(vs);
        glDeleteShader(fs);
        int ok = 0;
        glGetProgramiv(prog, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048];
            glGetProgramInfoLog(prog, sizeof log, nullptr, log);
            err = std::string("shader link: ") + log;
            return false;
        }
    }
    buildMeshes();
    uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTex_);
    glBindTexture(GL_TEXTURE_2D, whiteTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

void GlRenderer::uploadMesh(Primitive p, const std::vector<float>& data, const std::vector<uint16_t>& indices) {
    Mesh& m = meshes_[int(p)];
    m.vertexCount = int(data.size() / 8);
    m.indexCount = int(indices.size());
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    if (!indices.empty()) {
        glGenBuffers(1, &m.ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                     GL_STATIC_DRAW);
    }
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glGenBuffers(1, &m.instanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.instanceVbo);
    const GLsizei istride = sizeof(Instance);
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(GLuint(3 + i));
        glVertexAttribPointer(GLuint(3 + i), 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(i * 4 * sizeof(float)));
        glVertexAttribDivisor(GLuint(3 + i), 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(7, 1);
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offsetof(Instance, glow)));
    glVertexAttribDivisor(8, 1);
    glBindVertexArray(0);
}

void GlRenderer::buildMeshes() {
    std::vector<uint16_t> boxIndices;
    std::vector<float> box = boxData(boxIndices);
    uploadMesh(Primitive::Box, box, boxIndices);
    uploadMesh(Primitive::Cylinder, cylinderData(), {});
    uploadMesh(Primitive::Sphere, sphereData(), {});
    uploadMesh(Primitive::Plane, planeData(), {});
    uploadMesh(Primitive::Quad, quadData(), {});
    uploadMesh(Primitive::Cone, coneData(), {});
    uploadMesh(Primitive::Wedge, wedgeData(), {});
}

void GlRenderer::setViewport(int x, int y, int w, int h) { glViewport(x, y, w, h); }

void GlRenderer::clear(int clearFlags, Color bg) {
    glDepthMask(GL_TRUE);
    if (clearFlags == 3) return;
    if (clearFlags == 2) {
        glClear(GL_DEPTH_BUFFER_BIT);
        return;
    }
    if (clearFlags == 0) bg = Color{0.53f, 0.74f, 0.92f, 1};  // sky
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::setCamera(const Mat4& view, const Mat4& proj, Vec3 eye) {
    view_ = view;
    proj_ = proj;
    eye_ = eye;
}

void GlRenderer::add(Primitive p, const Mat4& model, Color color, const Texture* texture, bool unlit) {
    batches_[BatchKey{p, texture, unlit}].push_back({model, color});
}

void GlRenderer::add(Primitive p, const Instance& instance, const Texture* texture) {
    batches_[BatchKey{p, texture, false}].push_back(instance);
}

unsigned GlRenderer::textureId(const Texture& t) {
    auto it = textures_.find(&t);
    if (it != textures_.end()) return it->second;
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    if (!t.rgba.empty() && t.width > 0 && t.height > 0 && t.rgba.size() >= std::size_t(t.width) * t.height * 4) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    } else {
        uint8_t c[4] = {uint8_t(t.color.r * 255), uint8_t(t.color.g * 255), uint8_t(t.color.b * 255),
                        uint8_t(t.color.a * 255)};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, c);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    textures_[&t] = id;
    return id;
}

void GlRenderer::setFrameUniforms(unsigned prog) {
    glUseProgram(prog);
    auto loc = [&](const char* n) { return glGetUniformLocation(prog, n); };
    const Mat4 viewProj = proj_ * view_;  // once per flush, not once per vertex
    glUniformMatrix4fv(loc("uViewProj"), 1, GL_FALSE, viewProj.m);
    glUniform3f(loc("uEye"), eye_.x, eye_.y, eye_.z);
    const Lighting& L = lighting_;
    glUniform3f(loc("uAmbient"), L.ambient.r, L.ambient.g, L.ambient.b);
    glUniform1i(loc("uHasSun"), L.hasSun);
    Vec3 sd = L.sunDirection.normalized();
    glUniform3f(loc("uSunDir"), sd.x, sd.y, sd.z);
    glUniform3f(loc("uSunColor"), L.sunColor.r * L.sunIntensity, L.sunColor.g * L.sunIntensity,
                L.sunColor.b * L.sunIntensity);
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
    glUniform1i(loc("uFog"), L.fog);
    glUniform3f(loc("uFogColor"), L.fogColor.r, L.fogColor.g, L.fogColor.b);
    glUniform2f(loc("uFogRange"), L.fogStart, L.fogEnd);
    glUniform1i(loc("uTex"), 0);
}

void GlRenderer::flush() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // world space is left-handed: outward faces wind clockwise on screen
    glActiveTexture(GL_TEXTURE0);
    drawCalls_ = 0;
    auto opaque = [](const BatchKey& key, const std::vector<Instance>& list) {
        if (key.tex || key.unlit) return false;
        for (const Instance& i : list)
            if (i.color.a < 0.999f) return false;
        return true;
    };
    // Opaque batches first without blending, then textured and see-through ones over them.
    for (int pass = 0; pass < 2; ++pass) {
        bool cutout = pass == 1;
        if (cutout) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        setFrameUniforms(programs_[pass]);
        GLint unlitLoc = glGetUniformLocation(programs_[pass], "uUnlit");
        for (auto& [key, list] : batches_) {
            if (list.empty() || opaque(key, list) == cutout) continue;
            Mesh& m = meshes_[int(key.prim)];
            // Closed boxes drop their back faces before rasterising; other meshes are two-sided.
            if (key.prim == Primitive::Box) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
            glBindTexture(GL_TEXTURE_2D, key.tex ? textureId(*key.tex) : whiteTex_);
            glUniform1i(unlitLoc, key.unlit);
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, m.instanceVbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.size() * sizeof(Instance)), list.data(), GL_STREAM_DRAW);
            if (m.indexCount)
                glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, GLsizei(list.size()));
            else
                glDrawArraysInstanced(GL_TRIANGLES, 0, m.vertexCount, GLsizei(list.size()));
            ++drawCalls_;
        }
    }
    for (auto& [key, list] : batches_) list.clear();
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glEnable(GL_BLEND);
}

std::vector<uint8_t> GlRenderer::readPixels(int w, int h) const {
    std::vector<uint8_t> px(std::size_t(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // OpenGL reads bottom-up; images are top-down.
    std::vector<uint8_t> flipped(px.size());
    for (int y = 0; y < h; ++y)
        std::copy_n(px.begin() + std::ptrdiff_t(y) * w * 4, w * 4, flipped.begin() + std::ptrdiff_t(h - 1 - y) * w * 4);
    return flipped;
}

} // namespace engine::gl
