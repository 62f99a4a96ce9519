/*
 * Runs a merge fight from its line-up to its result screen. The unit lists must be filled from the
 * pools before health is summed or movement enabled, since both work on those lists. Update
 * watches two flags: a started fight that is no longer undecided starts the closing coroutine,
 * which ends in Victory or Defeat according to the two current health totals. Alongside this,
 * attack checks with nothing to do are taken out of the update loop and put back when a fight
 * begins.
 */
#include "merge/MoveMerge.h"

#include <algorithm>

#include "ads/ShowAds.h"
#include "ads/ShowPush.h"
#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "merge/Class_Character.h"
#include "merge/FightRules.h"
#include "merge/GridManager.h"
#include "merge/pathfinding_Enemy.h"
#include "merge/pathfinding_character.h"
#include "runner/CameraFollow.h"
#include "runner/MotionController.h"
#include "screens/Popup_HomeStartMerge.h"
#include "screens/ShowRate.h"
#include "screens/UiManager.h"
#include "telemetry/Analytics_Service.h"
#include "telemetry/LogManager.h"

using platform::Coroutine;
using platform::GameObject;
using platform::WaitForSeconds;

namespace {

using UnitList = std::vector<platform::Ref<GameObject>>;

// Clears first, so a missing pool leaves an empty list rather than the units of the last fight.
void FillFrom(UnitList& list, const platform::Ref<GameObject>& pool) {
    list.clear();
    GameObject* parent = pool.Get();
    if (!parent) return;
    for (const auto& child : parent->children()) list.emplace_back(child.get());
}

// Destroyed units and objects without a Class_Character add nothing.
float SumHealth(const UnitList& list) {
    float sum = 0;
    for (const auto& ref : list) {
        GameObject* unit = ref.Get();
        auto* character = unit ? unit->GetComponent<Class_Character>() : nullptr;
        if (character) sum += character->Health;
    }
    return sum;
}

// Attack and run are switched off before the dance is triggered, so neither flag is still set when
// it starts.
void Dance(const UnitList& list) {
    for (const auto& ref : list) {
        GameObject* unit = ref.Get();
        auto* motion = unit ? unit->GetComponent<MotionController>() : nullptr;
        if (!motion) continue;
        motion->SetBoolAtk(false);
        motion->SetBoolRun(false);
        motion->SetTriggerDance();
    }
}

void ReportLevel(PassLevelStatus status, int seconds) {
    LogManager::LogLevel(VariableSystem::currentLevel(), LevelDifficulty::Easy, seconds, status, "Mergemode");
}

}  // namespace

void MoveMerge::Awake() {
    SharedInstance::Register(instance, this);
    // After the physics steps and before the Updates: a fight started by a tap is seen in time.
    gameObject().world().phases().Add(platform::FramePhase::AfterPhysics,
                                      platform::Ref<platform::Object>(this), [this] {
                                          // The list is tested first, so frames with nobody
                                          // resting skip the referee lookup.
                                          if (!restingUntilFight_.empty() && battle::FightReferee())
                                              WakeResting();
                                      });
}

void MoveMerge::OnDestroy() {
    WakeResting();  // nobody else would
}

// Takes a component out of the update loop and remembers it. WakeResting is what puts it back, so
// the entry must be made along with the rest.
void MoveMerge::RestUntilFight(platform::Component& check) {
    // Soldiers that die on the run leave empty entries: dropped whenever the list has doubled.
    if (restingUntilFight_.size() >= pruneAt_) {
        std::erase_if(restingUntilFight_,
                      [](const platform::Ref<platform::Component>& r) { return r.IsEmpty(); });
        // The next limit is twice what survived, but at least 64: 40 survivors give 80, 100 give
        // 200. Pruning cost therefore stays small against the number of additions.
        pruneAt_ = std::max<size_t>(64, restingUntilFight_.size() * 2);
    }
    restingUntilFight_.emplace_back(&check);
    check.gameObject().world().RestFromUpdate(check, true);
}

// Entries whose component has died are skipped, and the list is emptied so that nobody is woken
// twice.
void MoveMerge::WakeResting() {
    for (const auto& r : restingUntilFight_)
        if (platform::Component* c = r.Get()) c->gameObject().world().RestFromUpdate(*c, false);
    restingUntilFight_.clear();
}

void MoveMerge::Update() {
    if (isTime) TimeLogLine += platform::Time::deltaTime();
    if (!isCheckStartFight) {
        // Re-arms the closing for the next fight. It depends on isCheckStartFight being cleared
        // between two fights.
        closing_ = false;
    } else if (!isAttack && !closing_) {
        // One closing per fight: a late blow during the closing must not open a second screen.
        closing_ = true;
        StartCoroutine(Check_Win_Lose());
    }
}

void MoveMerge::SetListCharacter() {
    Popup_HomeStartMerge* screen = Popup_HomeStartMerge::instance.Get();
    FillFrom(lst_character_Autoload, screen ? screen->FriendlyPool : nullptr);
}

void MoveMerge::SetListEnemy() {
    Popup_HomeStartMerge* screen = Popup_HomeStartMerge::instance.Get();
    FillFrom(lst_Enemy_autoload, screen ? screen->EnemyPool : nullptr);
}

