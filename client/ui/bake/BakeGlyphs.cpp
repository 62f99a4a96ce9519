// quarrytide-bake-glyphs: the web build's fonts. Reads the UI content's font chains, gathers every
// text the game can show (the translation tables in every language, the texts and drop-down
// options of the running scenes, printable ASCII for numbers and names), rasterises their glyphs
// into the distance-field atlas exactly as the desktop does on first use, and writes the UI content
// folder for the page: the atlas (glyphs.png), its glyph table (glyphs.json), a fonts.json naming
// them, and the other UI files as they are.
//
// Usage: quarrytide-bake-glyphs UI_DIR CONTENT_DIR OUT_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/ui/text/BakedFont.h"
#include "client/ui/text/TextSystem.h"
#include "client/ui/text/Utf8.h"
#include "content/screens/ScreenTranslations.h"
#include "platform/engine/Engine.h"
#include "platform/host/HeadlessHost.h"
#include "platform/locale/LanguageNames.h"
#include "platform/locale/TranslationTable.h"
#include "platform/log/Debug.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "runtime/Runtime.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr long kSceneFrames = 600;  // ten game seconds: the main scene and its screens are up

int Fail(const std::string& why) {
    std::fprintf(stderr, "quarrytide-bake-glyphs: %s\n", why.c_str());
    return 1;
}

// Texts per language from the screens' translation tables.
bool TranslationTexts(const fs::path& contentDir, std::map<std::string, std::vector<std::string>>& out,
                      std::string& error) {
    for (const char* source : {content::kScreenTranslationsFile, content::kHomeTranslationsFile}) {
        std::string text, why;
        if (platform::ReadWholeFile(contentDir / source, text, why) != platform::ReadResult::Ok) {
            error = std::string(source) + ": cannot be read";
            return false;
        }
        platform::TranslationTable table;
        if (!platform::ParseTranslations(text, source, table, error)) return false;
        for (const auto& [key, texts] : table)
            for (const auto& [language, t] : texts) out[language].push_back(t);
    }
    return true;
}

// Every text and drop-down option of the scenes as the game builds them.
bool SceneTexts(const fs::path& contentDir, const fs::path& scratch, std::vector<std::string>& out,
                std::string& error) {
    platform::HeadlessHost host;
    runtime::RuntimeConfig config;
    config.dataDir = scratch;
    config.fresh = true;
    config.contentDir = contentDir;
    runtime::Runtime rt(host, config);
    if (!rt.ok() || !rt.Boot()) {
        error = rt.ok() ? "the loading scene did not start" : rt.error();
        return false;
    }
    rt.RunUntil([] { return false; }, kSceneFrames);
    for (auto* t : platform::FindObjectsOfType<platform::Text>(true)) out.push_back(t->text);
    for (auto* d : platform::FindObjectsOfType<platform::Dropdown>(true))
        for (const std::string& o : d->options) out.push_back(o);
    rt.Shutdown();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Fail("usage: quarrytide-bake-glyphs UI_DIR CONTENT_DIR OUT_DIR");
    const fs::path uiDir = argv[1], contentDir = argv[2], outDir = argv[3];
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) return Fail(outDir.string() + ": " + ec.message());

    platform::Debug::SetEchoToStderr(false);  // the scenes' log is not the baker's
    std::string error;
    clientui::TextSystem text;
    if (!text.Load(uiDir / "fonts.json", error)) return Fail(error);
    json config;
    {
        std::ifstream in(uiDir / "fonts.json");
        config = json::parse(in, nullptr, false);
    }
    if (!config.contains("chains") || !config["chains"].is_object()) return Fail("fonts.json: no \"chains\"");

    std::map<std::string, std::vector<std::string>> byLanguage;
    if (!TranslationTexts(contentDir, byLanguage, error)) return Fail(error);
    std::vector<std::string> common;
    if (!SceneTexts(contentDir, outDir / ".scene-data", common, error)) return Fail(error);
    fs::remove_all(outDir / ".scene-data", ec);
    std::string ascii;
    for (char c = ' '; c <= '~'; ++c) ascii += c;
    common.push_back(ascii);

    std::set<char32_t> codePoints;
    std::vector<std::string> weights;
    for (const auto& [weight, chains] : config["chains"].items()) weights.push_back(weight);
    for (const std::string& language : platform::GameLanguages()) {
        std::vector<std::string> texts = common;
        const auto& own = byLanguage[language];
        texts.insert(texts.end(), own.begin(), own.end());
        text.Warm(texts, {language}, weights);
        for (const std::string& t : texts)
            for (char32_t cp : clientui::DecodeUtf8(t)) codePoints.insert(cp);
    }
    // The faces by their entry in the chains, each once (chains share the faces of one file).
    std::vector<clientui::BakeInput> faces;
    std::set<std::string> seen;
    for (const auto& use : text.faceUses())
        if (seen.insert(use.entry).second) faces.push_back({use.entry, use.chain, use.face});
    for (const std::string& p : text.problems())
        std::fprintf(stderr, "quarrytide-bake-glyphs: %s\n", p.c_str());
    if (faces.empty()) return Fail("no font could be read");

    clientui::GlyphAtlas& atlas = text.atlas();
    if (!atlas.lastError().empty()) return Fail(atlas.lastError());
    const std::vector<char32_t> cps(codePoints.begin(), codePoints.end());
    if (!clientui::WriteBakedFonts(faces, cps, atlas, outDir, error)) return Fail(error);

    json baked = {
        {"comment", "Written by quarrytide-bake-glyphs from the source fonts.json: the faces are baked."},
        {"baked", "glyphs.json"},
        {"chains", config["chains"]}};
    if (!platform::WriteFileAtomically(outDir / "fonts.json", baked.dump(2), error)) return Fail(error);
    for (const auto& entry : fs::directory_iterator(uiDir, ec)) {
        if (!entry.is_regular_file() || entry.path().filename() == "fonts.json") continue;
        fs::copy_file(entry.path(), outDir / entry.path().filename(), fs::copy_options::overwrite_existing,
                      ec);
        if (ec) return Fail(entry.path().filename().string() + ": " + ec.message());
    }
    std::printf("baked %zu glyphs of %zu code points from %zu faces into a %d-texel-wide atlas\n",
                atlas.glyphCount(), cps.size(), faces.size(), atlas.width());
    return 0;
}
