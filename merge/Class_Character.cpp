#include "merge/Class_Character.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "core/VariableSystem.h"
#include "merge/Drag.h"
#include "merge/EnemyAttackCheck_Range.h"
#include "merge/HelpFriendlyGumdam.h"
#include "merge/MoveMerge.h"
#include "merge/PlayerAttackCheck_Range.h"
#include "platform/input/Camera.h"
#include "platform/tween/ValueTweens.h"
#include "platform/ui/Graphic.h"
#include "screens/Popup_HomeStartMerge.h"

namespace Quarrytide::Character {

namespace {

constexpr float kBarTweenSeconds = 0.1f;

void TweenBar(platform::Slider& bar, float to) {
    platform::tween::To<float>([&bar] { return bar.value(); }, [&bar](float v) { bar.SetValue(v); }, to,
                               kBarTweenSeconds)
        ->SetTarget(&bar);
}

}  // namespace

std::string ShortestNumberText(float value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc{}) return std::to_string(value);
    return std::string(buffer, end);
}

void Class_Character::ReportFault(const std::string& message) {
    if (faultReported_) return;
    faultReported_ = true;
    platform::Debug::LogError(message);
}

void Class_Character::OnEnable() {
    TakeValuesFromDefinition();
    // Switched on again with its bar showing (the bar may have been shown while it was off).
    CatchUpHealthBar();
}

void Class_Character::Start() {
    TakeValuesFromDefinition();
    if (auto* bar = slider.Get()) bar->gameObject().SetActive(false);
    // Only the player's units follow the merge phase; the enemy stands where the formation put it.
    if (SO_Character && SO_Character->MyType == MyType::Player && engageStart_ == 0) {
        engageStart_ =
            EventManager::OnStartEngageMergeBattleZone.Subscribe([this] { ChangeColliderToTrigger(); });
        engageFinish_ = EventManager::OnFinishEngageMergeBattleZone.Subscribe([this] { EnableDrag(); });
        autoBattle_ = EventManager::OnStartAutoBattle.Subscribe([this] { DisableDrag(); });
    }
}

void Class_Character::OnDisable() {
    Unsubscribe();
}

void Class_Character::Unsubscribe() {
    if (engageStart_ == 0) return;
    EventManager::OnStartEngageMergeBattleZone.Unsubscribe(engageStart_);
    EventManager::OnFinishEngageMergeBattleZone.Unsubscribe(engageFinish_);
    EventManager::OnStartAutoBattle.Unsubscribe(autoBattle_);
    engageStart_ = engageFinish_ = autoBattle_ = 0;
}

void Class_Character::TakeValuesFromDefinition() {
    if (helpGundam)
        Set_So_Gundam();
    else
        Set_SO();
    SetMaxHealth(Health);
}

void Class_Character::Set_SO() {
    if (!SO_Character) {
        ReportFault("Class_Character: " + gameObject().name() + " has no character definition");
        return;
    }
    myType = SO_Character->MyType;
    myClass = SO_Character->MyClass;
    ID = SO_Character->ID;
    Name = SO_Character->Name;
    Level = SO_Character->Level;
    Health = SO_Character->Health;
    Attack = SO_Character->Attack;
}

void Class_Character::Set_So_Gundam() {
    HelpFriendlyGumdam* help = helpGundam.Get();
    const std::vector<SO_CharacterPtr>* list = nullptr;
    if (help && myClass == MyClass::Melee) list = &help->Lst_SO_Melee;
    if (help && myClass == MyClass::Range) list = &help->Lst_SO_Range;

    int wanted = VariableSystem::IndexLevelHelp();
    int count = list ? static_cast<int>(list->size()) : 0;
    if (wanted < 1 || wanted > count) {
        // Keep the unit usable: the nearest level the list has, or the template's own definition.
        ReportFault("Set_So_Gundam: no reinforcement definition for level " + std::to_string(wanted) +
                    " (the list holds " + std::to_string(count) + ")");
        wanted = std::clamp(wanted, 1, std::max(count, 1));
    }
    SO_CharacterPtr def = count > 0 ? (*list)[static_cast<size_t>(wanted - 1)] : SO_Character;
    if (def) {
        SO_Character = def;
        Level = def->Level;
        Health = def->Health;
        Attack = def->Attack;
    }
    // A reinforcement is never saved with the grid and never merges with an ordinary unit.
    ID = "null";
    Name = "GunDam";
}

