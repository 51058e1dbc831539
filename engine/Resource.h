#pragma once
// Resource types: textures, sprites, audio clips, fonts and templates. Resources are shared
// and immutable once registered; fields hold them as shared pointers.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class ResourceKind { Texture, Sprite, AudioClip, Font, Template };
const char* resourceKindName(ResourceKind k);

struct Resource {
    explicit Resource(ResourceKind k) : kind(k) {}
    virtual ~Resource() = default;
    ResourceKind kind;
    std::string name;      ///< full resource name, "Folder/Name"
    std::string shortName() const;  ///< last segment of the name
};

/// A number given to one texture object only, never again in the process (a copy gets its own):
/// caches of uploaded pixels key by it, since a freed texture's address can come back.
class TextureSerial {
public:
    TextureSerial() : value_(next()) {}
    TextureSerial(const TextureSerial&) : TextureSerial() {}
    TextureSerial& operator=(const TextureSerial&) { return *this; }
    uint64_t value() const { return value_; }

private:
    static uint64_t next() {
        static std::atomic<uint64_t> counter{0};
        return ++counter;
    }
    uint64_t value_;
};

struct Texture : Resource {
    Texture() : Resource(ResourceKind::Texture) {}
    TextureSerial serial;
    int width = 0, height = 0;
    Color color = Color::white();       ///< fill colour of a generated texture
    std::vector<uint8_t> rgba;          ///< pixels, row 0 at the top; empty for a plain fill
};

struct Sprite : Resource {
    Sprite() : Resource(ResourceKind::Sprite) {}
    std::shared_ptr<Texture> texture;
    float width() const { return texture ? float(texture->width) : 0.0f; }
    float height() const { return texture ? float(texture->height) : 0.0f; }
};

struct AudioClip : Resource {
    AudioClip() : Resource(ResourceKind::AudioClip) {}
    double duration = 0;                ///< seconds
    int sampleRate = 44100;
    /// Mono samples; empty for a silent generated clip. A clip read from a file has its length
    /// and rate from the file's header, and its samples only once `loadSamples` ran.
    std::vector<float> samples;
    /// Reads the samples of a clip listed from its file's header; cleared once run.
    std::function<void(AudioClip&)> readSamples;
};

/// Reads the clip's samples if they are still in its file (on the thread that plays the clip,
/// before a mixer sees it). A headless run never plays, so it never reads them.
inline void loadSamples(AudioClip& clip) {
    if (!clip.readSamples) return;
    auto read = std::move(clip.readSamples);
    clip.readSamples = nullptr;
    read(clip);
}

struct Font : Resource {
    Font() : Resource(ResourceKind::Font) {}
    std::string file;
};

struct TemplateData;  // the parsed description a template is built from (scene loader)
struct Template : Resource {
    Template() : Resource(ResourceKind::Template) {}
    std::shared_ptr<const TemplateData> data;
};

using TextureRef = std::shared_ptr<Texture>;
using SpriteRef = std::shared_ptr<Sprite>;
using AudioClipRef = std::shared_ptr<AudioClip>;
using FontRef = std::shared_ptr<Font>;
using TemplateRef = std::shared_ptr<Template>;

template <class T> struct ResourceKindOf;
template <> struct ResourceKindOf<Texture> { static constexpr ResourceKind value = ResourceKind::Texture; };
template <> struct ResourceKindOf<Sprite> { static constexpr ResourceKind value = ResourceKind::Sprite; };
template <> struct ResourceKindOf<AudioClip> { static constexpr ResourceKind value = ResourceKind::AudioClip; };
template <> struct ResourceKindOf<Font> { static constexpr ResourceKind value = ResourceKind::Font; };
template <> struct ResourceKindOf<Template> { static constexpr ResourceKind value = ResourceKind::Template; };

} // namespace engine
