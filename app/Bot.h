#pragma once
// The bot: plays one level after another like a player with one finger. It reads whatever it
// likes to decide (gate labels, button places, unit positions through the camera), but it acts
// only through the input layer: presses, moves and releases at screen points.
//
// A level, as the bot plays it:
//   home     closes whatever popup covers the home screen (daily gift, notices), taps to start
//   run      steers the crowd to the better gate of each pair (reading both labels), around a
//            lone bad gate, across friendly soldiers waiting ahead, and always clear of the
//            deadly parts of traps (never across one it is about to reach)
//   merge    places the free units, merges equal units by dragging one onto the other, buys units
//            while the coins last (merging again after each), then presses start
//   battle   waits, with the speed toggle on ×2
//   result   takes the rewarded ad or no-thanks (alternating, starting by the seed), or continues
//            after a lost run, opens every bonus box when that screen comes next, and waits for
//            the next home screen
// Every wait has a limit in frames; a level that runs past one is reported stuck, not hung. An ad
// that comes up (wherever it does, a lost run's interstitial over the runner-defeat screen too) is
// closed as soon as it lets itself be closed.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AdCloser.h"
#include "app/Finger.h"
#include "app/GateChoice.h"
#include "app/Hazards.h"
#include "app/LevelReport.h"
#include "app/MergePlanner.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Shapes.h"

class ChoiceClaimObstacle;
class FriendlyRun;
class CharacterNumberControl;
class PlayerMoveController;

namespace app {

class GameSession;

struct BotConfig {
    uint64_t seed = 1;
    // Tap the battle-speed toggle to ×2 when it is offered.
    bool speedUp = true;
    // Steer the crowd on the run; without it the crowd runs down the middle (a baseline).
    bool steer = true;
    // Frames a level may take in all before it counts as stuck (10 minutes at 60 frames a second).
    long levelFrameLimit = 60L * 600;
    // The finger touches nothing: a replay feeds the recorded touches instead, and the bot only
    // follows the game to report it.
    bool muteFinger = false;
    // Where the finger's touches go instead of the world's input (a window test turns them into
    // mouse events of the window); nullptr: the world's.
    platform::InputSystem* fingerInput = nullptr;
};

// The player's grid as tokens per cell, rows first: a unit's id, "null" for an empty cell, "?" for
// a unit without a usable id (the reinforcement unit).
TokenGrid ReadGridTokens();

// What the bot is doing, for a progress display and for tests that act mid-level.
enum class BotPhase { Home, Run, Merge, Battle, Result };
const char* ToString(BotPhase p);

class Bot {
  public:
    Bot(GameSession& session, BotConfig config);

    // Called before each frame the bot steps, with the phase and the level's record so far.
    std::function<void(BotPhase, const LevelRecord&)> onFrame;

    // Plays from the current home screen to the next one. The record says how it went; a stop
    // request ends it early with the outcome Stopped.
    LevelRecord PlayLevel();

    // The choice on the n-th merge result screen of a run (from 0): the rewarded ad on every other
    // one, the first when the seed is odd.
    static bool TakesAd(int n, uint64_t seed) { return (static_cast<uint64_t>(n) + seed) % 2 == 1; }

  private:
    // Steps one frame; false when a stop was requested, the game quit or the level ran too long.
    bool Frame();
    // Steps until `done`, running `each` before every frame; false on a timeout (the level is
    // then stuck in `what`) or a stop. Frames with a full-screen ad up do not count.
    bool Until(std::string_view what, double seconds, const std::function<bool()>& done,
               const std::function<void()>& each = {});
    bool Wait(double seconds);
    // Taps the control and lets the tap land (two frames).
    bool Tap(platform::GameObject* control);
    // Taps the first reachable control named like `names` on `screen`, waiting up to `seconds`
    // for one to become reachable.
    bool TapWhenReachable(std::string_view what, const platform::Component* screen,
                          std::initializer_list<std::string_view> names, double seconds);
    // The same for the control `find` names each frame (a screen's field).
    bool TapWhenReachable(std::string_view what, const std::function<platform::GameObject*()>& find,
                          double seconds);
    void Stuck(std::string_view what);

