/*
 * Turns a JSON font file into font chains, built on first use and cached by weight and language.
 * Load either reads baked faces, whose glyphs go straight into the shared atlas, or gathers the
 * directories in which font files are looked up. Both paths go through Configure, which drops the
 * chains made before, so references handed out by Chain end there. Chain walks the fonts listed
 * for its weight and language, skips those it cannot use and logs why; Warm runs texts through the
 * chains to fill the atlas ahead of use.
 */
#include "client/ui/text/TextSystem.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/log/Debug.h"

namespace clientui {

using nlohmann::json;

bool TextSystem::Load(const std::filesystem::path& fontFile, std::string& error) {
    std::ifstream in(fontFile);
    if (!in) {
        error = "fonts " + fontFile.filename().string() + ": cannot be read";
        return false;
    }
    json config;
    try {
        config = json::parse(in);
    } catch (const std::exception& e) {
        error = "fonts " + fontFile.filename().string() + ": " + e.what();
        return false;
    }
    if (config.contains("baked")) {
        if (!config["baked"].is_string()) {
            error = "fonts " + fontFile.filename().string() + ": \"baked\" must name a file";
            return false;
        }
        // Read into a fresh object before Configure runs, so a baked file that fails leaves the
        // fonts already in use untouched.
        auto fonts = std::make_shared<BakedFonts>();
        if (!ReadBakedFonts(fontFile.parent_path() / config["baked"].get<std::string>(), *fonts, error)) {
            error = "fonts: " + error;
            return false;
        }
        // Has to come before baked_ is set below, because Configure resets it. No directories are
        // needed: baked entries are found by name and do not reach Resolve.
        Configure(std::move(config), {});
        atlas_.LoadBaked(fonts->atlasWidth, fonts->atlasHeight, std::move(fonts->atlasPixels));
        // Glyphs are filed under the face's address. Moving the shared_ptr into baked_ afterwards
        // leaves the faces where they are, so those addresses still fit.
        for (const auto& [name, face] : fonts->faces)
            for (const auto& [glyph, place] : face->atlas) atlas_.AddBakedGlyph(face.get(), glyph, place);
        baked_ = std::move(fonts);
        error.clear();
        return true;
    }
    // Order is priority: the environment's directories are searched before the font file's own.
    // "/a::/b" gives /a and /b, the empty piece being dropped.
    std::vector<std::string> dirs;
    if (const char* extra = std::getenv("QT_FONT_DIRS")) {
        std::stringstream list(extra);
        for (std::string d; std::getline(list, d, ':');)
            if (!d.empty()) dirs.push_back(d);
    }
    if (config.contains("dirs") && config["dirs"].is_array())
        for (const json& d : config["dirs"])
            if (d.is_string()) dirs.push_back(d.get<std::string>());
    Configure(std::move(config), std::move(dirs));
    error.clear();
    return true;
}

// chains_ and faceUses_ are emptied together, since a FaceUse holds a bare pointer to a chain that
// chains_ owns.
void TextSystem::Configure(json config, std::vector<std::string> dirs) {
    config_ = std::move(config);
    dirs_ = std::move(dirs);
    chains_.clear();
    faceUses_.clear();
    baked_.reset();
}

std::string TextSystem::Resolve(const std::string& name) const {
    if (std::filesystem::path(name).is_absolute()) return name;
    for (const std::string& d : dirs_) {
        // With an error code, exists() reports a directory it cannot look into as false instead of
        // throwing, and the search goes on.
        std::error_code ec;
        auto p = std::filesystem::path(d) / name;
        if (std::filesystem::exists(p, ec)) return p.string();
    }
    return name;  // not found: the error names it as written
}

const FontChain& TextSystem::Chain(const std::string& weight, const std::string& language) {
    const json* weights = config_.contains("chains") && config_["chains"].is_object() ? &config_["chains"] : nullptr;
    std::string w = weight;
    // The JSON object keeps its keys sorted, so the first weight is the alphabetical one: "bold"
    // comes before "regular", whatever the file's order.
    if (weights && !weights->contains(w) && !weights->empty()) w = weights->begin().key();
    std::string lang = language;
    if (!weights || !weights->contains(w) || !(*weights)[w].contains(lang)) lang = "default";
    // Built after the fallbacks, so unknown names share a chain: "bold" with an unlisted language
    // becomes "bold/default" and is made once.
    const std::string key = w + "/" + lang;
    if (auto it = chains_.find(key); it != chains_.end()) return *it->second;

    auto chain = std::make_unique<FontChain>();
    if (weights && weights->contains(w) && (*weights)[w].contains(lang) && (*weights)[w][lang].is_array())
        for (const json& entry : (*weights)[w][lang]) {
            if (!entry.is_string()) continue;
            std::string name = entry.get<std::string>();
            const std::string written = name;
            if (baked_) {
                // Baked faces are matched by the whole entry, "#" part included; an entry that is
                // missing is not tried as a font file.
                auto it = baked_->faces.find(written);
                if (it != baked_->faces.end()) {
                    faceUses_.push_back({written, chain.get(), static_cast<int>(chain->faceCount())});
                    chain->AddBaked(it->second);
                } else if (std::string error = "font " + written + ": not baked; the next font of the chain is used";
                           std::find(problems_.begin(), problems_.end(), error) == problems_.end()) {
                    problems_.push_back(error);
                    platform::Debug::LogError(error);
                }
                continue;
            }
            FontSource source;
            // The number after the last '#' picks a face inside the file: "x.ttc#2" gives file
            // "x.ttc" and face index 2.
            if (auto hash = name.rfind('#'); hash != std::string::npos) {
                source.faceIndex = std::atoi(name.c_str() + hash + 1);
                name.resize(hash);
            }
            source.file = Resolve(name);
            std::string error;
            // Taken before Add, when the count is still the position the new face will get.
            const int index = static_cast<int>(chain->faceCount());
            if (chain->Add(source, files_, error)) {
                faceUses_.push_back({written, chain.get(), index});
            } else if (std::find(problems_.begin(), problems_.end(), error) == problems_.end()) {
                problems_.push_back(error);
                platform::Debug::LogError(error + "; the next font of the chain is used");
            }
        }
    // An empty chain is cached like the others, so its fonts are not tried again until Configure
    // clears it.
    if (chain->faceCount() == 0) {
        std::string error = "fonts: no readable font for " + key + "; text is not drawn";
        if (std::find(problems_.begin(), problems_.end(), error) == problems_.end()) {
            problems_.push_back(error);
            platform::Debug::LogError(error);
        }
    }
    return *chains_.emplace(key, std::move(chain)).first->second;
}

void TextSystem::Warm(const std::vector<std::string>& texts, const std::vector<std::string>& languages,
                      const std::vector<std::string>& weights) {
    // The layouts are thrown away; what counts is that LayoutText is handed atlas_, which keeps
    // the glyphs.
    for (const std::string& weight : weights)
        for (const std::string& language : languages) {
            const FontChain& chain = Chain(weight, language);
            for (const std::string& t : texts) {
                TextRequest r;
                r.text = t;
                r.fontSize = GlyphAtlas::kBaseSize;
                LayoutText(chain, atlas_, r);
            }
        }
}

}  // namespace clientui
