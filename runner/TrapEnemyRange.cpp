#include "runner/TrapEnemyRange.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/tween/TransformTweens.h"
#include "runner/EncounterRig.h"
#include "runner/EnemyRunRange.h"
#include "runner/RowFormation.h"

using namespace platform;

namespace {
constexpr float kCorpseSeconds = 1;
}

void TrapEnemyRange::Start() {
    SpawnEnemy();
    playerNumberKill = numberEnemy;
}

Vec3 TrapEnemyRange::CharacterPosition(int posNumber) const {
    return RowFormationPosition(posNumber, destinyPopulation);
}

void TrapEnemyRange::SpawnEnemy() {
    encounter::DestroyChildrenNow(gameObject());
    if (enemyPrefab.Valid())
        for (int n = 0; n < numberEnemy; ++n)
            if (GameObject* shooter = Instantiate(enemyPrefab, &gameObject()))
                shooter->transform().SetLocalPosition(CharacterPosition(n));
    const int count = transform().childCount();
    if (count % 2 == 0 || count > 10) encounter::ShiftChildrenX(gameObject(), destinyPopulation / 2);
}

void TrapEnemyRange::OnTriggerEnter(Collider& other) {
    if (!encounter::IsCrowdMember(other.gameObject()) || isTriggered) return;
    // Without shooters the fight below could never end; the crowd just runs past.
    if (transform().childCount() == 0) return;
    Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) lst_enemy.emplace_back(&t.GetChild(i)->gameObject());
    isTriggered = true;
    encounter::StopRunner();

    CharacterNumberControl* crowd = encounter::Crowd();
    const Vec3 p = transform().position();
    if (PlayerMoveController* steering = encounter::Steering())
        tween::DOMove(steering->transform(), {0, 0, p.z - 2}, timeDelayToCombat)->SetEase(Ease::Linear);
    if (crowd)
        tween::DOMove(crowd->transform(), {p.x, p.y, p.z - 2}, timeDelayToCombat)->SetEase(Ease::Linear);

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

    float countdown = combatTime / static_cast<float>(std::max(transform().childCount(), 1));
    for (;;) {
        CharacterNumberControl* crowd = encounter::Crowd();
        if (encounter::RunOut(countdown)) {
            if (encounter::CrowdSize(crowd) == 0) co_return;
            Transform& group = transform();
            if (group.childCount() > 0) {
                GameObject& shooter = group.GetChild(Random::Range(0, group.childCount()))->gameObject();
                shooter.transform().SetParent(nullptr);
                if (MotionController* m = encounter::Motion(shooter)) m->SetTriggerDie();
                Destroy(&shooter, kCorpseSeconds);
            }
            const int left = group.childCount();
            if (left == 0) {
                encounter::SetFlags(crowd->gameObject(), true, false);
                encounter::ReleaseRunner();
                encounter::ResetCrowd(*this, 0);
                Destroy(&gameObject(), 0.5f);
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
    // A count below zero kills nobody (and must not divide by zero).
    const float interval =
        (combatTime + timeDelayToCombat) / static_cast<float>(std::max(playerNumberKill, 0) + 1);
    float countdown = interval;
    for (;;) {
        CharacterNumberControl* crowd = encounter::Crowd();
        if (encounter::RunOut(countdown) && playerNumberKill > 0 && encounter::CrowdSize(crowd) > 0) {
            Transform& members = crowd->transform();
            crowd->DestroyAndRemoveFromList(&members.GetChild(members.childCount() - 1)->gameObject());
            encounter::ShowAlert();
            --playerNumberKill;
            encounter::Vibrate();
            countdown = interval;
            if (encounter::CrowdSize(crowd) == 0) {
                crowd->CheckLose();
                for (const Ref<GameObject>& shooter : lst_enemy)
                    if (shooter)
                        if (MotionController* m = encounter::Motion(*shooter)) m->SetBoolAtk(false);
                if (PlayerMoveController* steering = encounter::Steering()) steering->availableToMove = true;
            }
        }
        countdown -= Time::deltaTime();
        if (countdown < 0 && (playerNumberKill <= 0 || encounter::CrowdSize(encounter::Crowd()) == 0))
            co_return;
        co_await NextFrame{};
    }
}
