/*
 * Plays the game with a bot once per language, draws chosen moments into an offscreen surface and
 * saves them as PNG files with a record of what was drawn. RunGallery opens one GL surface and one
 * UiRenderer that the languages share. PlayLanguage starts a session for each language and takes
 * pictures from a per-frame hook while PlayLevels runs, then ShootMetaScreens opens the remaining
 * screens by hand. Photographer takes each named state once. Failures travel back in
 * GalleryResult::error, which ends the loop over languages.
 */
#include "client/ui/gallery/Gallery.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "app/GameSession.h"
#include "app/Player.h"
#include "client/ui/gallery/OffscreenGl.h"
#include "client/ui/gl/GlApi.h"
#include "client/ui/gl/UiRenderer.h"
#include "core/VariableSystem.h"
#include "merge/Class_Character.h"
#include "platform/device/Device.h"
#include "platform/engine/World.h"
#include "platform/input/Camera.h"
#include "platform/locale/Localization.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/sim/AdScreens.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Ui.h"
#include "runner/CharacterNumberControl.h"
#include "screens/DailyGift.h"
#include "screens/DoTween_Popup.h"
#include "screens/EffectThank.h"
#include "screens/HeroCard.h"
#include "screens/LANGUAE.h"
#include "screens/LuckyMultiplierBar.h"
#include "screens/PopupNoInternet.h"
#include "screens/Popup_BonusLevel.h"
#include "screens/Popup_CardScreen.h"
#include "screens/Popup_HomeLevel.h"
#include "screens/Popup_HomeStartMerge.h"
#include "screens/Popup_LoseMerge.h"
#include "screens/Popup_LoseRun.h"
#include "screens/Popup_Victory.h"
#include "screens/TimerOnlineReward.h"
#include "screens/UI_lucky_victory.h"
#include "screens/UiManager.h"

namespace clientui {

using Quarrytide::Ui_Manager::UiManager;
namespace fs = std::filesystem;

namespace {

// The same size goes to the device, the GL surface, the viewport and the PNG, so the layout's
// screen pixels are the picture's pixels.
constexpr int kWidth = 720, kHeight = 1280;

// A language outside the table keeps its full name. The result goes into both the picture names
// and the data folder, so two languages must not share a code.
std::string ShortName(const std::string& language) {
    static const std::map<std::string, std::string> codes = {
        {"English", "en"}, {"Vietnamese", "vi"}, {"Japanese", "ja"}, {"Portuguese", "pt"},
        {"Spanish", "es"}, {"Chinese", "zh"},    {"Korean", "ko"},   {"Russian", "ru"},
        {"German", "de"},  {"French", "fr"},     {"Indonesian", "id"}, {"Italian", "it"}};
    auto it = codes.find(language);
    return it == codes.end() ? language : it->second;
}

// Accepts null, so the result of Instance can be passed in directly.
bool Shown(const platform::Component* c) {
    return c && platform::Ui::IsShown(c->gameObject());
}

// One language's pass through the game.
class Photographer {
  public:
    // Keeps references to the surface, the renderer, the result and the world callback, so all
    // four must outlive it. sky_ is not ready yet: its Init has to succeed before a shot without a
    // world pass is taken.
    Photographer(OffscreenGl& gl, UiRenderer& ui, const std::string& dir, const std::string& language,
                 GalleryResult& result, const WorldPass& world)
        : gl_(gl), ui_(ui), dir_(dir), language_(language), prefix_(ShortName(language) + "_"), result_(result),
          world_(world) {}