    // Closes or takes a popup that covers the game; true when it tapped something.
    bool HandleOverlay();
    bool HomeWaiting() const;

    bool PlayHome();
    // The daily gift, the online reward and now and then the settings, as a player takes them on
    // the home screen; true when it tapped something (see BotHomeServices.cpp).
    bool PlayHomeServices();
    // A gift, an online box or its panel waits for the bot.
    bool HomeServicesPending() const;
    bool VisitSettings();
    // Gives the rating prompt a star count drawn from the seed; true when it tapped a star.
    bool AnswerRatePrompt();
    bool PlayRun();
    bool PlayMerge();
    bool PlayBattle();
    bool PlayResult();

    // --- run
    void Steer();
    // Where the crowd object should run now (its local x).
    float TargetX(const CharacterNumberControl& crowd, const PlayerMoveController& steering);
    // Looks up the gates, friendly soldiers and deadly trap parts of the track now and then, and
    // follows where the trap parts reach.
    void WatchTrack(float crowdZ);
    // Where the trap parts up to `ahead` in front of the crowd (and `depth` behind its front)
    // reach; those about to be met also go to `close`.
    std::vector<Span> DangerAhead(float crowdZ, float depth, float ahead, std::vector<Span>& close) const;
    GateOffer ReadGate(const ChoiceClaimObstacle& gate, bool second) const;

    // --- merge
    // Places a free unit, or (unless `freeOnly`) buys one the coins cover; true when one landed.
    bool PressBuyButton(bool freeOnly);
    bool DragUnit(const MergeMove& move);
    // Carries the unit at move.from to move.to and lets it settle; false when the finger could not.
    bool CarryUnit(const MergeMove& move);

    // --- around the grid (BotOffers.cpp): the support flyers, their offers, the new-hero screen,
    // the tutorial hand and the hero cards, used as a player would.
    // Takes what an offer screen offers; true when it handled `overlay`.
    bool TakeOffer(const platform::Component* overlay);
    // Does the move the tutorial hand shows; true when a unit moved.
    bool FollowTutorialHand();
    // Taps the support flyer circling over the arena once a tap can reach it; true when tapped.
    bool TapFlyer();
    // A flyer is up but out of reach for now: waits a moment for it (a few seconds at most).
    bool WaitForFlyer();
    // Looks through both tabs of the hero cards now and then.
    bool VisitCardScreen();
    // Every unit stands on its tile (the crowd's soldiers have landed).
    bool GridSettled() const;

    GameSession& session_;
    BotConfig config_;
    platform::InputSystem mutedInput_;  // where a muted finger's touches go
    Finger finger_;
    // Closes full-screen ads whatever the bot is doing.
    AdCloser adCloser_;
    LevelRecord record_;
    BotPhase phase_ = BotPhase::Home;
    long levelStartFrame_ = 0;
    std::string stuck_;
    bool stopped_ = false;
    int lastCrowd_ = 0;
    struct Hazard {
        platform::Ref<platform::Collider> collider;
        Span reach;  // the x the part has been seen to cover
        bool seen = false;
        platform::Aabb box;  // where it is, as of the frame `boxFrame`
        long boxFrame = -1;
        // What `box` was built from: it holds while the transform counts no change.
        platform::Collider::ShapeKey shape{};
        uint32_t changes = 0;
        bool built = false;
    };
    // Brings h.box up to date: rebuilt only when the part moved or changed shape.
    static void Locate(Hazard& h, const platform::Collider& c);
    std::vector<Hazard> hazards_;
    std::vector<platform::Ref<ChoiceClaimObstacle>> gates_;
    std::vector<platform::Ref<FriendlyRun>> friendlies_;
    long trackScannedAt_ = 0;
    bool spedUp_ = false;
    bool flyerTapped_ = false;
    bool handFollowed_ = false;
    long flyerWaitFrames_ = 0;
    int mergeResults_ = 0;
    // Home-screen services: the five-fold gift was asked for this home screen; levels seen.
    bool giftAdAsked_ = false;
    double giftAdAskedAt_ = 0;
    int homeScreens_ = 0;
};

}  // namespace app
