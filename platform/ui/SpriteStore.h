#pragma once
// Pictures that arrive while the game runs (downloaded icons), by sprite name, for the renderer
// to draw like the art set's own sprites. Images hold this name in `sprite`.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

struct SpritePixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows top first
};

class SpriteStore {
  public:
    static SpriteStore& Shared();

    // Decodes an encoded picture (PNG, JPEG ...) into `name`; false (nothing stored) when the
    // bytes are no picture or larger than kMaxSide on a side.
    bool AddEncoded(const std::string& name, const std::string& bytes, std::string& error);
    const SpritePixels* Find(const std::string& name) const;
    // Bumped whenever a sprite is added, so a renderer knows to look.
    uint64_t version() const { return version_; }
    void Clear();

    static constexpr int kMaxSide = 1024;

  private:
    std::map<std::string, SpritePixels> sprites_;
    uint64_t version_ = 0;
};

}  // namespace platform