void Class_Character::SetMaxHealth(float value) {
    platform::Slider* bar = slider.Get();
    if (!bar) return;
    bar->SetMaxValue(Health);
    TweenBar(*bar, value);
}

void Class_Character::SetHealth(float value) {
    if (auto* bar = slider.Get()) bar->SetValue(value);
}

void Class_Character::TakeDamage(float Damage) {
    Health -= Damage;
    SetHealth(Health);

    platform::GameObject* at = Spawn_Txt_Pos.Get();
    if (!at || !Floating_txt_prefab.Valid()) return;
    platform::GameObject* number = platform::Instantiate(Floating_txt_prefab, at->transform().position(),
                                                         platform::Quat::Identity(), at);
    if (!number) return;
    platform::Transform* first = number->transform().GetChild(0);
    if (auto* text = first ? first->gameObject().GetComponent<platform::Text>() : nullptr)
        text->text = ShortestNumberText(Damage);
}

void Class_Character::LowerSideTotal(MoveMerge& referee, float& total, platform::Slider* bar, float damage) {
    total -= damage;
    if (bar) TweenBar(*bar, total);
    if (total <= 0) referee.isAttack = false;
}

void Class_Character::TakeDamageSumEnemy(float Damage) {
    MoveMerge* referee = MoveMerge::instance.Get();
    if (!referee) return;
    Popup_HomeStartMerge* screen = Popup_HomeStartMerge::instance.Get();
    LowerSideTotal(*referee, referee->CurMaxHealth_Enemy, screen ? screen->slider_enemy.Get() : nullptr,
                   Damage);
}

void Class_Character::TakeDamageSumPlayer(float Damage) {
    MoveMerge* referee = MoveMerge::instance.Get();
    if (!referee) return;
    Popup_HomeStartMerge* screen = Popup_HomeStartMerge::instance.Get();
    LowerSideTotal(*referee, referee->CurMaxHealth_Player, screen ? screen->slide_player.Get() : nullptr,
                   Damage);
}

void Class_Character::EnableDrag() {
    if (auto* drag = dragScript.Get()) drag->SetEnabled(true);
}

void Class_Character::DisableDrag() {
    if (auto* drag = dragScript.Get()) drag->SetEnabled(false);
}

void Class_Character::ChangeColliderToTrigger() {
    if (auto* body = capsuleCollider.Get()) body->isTrigger = true;
}

void Class_Character::SpawnBullet() {
    if (myClass != MyClass::Range) return;
    if (myType == MyType::Player) {
        if (auto* shot = player_attack_range.Get()) shot->SpawnBullet();
    } else if (auto* shot = enemy_attack_range.Get()) {
        shot->SpawnBullet();
    }
}

void Class_Character::OnAnimationEvent(const platform::AnimationEvent& e) {
    if (e.functionName == "SpawnBullet") SpawnBullet();
}

void Class_Character::loadcomponent() {
    if (myType == MyType::Enemy)
        enemy_attack_range = gameObject().GetComponentInChildren<EnemyAttackCheck_Range>(true);
    else
        player_attack_range = gameObject().GetComponentInChildren<PlayerAttackCheck_Range>(true);
}

void Class_Character::ShowHealthBar() {
    platform::Slider* bar = slider.Get();
    if (!bar) return;
    bar->gameObject().SetActive(true);
    CatchUpHealthBar();
}

