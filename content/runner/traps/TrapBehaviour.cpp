/*
 * Adds motion, triggers, animators and wiring to trap templates after their own recipes have run.
 * WithEncounterBehaviour looks the template's name up in one table and wraps the template with the
 * addition found there, so nothing happens until an instance is built. The addition then finds the
 * children and components it needs by name or type. Where a component holds further templates,
 * such as disks, soldiers or bullets, those are wrapped in the same way and get their additions
 * when they are built in turn. A part looked up through Child or Need that is absent is logged and
 * comes back null.
 */
#include "content/runner/traps/TrapBehaviour.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "content/runner/TemplateParts.h"
#include "content/track/TrackTemplates.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "runner/BulletRangeRun.h"
#include "runner/Bullet_TrapSentry.h"
#include "runner/EnemyRunRange.h"
#include "runner/FriendlyRun.h"
#include "runner/GroupEnemyRun.h"
#include "runner/GroupFriendlyRun.h"
#include "runner/IdleTweenAnimation.h"
#include "runner/MotionController.h"
#include "runner/TrapCollision.h"
#include "runner/TrapEnemyRange.h"
#include "runner/TrapFoldBridge.h"
#include "runner/TrapPitCollision.h"
#include "runner/TrapRamp.h"
#include "runner/TrapSentry.h"
#include "runner/TrapSpikesTrap.h"
#include "runner/TrapSpinDiskMulti.h"
#include "runner/TrapSpinDiskPlatform.h"
#include "runner/TrapThorn.h"
#include "runner/TrapWallGroup.h"

using namespace platform;

