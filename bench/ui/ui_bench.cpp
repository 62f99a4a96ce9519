// The UI's cost: one frame of the busiest screen (pre-battle during the fight, with both health
// bars, the tutorial hints and the units' bars over the grid) turned into a draw list, the same
// drawn with GL when a display is there, and the glyph atlas for the game's twelve languages.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/GameSession.h"
#include "app/Options.h"
#include "client/ui/gallery/OffscreenGl.h"
#include "client/ui/gl/UiRenderer.h"
#include "platform/locale/LanguageNames.h"
#include "platform/locale/Localization.h"
#include "platform/ui/Ui.h"
#include "screens/Popup_HomeStartMerge.h"

namespace {

using Quarrytide::Ui_Manager::Popup_HomeStartMerge;

// A game standing on the pre-battle screen with every hint shown.
struct PreBattle {
    std::unique_ptr<app::GameSession> session;
    bool ready = false;
    PreBattle() {
        app::Options o;
        o.fast = o.fresh = o.quiet = true;
        o.dataDir = (std::filesystem::temp_directory_path() / "quarrytide_ui_bench").string();
        session = std::make_unique<app::GameSession>(o);
        if (!session->ok() || !session->Boot()) return;
        auto shown = [](const char* path) {
            auto* go = platform::Ui::Find(path);
            return go && platform::Ui::IsShown(*go);
        };
        if (!session->RunUntil([&] { return shown("Canvas/Popup_HomeLevel/btn_TapToStart"); }, 60 * 20)) return;
        session->RunUntil([] { return false; }, 60);
        platform::Ui::Click("Canvas/Popup_HomeLevel/btn_TapToStart");
        if (!session->RunUntil([&] { return shown("Canvas/Popup_HomeStartMerge"); }, 60 * 120)) return;
        session->RunUntil([] { return false; }, 120);
        if (auto* s = Popup_HomeStartMerge::instance.Get()) {
            if (s->img_first) s->img_first->gameObject().SetActive(true);
            if (s->img_Hand) s->img_Hand->gameObject().SetActive(true);
            if (s->SpeedUp) s->SpeedUp->SetActive(true);
            if (s->slide_player) s->slide_player->SetValue(0.7f);
            if (s->slider_enemy) s->slider_enemy->SetValue(0.4f);
        }
        ready = true;
    }
};

PreBattle& Game() {
    static auto* game = new PreBattle();
    return *game;
}

void BM_UiDrawList_PreBattle(benchmark::State& state) {
    PreBattle& game = Game();
    if (!game.ready) {
        state.SkipWithError("the game did not reach the pre-battle screen");
        return;
    }
    clientui::UiLook look;
    look.Load(clientui::DefaultUiContentDir());
    clientui::WidgetPainter painter(look);
    clientui::WorldLabels labels(painter);
    clientui::DrawList list;
    for (auto _ : state) {
        painter.Paint(list, [&](clientui::DrawList& out) { labels.Paint(out); });
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["quads"] = static_cast<double>(list.quadCount());
    state.counters["texts"] = static_cast<double>(painter.texts().size());
    state.counters["batches"] = static_cast<double>(list.commands().size());
}
BENCHMARK(BM_UiDrawList_PreBattle)->Unit(benchmark::kMicrosecond);

// The whole UI pass with GL (software GL under Xvfb here): draw list, upload and draw, finished.
void BM_UiFrameGl_PreBattle(benchmark::State& state) {
    PreBattle& game = Game();
    clientui::OffscreenGl gl;
    std::string error;
    if (!game.ready || !gl.Open(720, 1280, error)) {
        state.SkipWithError(game.ready ? error.c_str() : "the game did not reach the pre-battle screen");
        return;
    }
    clientui::UiRenderer ui;
    if (!ui.Init(clientui::DefaultUiContentDir(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        gl.Bind();
        ui.Render({0, 0, 720, 1280});
        std::vector<uint8_t> px = gl.Read();  // waits for the frame to finish
        benchmark::DoNotOptimize(px.data());
    }
    state.counters["draw_calls"] = ui.drawCalls();
}
BENCHMARK(BM_UiFrameGl_PreBattle)->Unit(benchmark::kMillisecond);

// Every glyph the game's texts need, in all twelve languages, from empty fonts and atlas.
void BM_GlyphAtlas_TwelveLanguages(benchmark::State& state) {
    std::vector<std::string> texts;
    PreBattle& game = Game();
    (void)game;  // loads the translations
    for (const auto& [key, byLanguage] : platform::Localization::Shared().Table())
        for (const auto& [language, text] : byLanguage) texts.push_back(text);
    texts.push_back("0123456789 +-x%.,:!?/ ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz");
    size_t glyphs = 0;
    int height = 0;
    for (auto _ : state) {
        clientui::TextSystem text;
        std::string error;
        text.Load(clientui::DefaultUiContentDir() / "fonts.json", error);
        text.Warm(texts, platform::GameLanguages(), {"bold"});
        glyphs = text.atlas().glyphCount();
        height = text.atlas().height();
    }
    state.counters["glyphs"] = static_cast<double>(glyphs);
    state.counters["atlas_height"] = height;
}
BENCHMARK(BM_GlyphAtlas_TwelveLanguages)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
