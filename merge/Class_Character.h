#pragma once
// The unit component of every fighter, on the grid and in the crowd: takes its values from its
// character definition, shows its health bar, takes damage and follows the phases of a level.
#include <string>

#include "core/EventManager.h"
#include "merge/MyClass.h"
#include "merge/MyType.h"
#include "merge/SO_Character.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/ui/Controls.h"

class Drag;
class MoveMerge;
class PlayerAttackCheck_Range;
class EnemyAttackCheck_Range;

namespace Quarrytide::Character {

class HelpFriendlyGumdam;

class Class_Character : public platform::Component, public platform::AnimationEventReceiver {
  public:
    // The definition, set in the unit's template (a reinforcement unit's comes from helpGundam).
    SO_CharacterPtr SO_Character;

    Quarrytide::Character::MyType myType = Quarrytide::Character::MyType::Player;
    Quarrytide::Character::MyClass myClass = Quarrytide::Character::MyClass::Default;
    std::string ID;
    std::string Name;
    int Level = 1;
    float Health = 0;
    float Attack = 0;

    platform::Ref<Drag> dragScript;
    platform::Ref<platform::CapsuleCollider> capsuleCollider;
    platform::Ref<platform::Slider> slider;
    platform::Ref<platform::GameObject> Health_Bar_rotation;
    platform::Template Floating_txt_prefab;
    platform::Ref<platform::GameObject> Spawn_Txt_Pos;
    platform::Ref<PlayerAttackCheck_Range> player_attack_range;
    platform::Ref<EnemyAttackCheck_Range> enemy_attack_range;
    platform::Ref<HelpFriendlyGumdam> helpGundam;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    void Set_SO();
    void Set_So_Gundam();
    void SetMaxHealth(float value);
    void SetHealth(float value);
    void TakeDamage(float Damage);
    void TakeDamageSumEnemy(float Damage);
    void TakeDamageSumPlayer(float Damage);
    void EnableDrag();
    void DisableDrag();
    void ChangeColliderToTrigger();
    // Shows the health bar, turned to the camera at once. The way to show it: a bar hidden while
    // the unit updated was left unturned.
    void ShowHealthBar();
    void SpawnBullet();
    void loadcomponent();

    // The ranged attack animation fires "SpawnBullet" at the moment of the shot.
    void OnAnimationEvent(const platform::AnimationEvent& e) override;

  private:
    // What the bar's turn was made from, compared bit for bit (-0 is not 0 to atan2).
    struct BarPose {
        platform::Vec3 camera;
        platform::Vec3 at;
        platform::Quat parent;
        platform::Quat local;  // the bar's local rotation as written
        float unitY = 0;
    };
    static bool SameBits(const BarPose& a, const BarPose& b);
    bool HealthBarShown() const;
    // Turns a shown bar that missed turns while hidden.
    void CatchUpHealthBar();
    void TurnHealthBar(platform::Transform& bar, platform::Vec3 camera);

    void TakeValuesFromDefinition();
    void Unsubscribe();
    // Shared by the two side totals: lowers one, moves its bar, ends the fight at 0.
    static void LowerSideTotal(MoveMerge& referee, float& total, platform::Slider* bar, float damage);

    RoundEvent<>::Subscription engageStart_ = 0, engageFinish_ = 0, autoBattle_ = 0;
    // A bad template is reported once, not on every activation.
    bool faultReported_ = false;
    void ReportFault(const std::string& message);
    // When the bar was last found hidden, and which bar and holder it was.
    struct HiddenBar {
        uint64_t activations = 0;
        uint64_t removals = 0;
        platform::Handle bar, holder;
        bool seen = false;
        static HiddenBar Now(platform::Handle bar, platform::Handle holder) {
            return {platform::GameObject::activationChanges(), platform::HandleTable::removals(), bar, holder,
                    true};
        }
        bool Holds(platform::Handle nowBar, platform::Handle nowHolder) const {
            return seen && activations == platform::GameObject::activationChanges() &&
                   removals == platform::HandleTable::removals() && bar == nowBar && holder == nowHolder;
        }
    };

    BarPose bar_;
    bool barTurned_ = false;  // bar_ holds the last turn
    bool barBehind_ = false;  // an update skipped the hidden bar's turn
    HiddenBar hidden_;
};

// The shortest text that reads back as the same float ("14", "2.5").
std::string ShortestNumberText(float value);

}  // namespace Quarrytide::Character

// Crowd and battle code names the unit component without the namespace.
using Quarrytide::Character::Class_Character;
