/*
 * Finds targets, applies blows and takes the dead out of the fight, with the attacker's side
 * choosing which list, tag and health total is used. The lists and totals live on MoveMerge, so
 * the list helpers return nullptr without it. Strike lowers health and reports a dead victim but
 * leaves the lists alone; removal is Kill's part.
 */
#include "merge/FightRules.h"

#include <algorithm>

#include "merge/Class_Character.h"
#include "merge/MoveMerge.h"
#include "runner/MotionController.h"

namespace battle {

MoveMerge* FightReferee() {
    MoveMerge* referee = MoveMerge::instance.Get();
    return referee && referee->isCheckStartFight ? referee : nullptr;
}

void RestUntilFight(platform::Component& check) {
    if (MoveMerge* referee = MoveMerge::instance.Get()) referee->RestUntilFight(check);
}

UnitList* OpponentList(MyType attacker) {
    MoveMerge* referee = MoveMerge::instance.Get();
    if (!referee) return nullptr;
    return attacker == MyType::Player ? &referee->lst_Enemy_autoload : &referee->lst_character_Autoload;
}

UnitList* OwnList(MyType attacker) {
    // Asks for the opponents of the other side: for Player this becomes OpponentList(Enemy), which
    // is lst_character_Autoload.
    return OpponentList(attacker == MyType::Player ? MyType::Enemy : MyType::Player);
}

std::string_view OpponentTag(MyType attacker) {
    return attacker == MyType::Player ? "Enemy" : "Player";
}

int NearestIndex(const UnitList& list, platform::Vec3 from, std::vector<float>& distances, float& minValue) {
    distances.clear();
    int best = -1;
    minValue = kGone;
    for (const auto& ref : list) {
        platform::GameObject* unit = ref.Get();
        float d = unit ? platform::Distance(from, unit->transform().position()) : kGone;
        // Gone units get an entry too, so an index into `distances` is also the index into `list`.
        distances.push_back(d);
        // Strictly smaller: the earlier unit keeps a tie.
        if (unit && (best < 0 || d < minValue)) {
            // Distances of infinity, 4, 2.5 and 2.5 return index 2 with minValue 2.5; the gone
            // first unit is never a candidate.
            best = static_cast<int>(distances.size()) - 1;
            minValue = d;
        }
    }
    return best;
}

bool Strike(MyType attacker, Quarrytide::Character::Class_Character& victim, float damage) {
    if (victim.Health > 0) {
        // The totals only lose what the victim had, so a side ends at exactly 0.
        float lost = std::min(victim.Health, damage);
        if (attacker == MyType::Player)
            victim.TakeDamageSumEnemy(lost);
        else
            victim.TakeDamageSumPlayer(lost);
        // With Health 30 and damage 50 the side total falls by 30 while the unit takes the full
        // 50. `lost` has to be worked out before this call, from the health the blow found.
        victim.TakeDamage(damage);
    }
    return victim.Health <= 0;
}

void Kill(MyType attacker, platform::GameObject& victim) {
    auto* unit = victim.GetComponent<Quarrytide::Character::Class_Character>();
    if (unit) {
        if (platform::GameObject* bar = unit->Health_Bar_rotation.Get()) bar->SetActive(false);
    }
    if (UnitList* list = OpponentList(attacker)) {
        // The victim object still exists until its delayed destruction, so it must leave the list
        // before the survivor check below, or it would count as alive. It also stops being a
        // target for NearestIndex at once.
        std::erase_if(*list,
                      [&victim](const platform::Ref<platform::GameObject>& r) { return r == &victim; });
        // Float sums of odd healths can leave a crumb; a side with nobody left must still read 0.
        MoveMerge* referee = MoveMerge::instance.Get();
        // A non-null list is only returned when there is a referee, so the pointer needs no check
        // of its own.
        float left = attacker == MyType::Player ? referee->CurMaxHealth_Enemy : referee->CurMaxHealth_Player;
        bool anyAlive = std::any_of(list->begin(), list->end(), [](const auto& r) { return r.Get(); });
        if (!anyAlive && left > 0 && unit) {
            if (attacker == MyType::Player)
                unit->TakeDamageSumEnemy(left);
            else
                unit->TakeDamageSumPlayer(left);
        }
    }
    if (auto* motion = victim.GetComponent<MotionController>()) motion->SetTriggerDie();
    platform::Destroy(&victim, kCorpseSeconds);
}

}  // namespace battle
