/*
 * Holds the crowd for a fight that two coroutines run side by side. Start fills the rows and sets
 * the soldier toll. The first crowd member to enter stops the runner, pulls the rig up to the
 * group and starts both: DelayFight kills shooters one by one and ends the encounter, while
 * DelayKillPlayer takes soldiers on its own timer. The children of this object are the shooters
 * still fighting; lst_enemy keeps all that stood there at the start.
 */
#include "runner/TrapEnemyRange.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "runner/EncounterRig.h"
#include "runner/EnemyRunRange.h"
#include "runner/RowFormation.h"

using namespace platform;

namespace {
constexpr float kCorpseSeconds = 1;
}

void TrapEnemyRange::Start() {
    SpawnEnemy();
    // Replaces whatever value the template gave: a group of 6 sets out to kill 6 soldiers.
    playerNumberKill = numberEnemy;
}

Vec3 TrapEnemyRange::CharacterPosition(int posNumber) const {
    return RowFormationPosition(posNumber, destinyPopulation);
}

void TrapEnemyRange::SpawnEnemy() {
    encounter::SpawnEnemyRows(gameObject(), enemyPrefab, numberEnemy, destinyPopulation);
}

void TrapEnemyRange::OnTriggerEnter(Collider& other) {
    if (!encounter::IsCrowdMember(other.gameObject()) || isTriggered) return;
    // Without shooters the fight below could never end; the crowd just runs past.
    if (transform().childCount() == 0) return;
    Transform& t = transform();
    // Taken before the fight, because DelayFight detaches shooters and the child list shrinks.
    for (int i = 0; i < t.childCount(); ++i) lst_enemy.emplace_back(&t.GetChild(i)->gameObject());
    isTriggered = true;
    encounter::StopRunner();

    CharacterNumberControl* crowd = encounter::Crowd();
    encounter::PullRigBefore(transform().position(), 2, timeDelayToCombat);

    // The shooters aim at the crowd unless the template names something else.
    Ref<GameObject> aim = target ? target : Ref<GameObject>(crowd ? &crowd->gameObject() : nullptr);
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject& shooter = t.GetChild(i)->gameObject();
        if (MotionController* m = encounter::Motion(shooter)) {
            m->SetBoolAtk(true);
            if (Animator* anim = m->animator.Get()) anim->speed = 2;
        }
        if (auto* range = shooter.GetComponent<EnemyRunRange>()) range->target = aim;
    }
    StartCoroutine(DelayFight());
    StartCoroutine(DelayKillPlayer());
}

Coroutine TrapEnemyRange::DelayFight() {
    co_await WaitForSeconds{timeDelayToCombat};
    if (CharacterNumberControl* crowd = encounter::Crowd())
        encounter::SetFlags(crowd->gameObject(), false, true);

    // With 4 shooters and combatTime 2 the gaps are 0.5, 0.67, 1 and 2 seconds, about 4.2 in all;
    // max keeps an empty group from dividing by zero.
    float countdown = combatTime / static_cast<float>(std::max(transform().childCount(), 1));
    for (;;) {
        CharacterNumberControl* crowd = encounter::Crowd();
        if (encounter::RunOut(countdown)) {
            // With no soldiers left the coroutine stops without EndEncounter, so a lost fight does
            // not finish like a won one.
            if (encounter::CrowdSize(crowd) == 0) co_return;
            Transform& group = transform();
            if (group.childCount() > 0) {
                GameObject& shooter = group.GetChild(Random::Range(0, group.childCount()))->gameObject();
                // Detached first so that childCount drops now; the body stays for kCorpseSeconds
                // and would otherwise be counted and picked again.
                shooter.transform().SetParent(nullptr);
                if (MotionController* m = encounter::Motion(shooter)) m->SetTriggerDie();
                Destroy(&shooter, kCorpseSeconds);
            }
            const int left = group.childCount();
            if (left == 0) {
                encounter::EndEncounter(*crowd, *this, 0, 0.5f);
                co_return;
            }
            // Fewer shooters take longer each: combatTime / E, / (E - 1), ... / 1.
            countdown = combatTime / static_cast<float>(left);
        }
        countdown -= Time::deltaTime();
        co_await NextFrame{};
    }
}

Coroutine TrapEnemyRange::DelayKillPlayer() {
    co_await NextFrame{};
    co_await encounter::KillSoldiersOverTime(
        playerNumberKill, combatTime + timeDelayToCombat, nullptr, [this] {
            // Goes through lst_enemy to reach detached shooters too; entries already destroyed are
            // skipped.
            for (const Ref<GameObject>& shooter : lst_enemy)
                if (shooter)
                    if (MotionController* m = encounter::Motion(*shooter)) m->SetBoolAtk(false);
        });
}