bool Class_Character::HealthBarShown() const {
    const platform::GameObject* holder = Health_Bar_rotation.Get();
    if (!holder || !gameObject().activeInHierarchy()) return false;
    // Read up to the unit rather than from the bar's own flag: while the unit is being switched
    // on, its OnEnable comes before its children are marked active. Without a slider the holder
    // may carry something else to see.
    const platform::Slider* bar = slider.Get();
    for (const platform::GameObject* g = bar ? &bar->gameObject() : holder; g && g != &gameObject();
         g = g->parent())
        if (!g->activeSelf()) return false;
    return true;
}

void Class_Character::CatchUpHealthBar() {
    if (!barBehind_ || !HealthBarShown()) return;
    platform::Camera* cam = platform::Camera::main();
    if (!cam) return;
    barBehind_ = false;
    TurnHealthBar(Health_Bar_rotation->transform(), cam->transform().position());
}

void Class_Character::Update() {
    // A bar found hidden stays hidden, with its holder alive, until some object anywhere is
    // switched or removed: reading it again would be three cache misses per unit and frame.
    if (hidden_.Holds(slider.GetHandle(), Health_Bar_rotation.GetHandle()) && platform::Camera::main()) {
        barBehind_ = true;
        return;
    }
    platform::GameObject* holder = Health_Bar_rotation.Get();
    platform::Camera* cam = platform::Camera::main();
    if (!holder || !cam) return;
    // Most bars are hidden (the whole run): turning them is most of a crowd's frame, for nothing.
    // While the unit updates, no activation walk is under way: the bar's own flag is exact.
    const platform::Slider* bar = slider.Get();
    if (!(bar ? bar->gameObject() : *holder).activeInHierarchy()) {
        barBehind_ = true;
        hidden_ = HiddenBar::Now(slider.GetHandle(), Health_Bar_rotation.GetHandle());
        return;
    }
    barBehind_ = false;
    TurnHealthBar(holder->transform(), cam->transform().position());
}

// The bar faces the camera, then keeps its pitch and takes as its yaw the difference of the
// quaternions' y parts read as angles: the turn the bars have always made. The intermediate facing
// is worked out here rather than written to the transform and read back, with the same arithmetic,
// and nothing is written when the camera, the bar, its parent and the unit are where they were.
void Class_Character::TurnHealthBar(platform::Transform& t, platform::Vec3 camera) {
    platform::Transform& unit = transform();
    if (t.parent() != &unit && unit.IsChildOf(t)) {
        // The unit turns with its own bar: each read must see the write before it.
        t.LookAt(camera);
        float pitch = t.eulerAngles().x;
        float qb = t.rotation().y;
        float qu = unit.rotation().y;
        t.SetEulerAngles({pitch, qb - (qu - 180.0f), 0.0f});
        barTurned_ = false;
        return;
    }
    const platform::Transform* parent = t.parent();
    const BarPose now{camera, t.position(), parent ? parent->rotation() : platform::Quat::Identity(),
                      t.localRotation(), unit.rotation().y};
    if (barTurned_ && SameBits(now, bar_)) return;

    platform::Quat facing;
    const platform::Vec3 d = camera - now.at;
    if (d.SqrLength() < 1e-12f) {
        facing = t.rotation();  // too close to face: the bar keeps its turn, as LookAt does
    } else {
        const platform::Quat look = platform::Quat::LookRotation(d, platform::Vec3::Up());
        const platform::Quat local = (parent ? now.parent.Inverse() * look : look).Normalized();
        facing = parent ? (now.parent * local).Normalized() : local;
    }
    const float pitch = facing.EulerAngles().x;
    t.SetEulerAngles({pitch, facing.y - (now.unitY - 180.0f), 0.0f});
    bar_ = now;
    bar_.local = t.localRotation();
    barTurned_ = true;
}

bool Class_Character::SameBits(const BarPose& a, const BarPose& b) {
    static_assert(sizeof(BarPose) == 15 * sizeof(float), "no padding between the floats");
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace Quarrytide::Character
