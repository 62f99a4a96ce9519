/*
 * Builds the merge battle's units, bullets, effects and grid in code, from definitions read from
 * data files. LoadMergeAssets comes first: it turns each roster definition into a template, a
 * closure that assembles a unit on an empty root object. LoadEnemyFormations then resolves unit
 * ids through those templates, and BuildMergeGrid hands them to the GridManager as lists in level
 * order. Units share animation controllers and grid tiles share materials, so a change to one of
 * these shows on every object that uses it.
 */
#include "content/merge/MergeContent.h"

#include <algorithm>
#include <memory>

#include "content/merge/DragContent.h"
#include "merge/Bullet.h"
#include "merge/Bullet_player.h"
#include "merge/CharacterId.h"
#include "merge/ChooseState.h"
#include "merge/Class_Character.h"
#include "merge/Drag.h"
#include "merge/EnemyAttackCheck_Melee.h"
#include "merge/EnemyAttackCheck_Range.h"
#include "merge/FloatingTextHandler.h"
#include "merge/GridManager.h"
#include "merge/HelpFriendlyGumdam.h"
#include "merge/MergeFriendlyEffect.h"
#include "merge/PlayerAttackCheck_Melee.h"
#include "merge/PlayerAttackCheck_Range.h"
#include "merge/lookat_impact_player.h"
#include "merge/pathfinding_Enemy.h"
#include "merge/pathfinding_character.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "runner/MotionController.h"

