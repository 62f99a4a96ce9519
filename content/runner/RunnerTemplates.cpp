/*
 * Makes the runner's soldier templates, the player's rig and the game camera. A soldier's root
 * carries the tag, collider, unit data, animator and motion controller, while the visible body is
 * a child that the run clip moves. One animator controller is shared between the soldiers, and
 * each puts its own override controller on top. The rig holds the movement components, the crowd
 * and the steering plate, and wires them to each other. Its steering gets a camera only from
 * BuildGameCamera, so the rig has to be built first when the two are to be joined.
 */
#include "content/runner/RunnerTemplates.h"

#include "content/runner/TemplateParts.h"

#include <memory>
#include <utility>
#include <vector>

#include "merge/Class_Character.h"
#include "platform/input/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "runner/CameraFollow.h"
#include "runner/CharacterNumberControl.h"
#include "runner/MotionController.h"
#include "runner/PlayerManager.h"
#include "runner/PlayerMoveController.h"
#include "runner/PlayerMoveForward.h"

using namespace platform;
using Quarrytide::Character::SO_CharacterPtr;

namespace content {

namespace {

// The clip has no keys or events and moves nothing by itself; only its name, length and loop flag
// count.
ClipPtr Clip(std::string name, float length, bool loop) {
    return std::make_shared<AnimationClip>(std::move(name), length, loop);
}

// A small bob of the body so a running soldier reads as running.
ClipPtr RunClip() {
    auto c = std::make_shared<AnimationClip>("Run", 0.5f, true);
    // "Body" must match the name of the child made in SoldierTemplate, and 0.5 is that child's
    // resting height. The first and last keys are equal, so the loop has no jump.
    c->AddKey("Body", AnimatedProperty::LocalPosition, 0, {0, 0.5f, 0});
    c->AddKey("Body", AnimatedProperty::LocalPosition, 0.25f, {0, 0.6f, 0});
    c->AddKey("Body", AnimatedProperty::LocalPosition, 0.5f, {0, 0.5f, 0});
    return c;
}

// The event falls halfway through the 0.8 second loop, so it comes once per swing. Its name is
// plain text: renaming the receiver means changing it here too, and the compiler will not notice.
ClipPtr AttackClip() {
    auto c = std::make_shared<AnimationClip>("Attack", 0.8f, true);
    c->AddEvent(0.4f, "Set_Music_attck");
    return c;
}

// One state machine for every soldier; the victory dance is the clip named after the override slot.
std::shared_ptr<const AnimatorController> SoldierController() {
    // Built on the first call and then shared; the pointer is to const because a change would
    // reach every soldier.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>("Soldier");
        c->AddParameter("IsRun", AnimatorParameterType::Bool)
            .AddParameter("isAttacking", AnimatorParameterType::Bool)
            .AddParameter("IsPickedUp", AnimatorParameterType::Bool)
            .AddParameter("Die", AnimatorParameterType::Trigger)
            .AddParameter("Dance", AnimatorParameterType::Trigger)
            .AddParameter("Jump", AnimatorParameterType::Trigger);
        // Walking, running and fighting switch on the bools; a state never re-enters itself.
        const auto locomotion = [](AnimatorState& s) {
            // Attack, Run and Idle exclude one another, with isAttacking beating IsRun: if both
            // are true only Attack matches, and once isAttacking clears, Run does. IsPickedUp can
            // be true alongside any of them, and its transition is added first.
            if (s.name != "PickedUp") s.AddTransition(AnimatorTransition::To("PickedUp").If("IsPickedUp"));
            if (s.name != "Attack") s.AddTransition(AnimatorTransition::To("Attack").If("isAttacking"));
            if (s.name != "Run")
                s.AddTransition(AnimatorTransition::To("Run").If("IsRun").IfNot("isAttacking"));
            if (s.name != "Idle")
                s.AddTransition(AnimatorTransition::To("Idle").IfNot("IsRun").IfNot("isAttacking"));
        };
        c->defaultState = "Idle";
        // The references are used after more states have been added, so this relies on AddState
        // leaving earlier states where they are.
        AnimatorState& idle = c->AddState("Idle", Clip("Idle", 1, true));
        AnimatorState& run = c->AddState("Run", RunClip());
        AnimatorState& attack = c->AddState("Attack", AttackClip());
        AnimatorState& picked = c->AddState("PickedUp", Clip("PickedUp", 1, true));
        // Takes its length from MotionController's constant, so the clip and code timed by that
        // constant stay in step.
        AnimatorState& jump = c->AddState("Jump", Clip("Jump", MotionController::kJumpClipSeconds, false));
        c->AddState("Dance", Clip("RUNNER_VICTORY", 2, true));
        c->AddState("Die", Clip("Die", 1, false));
        locomotion(idle);
        locomotion(run);
        locomotion(attack);
        // Being put down leads only to Idle or Run, chosen by IsRun. A soldier that should be
        // fighting passes through one of these and goes on to Attack from there.
        picked.AddTransition(AnimatorTransition::To("Idle").IfNot("IsPickedUp").IfNot("IsRun"));
        picked.AddTransition(AnimatorTransition::To("Run").IfNot("IsPickedUp").If("IsRun"));
        // The jump ends in Run whatever the bools say; Run's own transitions then lead on to Idle,
        // Attack or PickedUp if needed.
        jump.AddTransition(AnimatorTransition::To("Run").AfterExitTime(1));
        // Die and Dance have no transitions of their own, so a soldier stays there until another
        // of these three triggers is set.
        c->AddAnyStateTransition(AnimatorTransition::To("Die").If("Die"));
        c->AddAnyStateTransition(AnimatorTransition::To("Dance").If("Dance"));
        c->AddAnyStateTransition(AnimatorTransition::To("Jump").If("Jump"));
        return c;
    }();
    return controller;
}

// What the soldiers dance when the battle is won, one drawn per soldier. The last is never drawn.
std::vector<ClipPtr> VictoryClips() {
    return {Clip("VICTORY_CHEER", 1.6f, true), Clip("VICTORY_JUMP", 1.2f, true),
            Clip("VICTORY_SPIN", 1.4f, true), Clip("VICTORY_BOW", 2, true)};
}

}  // namespace

