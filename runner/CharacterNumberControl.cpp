/*
 * Grows, shrinks and re-forms the crowd, whose size is the child count of this object. Gate
 * soldiers come through SpawnSoldier, which places and enlists them; killed ones are detached at
 * once and destroyed a second later, so the count is right while the body remains.
 * DestroyAndRemoveFromList and MinusCharacterRandom note their kills in fallen_, and Settle takes
 * them off the class lists when a list is next needed. CheckLose reports an empty crowd once,
 * until SpawnDefault arms it again.
 */
#include "runner/CharacterNumberControl.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "ads/ShowAds.h"
#include "core/VariableSystem.h"
#include "merge/Class_Character.h"
#include "merge/MoveMerge.h"
#include "platform/physics/Collider.h"
#include "platform/tween/TransformTweens.h"
#include "runner/MotionController.h"
#include "runner/PlayerManager.h"
#include "runner/PlayerMoveController.h"
#include "screens/UiManager.h"
#include "telemetry/LogManager.h"

using namespace platform;

namespace {

constexpr float kDeathSeconds = 1.0f;

int ClampCount(int64_t n) {
    return static_cast<int>(std::clamp<int64_t>(n, 0, std::numeric_limits<int>::max()));
}

// Sorting and searching in Settle must share this order; the generation separates objects that
// reused one index.
bool HandleBefore(const Handle& a, const Handle& b) {
    return a.index != b.index ? a.index < b.index : a.generation < b.generation;
}

// Soldiers destroyed by someone else leave empty references behind; they no longer count.
void Prune(std::vector<Ref<GameObject>>& list) {
    std::erase_if(list, [](const Ref<GameObject>& r) { return r.IsEmpty(); });
}

void PlayDeath(GameObject& soldier) {
    if (auto* motion = soldier.GetComponent<MotionController>()) motion->SetTriggerDie();
}

}  // namespace

void CharacterNumberControl::Start() {
    SpawnDefault();
}

// DestroyAndRemoveFromList changes neither list itself, so it can be called while walking this
// reference. Reading either list again during that walk would settle and erase entries under it.
const std::vector<Ref<GameObject>>& CharacterNumberControl::meleeList() const {
    Settle();
    return meleeList_;
}

const std::vector<Ref<GameObject>>& CharacterNumberControl::rangedList() const {
    Settle();
    return rangedList_;
}

void CharacterNumberControl::Enlist(GameObject& soldier, bool melee) {
    Settle();
    (melee ? meleeList_ : rangedList_).emplace_back(&soldier);
}

void CharacterNumberControl::ClearLists() {
    meleeList_.clear();
    rangedList_.clear();
    fallen_.clear();
}

// Sorts the handles once and tests each entry by binary search, so many kills still cost one pass
// per list. Matching by handle also drops a soldier whose body still exists for its death second.
void CharacterNumberControl::Settle() const {
    if (fallen_.empty()) return;
    std::sort(fallen_.begin(), fallen_.end(), HandleBefore);
    auto fell = [this](const Ref<GameObject>& r) {
        return std::binary_search(fallen_.begin(), fallen_.end(), r.GetHandle(), HandleBefore);
    };
    std::erase_if(meleeList_, fell);
    std::erase_if(rangedList_, fell);
    fallen_.clear();
}

// Ten places per row, alternating between negative and positive x, with later rows further back.
// At a spacing of 0.5, place 13 has k 3 and a 2: it is odd, so x is -1, and row 1 puts z at -0.5.
// Place 0 is at the origin.
Vec3 CharacterNumberControl::CharacterPosition(int posNumber) const {
    const int k = posNumber % 10;
    const int a = (k + 1) / 2;
    const float s = destinyPopulation;
    const float x = posNumber % 2 == 0 ? s * static_cast<float>(a) : -s * static_cast<float>(a);
    return {x, 0, -s * static_cast<float>(posNumber / 10)};
}