namespace content {

namespace {

using platform::Color;
using platform::GameObject;
using platform::MaterialPtr;
using platform::Template;
using platform::Vec3;
using Quarrytide::Character::Class_Character;
using Quarrytide::Character::MyClass;
using Quarrytide::Character::MyType;
using Quarrytide::Character::SO_Character;
using Quarrytide::Character::SO_CharacterPtr;

// Unit tuning shared by every template.
constexpr float kBodyRadius = 0.35f;
constexpr float kWalkSpeed = 2.0f;          // walks speed + 1 units a second
constexpr float kMeleeReach = 1.3f;         // stop distance of a melee fighter
constexpr float kAttackClipSeconds = 0.8f;  // one blow or shot per pass
constexpr float kBulletSpeed = 0.25f;       // world units per frame
// Used both as the particle duration of an effect and as the destroy time given to bullets and
// blows, so the two stay equal.
constexpr float kImpactSeconds = 1.0f;

// Grid tuning.
constexpr int kRows = 5;
constexpr int kColumns = 4;
// Centre to centre. With tiles of 1.4 it leaves 0.2 free between neighbours.
constexpr float kCellSpacing = 1.6f;
constexpr float kTileSize = 1.4f;
constexpr float kGridGap = 4.8f;  // between the player's row 0 and the enemy's row 0

// Level 1 stands 1.26 tall and level 10 stands 1.8. Collider, visual, health bar and muzzle all
// take their heights from this value, so they move together.
float BodyHeight(int level) {
    return 1.2f + 0.06f * static_cast<float>(level);
}

// Hue tells side and class, brightness tells level: shade is 0.595 at level 1 and reaches 1.0 at
// level 10, so a higher level would push a channel past 1. The Default class is grey whatever its
// side or level.
Color UnitColor(MyType type, MyClass cls, int level) {
    float shade = 0.55f + 0.045f * static_cast<float>(level);
    if (cls == MyClass::Default) return {0.7f, 0.7f, 0.7f, 1};
    if (type == MyType::Player)
        return cls == MyClass::Melee ? Color{0.15f, 0.35f * shade, shade, 1} : Color{0.1f, shade, shade, 1};
    return cls == MyClass::Melee ? Color{shade, 0.15f, 0.15f, 1} : Color{shade, 0.5f * shade, 0.1f, 1};
}

// The sound of one blow or shot, by class and level: fists and blades up close, arrows, beams,
// lightning and spells from afar.
const char* AttackSound(MyClass cls, int level) {
    if (cls == MyClass::Range) {
        if (level <= 2) return "Arrow";
        if (level <= 4) return "Laser";
        if (level == 5) return "Bolt";
        // Levels 7 to 9, and those above 10, fall through to the last return of this branch.
        if (level == 6 || level == 10) return "Goku";
        return "Energyspell";
    }
    // The tests run from special to general: level 7 also satisfies `level >= 4`, and so does
    // level 8, so moving that test up would hide both.
    if (level == 7) return "Rasengan";
    if (level >= 8) return "MetalHeavy";
    if (level >= 4) return "MetalLight";
    return "Punch";
}

GameObject* Child(GameObject& parent, std::string name, Vec3 localPosition = {}) {
    GameObject* go = GameObject::Create(std::move(name), &parent);
    go->transform().SetLocalPosition(localPosition);
    return go;
}

// Idle, run, attack, picked up, die, dance and jump, driven by MotionController's parameters. The
// melee attack swings the child "AttackCheck" forward into the target and back once a pass; the
// ranged attack fires "SpawnBullet" half way through each pass.
std::shared_ptr<const platform::AnimatorOverrideController> UnitAnimation(bool ranged) {
    using platform::AnimatedProperty;
    using platform::AnimationClip;
    using platform::AnimatorParameterType;
    using platform::AnimatorTransition;
    auto clip = [](const char* name, float length, bool loop) {
        return std::make_shared<AnimationClip>(name, length, loop);
    };
    // The clip loops for as long as the unit stays in the Attack state, so a steady fighter
    // strikes once every 0.8 seconds.
    auto attack = clip(ranged ? "RANGE_ATTACK" : "MELEE_ATTACK", kAttackClipSeconds, true);
    if (ranged) {
        // Shot and sound share the same moment, 0.4 seconds into each pass.
        attack->AddEvent(kAttackClipSeconds * 0.5f, "SpawnBullet");
        attack->AddEvent(kAttackClipSeconds * 0.5f, "Set_Music_attck");
    } else {
        // Drawn back to the body's centre: at rest the volume never overlaps a target in reach, so
        // every swing is a fresh contact.
        attack->AddKey("AttackCheck", AnimatedProperty::LocalPosition, 0, {0, 0.8f, 0});
        // The furthest point of the swing. The volume is 0.4 deep, so it spans 1.0 to 1.4 ahead of
        // the unit, while a target 1.3 away with a radius of 0.35 begins at 0.95: the two overlap.
        // Changing the reach, the body radius or this key means checking that sum again.
        attack->AddKey("AttackCheck", AnimatedProperty::LocalPosition, kAttackClipSeconds * 0.5f,
                       {0, 0.8f, 1.2f});
        // Equal to the first key, so the looping clip wraps round without a jump.
        attack->AddKey("AttackCheck", AnimatedProperty::LocalPosition, kAttackClipSeconds, {0, 0.8f, 0});
        attack->AddEvent(kAttackClipSeconds * 0.5f, "Set_Music_attck");
    }
    auto controller = std::make_shared<platform::AnimatorController>(ranged ? "RangeUnit" : "MeleeUnit");
    for (const char* b : {"IsRun", "isAttacking", "IsPickedUp"})
        controller->AddParameter(b, AnimatorParameterType::Bool);
    for (const char* t : {"Die", "Dance", "Jump"})
        controller->AddParameter(t, AnimatorParameterType::Trigger);
    // Only Idle leads to PickedUp. A unit that is running or attacking when IsPickedUp is set has
    // to come back through Idle first.
    controller->AddState("Idle", clip("IDLE", 1, true))
        .AddTransition(AnimatorTransition::To("PickedUp").If("IsPickedUp"))
        .AddTransition(AnimatorTransition::To("Attack").If("isAttacking"))
        .AddTransition(AnimatorTransition::To("Run").If("IsRun"));
    controller->AddState("Run", clip("RUN", 0.6f, true))
        .AddTransition(AnimatorTransition::To("Attack").If("isAttacking"))
        .AddTransition(AnimatorTransition::To("Idle").IfNot("IsRun"));
    // When an attack ends with IsRun still set, both transitions hold; Run is listed ahead of Idle
    // for that case.
    controller->AddState("Attack", attack)
        .AddTransition(AnimatorTransition::To("Run").IfNot("isAttacking").If("IsRun"))
        .AddTransition(AnimatorTransition::To("Idle").IfNot("isAttacking"));
    controller->AddState("PickedUp", clip("PICKED_UP", 0.5f, true))
        .AddTransition(AnimatorTransition::To("Idle").IfNot("IsPickedUp"));
    // Die has no transition of its own, nor has Dance below, so only one of the any-state triggers
    // can lead out of them.
    controller->AddState("Die", clip("DIE", 1, false));
    controller->AddState("Dance", clip("RUNNER_VICTORY", 1.5f, true));
    // Needs no parameter to end: it falls back to Idle by exit time. The length comes from
    // MotionController, which keeps the clip in step with the code that uses the same constant.
    controller->AddState("Jump", clip("JUMP", MotionController::kJumpClipSeconds, false))
        .AddTransition(AnimatorTransition::To("Idle").AfterExitTime());
    controller->AddAnyStateTransition(AnimatorTransition::To("Die").If("Die"));
    controller->AddAnyStateTransition(AnimatorTransition::To("Dance").If("Dance"));
    controller->AddAnyStateTransition(AnimatorTransition::To("Jump").If("Jump"));
    controller->defaultState = "Idle";
    return std::make_shared<platform::AnimatorOverrideController>(controller);
}

// Both controllers are built on the first call, whichever is asked for, and live until the program
// ends. They are shared by all units of a kind and const, so nothing particular to one unit
// belongs in them.
const std::shared_ptr<const platform::AnimatorOverrideController>& SharedUnitAnimation(bool ranged) {
    static const auto melee = UnitAnimation(false);
    static const auto range = UnitAnimation(true);
    return ranged ? range : melee;
}

Template EffectTemplate(std::string name, Color color, float size) {
    return Template(std::move(name), [color, size](GameObject& root) {
        auto* fx = root.AddComponent<platform::ParticleSystem>();
        fx->duration = kImpactSeconds;
        fx->SetStartColor(color);
        auto* visual = root.AddComponent<platform::Visual>();
        visual->shape = platform::PrimitiveShape::Sphere;
        visual->size = {size, size, size};
        visual->color = color;
    });
}

Template BulletTemplate(MyType shooter) {
    bool player = shooter == MyType::Player;
    // Made once per bullet template and captured by value, so every bullet from it uses the same
    // impact effect.
    Template impact =
        EffectTemplate("Fx_Impact", player ? Color{0.4f, 0.9f, 1, 1} : Color{1, 0.6f, 0.2f, 1}, 0.5f);
    return Template(player ? "Bullet_player" : "Bullet", [player, impact](GameObject& root) {
        auto* visual = root.AddComponent<platform::Visual>();
        visual->shape = platform::PrimitiveShape::Sphere;
        visual->size = {0.25f, 0.25f, 0.25f};
        visual->color = player ? Color{0.4f, 0.9f, 1, 1} : Color{1, 0.6f, 0.2f, 1};
        auto* body = root.AddComponent<platform::SphereCollider>();
        body->radius = 0.15f;
        body->isTrigger = true;
        root.AddComponent<platform::Rigidbody>();
        // The two sides use different components, but the flight settings below live in their
        // common base and are set once through it.
        BulletBase* flight = player ? static_cast<BulletBase*>(root.AddComponent<Bullet_player>())
                                    : static_cast<BulletBase*>(root.AddComponent<Bullet>());
        flight->speed = kBulletSpeed;
        flight->Fx_Impact = impact;
        flight->TimeDestroy = kImpactSeconds;
    });
}

// The health bar: a holder turned to the camera each frame, with the slider in its child.
void AddHealthBar(GameObject& root, Class_Character& unit, float height, MyType type,
                  const Template& floatingText) {
    // For a level 1 unit the bar hangs at 1.76, half a unit above the head.
    GameObject* holder = Child(root, "Health_Bar_rotation", {0, height + 0.5f, 0});
    GameObject* bar = Child(*holder, "HealthBar");
    auto* slider = bar->AddComponent<platform::Slider>();
    slider->interactable = false;
    GameObject* background = Child(*bar, "Background");
    auto* back = background->AddComponent<platform::Image>();
    back->color = {0.1f, 0.1f, 0.1f, 0.8f};
    // A graphic that took raycasts would catch the presses meant for the unit behind it; the fill
    // is set the same way.
    back->raycastTarget = false;
    GameObject* fill = Child(*bar, "Fill");
    auto* fillImage = fill->AddComponent<platform::Image>();
    fillImage->color = type == MyType::Player ? Color{0.2f, 0.9f, 0.3f, 1} : Color{0.95f, 0.2f, 0.2f, 1};
    fillImage->raycastTarget = false;
    unit.slider = slider;
    unit.Health_Bar_rotation = holder;
    // Hangs on the root and not on the holder, so it does not turn with the bar.
    unit.Spawn_Txt_Pos = Child(root, "Spawn_Txt_Pos", {0, height + 0.9f, 0});
    unit.Floating_txt_prefab = floatingText;
}

// The input for one unit template, kept by value inside its closure and so independent of the loop
// that made it. A set `reinforcements` pointer is what marks a reinforcement unit: BuildUnit then
// uses the gold colour and adds the helper component.
struct UnitDesign {
    std::string name;
    SO_CharacterPtr definition;
    MyType type = MyType::Player;
    MyClass cls = MyClass::Default;
    int level = 1;
    // Reinforcement units only.
    std::shared_ptr<const Quarrytide::Character::ReinforcementLists> reinforcements;
};

// What every unit of one design spawns, made once with the design and shared by all its copies
// (templates never change once made).
struct UnitParts {
    // UnitTemplate fills either this or `meleeImpact`, by class; the other stays an empty
    // Template.
    Template bullet;        // ranged units
    Template meleeImpact;   // melee units
    Template floatingText;
};

// Side, class and level decide the parts; the definition gives the values at run time.
void BuildUnit(GameObject& root, const UnitDesign& d, const UnitParts& parts) {
    bool player = d.type == MyType::Player;
    // Every class but Range takes the melee path, Default included. UnitTemplate splits the same
    // way, so the parts match.
    bool ranged = d.cls == MyClass::Range;
    float height = BodyHeight(d.level);

    root.SetTag(player ? "Player" : "Enemy");
    // The enemy grid lies at higher z, so enemies turn round to face the player. The attack parts
    // sit along local +z and turn with the root, which lets both sides use the same offsets and
    // the same swing.
    if (!player) root.transform().SetLocalEulerAngles({0, 180, 0});

    auto* unit = root.AddComponent<Class_Character>();
    unit->SO_Character = d.definition;
    unit->myType = d.type;
    unit->myClass = d.cls;
    unit->Level = d.level;

    auto* body = root.AddComponent<platform::CapsuleCollider>();
    body->radius = kBodyRadius;
    body->height = height;
    // Half the height up, so the capsule's foot rests on the unit's origin: 0.63 for a level 1
    // body of 1.26. The visual below uses the same centre and the doubled radius, so what is seen
    // matches what collides.
    body->center = {0, height * 0.5f, 0};
    unit->capsuleCollider = body;
    root.AddComponent<platform::Rigidbody>();

    auto* visual = root.AddComponent<platform::Visual>();
    visual->shape = platform::PrimitiveShape::Capsule;
    visual->size = {kBodyRadius * 2, height, kBodyRadius * 2};
    visual->center = {0, height * 0.5f, 0};
    visual->color = d.reinforcements ? Color{1, 0.8f, 0.1f, 1} : UnitColor(d.type, d.cls, d.level);

    auto* animator = root.AddComponent<platform::Animator>();
    auto* motion = root.AddComponent<MotionController>();
    motion->animator = animator;
    motion->overrideController = SharedUnitAnimation(ranged);
    motion->Music_Name_Attack = AttackSound(d.cls, d.level);
    GameObject* spawnFx = Child(root, "SpawnEffect");
    auto* spawn = spawnFx->AddComponent<platform::ParticleSystem>();
    // Otherwise the effect would start together with the unit instead of waiting to be played; the
    // same goes for the death effect.
    spawn->playOnAwake = false;
    motion->spawnEffect = spawn;
    GameObject* dieFx = Child(root, "DieEffect");
    auto* die = dieFx->AddComponent<platform::ParticleSystem>();
    die->playOnAwake = false;
    motion->dieEffect = die;

    // Enemies get no Drag, and their `dragScript` stays as Class_Character made it. Player units
    // built outside these templates get the same switched-off component from AddUnitDrag.
    if (player) {
        auto* drag = root.AddComponent<Drag>();
        drag->SetEnabled(false);  // the round events switch it on for the merge phase
        unit->dragScript = drag;
    }
    if (d.reinforcements) {
        auto* help = root.AddComponent<Quarrytide::Character::HelpFriendlyGumdam>();
        help->Lst_SO_Melee = d.reinforcements->Lst_SO_Melee;
        help->Lst_SO_Range = d.reinforcements->Lst_SO_Range;
        unit->helpGundam = help;
    }

    // Movement: idle until the referee switches it on for the fight.
    platform::Ref<platform::GameObject> fxBullet;
    // The glow sits at 0.7 of the body height and starts inactive. A melee unit skips this block
    // and passes its movement script an empty reference.
    if (ranged) {
        GameObject* fx = Child(root, "Fx_Bullet", {0, height * 0.7f, 0.4f});
        fx->AddComponent<platform::ParticleSystem>()->loop = true;
        fx->SetActive(false);
        fxBullet = fx;
    }
    // The base pointer lets the settings common to both sides be written once below, after each
    // branch has filled in its own fields.
    pathfinding_Base* movement = nullptr;
    if (player) {
        auto* p = root.AddComponent<pathfinding_character>();
        p->MotionCtr = motion;
        p->Fx_Bullet = fxBullet;
        movement = p;
    } else {
        auto* e = root.AddComponent<pathfinding_Enemy>();
        e->MotionCtr = motion;
        e->Fx_Bullet = fxBullet;
        movement = e;
    }
    movement->Mystate = ranged ? ChooseState::Ranged : ChooseState::Melee;
    movement->speed = kWalkSpeed;
    movement->minimumDistance = kMeleeReach;
    movement->SetEnabled(false);

    // The melee clip finds this child by its name, so the name here and in UnitAnimation must stay
    // equal. The melee rest position is also the clip's first key; a ranged unit's child stands
    // 0.2 forward and is moved by no clip.
    GameObject* attack = Child(root, "AttackCheck", {0, 0.8f, ranged ? 0.2f : 0.0f});
    if (ranged) {
        // Subtracts the parent's own 0.8 so that the muzzle ends up at 0.7 of the body height,
        // level with Fx_Bullet. For level 1 that is 0.082 here and 0.882 from the root.
        GameObject* muzzle = Child(*attack, "spawnBullet", {0, height * 0.7f - 0.8f, 0.3f});
        if (player) {
            auto* shot = attack->AddComponent<PlayerAttackCheck_Range>();
            // The cast holds because the same `player` flag created a pathfinding_character above.
            // The casts in the other three branches rest on the same pairing, so the creation and
            // the casts must change together.
            shot->pathf_Ctr = static_cast<pathfinding_character*>(movement);
            shot->class_ctr = unit;
            shot->Parent = &root;
            shot->bullet = parts.bullet;
            shot->spawnBullet = muzzle;
        } else {
            auto* shot = attack->AddComponent<EnemyAttackCheck_Range>();
            shot->pathf_enemy = static_cast<pathfinding_Enemy*>(movement);
            shot->class_ctr = unit;
            shot->Parent = &root;
            shot->bullet = parts.bullet;
            shot->spawnBullet = muzzle;
        }
        unit->loadcomponent();
    } else {
        auto* volume = attack->AddComponent<platform::BoxCollider>();
        // At rest the box reaches 0.2 from the unit's centre, inside its own radius of 0.35. A
        // much deeper box could touch a target while drawn back, and the next swing would no
        // longer be a fresh contact.
        volume->size = {0.4f, 0.6f, 0.4f};
        volume->isTrigger = true;
        if (player) {
            auto* blow = attack->AddComponent<PlayerAttackCheck_Melee>();
            blow->pathf_Ctr = static_cast<pathfinding_character*>(movement);
            blow->class_ctr = unit;
            blow->Fx_Impact = parts.meleeImpact;
            blow->timeDestroy = kImpactSeconds;
            // Player blows only. As a child of the attack volume it swings along with it.
            Child(*attack, "lookat_impact")->AddComponent<lookat_impact_player>();
        } else {
            auto* blow = attack->AddComponent<EnemyAttackCheck_Melee>();
            blow->pathf_enemy = static_cast<pathfinding_Enemy*>(movement);
            blow->class_ctr = unit;
            blow->Fx_Impact = parts.meleeImpact;
            blow->timeDestroy = kImpactSeconds;
        }
    }

    AddHealthBar(root, *unit, height, d.type, parts.floatingText);
}

Template UnitTemplate(UnitDesign design) {
    // Name and side are read before the return line moves `design` into the closure. The order in
    // which call arguments are evaluated is not fixed, so reading `design.name` there could find
    // an emptied string.
    std::string name = design.name;
    const bool player = design.type == MyType::Player;
    UnitParts parts;
    if (design.cls == MyClass::Range)
        parts.bullet = BulletTemplate(design.type);
    else
        parts.meleeImpact = EffectTemplate(
            "Fx_Impact", player ? Color{0.5f, 0.8f, 1, 1} : Color{1, 0.5f, 0.3f, 1}, 0.4f);
    parts.floatingText = FloatingTextTemplate();
    // The closure owns its design and parts, and BuildUnit takes both as const, so running it
    // again builds the same unit.
    return Template(std::move(name), [d = std::move(design), parts = std::move(parts)](GameObject& root) {
        BuildUnit(root, d, parts);
    });
}

// The hero model on the new-hero card.
Template HeroTemplate(const SO_Character& def) {
    // Only colour and height are captured, not the definition. The template is stored in that very
    // definition, and a shared pointer back to it would keep both alive for ever.
    Color color = UnitColor(def.MyType, def.MyClass, def.Level);
    float height = BodyHeight(def.Level);
    return Template("Hero_" + def.ID, [color, height](GameObject& root) {
        auto* visual = root.AddComponent<platform::Visual>();
        visual->shape = platform::PrimitiveShape::Capsule;
        visual->size = {kBodyRadius * 2, height, kBodyRadius * 2};
        visual->center = {0, height * 0.5f, 0};
        visual->color = color;
        root.AddComponent<platform::Animator>();
    });
}

}  // namespace

Template MergeAssets::Unit(std::string_view id) const {
    // An unknown id gives an empty Template, not an error; callers have to expect it.
    auto it = units.find(id);
    return it == units.end() ? Template{} : it->second;
}

std::vector<Template> MergeAssets::PlayerList(MyClass cls) const {
    // The index is the level minus kMinLevel. A level missing from the roster still adds an empty
    // Template, so the later levels keep their places.
    std::vector<Template> list;
    for (int level = Quarrytide::Character::kMinLevel; level <= Quarrytide::Character::kMaxLevel; ++level)
        list.push_back(Unit(Quarrytide::Character::MakeCharacterId(MyType::Player, cls, level)));
    // Comes after the top level, so a player list is one entry longer than the number of levels.
    // EnemyList has no such entry.
    list.push_back(cls == MyClass::Melee ? meleeReinforcement : rangedReinforcement);
    return list;
}

std::vector<Template> MergeAssets::EnemyList(MyClass cls) const {
    std::vector<Template> list;
    for (int level = Quarrytide::Character::kMinLevel; level <= Quarrytide::Character::kMaxLevel; ++level)
        list.push_back(Unit(Quarrytide::Character::MakeCharacterId(MyType::Enemy, cls, level)));
    return list;
}

Template FloatingTextTemplate() {
    return Template("FloatingText", [](GameObject& root) {
        root.AddComponent<Quarrytide::Character::FloatingTextHandler>();
        GameObject* label = Child(root, "Text", {0, 0.3f, 0});
        auto* text = label->AddComponent<platform::Text>();
        text->fontSize = 24;
        text->color = Color{1, 0.95f, 0.3f, 1};
        text->raycastTarget = false;
    });
}

std::optional<MergeAssets> LoadMergeAssets(const std::filesystem::path& dataDir, std::string& error) {
    using Quarrytide::Character::CharacterRoster;
    using Quarrytide::Character::ReinforcementLists;
    // The order of the steps matters: the reinforcement lists are read against the roster, and the
    // unit templates need both. If either file fails, `error` is logged and left for the caller,
    // and no partial assets are returned.
    auto roster = CharacterRoster::Load(dataDir / kRosterFile, error);
    if (!roster) {
        platform::Debug::LogError(error);
        return std::nullopt;
    }
    // Models go on before the definitions are shared with any unit.
    for (const auto& def : roster->All())
        if (def->MyType == MyType::Player) def->Obj_Hero = HeroTemplate(*def);
    auto lists = ReinforcementLists::Load(dataDir / kReinforcementFile, *roster, error);
    if (!lists) {
        platform::Debug::LogError(error);
        return std::nullopt;
    }

    // Takes its copies after the hero models are in place; the unit templates below are made from
    // this copy's definitions.
    MergeAssets assets{*roster, *lists, {}, {}, {}};
    for (const auto& def : assets.roster.All()) {
        UnitDesign d{def->ID, def, def->MyType, def->MyClass, def->Level, nullptr};
        assets.units.emplace(def->ID, UnitTemplate(std::move(d)));
    }
    // One const copy that both reinforcement templates own together, so it outlives `assets` if
    // they do.
    auto shared = std::make_shared<const ReinforcementLists>(assets.reinforcements);
    // The reinforcement unit's own definition is only a fallback: its values come from the lists.
    assets.meleeReinforcement =
        UnitTemplate({"GunDam_Melee", assets.roster.Find("pm1"), MyType::Player, MyClass::Melee, 1, shared});
    // Level 1 and class Range still decide the rest of the unit: a body of 1.26, the "Arrow" sound
    // and a bullet template. Only the colour is replaced by gold.
    assets.rangedReinforcement =
        UnitTemplate({"GunDam_Range", assets.roster.Find("pr1"), MyType::Player, MyClass::Range, 1, shared});
    return assets;
}

std::optional<EnemyDataSO::List> LoadEnemyFormations(const std::filesystem::path& dataDir,
                                                     const MergeAssets& assets, std::string& error) {
    // The callback turns unit ids from the file into templates, which is why the assets must be
    // loaded first. An id missing from the roster reaches the loader as an empty Template.
    auto formations = EnemyDataSO::Load(
        dataDir / "levels" / "enemy_formations.json",
        [&assets](std::string_view id) { return assets.Unit(id); }, error);
    if (!formations) platform::Debug::LogError(error);
    return formations;
}

namespace {

// One set serves the whole grid. Tiles hold these materials by shared pointer, so recolouring one
// here changes all the tiles that use it.
struct GridMaterials {
    MaterialPtr tileFriendly = platform::Material::Create("GridTile");
    MaterialPtr tileEnemy = platform::Material::Create("GridTileEnemy");
    MaterialPtr cylinderMelee = platform::Material::Create("MergeHintCylinderMelee");
    MaterialPtr circleMelee = platform::Material::Create("MergeHintCircleMelee");
    MaterialPtr cylinderRanged = platform::Material::Create("MergeHintCylinderRanged");
    MaterialPtr circleRanged = platform::Material::Create("MergeHintCircleRanged");
    GridMaterials() {
        tileFriendly->SetColor(Color::White());
        tileEnemy->SetColor({1, 0.85f, 0.85f, 1});
        cylinderMelee->SetColor({0.2f, 0.5f, 1, 0.8f});
        circleMelee->SetColor({0.4f, 0.7f, 1, 0.8f});
        cylinderRanged->SetColor({1, 0.6f, 0.1f, 0.8f});
        circleRanged->SetColor({1, 0.8f, 0.3f, 0.8f});
    }
};

// The slab is 0.1 thick around the tile's origin, so its top lies at 0.05; AddMergeHint raises the
// hint to 0.06 to clear it.
platform::Renderer* AddTileLook(GameObject& tile, const MaterialPtr& material) {
    auto* visual = tile.AddComponent<platform::Visual>();
    visual->shape = platform::PrimitiveShape::Box;
    visual->size = {kTileSize, 0.1f, kTileSize};
    auto* renderer = tile.AddComponent<platform::MeshRenderer>();
    renderer->SetSharedMaterial(material);
    return renderer;
}

void AddMergeHint(GameObject& tile, GridFriendly& grid, const GridMaterials& m) {
    GameObject* hint = Child(tile, "MergeEffect", {0, 0.06f, 0});
    auto* effect = hint->AddComponent<MergeFriendlyEffect>();
    effect->gridFriendly = &grid;
    // Both looks are supplied at once, because the hint is built along with its tile, before a
    // unit stands there to decide between melee and ranged.
    effect->cylinderMaterialMelee = m.cylinderMelee;
    effect->circleMaterialMelee = m.circleMelee;
    effect->cylinderMaterialRanged = m.cylinderRanged;
    effect->circleMaterialRanged = m.circleRanged;
    effect->StartColor1Melee = {0.3f, 0.6f, 1, 1};
    effect->StartColor2Melee = {0.7f, 0.9f, 1, 1};
    effect->StartColor1Ranged = {1, 0.5f, 0.1f, 1};
    effect->StartColor2Ranged = {1, 0.9f, 0.4f, 1};
    auto part = [&](const char* name, platform::PrimitiveShape shape, Vec3 size, float y) {
        GameObject* go = Child(*hint, name, {0, y, 0});
        auto* visual = go->AddComponent<platform::Visual>();
        visual->shape = shape;
        visual->size = size;
        return go->AddComponent<platform::MeshRenderer>();
    };
    // A cylinder is raised by half its height, 0.15 for 0.3 and 0.25 for 0.5 below, so that it
    // stands on the hint's origin.
    effect->CYLINDER01 = part("CYLINDER01", platform::PrimitiveShape::Cylinder, {1.2f, 0.3f, 1.2f}, 0.15f);
    effect->CYLINDER02 = part("CYLINDER02", platform::PrimitiveShape::Cylinder, {1.0f, 0.5f, 1.0f}, 0.25f);
    effect->CIRCLE01 = part("CIRCLE01", platform::PrimitiveShape::Quad, {1.4f, 1.4f, 1}, 0.01f);
    effect->CIRCLE02 = part("CIRCLE02", platform::PrimitiveShape::Quad, {1.1f, 1.1f, 1}, 0.02f);
    effect->CIRCLE03 = part("CIRCLE03", platform::PrimitiveShape::Quad, {0.8f, 0.8f, 1}, 0.03f);
    GameObject* particles = Child(*hint, "PARTICLE", {0, 0.2f, 0});
    auto* ps = particles->AddComponent<platform::ParticleSystem>();
    ps->loop = true;
    effect->PARTICLE = ps;
    hint->SetActive(false);
    // Despite the field's name this is the tile's own hint object, already in the scene and
    // switched off, not a template to copy.
    grid.mergeEffectPrefab = hint;
}

}  // namespace

GridManager* BuildMergeGrid(const MergeAssets& assets, GameObject* parent) {
    static const GridMaterials materials;
    GameObject* root = GameObject::Create("MergeGrid", parent);
    auto* grid = root->AddComponent<GridManager>();
    // Relies on `instance` being settled while the component is added. A second call returns here
    // with the existing grid, before any pools, tiles or colliders are made.
    if (GridManager::instance.Get() != grid) return GridManager::instance.Get();  // one grid per scene

    grid->friendPool = Child(*root, "FriendPool");
    grid->enemyPool = Child(*root, "EnemyPool");
    grid->listMeleeChar = assets.PlayerList(MyClass::Melee);
    grid->listRangeChar = assets.PlayerList(MyClass::Range);
    grid->listEnemyMeleeChar = assets.EnemyList(MyClass::Melee);
    grid->listEnemyRangeChar = assets.EnemyList(MyClass::Range);

    auto* trigger = root->AddComponent<platform::BoxCollider>();
    trigger->isTrigger = true;
    // Ten wide against the 6.2 of four tiles, and one cell behind the player's last row: it covers
    // z from -2.1 to -1.1, while that row's tiles begin at -0.7.
    trigger->size = {10, 3, 1};
    trigger->center = {0, 1.5f, -kCellSpacing};
    grid->boxCollider = trigger;
    // The plane spans z from -11 to 29, well past the tiles' centres at 0 to 17.6, and its top at
    // -0.09 stays under their lower faces at -0.05.
    BuildDragPlane(*grid);

    // Centres the columns on x = 0: the four of them stand at -2.4, -0.8, 0.8 and 2.4.
    auto x = [](int c) { return (static_cast<float>(c) - (kColumns - 1) * 0.5f) * kCellSpacing; };
    GameObject* friendly = Child(*root, "GridFriendly");
    GameObject* enemy = Child(*root, "GridEnemy");
    grid->gridFriendly.assign(kRows, {});
    grid->gridEnemy.assign(kRows, {});
    // Same row and column shape as the grids, with the text "null" in each cell, not an empty
    // string.
    grid->stringRawFriendlyData.assign(kRows, std::vector<std::string>(kColumns, "null"));
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            std::string cell = std::to_string(r) + "_" + std::to_string(c);
            // Player rows count away from the enemy: row 0 is the front at z = 6.4 and row 4 the
            // back at z = 0.
            GameObject* f = Child(*friendly, "GridFriendly_" + cell,
                                  {x(c), 0, static_cast<float>(kRows - 1 - r) * kCellSpacing});
            f->SetTag("Grid");
            auto* tile = f->AddComponent<GridFriendly>();
            // Only player tiles get a collider and the "Grid" tag; the enemy tiles below have
            // neither.
            auto* box = f->AddComponent<platform::BoxCollider>();
            box->size = {kTileSize, 0.1f, kTileSize};
            // Player and enemy renderers alternate in this list, cell by cell, so an index into it
            // is not a cell number of one grid.
            grid->allGridRenderers.emplace_back(AddTileLook(*f, materials.tileFriendly));
            AddMergeHint(*f, *tile, materials);
            grid->gridFriendly[static_cast<size_t>(r)].emplace_back(tile);

            // Enemy rows count away from the player, from z = 11.2 for row 0 to 17.6 for row 4, so
            // the two front rows face each other. The gap of 4.8 is measured between tile centres.
            float enemyZ = static_cast<float>(kRows - 1) * kCellSpacing + kGridGap +
                           static_cast<float>(r) * kCellSpacing;
            GameObject* e = Child(*enemy, "GridEnemy_" + cell, {x(c), 0, enemyZ});
            grid->allGridRenderers.emplace_back(AddTileLook(*e, materials.tileEnemy));
            grid->gridEnemy[static_cast<size_t>(r)].emplace_back(e->AddComponent<GridEnemy>());
        }
    }
    return grid;
}

}  // namespace content
