// The bot around the merge grid: it follows the tutorial hand, taps the support flyer when one
// comes, takes every offer (extra coins, the reinforcement, a new hero's coins), looks through
// the hero cards now and then, and opens every bonus box when that screen comes, all through the
// same finger as the rest of the bot.
#include <algorithm>
#include <cmath>
#include <functional>

#include "app/Bot.h"
#include "app/GameSession.h"
#include "app/ScreenView.h"
#include "core/VariableSystem.h"
#include "merge/AidPlane.h"
#include "merge/FlyGunDam.h"
#include "merge/GridManager.h"
#include "merge/MouseHoverUI.h"
#include "merge/TutorialManager.h"
#include "platform/input/Camera.h"
#include "platform/physics/Physics.h"
#include "screens/Popup_BonusLevel.h"
#include "screens/Popup_CardScreen.h"
#include "screens/Popup_ExtraCoin.h"
#include "screens/Popup_HomeStartMerge.h"
#include "screens/Popup_NewHero.h"
#include "screens/Popup_Reinforcements.h"

using platform::GameObject;
using platform::Vec2;

namespace app {
namespace {

// A rewarded ad plays for a while (the bot closes it when it may) before the offer hears back; the
// offer's screen closes 2 s after paying.
constexpr double kAnswerSeconds = 40;
constexpr double kFlyerPatience = 15;
constexpr double kFlyerLook = 0.25;
constexpr float kFlyerMargin = 60;
// A box's lid comes off a second after the tap; then its coins fly for a moment.
constexpr double kBoxesSeconds = 5;
constexpr double kCoinsWatched = 1;

SupportFlyer* ShownFlyer() {
    if (AidPlane* plane = AidPlane::instance.Get(); plane && plane->isActiveAndEnabled()) return plane;
    if (FlyGunDam* robot = FlyGunDam::instance.Get(); robot && robot->isActiveAndEnabled()) return robot;
    return nullptr;
}

bool IsRobot(const SupportFlyer* flyer) {
    return flyer && flyer == FlyGunDam::instance.Get();
}

bool GridFull() {
    const GridManager* grid = GridManager::instance.Get();
    return !grid || grid->IsFullPos();
}

int FriendlyUnits() {
    const GridManager* grid = GridManager::instance.Get();
    const GameObject* pool = grid ? grid->friendPool.Get() : nullptr;
    return pool ? static_cast<int>(pool->children().size()) : 0;
}

Cell CellOf(Vec2 v) {
    return {static_cast<int>(v.x), static_cast<int>(v.y)};
}

}  // namespace

bool Bot::TakeOffer(const platform::Component* overlay) {
    using namespace Quarrytide::Ui_Manager;
    // Steps until `done` or the time is up; false only on a stop.
    auto awaitUntil = [&](double seconds, const std::function<bool()>& done) {
        for (long i = std::lround(seconds / GameSession::kFrameStep); i > 0 && !done(); --i)
            if (!Frame()) return false;
        return true;
    };
    auto tapNamed = [&](std::initializer_list<std::string_view> names) {
        GameObject* control = ReachableControl(overlay, names);
        return control && Tap(control);
    };
    // Taps `take`, waits for the screen to pay (`paid`) or go, and closes it when it did not pay.
    auto take = [&](std::initializer_list<std::string_view> names, const std::function<bool()>& paid,
                    const std::function<bool()>& waiting) {
        if (!tapNamed(names)) return false;
        // Paid, gone, or the ad answered without the reward.
        if (!awaitUntil(kAnswerSeconds, [&] { return paid() || !Shown(overlay) || !waiting(); })) return true;
        const bool gotIt = paid();
        if (gotIt) awaitUntil(kAnswerSeconds, [&] { return !Shown(overlay); });
        if (Shown(overlay)) tapNamed({"btn_Close"});
        return gotIt;
    };

    if (auto* extra = Popup_ExtraCoin::instance.Get(); extra && overlay == extra) {
        const auto coins = static_cast<uint64_t>(std::max(extra->value_coin, 0));
        if (take({"btn_Claim"}, [extra] { return extra->Credited(); }, [extra] { return extra->isAdPending; }))
            record_.offers.push_back({"extra coins", coins});
        return true;
    }
    if (auto* help = Popup_Reinforcements::instance.Get(); help && overlay == help) {
        // Accept is locked on a full grid: then only closing is left, which the caller does.
        const int before = FriendlyUnits();
        if (!ReachableControl(overlay, {"btn_Accept"})) return false;
        if (take({"btn_Accept"}, [] { return false; }, [help] { return help->isAdPending; }) ||
            FriendlyUnits() > before)
            record_.offers.push_back({"reinforcement", 0});
        return true;
    }
    if (auto* bonus = Popup_BonusLevel::instance.Get(); bonus && overlay == bonus) {
        // Every box, left to right, then on to the next round. The boxes only show their coins.
        const int boxes = static_cast<int>(bonus->Lst_box.size());
        for (int i = 0; i < boxes; ++i) {
            GameObject* box = bonus->Lst_box[static_cast<size_t>(i)].Get();
            if (!box || bonus->Opened(i) || !TapPointOf(box)) continue;
            if (!Tap(box)) return true;
            if (!bonus->Opened(i)) continue;
            ++record_.bonusBoxes;
            if (const auto* icon = box->GetComponent<img_boxicon>())
                record_.bonusBoxCoins += static_cast<uint64_t>(std::max(icon->ValueCoin, 0));
        }
        auto lidsOff = [bonus, boxes] {
            for (int i = 0; i < boxes; ++i) {
                const GameObject* box = bonus->Lst_box[static_cast<size_t>(i)].Get();
                const platform::Transform* t = box ? &box->transform() : nullptr;
                if (bonus->Opened(i) && t && t->childCount() > 1 && t->GetChild(1)->gameObject().activeSelf())
                    return false;
            }
            return true;
        };
        const auto never = [] { return false; };
        if (!awaitUntil(kBoxesSeconds, lidsOff) || !awaitUntil(kCoinsWatched, never)) return true;
        tapNamed({"btn_Continue"});
        return true;
    }
    if (auto* hero = Popup_NewHero::instance.Get(); hero && overlay == hero) {
        // The first new hero ever is collected for free; later ones pay for an ad.
        const bool free = !VariableSystem::isFirstCollecNewhero();
        const uint64_t coins = hero->Value_Coin_Reward;
        if (take({"btn_Collect"}, [hero, free] { return free || hero->Credited(); },
                 [hero, free] { return !free && hero->isAdPending; }))
            record_.offers.push_back({"new hero", free ? 0 : coins});
        return true;
    }
    return false;
}

bool Bot::FollowTutorialHand() {
    const TutorialManager* tutorial = TutorialManager::instance.Get();
    if (handFollowed_ || !tutorial || VariableSystem::currentTutorialStage() != 1 || !tutorial->HandShown())
        return false;
    handFollowed_ = true;
    MergeMove move{CellOf(tutorial->handStartCell), CellOf(tutorial->handEndCell)};
    if (move.from == move.to) {
        // The hand points at the unit's own tile: any other tile teaches the same.
        const TokenGrid tokens = ReadGridTokens();
        bool found = false;
        for (int r = static_cast<int>(tokens.size()) - 1; r >= 0 && !found; --r)
            for (int c = 0; c < static_cast<int>(tokens[r].size()) && !found; ++c)
                if (tokens[r][c] == "null") {
                    move.to = {r, c};
                    found = true;
                }
        if (!found) return false;
    }
    return CarryUnit(move) && VariableSystem::currentTutorialStage() > 1;
}

bool Bot::TapFlyer() {
    SupportFlyer* flyer = ShownFlyer();
    if (!flyer) return false;
    record_.flyer = IsRobot(flyer) ? "robot" : "plane";
    // The robot has nothing to give on a full grid but its bubble.
    if (flyerTapped_ || (IsRobot(flyer) && GridFull())) return false;
    const platform::Camera* camera = flyer->cam ? flyer->cam.Get() : platform::Camera::main();
    if (!camera) return false;
    const auto point = ScreenPointOf(*camera, flyer->transform().position());
    if (!point || !OnScreen(*point, kFlyerMargin) || MouseHoverUI::IsPointerOverUIElement(*point))
        return false;
    if (!platform::Physics::Raycast(camera->ScreenPointToRay(*point), platform::Physics::Infinity,
                                    platform::LayerMask::Only(flyer->TapLayer())))
        return false;
    flyerTapped_ = true;
    finger_.Up();
    finger_.Tap(*point);
    return Frame() && Frame();
}

bool Bot::WaitForFlyer() {
    SupportFlyer* flyer = ShownFlyer();
    if (!flyer || flyerTapped_ || (IsRobot(flyer) && GridFull())) return false;
    const long patience = std::lround(kFlyerPatience / GameSession::kFrameStep);
    if (flyerWaitFrames_ >= patience) return false;
    flyerWaitFrames_ += std::lround(kFlyerLook / GameSession::kFrameStep);
    return Wait(kFlyerLook);
}

bool Bot::VisitCardScreen() {
    using namespace Quarrytide::Ui_Manager;
    // Every third level, from the first.
    if (record_.level % 3 != 1) return true;
    const Popup_HomeStartMerge* pre = Popup_HomeStartMerge::instance.Get();
    GameObject* button = pre && pre->btn_Card ? &pre->btn_Card->gameObject() : nullptr;
    if (!button || !TapPointOf(button)) return true;
    if (!Tap(button)) return false;
    const Popup_CardScreen* cards = Popup_CardScreen::instance.Get();
    if (!cards || !Shown(cards)) return true;
    for (std::string_view tab : {"btn_Range", "btn_Melee"}) {
        if (GameObject* t = ReachableControl(cards, {tab}); t && !Tap(t)) return false;
        if (!Wait(0.3)) return false;
    }
    record_.cardScreen = true;
    GameObject* close = ReachableControl(cards, {"btn_Close"});
    if (close && !Tap(close)) return false;
    return Until("hero cards closing", 3, [cards] { return !Shown(cards); });
}

}  // namespace app