Template SoldierTemplate(std::string name, SO_CharacterPtr definition,
                         std::function<void(GameObject&)> extra) {
    // The function keeps its own copies of the definition pointer and of extra, since it can run
    // long after this call has returned.
    return Template(name, [definition, extra = std::move(extra)](GameObject& root) {
        root.SetTag("Player");
        // A null definition counts as not ranged and gives the green body and the "Punch" sound.
        const bool ranged = definition && definition->MyClass == MyClass::Range;

        GameObject* body = GameObject::Create("Body", &root);
        // Body and collider are both 1 high and centred at 0.5, so they span 0 to 1 and the root's
        // origin lies at the feet.
        body->transform().SetLocalPosition({0, 0.5f, 0});
        auto* visual = body->AddComponent<Visual>();
        visual->shape = PrimitiveShape::Capsule;
        visual->size = {0.35f, 1, 0.35f};
        visual->color = ranged ? Color{0.25f, 0.55f, 1, 1} : Color{0.2f, 0.8f, 0.35f, 1};

        auto* capsule = root.AddComponent<CapsuleCollider>();
        capsule->center = {0, 0.5f, 0};
        capsule->radius = 0.2f;
        capsule->height = 1;

        auto* unit = root.AddComponent<Class_Character>();
        unit->SO_Character = definition;
        unit->capsuleCollider = capsule;

        auto* animator = root.AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(SoldierController());
        auto* motion = root.AddComponent<MotionController>();
        motion->animator = animator;
        // One override controller per soldier, so swapping the dance clip of one leaves the others
        // alone. Only the base controller is shared.
        motion->overrideController = std::make_shared<AnimatorOverrideController>(SoldierController());
        motion->Music_Name_Attack = ranged ? "Arrow" : "Punch";
        motion->spawnEffect = Effect(root, "SpawnEffect", 0.5f);
        motion->dieEffect = Effect(root, "DieEffect", 1);

        // Runs last, so it can find and change everything built above. An empty function is
        // skipped.
        if (extra) extra(root);
    });
}

PlayerRig BuildPlayerRig(const RunnerTemplates& soldiers, GameObject* parent) {
    PlayerRig r;
    r.rig = GameObject::Create("PlayerRig", parent);
    r.manager = r.rig->AddComponent<PlayerManager>();
    r.manager->victoryAnimationClips = VictoryClips();
    r.forward = r.rig->AddComponent<PlayerMoveForward>();
    r.steering = r.rig->AddComponent<PlayerMoveController>();
    r.steering->borderValue = 4.5f;

    GameObject* crowdGo = GameObject::Create("Crowd", r.rig);
    r.crowd = crowdGo->AddComponent<CharacterNumberControl>();
    r.crowd->defaultCharacter = soldiers.defaultCharacter;
    r.crowd->meleePrefab = soldiers.meleePrefab;
    r.crowd->rangedPrefab = soldiers.rangedPrefab;

    // A wide solid plate just under the road: rays from the camera land on it, the soldiers'
    // bodies never touch it.
    r.steeringSurface = GameObject::Create("ControlPanel", r.rig);
    r.steeringSurface->SetLayer(kSteeringLayer);
    // Relative to the rig, the plate reaches from z -30 to 50 and x -30 to 30. Its top is at -0.3
    // + 0.05 = -0.25, which leaves a gap of 0.25 below feet at height 0. As a child of the rig it
    // stays around the crowd when the rig moves.
    r.steeringSurface->transform().SetLocalPosition({0, -0.3f, 10});
    r.steeringSurface->AddComponent<BoxCollider>()->size = {60, 0.1f, 80};

    // Steering is given the crowd object, not the rig, so sideways movement can be kept apart from
    // the rig's own position.
    r.steering->allCharacterGo = crowdGo;
    r.steering->controlPanel = r.steeringSurface;
    r.manager->playerMoveForward = r.forward;
    r.manager->playerMoveController = r.steering;
    r.manager->characterNumberControl = r.crowd;
    return r;
}

// The camera has no parent, so its pose is in world space: from height 8, a downward pitch of 32
// degrees meets the ground about 8 / tan(32) = 12.8 ahead, near z 3.8. Steering may be null, and
// the camera then only follows its target.
CameraFollow* BuildGameCamera(GameObject& target, PlayerMoveController* steering) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition({0, 8, -9});
    go->transform().SetEulerAngles({32, 0, 0});
    auto* cam = go->AddComponent<Camera>();
    auto* follow = go->AddComponent<CameraFollow>();
    follow->target = &target;
    if (steering) steering->cam = cam;
    return follow;
}

}  // namespace content
