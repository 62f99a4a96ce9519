/*
 * Runs a melee encounter from the first touch to the last trade. A crowd member entering the
 * trigger halts the rig, both sides slide towards their midpoint, and a coroutine then removes one
 * enemy and one soldier at even intervals until either side is empty. Child counts serve as the
 * tally, so losses caused elsewhere are taken into account. When the enemies run out the encounter
 * is closed for the crowd; when the soldiers do, the loss check runs.
 */
#include "runner/GroupEnemyRun.h"

#include "platform/physics/Collider.h"
#include "platform/tween/TransformTweens.h"
#include "runner/EncounterRig.h"
#include "runner/RowFormation.h"

using namespace platform;

namespace {
constexpr float kCorpseSeconds = 2;
}

void GroupEnemyRun::Start() {
    SpawnEnemy();
}

Vec3 GroupEnemyRun::CharacterPosition(int posNumber) const {
    return RowFormationPosition(posNumber, destinyPopulation);
}

void GroupEnemyRun::SpawnEnemy() {
    encounter::SpawnEnemyRows(gameObject(), enemyPrefab, numberEnemy, destinyPopulation);
}

void GroupEnemyRun::OnTriggerEnter(Collider& other) {
    if (!encounter::IsCrowdMember(other.gameObject()) || isTriggered) return;
    // A group with nobody in it has nothing to fight; holding the crowd for it would never end.
    if (transform().childCount() == 0) return;
    encounter::Sound("Attack_Melle_Run");
    isTriggered = true;
    triggerPlayerAttack();
}

void GroupEnemyRun::triggerPlayerAttack() {
    encounter::StopRunner();
    CharacterNumberControl* crowd = encounter::Crowd();
    const Vec3 p = transform().position();
    const Vec3 c = crowd ? crowd->transform().position() : p;
    // With the group at z 40 and the crowd at z 30, m.z is 35: the group stops at 36 and the crowd
    // at 34, two units apart. Without a crowd, c equals p and the group moves just one unit along
    // z.
    const Vec3 m = p + (c - p) / 2;

    encounter::SetFlags(gameObject(), true, false);
    tween::DOMove(transform(), m + Vec3{0, 0, 1}, timeDelayToCombat)->SetEase(Ease::Linear);
    if (PlayerMoveController* steering = encounter::Steering())
        tween::DOMove(steering->transform(), {0, 0, m.z - 1}, timeDelayToCombat)->SetEase(Ease::Linear);
    if (crowd) tween::DOMove(crowd->transform(), m - Vec3{0, 0, 1}, timeDelayToCombat)->SetEase(Ease::Linear);
    StartCoroutine(DelayFight());
}

Coroutine GroupEnemyRun::DelayFight() {
    // Lasts as long as the slides, so the blows start once the sides have met.
    co_await WaitForSeconds{timeDelayToCombat};

    encounter::SetFlags(gameObject(), false, true);
    if (CharacterNumberControl* crowd = encounter::Crowd())
        encounter::SetFlags(crowd->gameObject(), false, true);

    const int enemiesAtStart = transform().childCount();
    if (enemiesAtStart == 0) co_return;
    // The enemy count at the start sets the pace: 2 s and 8 enemies give one trade each 0.25 s,
    // the first after a full interval. The return above keeps this from dividing by zero.
    const float interval = combatTime / static_cast<float>(enemiesAtStart);
    float countdown = interval;

    for (;;) {
        // The crowd is shared with every other sequence: count both sides afresh each frame.
        CharacterNumberControl* crowd = encounter::Crowd();
        if (encounter::RunOut(countdown) && transform().childCount() > 0 && encounter::CrowdSize(crowd) > 0) {
            Transform& group = transform();
            GameObject& enemy = group.GetChild(Random::Range(0, group.childCount()))->gameObject();
            // Unparenting takes the dying enemy out of childCount at once, while its body stays to
            // play the death.
            enemy.transform().SetParent(nullptr);
            if (MotionController* m = encounter::Motion(enemy)) m->SetTriggerDie();
            Destroy(&enemy, kCorpseSeconds);

            Transform& members = crowd->transform();
            crowd->DestroyAndRemoveFromList(
                &members.GetChild(Random::Range(0, members.childCount()))->gameObject());
            encounter::ShowAlert();
            encounter::Vibrate();
            countdown = interval;

            if (encounter::CrowdSize(crowd) == 0) {
                crowd->CheckLose();
                Debug::LogWarning("CharacterNumberControl - GroupEnemyrun");
                encounter::SetFlags(gameObject(), false, false);
                if (PlayerMoveController* steering = encounter::Steering()) steering->availableToMove = true;
            }
            if (group.childCount() == 0) encounter::EndEncounter(*crowd, *this, 0.5f, kCorpseSeconds);
        }
        countdown -= Time::deltaTime();
        // Needs the countdown below zero as well as an empty side, so the coroutine lingers about
        // one interval after the final trade.
        if (countdown < 0 && (transform().childCount() == 0 || encounter::CrowdSize(encounter::Crowd()) == 0))
            co_return;
        co_await NextFrame{};
    }
}