// Each side has its own movement type. Only units listed at this moment are enabled, so the lists
// must be filled first.
void MoveMerge::Enable_Script() {
    for (const auto& ref : lst_Enemy_autoload)
        if (GameObject* unit = ref.Get())
            if (auto* movement = unit->GetComponent<pathfinding_Enemy>()) movement->SetEnabled(true);
    for (const auto& ref : lst_character_Autoload)
        if (GameObject* unit = ref.Get())
            if (auto* movement = unit->GetComponent<pathfinding_character>()) movement->SetEnabled(true);
}

// SumMaxHealth_Enemy is only a scratch value and ends at zero; the result lives in the other two
// fields. Two enemies with 41 and 95 health set both to 136. The list must be current.
void MoveMerge::SumMaxHealthEnemy() {
    SumMaxHealth_Enemy = SumHealth(lst_Enemy_autoload);
    CurMaxHealth_Enemy = SumMaxHealth_Enemy;
    Maxhealt_lose_Enemy = SumMaxHealth_Enemy;
    SumMaxHealth_Enemy = 0;
}

// Works like the enemy sum, but keeps no separate starting total.
void MoveMerge::SumMaxHealthPlayer() {
    SumMaxHealth_Player = SumHealth(lst_character_Autoload);
    CurMaxHealth_Player = SumMaxHealth_Player;
    SumMaxHealth_Player = 0;
}

Coroutine MoveMerge::Check_Win_Lose() {
    UiManager* ui = UiManager::instance.Get();
    if (ui) ui->Open_PopupInternet();
    // Set again so that the sequence runs once per decision.
    isAttack = true;
    // Halves go to the even neighbour.
    timeLogLine = platform::Mathf::RoundToInt(TimeLogLine);
    // The clock restarts from zero for the next fight, while timeLogLine keeps the rounded seconds
    // for the report: 12.5 becomes 12, 13.5 becomes 14.
    TimeLogLine = 0;
    isTime = false;

    // With no player entries the turn, its one-second wait and the victory camera are all skipped.
    if (!lst_character_Autoload.empty()) {
        Dance(lst_character_Autoload);
        co_await WaitForSeconds{kTurnRoundDelay};
        // The survivors turn round to the camera and stop passing through each other.
        GridManager* grid = GridManager::instance.Get();
        if (GameObject* pool = grid ? grid->friendPool.Get() : nullptr) {
            for (const auto& child : pool->children()) {
                auto* unit = child->GetComponent<Class_Character>();
                if (auto* body = unit ? unit->capsuleCollider.Get() : nullptr) body->isTrigger = false;
                child->transform().SetRotation(platform::Quat::Euler(0, 180, 0));
            }
        }
        if (CameraFollow* cam = CameraFollow::instance.Get()) cam->triggerVictoryCamera();
    }

    Dance(lst_Enemy_autoload);
    // Back to normal speed before the remaining waits. The turn-round wait above still ran at the
    // speed of the fight.
    platform::Time::SetTimeScale(1);
    if (Popup_HomeStartMerge* screen = Popup_HomeStartMerge::instance.Get())
        if (GameObject* toggle = screen->SpeedUp.Get()) toggle->SetActive(false);
    co_await WaitForSeconds{kDecisionDelay};

    // Read only after the waits, so a change to the totals during the closing still counts.
    const float E = CurMaxHealth_Enemy;
    const float P = CurMaxHealth_Player;
    Analytics_Service* analytics = Analytics_Service::current.Get();
    // Without an analytics service the ad counts as switched on. It runs beside the result
    // coroutine and is due after 0.01 seconds, ahead of the first 0.8-second screen step.
    if (!analytics || analytics->showInterEndGame) StartCoroutine(ShowInterEndGame());
    // With E = 0 and P = 30 the player wins; with both at 0 the second branch applies. If both are
    // above zero, neither screen is started.
    if (E <= 0 && P > 0)
        StartCoroutine(Victory());
    else if (P <= 0)
        // Both sides out in the same moment counts as a defeat.
        StartCoroutine(Defeat());
}

Coroutine MoveMerge::ShowInterEndGame() {
    co_await WaitForSeconds{kInterstitialDelay};
    if (ShowAds* ads = ShowAds::instance.Get()) ads->CheckShowInterAds();
    platform::Debug::Log("ShowInterAdsEndGame");
}

Coroutine MoveMerge::Victory() {
    co_await WaitForSeconds{kScreenStepDelay};
    if (ShowRate* rate = ShowRate::instance.Get()) rate->ShowRates();
    if (ShowPush* push = ShowPush::instance.Get()) push->ShowPushs();
    co_await WaitForSeconds{kScreenStepDelay};
    // The fight may have been called off during the waits. Then no screen opens, but the result is
    // still logged.
    if (isCheckStartFight)
        if (UiManager* ui = UiManager::instance.Get()) ui->Open_Victory();
    ReportLevel(PassLevelStatus::Pass, timeLogLine);
}

Coroutine MoveMerge::Defeat() {
    co_await WaitForSeconds{kScreenStepDelay};
    // The same check as in Victory, after a single wait because no rating or push prompt comes
    // first.
    if (isCheckStartFight)
        if (UiManager* ui = UiManager::instance.Get()) ui->Open_LoseMerge();
    ReportLevel(PassLevelStatus::Fail, timeLogLine);
}