namespace content {
namespace {

using Addition = std::function<void(GameObject&)>;

// The name is copied before `t` is moved into the lambda, so the wrapper still answers to the same
// name. The inner recipe must run first because `more` searches for what it made. Wrapping can be
// repeated; additions then run from the innermost outwards.
Template Extend(Template t, Addition more) {
    std::string name = t.name();
    return Template(std::move(name), [inner = std::move(t), more = std::move(more)](GameObject& g) {
        inner.Build(g);
        more(g);
    });
}

// The track recipe makes every part a behaviour needs (TrackTemplates.cpp is the one place the
// geometry is defined); a missing one is an error naming the template, not something made up here.
void MissingPart(const GameObject& g, std::string_view part) {
    Debug::LogError("trap template " + g.name() + ": the recipe made no " + std::string(part));
}

// An absent child gives null after the error is logged. Spin and Swing accept null, so a call to
// Child can be passed straight to them.
GameObject* Child(GameObject& g, const char* path) {
    Transform* t = g.transform().Find(path);
    if (!t) MissingPart(g, path);
    return t ? &t->gameObject() : nullptr;
}

// The type alone decides what is found; `what` is just the text for the error.
template <class T>
T* Need(GameObject& g, const char* what) {
    T* t = g.GetComponent<T>();
    if (!t) MissingPart(g, what);
    return t;
}

// ---------------------------------------------------------------- idle motions

void Spin(GameObject* g, Vec3 degreesPerLoop, float seconds) {
    // Null is passed over quietly, as Child has already logged it. One loop covers the given
    // angles in `seconds`: 360 degrees in 0.6 seconds averages 600 degrees a second, and a
    // negative angle turns the other way.
    if (!g) return;
    auto* idle = g->AddComponent<IdleTweenAnimation>();
    idle->kind = IdleTweenAnimation::Kind::Spin;
    idle->endValue = degreesPerLoop;
    idle->duration = seconds;
}

// Looks at direct children only and spins every one that bears the name, which suits traps with
// several clubs of the same name. Unlike Child, it logs nothing when none matches.
void SpinAll(GameObject& g, const char* name, Vec3 degreesPerLoop, float seconds) {
    for (const auto& child : g.children())
        if (child->name() == name) Spin(child.get(), degreesPerLoop, seconds);
}

// With the Yoyo loop the motion runs to `to` and back again, so `seconds` is the time of one way
// and a full cycle takes twice as long. The tween is returned for a caller that has to keep hold
// of it.
IdleTweenAnimation* Swing(GameObject* g, IdleTweenAnimation::Kind kind, Vec3 to, float seconds, Ease ease) {
    if (!g) return nullptr;
    auto* idle = g->AddComponent<IdleTweenAnimation>();
    idle->kind = kind;
    idle->endValue = to;
    idle->duration = seconds;
    idle->loopType = LoopType::Yoyo;
    idle->ease = ease;
    return idle;
}

// Hammers hang high (clear of the crowd) and slam down; the second one beats half a cycle later,
// so a crowd steering between them meets one at a time.
std::shared_ptr<const AnimatorController> HammerController() {
    // Built on the first call and then shared by every hammer trap, hence const.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto clip = std::make_shared<AnimationClip>("HammerPound", 1.6f, true);
        const float up = 3.2f, down = 1;
        struct Key {
            float time;
            bool low;
        };
        // The second track is the first moved by 0.8 seconds, half of the 1.6 second clip, and
        // wrapped: the fall from 0.9 to 1.05 becomes 0.1 to 0.25, and the rise from 1.35 to 1.6
        // becomes 0.55 to 0.8. The hammers are therefore fully down at 1.05 to 1.35 and at 0.25 to
        // 0.55, never together. Both tracks begin and end raised, so the loop closes without a
        // jump; keep that when changing the times.
        const Key first[] = {{0, false}, {0.9f, false}, {1.05f, true}, {1.35f, true}, {1.6f, false}};
        const Key second[] = {{0, false},    {0.1f, false}, {0.25f, true},
                              {0.55f, true}, {0.8f, false}, {1.6f, false}};
        // Each key sets the whole local position, so x and z are fixed here as well: the hammers
        // stand at -2.5 and 2.5 whatever the recipe gave them.
        for (const Key& k : first)
            clip->AddKey("hammer1", AnimatedProperty::LocalPosition, k.time, {-2.5f, k.low ? down : up, 0});
        for (const Key& k : second)
            clip->AddKey("hammer2", AnimatedProperty::LocalPosition, k.time, {2.5f, k.low ? down : up, 0});
        auto c = std::make_shared<AnimatorController>("Hammer");
        c->AddState("Pound", clip);
        return c;
    }();
    return controller;
}

// ---------------------------------------------------------------- soldiers of the groups

// Enemy and friendly soldiers: idle, run, attack and fall over. A shooter's attack clip fires a
// shot in the middle of each swing.
std::shared_ptr<const AnimatorController> GroupSoldierController(bool shooter) {
    auto make = [](bool shoots) {
        auto c = std::make_shared<AnimatorController>(shoots ? "Shooter" : "Runner");
        c->AddParameter("IsRun", AnimatorParameterType::Bool)
            .AddParameter("isAttacking", AnimatorParameterType::Bool)
            .AddParameter("Die", AnimatorParameterType::Trigger)
            .AddParameter("Jump", AnimatorParameterType::Trigger);
        // The clip loops, so its events at 0.3 seconds come round every 0.6 seconds for as long as
        // the attack state lasts.
        auto attack = std::make_shared<AnimationClip>("Attack", 0.6f, true);
        if (shoots) attack->AddEvent(0.3f, "SpawnBullet");
        attack->AddEvent(0.3f, "Set_Music_attck");
        auto die = std::make_shared<AnimationClip>("Die", 0.4f, false);
        die->AddKey("", AnimatedProperty::LocalEulerAngles, 0, {0, 0, 0});
        die->AddKey("", AnimatedProperty::LocalEulerAngles, 0.4f, {-90, 0, 0});
        c->defaultState = "Idle";
        // These references are used after further states have been added, so AddState must leave
        // earlier states where they are.
        AnimatorState& idle = c->AddState("Idle", std::make_shared<AnimationClip>("Idle", 1, true));
        AnimatorState& run = c->AddState("Run", std::make_shared<AnimationClip>("Run", 0.5f, true));
        AnimatorState& fight = c->AddState("Attack", attack);
        AnimatorState& jump = c->AddState(
            "Jump", std::make_shared<AnimationClip>("Jump", MotionController::kJumpClipSeconds, false));
        c->AddState("Die", die);
        // The two flags pick exactly one of the three looping states, with attacking ahead of
        // running: both set gives Attack, IsRun alone gives Run, neither gives Idle. The
        // conditions exclude each other, so the order in which they are added does not matter.
        // Each state skips the transition to itself.
        for (AnimatorState* s : {&idle, &run, &fight}) {
            if (s != &fight) s->AddTransition(AnimatorTransition::To("Attack").If("isAttacking"));
            if (s != &run) s->AddTransition(AnimatorTransition::To("Run").If("IsRun").IfNot("isAttacking"));
            if (s != &idle)
                s->AddTransition(AnimatorTransition::To("Idle").IfNot("IsRun").IfNot("isAttacking"));
        }
        // A finished jump goes to Run whatever the flags say; from there the transitions above
        // lead on to Idle or Attack if the flags call for it.
        jump.AddTransition(AnimatorTransition::To("Run").AfterExitTime(1));
        c->AddAnyStateTransition(AnimatorTransition::To("Die").If("Die"));
        c->AddAnyStateTransition(AnimatorTransition::To("Jump").If("Jump"));
        return std::shared_ptr<const AnimatorController>(std::move(c));
    };
    static const auto runner = make(false);
    static const auto shooterController = make(true);
    return shooter ? shooterController : runner;
}

// Adds its components without looking for existing ones, so it must run once per soldier and not
// on a body that already has them. The controller is shared, while the Animator and the death
// effect belong to the one soldier.
MotionController* Animate(GameObject& g, bool shooter, const char* attackSound) {
    auto* anim = g.AddComponent<Animator>();
    anim->SetRuntimeAnimatorController(GroupSoldierController(shooter));
    auto* motion = g.AddComponent<MotionController>();
    motion->animator = anim;
    motion->Music_Name_Attack = attackSound;
    motion->dieEffect = Effect(g, "DieEffect", 1);
    return motion;
}

// Here the effect sits on the instance's root and playOnAwake keeps its default, unlike the child
// made by Effect, which waits to be played.
Template BurstTemplate(const char* name, float seconds) {
    return Template(name, [seconds](GameObject& g) {
        auto* fx = g.AddComponent<ParticleSystem>();
        fx->duration = seconds;
    });
}

// ---------------------------------------------------------------- per template

const std::map<std::string, Addition>& Additions() {
    // The keys must equal the track's template names exactly, since a name not found here is
    // passed over without an error. The additions capture nothing, so one entry serves every
    // instance of its trap.
    static const std::map<std::string, Addition> additions = {
        {"TrapSawType1",
         [](GameObject& g) {
             Spin(Child(g, "Saw"), {0, 0, 360}, 0.6f);
         }},
        {"TrapSawType2",
         [](GameObject& g) {
             Spin(Child(g, "Saw1"), {0, 0, 360}, 0.6f);
             Spin(Child(g, "Saw2"), {0, 0, -360}, 0.6f);
         }},
        {"TrapSpinDiskMulti",
         [](GameObject& g) {
             auto* t = Need<TrapSpinDiskMulti>(g, "TrapSpinDiskMulti");
             if (!t) return;
             // This changes the component of the instance just built, not the trap's template, so
             // each build wraps the disk once. Extend has taken the old value before the result is
             // assigned back to the same field.
             t->diskPrefab = Extend(std::move(t->diskPrefab), [](GameObject& disk) {
                 Spin(&disk, {0, 360, 0}, 0.5f);
             });
         }},
        {"TrapRamp",
         [](GameObject& g) {
             auto* t = Need<TrapRamp>(g, "TrapRamp");
             GameObject* landing = Child(g, "Landing");
             // The jump settings and the spikes go together: if either part is absent, neither is
             // applied.
             if (!t || !landing) return;
             t->jumpHeight = 1.5f;
             t->timeJump = 0.35f;
             // Low spikes across the road just past the ramps: only a soldier in the air clears them.
             // They hang under the landing strip, which the ramp row never replaces.
             GameObject* spikes =
                 Part(*landing, "Spikes", {0, 0.24f, -0.4f}, {10, 0.5f, 0.8f}, Materials().blade);
             // With a zero centre the trigger matches the visible box: relative to the landing it
             // reaches from y -0.01 to 0.49 and from z -0.8 to 0.
             Trigger(*spikes, {10, 0.5f, 0.8f}, {});
             spikes->AddComponent<TrapCollision>();
         }},
        {"TrapSpinClubSingle",
         [](GameObject& g) {
             SpinAll(g, "Club", {0, 360, 0}, 2);
         }},
        {"TrapSpinClubDouble",
         [](GameObject& g) {
             SpinAll(g, "ClubA", {0, 360, 0}, 2);
             SpinAll(g, "ClubB", {0, 360, 0}, 2);
         }},
        {"TrapSpinClubFour",
         [](GameObject& g) {
             SpinAll(g, "Club", {0, 360, 0}, 2.5f);
         }},
        {"TrapYellowSpinClubH",
         [](GameObject& g) {
             SpinAll(g, "Club", {0, -360, 0}, 1.5f);
         }},
        {"TrapYellowSpinClubV",
         [](GameObject& g) {
             SpinAll(g, "Club", {0, 0, 360}, 2);
         }},
        {"TrapSpinDiskPlatform",
         [](GameObject& g) {
             auto* t = Need<TrapSpinDiskPlatform>(g, "TrapSpinDiskPlatform");
             if (!t) return;
             for (Template* size : {&t->spinDiskPlatform4m, &t->spinDiskPlatform6m, &t->spinDiskPlatform8m})
                 *size = Extend(std::move(*size), [](GameObject& disk) { Spin(&disk, {0, 360, 0}, 3); });
         }},
        {"TrapSpikeTrip",
         [](GameObject& g) {
             auto* t = Need<TrapSpikesTrap>(g, "TrapSpikesTrap");
             if (!t) return;
             t->spike1 = Child(g, "spike1");
             t->spike2 = Child(g, "spike2");
             t->button = Child(g, "button");
             // The button may be null here, so its renderer is fetched only when it was found.
             if (t->button) t->buttonRenderer = t->button->GetComponent<MeshRenderer>();
         }},
        {"TrapFoldBridge",
         [](GameObject& g) {
             auto* t = Need<TrapFoldBridge>(g, "TrapFoldBridge");
             if (!t) return;
             t->farBridge = Child(g, "farBridge");
             t->nearBridge = Child(g, "nearBridge");
             t->button = Child(g, "button");
             if (t->button) t->buttonRenderer = t->button->GetComponent<MeshRenderer>();
             if (GameObject* middle = Child(g, "MiddlePit"))
                 t->MiddlePit = middle->GetComponent<BoxCollider>();
             // Once the bridge folds, both sides of the gap open; a beam down the middle stays.
             Part(g, "Beam", {0, -0.05f, 0}, {3, 0.1f, 10}, Materials().frame);
             // The beam covers x from -1.5 to 1.5. Each pit is 3.5 wide around 3.25 on its side,
             // so it covers 1.5 to 5, and the three together fill the width from -5 to 5 without
             // overlapping.
             for (bool left : {true, false}) {
                 GameObject* pit = GameObject::Create(left ? "leftPit" : "rightPit", &g);
                 pit->transform().SetLocalPosition({left ? -3.25f : 3.25f, 0, 0});
                 BoxCollider* box = Trigger(*pit, {3.5f, 1, 10}, {0, 0.5f, 0});
                 // Starts disabled so the crowd can cross while the bridge is flat. The trap gets
                 // both boxes through leftPit and rightPit, which lets it switch them later.
                 box->SetEnabled(false);
                 pit->AddComponent<TrapPitCollision>();
                 (left ? t->leftPit : t->rightPit) = box;
             }
         }},
        {"TrapChopBlade",
         [](GameObject& g) {
             GameObject* blade = Child(g, "Blade");
             if (!blade) return;
             // LocalMove needs a full position, so the blade's own x and z are kept and only the
             // height changes, down to 0.4. A chop takes 0.45 seconds down and as long back up.
             const Vec3 up = blade->transform().localPosition();
             Swing(blade, IdleTweenAnimation::Kind::LocalMove, {up.x, 0.4f, up.z}, 0.45f, Ease::InQuad);
         }},
        {"TrapHammer",
         [](GameObject& g) {
             auto* anim = g.AddComponent<Animator>();
             anim->SetRuntimeAnimatorController(HammerController());
         }},
        {"GroupEnemyRunMelee",
         [](GameObject& g) {
             if (auto* group = Need<GroupEnemyRun>(g, "GroupEnemyRun"))
                 group->enemyPrefab =
                     Extend(std::move(group->enemyPrefab), [](GameObject& e) { Animate(e, false, "Punch"); });
         }},
        {"GroupEnemyRanged",
         [](GameObject& g) {
             auto* group = Need<TrapEnemyRange>(g, "TrapEnemyRange");
             if (!group) return;
             // Three levels are nested: building the group wraps the enemy, building an enemy
             // wraps its bullet, and building a bullet sets its impact burst. The shooter flag
             // gives the attack clip its SpawnBullet event.
             group->enemyPrefab = Extend(std::move(group->enemyPrefab), [](GameObject& e) {
                 Animate(e, true, "Arrow");
                 if (auto* shooter = e.GetComponent<EnemyRunRange>())
                     shooter->bullet = Extend(std::move(shooter->bullet), [](GameObject& b) {
                         if (auto* bullet = b.GetComponent<BulletRangeRun>())
                             bullet->Impact = BurstTemplate("BulletImpact", 0.5f);
                     });
             });
         }},
        {"Turret",
         [](GameObject& g) {
             auto* sentry = Need<TrapSentry>(g, "TrapSentry");
             if (!sentry) return;
             sentry->Curtime = 0.4f;
             // The sentry keeps the head's tween, or null when there is no head. One sweep to 35
             // degrees and back takes 2.4 seconds.
             sentry->dOTweenAnimation = Swing(Child(g, "Head"), IdleTweenAnimation::Kind::LocalRotate,
                                              {0, 35, 0}, 1.2f, Ease::InOutSine);
             sentry->BulletPrefab = Extend(std::move(sentry->BulletPrefab), [](GameObject& b) {
                 auto* shot = b.GetComponent<Bullet_TrapSentry>();
                 if (!shot) shot = b.AddComponent<Bullet_TrapSentry>();
                 shot->speed = 0.25f;
                 shot->Impact = BurstTemplate("SentryImpact", 1);
             });
             // The crowd is held three units before the turret; the trigger reaches it there so the
             // turret keeps firing while it stands.
             if (auto* box = g.GetComponent<BoxCollider>()) {
                 // Only the depth changes: 5 units around z -4.5 reach from -7 to -2, so a crowd
                 // halted at -3 stands inside the trigger.
                 box->size = {box->size.x, box->size.y, 5};
                 box->center = {box->center.x, box->center.y, -4.5f};
             }
         }},
        {"GroupFriendlyRun",
         [](GameObject& g) {
             auto* group = Need<GroupFriendlyRun>(g, "GroupFriendlyRun");
             if (!group) return;
             for (Template* soldier : {&group->enemyMeleePrefab, &group->enemyRangedPrefab})
                 *soldier = Extend(std::move(*soldier), [](GameObject& s) {
                     auto* friendly = s.GetComponent<FriendlyRun>();
                     const bool ranged =
                         friendly && friendly->kindOfFriendly == FriendlyRun::KindOfFriendly::ranged;
                     // A crowd-soldier body brings its own animator and motion.
                     MotionController* motion = s.GetComponent<MotionController>();
                     // The shooter flag is false even for a ranged soldier, so this attack clip
                     // carries no SpawnBullet event and only the sound differs. A soldier without
                     // FriendlyRun counts as melee.
                     if (!motion) motion = Animate(s, false, ranged ? "Arrow" : "Punch");
                     if (friendly) friendly->motionController = motion;
                 });
         }},
    };
    return additions;
}

}  // namespace

// An unknown name or an invalid template comes back as it was. The lookup comes before the move
// because it reads the name from `t`. The result keeps that name, so passing it in again would add
// the behaviour a second time; call this once per template.
Template WithEncounterBehaviour(Template t) {
    auto it = Additions().find(t.name());
    if (it == Additions().end() || !t.Valid()) return t;
    return Extend(std::move(t), it->second);
}

}  // namespace content
