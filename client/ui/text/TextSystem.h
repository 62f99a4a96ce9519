#pragma once
// The fonts of every weight and language, and the one glyph atlas they share. Chains are read
// from the font file (which files, in which order, per weight and per language) and made when a
// weight and language is first asked for; a file that cannot be read is reported naming it and
// the next file of its chain serves instead.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/ui/text/BakedFont.h"
#include "client/ui/text/FontChain.h"
#include "client/ui/text/GlyphAtlas.h"
#include "client/ui/text/TextLayout.h"

namespace clientui {

class TextSystem {
  public:
    // Reads the font file; false with `error` set when it cannot be read or parsed. A font file
    // with "baked": "glyphs.json" names faces baked at build time (BakedFont.h) instead of font
    // files: the web build's.
    bool Load(const std::filesystem::path& fontFile, std::string& error);
    // The same from text already read (tests, a web build's packaged copy).
    void Configure(nlohmann::json config, std::vector<std::string> dirs);

    // The chain for a weight ("regular", "bold") and language; an unknown weight uses the first
    // one, an unknown language the weight's "default" chain.
    const FontChain& Chain(const std::string& weight, const std::string& language);
    GlyphAtlas& atlas() { return atlas_; }

    // Rasterises every glyph `texts` need in each of `languages` (for the web build's baked atlas
    // and to move the cost to start-up).
    void Warm(const std::vector<std::string>& texts, const std::vector<std::string>& languages,
              const std::vector<std::string>& weights);

    // The chain entries (as written in the font file) of every face read so far, with their chain.
    struct FaceUse {
        std::string entry;
        const FontChain* chain;
        int face;
    };
    const std::vector<FaceUse>& faceUses() const { return faceUses_; }
    bool baked() const { return baked_ != nullptr; }

    // Files that could not be read, each named once.
    const std::vector<std::string>& problems() const { return problems_; }

  private:
    std::string Resolve(const std::string& name) const;

    nlohmann::json config_;
    std::vector<std::string> dirs_;
    FontFiles files_;
    std::map<std::string, std::unique_ptr<FontChain>> chains_;
    GlyphAtlas atlas_;
    std::shared_ptr<const BakedFonts> baked_;
    std::vector<FaceUse> faceUses_;
    std::vector<std::string> problems_;
};

}  // namespace clientui