GameObject* CharacterNumberControl::SpawnSoldier(const Template& prefab, bool meleeTemplate) {
    GameObject* soldier = Instantiate(prefab, &gameObject());
    if (!soldier) return nullptr;
    // The new soldier is already a child, so its own index is the count less one: joining four
    // others, it takes place 4.
    soldier->transform().SetLocalPosition(CharacterPosition(transform().childCount() - 1));
    soldier->SetTag("Player");
    bool melee = meleeTemplate;
    if (auto* unit = soldier->GetComponent<Class_Character>()) melee = unit->myClass == MyClass::Melee;
    Enlist(*soldier, melee);
    if (auto* motion = soldier->GetComponent<MotionController>()) motion->SetBoolRun(true);
    return soldier;
}

// Leaves the starting soldier off both lists, so MinusCharacter cannot take it, and arms CheckLose
// for the new run.
void CharacterNumberControl::SpawnDefault() {
    GameObject* soldier = Instantiate(defaultCharacter, &gameObject());
    if (soldier) soldier->SetTag("Player");
    loseReported_ = false;
}

std::vector<Ref<GameObject>>& CharacterNumberControl::ListOf(KindOfClass kind) {
    Settle();
    return kind == KindOfClass::Meelee ? meleeList_ : rangedList_;
}

void CharacterNumberControl::PlusChacracterRandom(int number) {
    for (int i = 0; i < number; ++i) {
        if (i % 2 == 0)
            SpawnSoldier(meleePrefab, true);
        else
            SpawnSoldier(rangedPrefab, false);
    }
}

void CharacterNumberControl::PlusChacracter(int number, KindOfClass kindOfChar) {
    const bool melee = kindOfChar == KindOfClass::Meelee;
    for (int i = 0; i < number; ++i) SpawnSoldier(melee ? meleePrefab : rangedPrefab, melee);
}

void CharacterNumberControl::MinusCharacterRandom(int number) {
    // Taken off the lists together afterwards: one pass, however many go.
    for (int i = 0; i < number && transform().childCount() > 0; ++i) {
        // The last child goes first, so removals open no gap in the rows.
        GameObject& soldier = transform().GetChild(transform().childCount() - 1)->gameObject();
        fallen_.push_back(soldier.GetHandle());
        PlayDeath(soldier);
        Destroy(&soldier, kDeathSeconds);
        // Detached at once so the count and the lose rule see the new size; the body stays behind.
        soldier.transform().SetParent(nullptr);
    }
    Settle();
    Debug::LogWarning("CharacterNumberControl");
    CheckLose();
}

void CharacterNumberControl::MinusCharacter(int number, KindOfClass kindOfChar) {
    auto& list = ListOf(kindOfChar);
    Prune(list);
    for (int i = 0; i < number && !list.empty(); ++i) {
        // The back entry is alive here: Prune cleared the empty ones, and the inner loop does so
        // again after each pop.
        GameObject* soldier = list.back().Get();
        PlayDeath(*soldier);
        Destroy(soldier, kDeathSeconds);
        soldier->SetActive(false);
        soldier->transform().SetParent(nullptr);
        list.pop_back();
        // The next to go is the last one alive; the rest of the list is pruned once at the end.
        while (!list.empty() && list.back().IsEmpty()) list.pop_back();
    }
    Prune(list);
    CheckLose();
}

// Seven soldiers times 3 adds 14, alternating melee and ranged. Times 0 gives -7, clamped to 0, so
// nobody is added or removed. The product is 64-bit because it can pass the int range before the
// clamp.
void CharacterNumberControl::MultiCharacterRandom(int number) {
    const int64_t n = transform().childCount();
    PlusChacracterRandom(ClampCount(static_cast<int64_t>(number) * n - n));
}

void CharacterNumberControl::MultiCharacter(int number, KindOfClass kindOfChar) {
    auto& list = ListOf(kindOfChar);
    Prune(list);
    const int64_t l = static_cast<int64_t>(list.size());
    PlusChacracter(ClampCount((static_cast<int64_t>(number) - 1) * l), kindOfChar);
}

void CharacterNumberControl::DivideCharacterRandom(int number) {
    // A divisor below 1 is no gate value; dividing by it would trap.
    if (number < 1) return;
    const int n = transform().childCount();
    // Keeps the rounded-down share: 7 divided by 2 removes 4 and keeps 3, and a lone soldier
    // divided by 2 leaves an empty crowd, which is a loss.
    MinusCharacterRandom(n - n / number);
    Debug::LogWarning("CharacterNumberControl - DivideCharacter");
}

