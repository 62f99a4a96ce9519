/*
 * Decodes pictures held in memory with stb_image and keeps their RGBA pixels by name in one shared
 * store. A failed add sets the error text and leaves both the stored sprites and the version
 * untouched.
 */
#include "platform/ui/SpriteStore.h"

#include <limits>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform {

SpriteStore& SpriteStore::Shared() {
    static SpriteStore store;
    return store;
}

bool SpriteStore::AddEncoded(const std::string& name, const std::string& bytes, std::string& error) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "no picture data";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // Reads only the picture's header, so an oversized picture is turned away before memory for
    // its pixels is allocated.
    if (!stbi_info_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &channels)) {
        error = std::string("not a picture: ") + stbi_failure_reason();
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " is too large";
        return false;
    }
    // The final 4 asks for RGBA whatever the file holds, which is why the copy below counts 4
    // bytes per pixel and not `channels`.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        error = std::string("picture does not decode: ") + stbi_failure_reason();
        return false;
    }
    SpritePixels sprite;
    sprite.width = w;
    sprite.height = h;
    sprite.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    // An existing name is overwritten in place, so a pointer from an earlier Find then shows the
    // new picture.
    sprites_[name] = std::move(sprite);
    ++version_;
    return true;
}

const SpritePixels* SpriteStore::Find(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

void SpriteStore::Clear() {
    sprites_.clear();
    // Pointers handed out by Find dangle from here on; the new version tells a renderer that the
    // set changed.
    ++version_;
}

}  // namespace platform
