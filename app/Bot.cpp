#include "app/Bot.h"

#include "app/AdTally.h"

#include <algorithm>
#include <cmath>

#include "app/GameSession.h"
#include "app/ScreenView.h"
#include "core/VariableSystem.h"
#include "merge/Class_Character.h"
#include "merge/GridManager.h"
#include "merge/MoveMerge.h"
#include "platform/input/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Shapes.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "runner/CharacterNumberControl.h"
#include "runner/FriendlyRun.h"
#include "runner/PlayerManager.h"
#include "runner/PlayerMoveController.h"
#include "runner/TrapCollision.h"
#include "runner/TrapPitCollision.h"
#include "screens/Popup_HomeLevel.h"
#include "screens/Popup_HomeStartMerge.h"
#include "screens/Popup_LoseMerge.h"
#include "screens/Popup_LoseRun.h"
#include "screens/Popup_RateUs.h"
#include "screens/Popup_Victory.h"
#include "screens/UiManager.h"
#include "track/ChoiceClaimObstacle.h"

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using Quarrytide::Character::Class_Character;

namespace app {
namespace {

// Where the crowd runs to pass a gate: the middle of its half of the road (10 wide).
constexpr float kGateX = 2.5f;
constexpr float kRoadWidth = 10;
constexpr float kRoadLength = 20;  // a road of the track (one tile)
// The steering follows the finger ten to one and moves at most 100 units/s; ask for less per frame.
constexpr float kSteerGain = 10;
constexpr float kMaxSteerPerFrame = 1.2f;
constexpr float kSteerTolerance = 0.05f;
// Gate pairs this far ahead (and not yet passed) are what the crowd steers for.
constexpr float kGateLookAhead = 60;
// Keep the finger off the screen's edges; it is lifted and put down again in the middle.
constexpr float kFingerMargin = 40;
constexpr Vec2 kSteerPress{360, 420};
constexpr int kDragSteps = 8;
constexpr long kBattleCalmFrames = 60L * 60;
constexpr platform::LayerMask kSteeringMask{512};
// Trap parts are followed from this far ahead, so a moving one is seen across its whole sweep, and
// avoided once they are this close. The margin keeps soldiers' bodies off them.
constexpr float kHazardWatch = 90;
constexpr float kHazardAvoid = 16;
constexpr float kHazardClose = 5;
constexpr float kHazardMargin = 0.45f;
// The track's gates, friendly soldiers and traps are looked up again this often (new ones appear).
constexpr long kTrackRescanFrames = 30;
// Friendly soldiers this close ahead are worth a detour; the crowd picks them up this far out.
constexpr float kFriendlyAhead = 14;
constexpr float kFriendlyReach = 0.4f;

uint64_t Balance() {
    return VariableSystem::CoinBalance().value_or(0);
}

CharacterNumberControl* Crowd() {
    if (PlayerManager* pm = PlayerManager::instance.Get())
        if (CharacterNumberControl* c = pm->characterNumberControl.Get()) return c;
    return platform::FindObjectOfType<CharacterNumberControl>();
}

PlayerMoveController* Steering() {
    if (PlayerManager* pm = PlayerManager::instance.Get())
        if (PlayerMoveController* s = pm->playerMoveController.Get()) return s;
    return platform::FindObjectOfType<PlayerMoveController>();
}

bool ScreenIsModal() {
    const UiManager* ui = UiManager::instance.Get();
    return ui && ui->isUI;
}

bool IsSelfOrBelow(const GameObject* go, const GameObject* root) {
    for (; go; go = go->parent())
        if (go == root) return true;
    return false;
}

// The steering range of the crowd object's x, as the steering controller computes it.
std::pair<float, float> SteeringRange(const PlayerMoveController& s, int soldiers) {
    const float shift = soldiers % 2 == 1 && soldiers < 10 ? 0.f : 0.5f;
    return {s.boundSize - s.borderValue + shift, s.borderValue - s.boundSize + shift};
}

// Where the drag plane is under a screen point, as the unit drag finds it (the farthest plane).
std::optional<Vec3> DragPlanePoint(const platform::Camera& camera, Vec2 screen) {
    std::optional<Vec3> point;
    for (const auto& hit : platform::Physics::RaycastAll(camera.ScreenPointToRay(screen))) {
        GameObject* go = hit.gameObject();
        if (go && go->CompareTag("HitPlane")) point = hit.point;
    }
    return point;
}

GridFriendly* Tile(const GridManager& grid, Cell c) {
    if (c.row < 0 || c.row >= static_cast<int>(grid.gridFriendly.size())) return nullptr;
    const auto& row = grid.gridFriendly[c.row];
    if (c.column < 0 || c.column >= static_cast<int>(row.size())) return nullptr;
    return row[c.column].Get();
}

int UnitsOnGrid(const GridManager& grid) {
    int n = 0;
    for (const auto& row : grid.gridFriendly)
        for (const auto& tile : row)
            if (tile && !tile->IsEmpty()) ++n;
    return n;
}

std::string TextOf(const platform::Ref<platform::Text>& t) {
    return t ? t->text : std::string();
}

// The object of a button field of the screen's shared instance.
template <class Screen>
GameObject* ButtonOf(platform::Ref<platform::Button> Screen::*field) {
    const Screen* screen = Screen::instance.Get();
    const platform::Button* b = screen ? (screen->*field).Get() : nullptr;
    return b ? &b->gameObject() : nullptr;
}

}  // namespace

const char* ToString(BotPhase p) {
    switch (p) {
        case BotPhase::Home:
            return "home";
        case BotPhase::Run:
            return "run";
        case BotPhase::Merge:
            return "merge";
        case BotPhase::Battle:
            return "battle";
        case BotPhase::Result:
            return "result";
    }
    return "?";
}

Bot::Bot(GameSession& session, BotConfig config)
    : session_(session),
      config_(config),
      finger_(config.muteFinger    ? mutedInput_
              : config.fingerInput ? *config.fingerInput
                                   : session.world().input()),
      adCloser_(finger_) {}

// --- waiting -------------------------------------------------------------------------------------

bool Bot::Frame() {
    if (GameSession::StopRequested() || session_.world().quitRequested) {
        stopped_ = true;
        return false;
    }
    if (session_.frames() - levelStartFrame_ > config_.levelFrameLimit) {
        Stuck("level time");
        return false;
    }
    if (onFrame) onFrame(phase_, record_);
    adCloser_.Frame();
    session_.StepFrame();
    return true;
}

bool Bot::Until(std::string_view what, double seconds, const std::function<bool()>& done,
                const std::function<void()>& each) {
    // A full-screen ad stops the game until it is closed, so its frames do not count: what the
    // bot waits for comes that much later (the level's own limit still holds).
    const long frames = std::lround(seconds / GameSession::kFrameStep);
    for (long i = 0; i < frames; i += AdCloser::AdOnScreen() ? 0 : 1) {
        if (done()) return true;
        if (each) each();
        if (!Frame()) return false;
    }
    if (done()) return true;
    Stuck(what);
    return false;
}

bool Bot::Wait(double seconds) {
    const long frames = std::lround(seconds / GameSession::kFrameStep);
    for (long i = 0; i < frames; ++i)
        if (!Frame()) return false;
    return true;
}

void Bot::Stuck(std::string_view what) {
    if (stuck_.empty()) stuck_ = what;
}

bool Bot::Tap(GameObject* control) {
    auto point = TapPointOf(control);
    if (!point) return false;
    finger_.Up();
    finger_.Tap(*point);
    return Frame() && Frame();
}

bool Bot::TapWhenReachable(std::string_view what, const platform::Component* screen,
                           std::initializer_list<std::string_view> names, double seconds) {
    GameObject* control = nullptr;
    if (!Until(what, seconds, [&] { return (control = ReachableControl(screen, names)) != nullptr; }))
        return false;
    return Tap(control);
}

bool Bot::TapWhenReachable(std::string_view what, const std::function<GameObject*()>& find, double seconds) {
    GameObject* control = nullptr;
    auto reachable = [&] {
        control = find();
        return control && TapPointOf(control).has_value();
    };
    if (!Until(what, seconds, reachable)) return false;
    return Tap(control);
}

bool Bot::HomeWaiting() const {
    const Popup_HomeLevel* home = Popup_HomeLevel::instance.Get();
    return home && Shown(home) && home->isTaptostart;
}

bool Bot::HandleOverlay() {
    if (AnswerRatePrompt()) return true;
    const platform::Component* overlay = BlockingOverlay();
    if (!overlay) return false;
    if (TakeOffer(overlay)) return true;
    // Gifts and offers are declined: coins then come only from the result screens.
    GameObject* control =
        ReachableControl(overlay, {"btn_close", "btn_Later", "btn_nothank", "btn_Accept", "btn_Continue"});
    if (!control) return false;
    if (!Tap(control)) return false;
    // Let the popup go away (some fly out first) before looking again.
    for (int i = 0; i < 60 && BlockingOverlay() == overlay; ++i)
        if (!Frame()) return false;
    return true;
}

// --- the level -----------------------------------------------------------------------------------

LevelRecord Bot::PlayLevel() {
    record_ = LevelRecord{};
    stuck_.clear();
    stopped_ = false;
    spedUp_ = false;
    flyerTapped_ = false;
    handFollowed_ = false;
    flyerWaitFrames_ = 0;
    levelStartFrame_ = session_.frames();
    const AdTally ads;
    const int closedBefore = adCloser_.closed();
    const double start = session_.gameSeconds();
    record_.level = VariableSystem::currentLevel();
    record_.coinsBefore = Balance();

    bool ok = PlayHome() && PlayRun();
    if (ok && record_.outcome != Outcome::LostOnRun) ok = PlayMerge() && PlayBattle();
    ok = ok && PlayResult();
    finger_.Up();

    if (!ok) {
        record_.outcome = stopped_ ? Outcome::Stopped : Outcome::Stuck;
        record_.stuckIn = stopped_ ? std::string() : stuck_;
    }
    record_.coinsAfter = Balance();
    record_.gameSeconds = session_.gameSeconds() - start;
    record_.frames = session_.frames() - levelStartFrame_;
    record_.ads = ads.Count();
    record_.adsClosed = adCloser_.closed() - closedBefore;
    return record_;
}

bool Bot::PlayHome() {
    phase_ = BotPhase::Home;
    // The crowd makes its first soldier when the scene starts, and again just after a restart.
    auto crowdReady = [] {
        const CharacterNumberControl* c = Crowd();
        return c && c->SoldierCount() > 0;
    };
    if (!Until("crowd", 5, crowdReady)) return false;
    // A scene without screens starts running by itself.
    if (!UiManager::instance) return true;
    ++homeScreens_;
    giftAdAsked_ = false;
    auto settled = [&] { return HomeWaiting() && !BlockingOverlay() && !HomeServicesPending(); };
    auto act = [&] {
        if (!PlayHomeServices()) HandleOverlay();
    };
    if (!Until("home screen", 30, settled, act)) return false;
    record_.level = VariableSystem::currentLevel();
    if (!VisitSettings()) return false;
    record_.coinsBefore = Balance();
    if (!TapWhenReachable("tap to start", Popup_HomeLevel::instance.Get(), {"btn_TapToStart"}, 5))
        return false;
    return Until("run start", 3, [&] { return !HomeWaiting(); });
}

bool Bot::PlayRun() {
    phase_ = BotPhase::Run;
    const CharacterNumberControl* crowd = Crowd();
    lastCrowd_ = crowd ? crowd->SoldierCount() : 0;
    hazards_.clear();
    trackScannedAt_ = session_.frames() - kTrackRescanFrames;
    bool lost = false;
    auto over = [&] {
        GridManager* grid = GridManager::instance.Get();
        if (grid && grid->isTriggered) return true;
        const CharacterNumberControl* c = Crowd();
        lost = Shown<Popup_LoseRun>() || !c || c->SoldierCount() == 0;
        return lost;
    };
    int road = -1;
    auto each = [&] {
        if (const CharacterNumberControl* c = Crowd()) {
            lastCrowd_ = c->SoldierCount();
            // The crowd as it leaves each road: the designer's view of what the track does to it.
            const int now = static_cast<int>(std::floor(c->transform().position().z / kRoadLength));
            if (road >= 0 && now > road) record_.roadCrowds.push_back(lastCrowd_);
            road = std::max(road, now);
        }
        if (config_.steer) Steer();
    };
    const bool ok = Until("run", 240, over, each);
    if (road >= 0) record_.roadCrowds.push_back(lastCrowd_);
    finger_.Up();
    for (const ChoiceClaimObstacle* gate : platform::FindObjectsOfType<ChoiceClaimObstacle>())
        record_.gatesPassed += gate->isTriggered;
    if (!ok) return false;
    if (lost) {
        record_.outcome = Outcome::LostOnRun;
    } else {
        record_.crowdAtGrid = lastCrowd_;
    }
    return true;
}

bool Bot::PlayMerge() {
    phase_ = BotPhase::Merge;
    auto up = [] { return Shown<Popup_HomeStartMerge>() && !ScreenIsModal(); };
    if (!Until("pre-battle screen", 15, up, [&] { HandleOverlay(); })) return false;
    if (!Until("units landing", 8, [&] { return GridSettled(); })) return false;

    // Place the free units, merge, buy, until nothing more can be done. A unit that could not be
    // carried (hidden behind others on a full grid, or a drop that did not take) is left alone for
    // the rest of this level.
    std::vector<Cell> leftAlone;
    for (int actions = 0; actions < 200; ++actions) {
        if (HandleOverlay()) continue;
        if (stopped_ || !stuck_.empty()) return false;
        if (PressBuyButton(true)) continue;
        if (FollowTutorialHand() || TapFlyer()) continue;
        TokenGrid tokens = ReadGridTokens();
        for (const Cell& c : leftAlone) tokens[c.row][c.column] = "held";
        if (auto move = NextMerge(tokens)) {
            if (DragUnit(*move))
                ++record_.merges;
            else
                leftAlone.push_back(move->from);
            continue;
        }
        if (PressBuyButton(false)) continue;
        if (WaitForFlyer()) continue;
        break;
    }
    if (stopped_ || !stuck_.empty()) return false;
    if (!VisitCardScreen()) return false;
    record_.tutorialStage = VariableSystem::currentTutorialStage();
    if (GridManager* grid = GridManager::instance.Get()) record_.unitsOnGrid = UnitsOnGrid(*grid);

    auto startButton = [] {
        const auto* pre = Popup_HomeStartMerge::instance.Get();
        const platform::Button* b = pre ? pre->StartButton() : nullptr;
        return b ? &b->gameObject() : nullptr;
    };
    if (!TapWhenReachable("start button", startButton, 5)) return false;
    auto started = [] {
        const MoveMerge* referee = MoveMerge::instance.Get();
        return referee && referee->isCheckStartFight;
    };
    return Until("fight start", 3, started);
}

bool Bot::PlayBattle() {
    phase_ = BotPhase::Battle;
    bool sized = false;
    auto sizeUp = [&] {
        const MoveMerge* referee = MoveMerge::instance.Get();
        if (sized || !referee || !referee->isAttack) return;
        sized = true;
        record_.playerHealth = referee->CurMaxHealth_Player;
        record_.enemyHealth = referee->Maxhealt_lose_Enemy;
        for (const auto& row : ReadGridTokens())
            for (const std::string& token : row)
                if (token != "null") record_.gridUnits.push_back(token);
    };
    auto speedUp = [&] {
        if (spedUp_ || !config_.speedUp) return;
        const auto* screen = Popup_HomeStartMerge::instance.Get();
        GameObject* toggle = screen && screen->SpeedUp
                                 ? ReachableControl(screen->SpeedUp.Get(), {screen->SpeedUp->name()})
                                 : nullptr;
        if (!toggle) return;
        spedUp_ = true;
        if (session_.world().timeScale() < 2) Tap(toggle);
    };
    // A fight in which nobody loses health any more will not end by itself.
    float lastHealth = -1;
    long calmSince = session_.frames();
    bool stalled = false;
    auto over = [&] {
        if (Shown<Popup_Victory>() || Shown<Popup_LoseMerge>()) return true;
        if (const MoveMerge* referee = MoveMerge::instance.Get(); referee && referee->isAttack) {
            const float health = referee->CurMaxHealth_Enemy + referee->CurMaxHealth_Player;
            if (health != lastHealth) {
                lastHealth = health;
                calmSince = session_.frames();
            }
        }
        stalled = session_.frames() - calmSince > kBattleCalmFrames;
        return stalled;
    };
    if (!Until("battle", 600, over, [&] {
            sizeUp();
            if (!HandleOverlay()) speedUp();
        }))
        return false;
    if (stalled) Stuck("battle (no damage for a minute)");
    return !stalled;
}

bool Bot::PlayResult() {
    phase_ = BotPhase::Result;
    if (record_.outcome == Outcome::LostOnRun) {
        if (!Until("runner-defeat screen", 5, [] { return Shown<Popup_LoseRun>(); })) return false;
        record_.choice = "continue";
        if (!TapWhenReachable("continue button", Popup_LoseRun::instance.Get(), {"btn_Continue"}, 5))
            return false;
    } else {
        const bool won = Shown<Popup_Victory>();
        record_.outcome = won ? Outcome::Victory : Outcome::DefeatOnGrid;
        // The rating prompt comes up over the victory screen now and then: answer it first.
        if (!Until(
                "rating prompt", 3, [] { return !Shown<Popup_RateUs>(); }, [&] { AnswerRatePrompt(); }))
            return false;
        // Both merge result screens have the same controls.
        const auto accept = [won] {
            return won ? ButtonOf(&Popup_Victory::btn_accept) : ButtonOf(&Popup_LoseMerge::btn_accept);
        };
        const auto noThanks = [won] {
            return won ? ButtonOf(&Popup_Victory::btn_nothank) : ButtonOf(&Popup_LoseMerge::btn_nothank);
        };

        bool granted = false;
        if (TakesAd(mergeResults_++, config_.seed)) {
            record_.choice = "accept";
            if (!TapWhenReachable("accept button", accept, 5)) return false;
            // The ad answers after a while, or never when there is none; earned, the accept button
            // locks and the coins are on their way.
            auto locked = [&] {
                const GameObject* a = accept();
                const auto* b = a ? a->GetComponent<platform::Selectable>() : nullptr;
                return b && !b->IsInteractable();
            };
            // A rewarded ad on screen holds the answer until the bot has closed it; the answer
            // comes a moment after.
            for (int i = 0, sinceAd = 0; !(granted = locked()) && i < 240 * 10; ++i) {
                sinceAd = AdCloser::AdOnScreen() ? 0 : sinceAd + 1;
                if (i >= 240 && sinceAd > 60) break;
                if (!Frame()) return false;
            }
            record_.ad = granted ? "granted" : "not granted";
        }
        if (!granted) {
            record_.choice = "no-thanks";
            if (!TapWhenReachable("no-thanks button", noThanks, 8)) return false;
        }
        // What was credited, multiplied in place when the ad was earned, and how the screen showed it.
        if (won) {
            const Popup_Victory* v = Popup_Victory::instance.Get();
            record_.reward = v ? static_cast<uint64_t>(std::max(0, v->Value_Coin_Reward)) : 0;
            record_.rewardShown = v ? TextOf(granted ? v->txt_Coin_btnAccept : v->txt_Value_Coin) : "";
        } else {
            const Popup_LoseMerge* l = Popup_LoseMerge::instance.Get();
            record_.reward = l ? static_cast<uint64_t>(std::max(0, l->WholeReward())) : 0;
            record_.rewardShown = l ? TextOf(granted ? l->txt_Coin_btnAccept : l->txt_Value_Coin) : "";
        }
    }
    return Until(
        "next home screen", 15, [&] { return HomeWaiting() || !UiManager::instance; },
        [&] { HandleOverlay(); });
}

// --- run -----------------------------------------------------------------------------------------

GateOffer Bot::ReadGate(const ChoiceClaimObstacle& gate, bool second) const {
    GateOffer offer;
    const auto& text = second ? gate.option2Text : gate.option1Text;
    if (text && text->gameObject().activeInHierarchy()) offer.label = ParseGateLabel(text->text);
    const auto& icon = second ? gate.Option2SpriteRenderer : gate.Option1SpriteRenderer;
    if (icon && icon->gameObject().activeInHierarchy() && icon->enabled()) {
        if (icon->sprite == gate.bowIcon)
            offer.cls = GateClass::Ranged;
        else if (icon->sprite == gate.swordIcon)
            offer.cls = GateClass::Melee;
    }
    return offer;
}

void Bot::WatchTrack(float crowdZ) {
    if (session_.frames() - trackScannedAt_ >= kTrackRescanFrames) {
        trackScannedAt_ = session_.frames();
        gates_.clear();
        for (ChoiceClaimObstacle* g : platform::FindObjectsOfType<ChoiceClaimObstacle>())
            gates_.emplace_back(g);
        friendlies_.clear();
        for (FriendlyRun* f : platform::FindObjectsOfType<FriendlyRun>())
            if (!f->isTriggered) friendlies_.emplace_back(f);
        std::erase_if(hazards_, [](const Hazard& h) { return !h.collider; });
        auto add = [&](const platform::Component* part) {
            for (platform::Collider* c : part->gameObject().GetComponents<platform::Collider>()) {
                const bool known = std::any_of(hazards_.begin(), hazards_.end(),
                                               [c](const Hazard& h) { return h.collider.Get() == c; });
                if (!known) hazards_.push_back({c, {}, false, {}, -1, {}, 0, false});
            }
        };
        // Switched-off parts count too: a pit that opens when the crowd steps on a trap's button
        // is best never stood over.
        for (const auto* part : platform::FindObjectsOfType<TrapCollision>(true)) add(part);
        for (const auto* part : platform::FindObjectsOfType<TrapPitCollision>(true)) add(part);
    }
    for (Hazard& h : hazards_) {
        const platform::Collider* c = h.collider.Get();
        if (!c) continue;
        Locate(h, *c);
        h.boxFrame = session_.frames();
        const platform::Aabb& box = h.box;
        if (box.max.z < crowdZ - 5 || box.min.z > crowdZ + kHazardWatch) continue;
        h.reach = h.seen ? Span{std::min(h.reach.lo, box.min.x), std::max(h.reach.hi, box.max.x)}
                         : Span{box.min.x, box.max.x};
        h.seen = true;
    }
}

void Bot::Locate(Hazard& h, const platform::Collider& c) {
    // Most trap parts stand still: their box is built once, from the same pose and shape as ever.
    const platform::Transform& t = c.transform();
    const platform::Collider::ShapeKey shape = c.LocalShape();
    if (h.built && !t.stale() && t.changeCount() == h.changes && shape == h.shape) return;
    h.box = platform::BoundsOf(c.ToWorld(platform::WorldPose(c.gameObject())));
    (void)t.position();  // fresh world values: the next move counts as a change
    h.shape = shape;
    h.changes = t.changeCount();
    h.built = true;
}

std::vector<Span> Bot::DangerAhead(float crowdZ, float depth, float ahead, std::vector<Span>& close) const {
    std::vector<Span> out;
    for (const Hazard& h : hazards_) {
        const platform::Collider* c = h.collider.Get();
        // Nothing steers round a part that spans the whole road.
        if (!h.seen || !c || h.reach.hi - h.reach.lo > kRoadWidth - 1) continue;
        const platform::Aabb box = h.boxFrame == session_.frames()
                                       ? h.box
                                       : platform::BoundsOf(c->ToWorld(platform::WorldPose(c->gameObject())));
        if (box.max.z < crowdZ - depth - kHazardMargin || box.min.z > crowdZ + ahead) continue;
        out.push_back(h.reach);
        if (box.min.z < crowdZ + kHazardClose) close.push_back(h.reach);
    }
    return out;
}

float Bot::TargetX(const CharacterNumberControl& crowd, const PlayerMoveController& steering) {
    const float z = crowd.transform().position().z;
    const int soldiers = crowd.SoldierCount();
    // Rows stand half a spacing apart behind the crowd object; the last must be past a trap too.
    const float depth = 0.5f * static_cast<float>((soldiers + 9) / 10) + 1;
    WatchTrack(z);

    ChoiceClaimObstacle* next = nullptr;
    float gateDz = kGateLookAhead;
    for (const auto& gate : gates_) {
        if (!gate || gate->isTriggered) continue;
        const float dz = gate->transform().position().z - z;
        if (dz > -3 && dz < gateDz) {
            gateDz = dz;
            next = gate.Get();
        }
    }

    const auto [lo, hi] = SteeringRange(steering, soldiers);
    auto inRange = [&](float v) { return std::clamp(v, lo + kSteerTolerance, hi - kSteerTolerance); };
    const float x = crowd.transform().localPosition().x;
    const Formation formation{x, steering.boundValueLeft, steering.boundValueRight};

    // The gate ahead decides the side, from the crowd as it is now.
    float wish = inRange(0);
    if (next) {
        CrowdMakeup makeup{soldiers, 0, 0};
        for (const auto& m : crowd.meleeList()) makeup.melee += m ? 1 : 0;
        for (const auto& r : crowd.rangedList()) makeup.ranged += r ? 1 : 0;
        const GateOffer left = ReadGate(*next, false);
        const bool two = next->option2Portal && next->option2Portal->activeInHierarchy();
        if (two) {
            const GateSide side =
                ChooseSide(left, ReadGate(*next, true), makeup, x <= 0 ? GateSide::Left : GateSide::Right);
            // Keep the sign whatever the range does to the aim: the side test looks at it.
            wish =
                side == GateSide::Left ? std::min(inRange(-kGateX), -0.3f) : std::max(inRange(kGateX), 0.3f);
        } else {
            // A lone gate covers the left half: take it when it helps, keep the crowd right of it when not.
            const bool helps = left.label && CrowdAfter(*left.label, left.cls, makeup).total >= soldiers;
            wish = helps ? std::min(inRange(-kGateX), -0.3f) : hi - kSteerTolerance;
        }
    }

    // Friendly soldiers met before the gate: run across as many as possible.
    std::vector<float> waiting;
    float friendDz = kFriendlyAhead;
    for (const auto& f : friendlies_) {
        if (!f || f->isTriggered || !f->gameObject().activeInHierarchy()) continue;
        const Vec3 p = f->transform().position();
        if (p.z - z < -depth || p.z - z > kFriendlyAhead) continue;
        waiting.push_back(p.x);
        friendDz = std::min(friendDz, p.z - z);
    }
    if (!waiting.empty() && friendDz < gateDz)
        wish =
            BestCoverX(waiting, lo + kSteerTolerance, hi - kSteerTolerance, formation, kFriendlyReach, wish);

    // Whatever it wants, never into a trap; traps past the gate ahead wait until it is passed.
    std::vector<Span> close;
    const std::vector<Span> danger = DangerAhead(z, depth, std::min(gateDz, kHazardAvoid), close);
    if (danger.empty()) return wish;
    // A crowd outside its range (it grew) may stay where it is.
    return SafestX(wish, std::min(lo + kSteerTolerance, x), std::max(hi - kSteerTolerance, x), formation,
                   danger, close, kHazardMargin);
}

void Bot::Steer() {
    CharacterNumberControl* crowd = Crowd();
    PlayerMoveController* steering = Steering();
    const platform::Camera* camera =
        steering && steering->cam ? steering->cam.Get() : platform::Camera::main();
    GameObject* surface = steering ? steering->controlPanel.Get() : nullptr;
    if (!crowd || !steering || !camera || !surface || !steering->availableToMove || ScreenIsModal() ||
        crowd->SoldierCount() == 0) {
        finger_.Up();
        return;
    }
    const float error = TargetX(*crowd, *steering) - crowd->transform().localPosition().x;
    if (!finger_.isDown()) {
        if (std::fabs(error) > kSteerTolerance) finger_.Down(kSteerPress);
        return;
    }
    if (std::fabs(error) <= kSteerTolerance) return;

    // The controller moves the crowd by ten times the finger's travel over the steering surface
    // since its last reading, so aim the finger at that reading plus a tenth of the way to go.
    const float step = std::clamp(error, -kMaxSteerPerFrame, kMaxSteerPerFrame) / kSteerGain;
    const auto hit = platform::Physics::Raycast(camera->ScreenPointToRay(finger_.position()),
                                                platform::Physics::Infinity, kSteeringMask);
    if (!hit) {
        finger_.Up();
        return;
    }
    Vec3 local = surface->transform().InverseTransformPoint(hit->point);
    local.x = steering->endTouchPosition.x + step;
    const auto aim = ScreenPointOf(*camera, surface->transform().TransformPoint(local));
    if (!aim || !OnScreen(*aim, kFingerMargin)) {
        // Out of room: lift, and put the finger down in the middle on a later frame.
        finger_.Up();
        return;
    }
    finger_.MoveTo(*aim);
}

// --- merge ---------------------------------------------------------------------------------------

TokenGrid ReadGridTokens() {
    TokenGrid out;
    const GridManager* grid = GridManager::instance.Get();
    if (!grid) return out;
    for (const auto& row : grid->gridFriendly) {
        auto& line = out.emplace_back();
        for (const auto& tile : row) {
            if (!tile || tile->IsEmpty()) {
                line.emplace_back("null");
                continue;
            }
            const auto* unit = tile->currentCharacter->GetComponent<Class_Character>();
            // A unit without a usable id (the reinforcement unit's is "null") still takes the cell.
            line.emplace_back(unit && !unit->ID.empty() && unit->ID != "null" ? unit->ID : "?");
        }
    }
    return out;
}

bool Bot::GridSettled() const {
    const GridManager* grid = GridManager::instance.Get();
    if (!grid) return false;
    for (const auto& row : grid->gridFriendly)
        for (const auto& tile : row) {
            if (!tile || tile->IsEmpty()) continue;
            const Vec3 d = tile->currentCharacter->transform().position() - tile->transform().position();
            if (std::fabs(d.x) > 0.05f || std::fabs(d.z) > 0.05f) return false;
        }
    return true;
}

bool Bot::PressBuyButton(bool freeOnly) {
    const GridManager* grid = GridManager::instance.Get();
    const auto* screen = Popup_HomeStartMerge::instance.Get();
    if (!grid || !screen || grid->IsFullPos()) return false;

    auto press = [&](const platform::Ref<platform::Button>& which, const std::function<bool()>& landed) {
        GameObject* button = which ? &which->gameObject() : nullptr;
        if (!button || !Tap(button)) return false;
        for (int i = 0; i < 30 && !landed(); ++i)
            if (!Frame()) return false;
        return landed();
    };

    // Free units first: the first one also unlocks dragging.
    const bool freeMelee = VariableSystem::MeleeCharRemain() > 0,
               freeRanged = VariableSystem::RangeCharRemain() > 0;
    if (freeMelee || freeRanged) {
        const int before = UnitsOnGrid(*grid);
        if (!press(freeMelee ? screen->Btn_melee : screen->Btn_range,
                   [&] { return UnitsOnGrid(*grid) > before; }))
            return false;
        ++record_.placed;
        return true;
    }
    if (freeOnly) return false;

    const uint64_t balance = Balance();
    const auto kind = ChooseBuy(ReadGridTokens(), static_cast<long long>(balance),
                                VariableSystem::index_Buy_Melee(), VariableSystem::index_Buy_Range());
    if (!kind) return false;
    if (!press(*kind == UnitKind::Melee ? screen->Btn_melee : screen->Btn_range,
               [&] { return Balance() < balance; }))
        return false;
    ++record_.bought;
    record_.spent += balance - Balance();
    return true;
}

bool Bot::DragUnit(const MergeMove& move) {
    const TokenGrid tokens = ReadGridTokens();
    if (move.to.row < 0 || move.to.row >= static_cast<int>(tokens.size())) return false;
    const std::string before = tokens[move.to.row][move.to.column];
    if (!CarryUnit(move)) return false;

    const TokenGrid after = ReadGridTokens();
    const auto merged = ParsePlayerToken(after[move.to.row][move.to.column]);
    const auto was = ParsePlayerToken(before);
    return merged && was && merged->kind == was->kind && merged->level == was->level + 1 &&
           after[move.from.row][move.from.column] == "null";
}

bool Bot::CarryUnit(const MergeMove& move) {
    const GridManager* grid = GridManager::instance.Get();
    const platform::Camera* camera = platform::Camera::main();
    GridFriendly* from = grid ? Tile(*grid, move.from) : nullptr;
    GridFriendly* to = grid ? Tile(*grid, move.to) : nullptr;
    if (!camera || !from || !to || from->IsEmpty()) return false;
    GameObject* unit = from->currentCharacter.Get();

    // Put the finger on a part of the unit that a press there reaches first.
    std::optional<Vec2> press;
    for (float up : {0.5f, 0.8f, 0.3f, 1.1f, 0.1f}) {
        auto p = ScreenPointOf(*camera, unit->transform().position() + Vec3{0, up, 0});
        if (!p) continue;
        const auto picked = session_.world().input().RaycastPointer(*p);
        if (picked.collider && IsSelfOrBelow(picked.gameObject.Get(), unit)) {
            press = p;
            break;
        }
    }
    if (!press) return false;
    const auto first = DragPlanePoint(*camera, *press);
    if (!first) return false;
    // The unit follows the finger's travel over the drag plane: travel from tile to tile.
    const Vec3 travel = to->transform().position() - unit->transform().position();

    finger_.Up();
    finger_.Down(*press);
    if (!Frame()) return false;
    for (int k = 1; k <= kDragSteps; ++k) {
        const auto p = ScreenPointOf(*camera, *first + travel * (static_cast<float>(k) / kDragSteps));
        if (!p) break;
        finger_.MoveTo(*p);
        if (!Frame()) return false;
    }
    if (!Frame()) return false;
    finger_.Up();
    return Wait(0.3);
}

}  // namespace app