void CharacterNumberControl::DivideCharacter(int number, KindOfClass kindOfChar) {
    if (number < 1) return;
    auto& list = ListOf(kindOfChar);
    Prune(list);
    const int l = static_cast<int>(list.size());
    MinusCharacter(l - l / number, kindOfChar);
}

void CharacterNumberControl::DestroyAndRemoveFromList(GameObject* go) {
    // Only a soldier still in the crowd dies; a second call for the same body does nothing.
    if (!go || go->parent() != &gameObject()) return;
    // Detaching lowers the count at once and is what makes a second call fail the test above.
    go->transform().SetParent(nullptr);
    PlayDeath(*go);
    if (auto* capsule = go->GetComponent<CapsuleCollider>()) capsule->SetEnabled(false);
    fallen_.push_back(go->GetHandle());
    Destroy(go, kDeathSeconds);
}

void CharacterNumberControl::CheckLose() {
    if (transform().childCount() > 0 || loseReported_) return;
    loseReported_ = true;

    int duration = 0;
    if (MoveMerge* referee = MoveMerge::instance.Get()) {
        // Rounded before the clock is cleared, since the log below takes the rounded value; with
        // no referee it logs 0.
        referee->timeLogLine = Mathf::RoundToInt(referee->TimeLogLine);
        referee->TimeLogLine = 0;
        referee->isTime = false;
        duration = referee->timeLogLine;
    }
    StartCoroutine(ShowInterLoseRun());
    StartCoroutine(OpenLoseRun());
    LogManager::LogLevel(VariableSystem::currentLevel(), LevelDifficulty::Easy, duration,
                         PassLevelStatus::Fail, "Runmode");
}

Coroutine CharacterNumberControl::ShowInterLoseRun() {
    co_await NextFrame{};
    Debug::Log("ShowInterLoseRun");
    if (ShowAds* ads = ShowAds::instance.Get()) ads->CheckShowInterAds();
}

Coroutine CharacterNumberControl::OpenLoseRun() {
    co_await WaitForSeconds{0.8f};
    if (UiManager* ui = UiManager::instance.Get()) ui->Open_LoseRun();
}

// The manager's controller comes first, then one found through the parents; null when neither
// exists.
PlayerMoveController* CharacterNumberControl::Steering() const {
    if (PlayerManager* pm = PlayerManager::instance.Get())
        if (PlayerMoveController* c = pm->playerMoveController.Get()) return c;
    return gameObject().GetComponentInParent<PlayerMoveController>();
}

Coroutine CharacterNumberControl::ResetPos(float timeDelay) {
    // Runs on the caller's object, which may outlive the crowd.
    Ref<CharacterNumberControl> self(this);
    co_await WaitForSeconds{timeDelay};
    if (!self) co_return;
    Transform& crowd = transform();
    // Children are counted after the wait, so soldiers killed meanwhile are out and the rest close
    // up by index.
    for (int i = 0; i < crowd.childCount(); ++i)
        tween::DOLocalMove(*crowd.GetChild(i), CharacterPosition(i), 0.2f);
    if (PlayerMoveController* steering = Steering())
        if (gameObject().activeInHierarchy()) StartCoroutine(steering->CalculateBound(0.3f));
}

void CharacterNumberControl::RestartNumberCharater() {
    Transform& crowd = transform();
    while (crowd.childCount() > 0) {
        GameObject& soldier = crowd.GetChild(crowd.childCount() - 1)->gameObject();
        Destroy(&soldier);
        // Detaching is what lowers childCount and ends the loop.
        soldier.transform().SetParent(nullptr);
    }
    ClearLists();
    // Empty on purpose until the new soldier arrives: that is no loss.
    loseReported_ = true;
    // A second restart inside the delay must not leave two starting soldiers.
    if (respawn_) StopCoroutine(respawn_);
    respawn_ = StartCoroutine(RespawnDefault());
}

Coroutine CharacterNumberControl::RespawnDefault() {
    co_await WaitForSeconds{0.1f};
    // Cleared first, so that a later restart does not try to stop a coroutine that has already
    // done its work.
    respawn_ = 0;
    SpawnDefault();
}