    // Draws the current state and saves it under the language prefix, so "home" in Japanese
    // becomes ja_home.png. The frame hook calls this on each frame its condition holds, and taken_
    // turns the repeats into no-ops.
    void Shoot(const std::string& state) {
        const std::string name = prefix_ + state;
        if (taken_.count(name)) return;
        // Marked before drawing and writing, so a picture that cannot be written is not tried
        // again on the next frame.
        taken_.insert(name);
        gl_.Bind();
        if (world_ && platform::Camera::main()) {
            world_(platform::World::Current(), kWidth, kHeight);
        } else {
            // No 3D pass: the sky of the theme stands behind the screens.
            const Theme& th = ui_.look().theme;
            glClearColor(th.backgroundBottom.r, th.backgroundBottom.g, th.backgroundBottom.b, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            DrawSky();
        }
        // The interface goes over whatever background was just drawn, and the texts and shapes
        // recorded below are the ones this render produced.
        ui_.Render({0, 0, kWidth, kHeight});
        GalleryShot shot;
        shot.name = name;
        shot.language = language_;
        shot.file = (fs::path(dir_) / (name + ".png")).string();
        shot.texts = ui_.painter().texts();
        // The records point at live widgets that may be gone when the result is read, so the
        // strings and colours are copied now. A record without a widget adds an empty string and
        // white, which keeps index i the same in all three lists.
        for (const TextRecord& t : shot.texts) {
            shot.textStrings.push_back(t.text ? t.text->text : "");
            shot.textColors.push_back(t.text ? t.text->color : platform::Color::White());
        }
        shot.shapes = ui_.drawList().shapes();
        const auto& unknown = ui_.look().art.unknownNames();
        shot.missingSprites.assign(unknown.begin(), unknown.end());
        if (!WritePng(shot.file, kWidth, kHeight, gl_.Read())) {
            // The shot is left out of the result. The current language plays on, and RunGallery
            // stops after it because the error is set.
            result_.error = "cannot write " + shot.file;
            return;
        }
        std::printf("  %s\n", shot.file.c_str());
        // Flushed so that each file name shows as soon as it is written, even when the output goes
        // to a pipe.
        std::fflush(stdout);
        result_.shots.push_back(std::move(shot));
    }

    bool Has(const std::string& state) const { return taken_.count(prefix_ + state) > 0; }

  private:
    // Fills the screen with one quad that blends from the theme's bottom colour to its top colour.
    // It uses a DrawList of its own, so the interface's list is not touched.
    void DrawSky() {
        DrawList sky;
        sky.Clear({{0, 0}, {kWidth, kHeight}});
        const Theme& th = ui_.look().theme;
        const SpriteInfo& w = ui_.look().art.White();
        // The corners run bottom left, bottom right, top right, top left, and the colours below
        // follow the same order; y = 0 is the bottom edge.
        platform::Vec2 c[4] = {{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}};
        platform::Vec2 uv[4];
        // All four corners sample the same point, one pixel inside the white sprite, so the
        // texture stays constant and only the corner colours vary.
        for (auto& p : uv) p = {static_cast<float>(w.x + 1), static_cast<float>(w.y + 1)};
        platform::Color colors[4] = {th.backgroundBottom, th.backgroundBottom, th.backgroundTop, th.backgroundTop};
        sky.AddQuad(c, uv, QuadStyle{}, colors);
        sky_.Draw(sky, ui_.look().art, ui_.look().text.atlas(), {kWidth, kHeight}, {0, 0, kWidth, kHeight});
    }

  public:
    // Public because PlayLanguage has to call Init on it and report a failure.
    GlUiRenderer sky_;

  private:
    OffscreenGl& gl_;
    UiRenderer& ui_;
    std::string dir_, language_, prefix_;
    GalleryResult& result_;
    const WorldPass& world_;
    // Names already shot, prefix included; a new Photographer per language starts with an empty
    // set.
    std::set<std::string> taken_;
};

// Gives the screen's shared instance as a plain pointer, which may be null. Fetch it again after
// stepping frames instead of keeping it, since a frame can destroy objects.
template <class T>
T* Instance() {
    return T::instance.Get();
}

void StepFrames(app::GameSession& session, int frames) {
    for (int i = 0; i < frames; ++i) session.StepFrame();
}

// The hero the new-hero card shows in the pictures.
constexpr const char* kCardHero = "pm3";

// Looks the hero up by ID among the melee cards and puts its definition on the new-hero card. If
// the card screen, the card or the ID is not found, the card stays as it was.
void ShowHeroOnCard(const std::string& id) {
    using namespace Quarrytide::Ui_Manager;
    // The card screen holds every hero's definition (its shared instance wakes when it first shows).
    UiManager* ui = UiManager::instance.Get();
    // The manager holds the screen by its base type, so the concrete component is fetched through
    // GetComponent.
    PopUpBase* screen = ui ? ui->Popup_cardscreen.Get() : nullptr;
    const auto* cards = screen ? screen->GetComponent<Popup_CardScreen>() : nullptr;
    auto* card = Instance<DoTween_Popup>();
    if (!cards || !card) return;
    for (const auto& ref : cards->Lst_Card_melee)
        if (const Card_Melee* c = ref.Get(); c && c->SO_Character_Melee && c->SO_Character_Melee->ID == id) {
            // The definition is assigned first, so Set_Data_Melee runs with the new hero already
            // in place.
            card->SO_Character = c->SO_Character_Melee;
            card->Set_Data_Melee();
        }
}

// Opens each meta screen over the home screen, photographs it and closes it again.
void ShootMetaScreens(app::GameSession& session, Photographer& photo) {
    UiManager* ui = UiManager::instance.Get();
    if (!ui) return;
    struct Meta {
        const char* name;
        void (UiManager::*open)();
        void (UiManager::*close)();
    };
    // Each row pairs the call that opens a screen with the one that closes it, so the loop can
    // treat them alike. The name becomes the picture's file name and must be unique, since Shoot
    // ignores a repeated one.
    const Meta metas[] = {
        {"settings", &UiManager::Open_Setting, &UiManager::Close_Setting},
        {"hero_cards", &UiManager::Open_CardScreen, &UiManager::Close_CardScreen},
        {"reinforcements", &UiManager::Open_Reinforcements, &UiManager::Close_Reinforcements},
        {"extra_coin", &UiManager::Open_ExtraCoin, &UiManager::Close_ExtraCoin},
        {"bonus_boxes", &UiManager::Open_BonusLevel, &UiManager::Close_BonusLevel},
        {"new_hero", &UiManager::Open_NewHerro, &UiManager::Close_NewHero},
        {"daily_gift", &UiManager::Open_FirstDailygift, &UiManager::Close_Dailygift},
        {"rate_us", &UiManager::Open_PopupRate, &UiManager::Close_PopupRate},
        {"cross_promotion", &UiManager::Open_PopPushGame, &UiManager::Close_PopPushGame},
    };
    for (const Meta& m : metas) {
        // The robot that opens the offer picks the unit's kind first.
        if (auto* merge = Instance<Quarrytide::Ui_Manager::Popup_HomeStartMerge>();
            merge && m.open == &UiManager::Open_Reinforcements)
            merge->index_random_help = 1;
        (ui->*m.open)();
        // As a merge does: the card gets the hero it shows.
        if (m.open == &UiManager::Open_NewHerro) ShowHeroOnCard(kCardHero);
        StepFrames(session, 40);  // tweens in
        photo.Shoot(m.name);
        // The manager may have gone away during the stepped frames, so it is fetched again before
        // it is used to close the screen.
        if ((ui = UiManager::instance.Get()) == nullptr) return;
        (ui->*m.close)();
        // Gives the closing screen time to leave, so it does not show in the next picture.
        StepFrames(session, 20);
    }
    // The ranged reinforcement: the other model, with its gun.
    if (auto* merge = Instance<Quarrytide::Ui_Manager::Popup_HomeStartMerge>()) merge->index_random_help = 2;
    // index_random_help is set to 2 before the opening call, as the loop set it to 1, so the offer
    // opens with the other kind already chosen.
    ui->Open_Reinforcements();
    StepFrames(session, 40);
    photo.Shoot("reinforcements_ranged");
    if ((ui = UiManager::instance.Get()) == nullptr) return;
    ui->Close_Reinforcements();
    StepFrames(session, 20);
    // A bonus box opened: its lid gone and its coins on their way.
    ui->Open_BonusLevel();
    // The popup gets 20 frames to come in before a box is tapped, then 70 more pass so that the
    // opening is under way in the picture.
    StepFrames(session, 20);
    if (auto* bonus = Instance<Quarrytide::Ui_Manager::Popup_BonusLevel>()) bonus->Onclick_Box(1);
    StepFrames(session, 70);
    photo.Shoot("bonus_boxes_open");
    if ((ui = UiManager::instance.Get()) == nullptr) return;
    ui->Close_BonusLevel();
    StepFrames(session, 20);
    // The thank-you overlays, as a claim brings them up, and the rectangle ad with them.
    ui->Open_FirstDailygift();
    StepFrames(session, 20);
    if (auto* gift = Instance<Quarrytide::Ui_Manager::DailyGift>()) {
        gift->ClaimNormalButton();
        StepFrames(session, 40);
        photo.Shoot("daily_gift_thanks");
        platform::GameObject* thanks = gift->img_Thank.Get();
        auto* tap = thanks ? thanks->GetComponent<Quarrytide::Ui_Manager::EffectThank>() : nullptr;
        if (tap) tap->_OnclickTapto();  // closes the gift 2 s later
        // The claim closes the gift by itself, so there is no closing call here; the wait ends
        // when the gift is hidden or the limit of 600 is reached.
        session.RunUntil([gift] { return !Shown(gift); }, 600);
    }
    if ((ui = UiManager::instance.Get()) == nullptr) return;
    if (auto* timer = Instance<TimerOnlineReward>()) {
        timer->_onclickBtnBoxonline();
        StepFrames(session, 10);
        timer->_OnclickOnlineRewardNomral();
        StepFrames(session, 40);
        photo.Shoot("online_reward_thanks");
        // Switched off directly instead of through a tap, so the overlay does not cover the next
        // picture.
        if (platform::GameObject* thanks = timer->OnlineFinish.Get()) thanks->SetActive(false);
        StepFrames(session, 20);
    }
    // The no-network notice stays up only while the network is really gone.
    platform::Device::SetReachability(platform::NetworkReachability::NotReachable);
    ui->Open_PopupInternet();
    StepFrames(session, 20);
    photo.Shoot("no_network");
    // Restored before the accept button is pressed, so the notice can go away. Reachability is set
    // through a static call, so leaving it off would carry over into the next language's session.
    platform::Device::SetReachability(platform::NetworkReachability::ViaLocalArea);
    if (auto* notice = Instance<Quarrytide::Ui_Manager::PopupNoInternet>()) notice->_Onclick_btn_Accept();
    StepFrames(session, 10);
}

// Every unit of the player's side takes a blow as heavy as its health, the way enemy hits land.
void StrikeDownPlayerUnits() {
    using Quarrytide::Character::Class_Character;
    using Quarrytide::Character::MyType;
    for (auto* unit : platform::FindObjectsOfType<Class_Character>())
        if (unit->myType == MyType::Player && unit->Health > 0) {
            // Copied first, because the first call may change Health and both calls must receive
            // the same amount.
            float blow = unit->Health;
            unit->TakeDamage(blow);
            unit->TakeDamageSumPlayer(blow);
        }
}

// Runs one whole session in a single language: set up the options and data folder, play three
// levels with the hooks below, then shoot the meta screens. It reports trouble by setting
// result.error and returning.
void PlayLanguage(const app::Options& game, const std::string& dir, const std::string& language, OffscreenGl& gl,
                  UiRenderer& ui, GalleryResult& result, const WorldPass& world) {
    using namespace Quarrytide::Ui_Manager;
    // A copy, so the caller's options stay unchanged for the next language.
    app::Options opts = game;
    opts.fast = true;
    opts.fresh = true;
    opts.quiet = true;
    opts.adAnswer = "grant";
    // Each language gets its own folder, so their saves do not mix. Without a configured data
    // folder it sits beside the pictures: Japanese with dir "shots" uses shots/gallery-ja.
    fs::path data = fs::path(game.dataDir.empty() ? dir : game.dataDir) / ("gallery-" + ShortName(language));
    opts.dataDir = data.string();
    platform::Localization::Shared().SetCurrentLanguage(language);

    app::GameSession session(opts);
    if (!session.ok()) {
        result.error = session.error();
        return;
    }
    // The game reads the player's language from the store when its scene starts.
    platform::PlayerPrefs::SetString(LANGUAE::kLanguageKey, language);
    Photographer photo(gl, ui, dir, language, result, world);
    std::string error;
    if (!photo.sky_.Init(error)) {
        result.error = error;
        return;
    }
    // Set again now that the session exists, so play starts in this language whatever the
    // session's construction left selected.
    platform::Localization::Shared().SetCurrentLanguage(language);

    // Level 1 is won, level 2 lost on the grid, its replay lost on the run.
    int level = 0;
    // last and phaseStart let the hook measure how long the current phase has run.
    app::BotPhase last = app::BotPhase::Home;
    long phaseStart = 0;
    // Each flag guards a step that changes the game and must happen once, while the hook runs on
    // every frame; the pictures need no flag because Shoot skips repeats.
    bool facesSwapped = false, weakened = false, wiped = false;
    app::PlayHooks hooks;
    hooks.configureBot = [](app::BotConfig& c) { c.seed = 2; };  // no-thanks first: the needle keeps swinging
    // Besides ending the run at three records, this refreshes level, which the frame hook reads as
    // a zero-based index: 0 is the win, 1 the loss on the grid, 2 the loss on the run.
    hooks.enough = [&](const app::RunReport& r) {
        level = static_cast<int>(r.levels.size());
        return level >= 3;
    };
    hooks.onFrame = [&](app::BotPhase phase, const app::LevelRecord&) {
        if (phase != last) {
            last = phase;
            phaseStart = session.frames();
        }
        // Time is counted in simulated frames, not on the clock, so pictures are taken at the same
        // point of a phase on a slow machine.
        const double in = static_cast<double>(session.frames() - phaseStart) * app::GameSession::kFrameStep;
        switch (phase) {
            case app::BotPhase::Home:
                if (level == 0 && in > 0.5 && Shown(Instance<Popup_HomeLevel>())) photo.Shoot("home");
                break;
            case app::BotPhase::Run:
                if (level == 0 && in > 2.5) photo.Shoot("run");
                if (level == 2 && in > 1.5 && !wiped) {
                    // Set before the crowd is looked up, so the wipe is attempted once. The amount
                    // is well above the crowd's size: 12 soldiers take a loss of 1012.
                    wiped = true;
                    if (auto* crowd = platform::FindObjectOfType<CharacterNumberControl>())
                        crowd->MinusCharacterRandom(crowd->SoldierCount() + 1000);
                }
                break;
            case app::BotPhase::Merge: {
                auto* screen = Instance<Popup_HomeStartMerge>();
                if (level == 0 && screen && in > 1.5 && !facesSwapped) {
                    // This picture has to come before the coins are added, because the buttons
                    // change their face afterwards.
                    photo.Shoot("prebattle_face_video");
                    // With coins in hand the buying buttons turn to their coin face.
                    VariableSystem::PlusCoin(20000);
                    screen->CheckValueTxtCoinBuy();
                    screen->CheckActiveBtnCoinBuyMelee();
                    screen->CheckActiveBtnCoinBuyRange();
                    // Set before the extra frame is stepped, so the coins cannot be added twice
                    // even if that frame led back into this hook.
                    facesSwapped = true;
                    session.StepFrame();
                    photo.Shoot("prebattle_face_coins");
                }
                break;
            }
            case app::BotPhase::Battle:
                if (level == 0 && in > 1.5) photo.Shoot("battle");
                // Waits until the battle has run for a moment, then brings the player's units down
                // so that this level ends in the defeat on the grid.
                if (level == 1 && in > 1 && !weakened) {
                    weakened = true;
                    StrikeDownPlayerUnits();
                }
                break;
            case app::BotPhase::Result: {
                if (auto* v = Instance<Popup_Victory>(); Shown(v)) {
                    photo.Shoot("victory");
                    // Shoots only while ischeckClicker is set and ischeckclick is not. The hook
                    // runs each frame, so the zones are collected one by one as index_lucky
                    // changes.
                    if (auto* bar = v->ui_lucky_victory.Get(); bar && bar->ischeckClicker && !bar->ischeckclick) {
                        size_t i = static_cast<size_t>(bar->index_lucky);
                        // A negative index would become a huge size_t, so this one comparison
                        // covers both ends of the list.
                        if (i < bar->Lst_txt_lucky.size() && bar->Lst_txt_lucky[i] &&
                            bar->Lst_txt_lucky[i]->color == platform::Color{0, 0, 1, 1})
                            photo.Shoot("victory_zone" + std::to_string(i));
                    }
                }
                // Before the bot's tap on the ad button brings the rewarded ad over it.
                if (auto* l = Instance<Popup_LoseMerge>();
                    Shown(l) && in > 0.3 && platform::sdk::FullScreenAdView::Live().empty())
                    photo.Shoot("defeat_merge");
                // The short delay lets the popup come in before it is photographed.
                if (auto* r = Instance<Popup_LoseRun>(); Shown(r) && in > 0.3) photo.Shoot("defeat_run");
                break;
            }
        }
    };
    // The hooks capture this function's locals by reference, which works because PlayLevels calls
    // them before it returns.
    app::PlayOutcome outcome = app::PlayLevels(session, opts, nullptr, hooks);
    if (!outcome.error.empty()) {
        result.error = outcome.error;
        return;
    }
    // The manager can be gone after the last level; the meta screens are then left out without an
    // error.
    if (UiManager::instance) {
        StepFrames(session, 30);
        ShootMetaScreens(session, photo);
    }
    session.Shutdown();
}

}  // namespace

// Shots already taken stay in the result when a later language fails, so a caller must check error
// as well as the list.
GalleryResult RunGallery(const app::Options& game, const std::string& dir, const std::vector<std::string>& languages,
                         const WorldPass& world, const ShapePass& shapes) {
    GalleryResult result;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        result.error = "cannot make " + dir + ": " + ec.message();
        return result;
    }
    // Set before any session starts, so the game lays out its first screen at the picture's size.
    platform::Device::SetScreenSize(kWidth, kHeight);
    OffscreenGl gl;
    // The surface comes first, because the renderer's Init and each drawing call after it need an
    // open GL context.
    if (!gl.Open(kWidth, kHeight, result.error)) return result;
    result.renderer = gl.renderer();
    UiRenderer ui;
    if (!ui.Init(DefaultUiContentDir(), result.error)) return result;
    if (shapes) ui.SetShapePass(shapes);
    for (const std::string& language : languages) {
        PlayLanguage(game, dir, language, gl, ui, result, world);
        if (!result.error.empty()) break;
    }
    return result;
}

// Runs the gallery in English and Japanese and returns the process exit code: 0 when everything
// was written, 1 on an error. Pictures saved before the error stay on disk.
int GalleryMain(const app::Options& game, const std::string& dir, const WorldPass& world, const ShapePass& shapes) {
    std::printf("gallery: writing screens to %s\n", dir.c_str());
    GalleryResult r = RunGallery(game, dir, {"English", "Japanese"}, world, shapes);
    if (!r.error.empty()) {
        std::fprintf(stderr, "quarrytide: gallery: %s\n", r.error.c_str());
        return 1;
    }
    std::printf("gallery: %zu screens (%s)\n", r.shots.size(), r.renderer.c_str());
    return 0;
}

}  // namespace clientui
