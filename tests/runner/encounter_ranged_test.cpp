/*
 * Plays out two fights the running crowd can meet, a group of ranged enemies and a turret, and
 * checks when each side loses units. A fixture builds the trap with a trigger box ahead of the
 * rig; the rig then runs into it, or the test holds the rig still and fires a shooter by hand.
 * From the moment of contact the tests step frame by frame and sample counts, since losses,
 * release and removal are judged by world time. Traps and bullets can vanish on the way, so they
 * are followed through Ref, which then reads as null.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ui/Graphic.h"
#include "runner/BulletRangeRun.h"
#include "runner/Bullet_TrapSentry.h"
#include "runner/EnemyRunRange.h"
#include "runner/TrapEnemyRange.h"
#include "runner/TrapSentry.h"
#include "tests/runner/encounter_support.h"

using namespace platform;
using namespace encounter_test;

namespace {

class RangedGroupTest : public EncounterTest {
  protected:
    // The default shooter has no EnemyRunRange and fires no bullets, so crowd losses in tests that
    // use it come from the group's own clock. The group makes its shooters on the first Step, so
    // the count and the prefab must be set before that.
    TrapEnemyRange* MakeGroup(int shooters, Template shooter = EnemyTemplate("Shooter")) {
        GameObject* g = GameObject::Create("GroupEnemyRanged");
        g->transform().SetPosition({0, 0, 7});
        // The box is centred 4 in front of the group and is 2 deep, so with the group at z 7 it
        // spans z 2 to 4 and the crowd is caught before it reaches the shooters.
        Trigger(*g, {10, 2, 2}, {0, 1, -4});
        auto* group = g->AddComponent<TrapEnemyRange>();
        group->numberEnemy = shooters;
        group->enemyPrefab = std::move(shooter);
        return group;
    }
};

TEST_F(RangedGroupTest, ThreeShootersKillOnTheirClockWhileTheCrowdKillsThemSlowerAndSlower) {
    GrowCrowd(10);
    TrapEnemyRange* group = MakeGroup(3);
    Step();
    // The kill count follows from the number of shooters: three shooters take three soldiers.
    EXPECT_EQ(group->playerNumberKill, 3);
    const double contact = StepUntil([&] { return group->isTriggered; });
    ASSERT_GT(contact, 0);
    EXPECT_EQ(group->lst_enemy.size(), 3u);
    EXPECT_EQ(rig.forward->moveSpeed, 0);
    EXPECT_TRUE(Flag(*group->lst_enemy[0], "isAttacking"));
    EXPECT_FLOAT_EQ(group->lst_enemy[0]->GetComponent<Animator>()->speed, 2);

    Losses crowdLoss, shooterLoss;
    // The group removes itself during the loop, so the raw pointer must not be read after that;
    // this Ref tells when.
    Ref<TrapEnemyRange> alive(group);
    double released = -1, gone = -1;
    // The first sample only sets the starting count. Later samples add one time for each unit
    // lost, even when several go in one frame.
    crowdLoss.Sample(CrowdSize(), contact);
    shooterLoss.Sample(3, contact);
    // The window has to outlast the last shooter at about 5.17 s and the group's removal 0.5 s
    // later.
    while (world.time() < contact + 6.5) {
        Step();
        crowdLoss.Sample(CrowdSize(), world.time());
        if (alive) shooterLoss.Sample(alive->transform().childCount(), world.time());
        if (released < 0 && rig.forward->moveSpeed > 0) released = world.time();
        if (gone < 0 && !alive) gone = world.time();
    }

    ASSERT_EQ(crowdLoss.at.size(), 3u);
    // One soldier falls every 0.875 s, seen a frame late: about 0.895, 1.77 and 2.645 s after
    // contact.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(crowdLoss.at[k] - contact, 0.875 * (k + 1) + kDt, kSlack) << k;
    // After a 1.5 s lead-in the wait for each kill is 2 s divided by the shooters still standing:
    // 2/3, then 2/2, then 2/1. That puts the losses at about 2.17, 3.17 and 5.17 s.
    const double shooterTimes[] = {1.5 + 2.0 / 3, 1.5 + 2.0 / 3 + 1, 1.5 + 2.0 / 3 + 1 + 2};
    ASSERT_EQ(shooterLoss.at.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(shooterLoss.at[k] - contact, shooterTimes[k], kSlack) << k;
    // The crowd runs on as soon as the last shooter falls, not when the group object goes.
    EXPECT_NEAR(released - contact, shooterTimes[2], kSlack);
    EXPECT_NEAR(gone - released, 0.5, kSlack);
    EXPECT_EQ(CrowdSize(), 7);
    EXPECT_TRUE(rig.steering->availableToMove);
    EXPECT_TRUE(Flag(Member(0), "IsRun"));
}

TEST_F(RangedGroupTest, ACrowdSmallerThanTheGroupIsWipedAndTheShootersStandDown) {
    GrowCrowd(2);
    TrapEnemyRange* group = MakeGroup(4);
    StepUntil([&] { return group->isTriggered; });
    StepSeconds(4);
    EXPECT_EQ(CrowdSize(), 0);
    EXPECT_EQ(Calls("Open_LoseRun"), 1);
    // Each soldier lost takes one off the count, so 4 - 2 leaves 2 when the crowd runs out.
    EXPECT_EQ(group->playerNumberKill, 2);
    for (const Ref<GameObject>& s : group->lst_enemy) {
        // Shooters killed before the crowd ran out leave null entries in the list.
        if (!s) continue;
        EXPECT_FALSE(Flag(*s, "isAttacking"));
    }
    EXPECT_TRUE(rig.steering->availableToMove);
}

// A shooter with a muzzle and a bullet that carries the impact effect.
Template ShooterWithBullet() {
    return Template("Shooter", [](GameObject& g) {
        g.SetTag("Enemy");
        Animated(g);
        auto* shooter = g.AddComponent<EnemyRunRange>();
        GameObject* muzzle = GameObject::Create("SpawnPos", &g);
        // The muzzle sits on the -z side, which faces the oncoming crowd.
        muzzle->transform().SetLocalPosition({0, 1, -0.4f});
        shooter->SpawnPos = muzzle;
        // No collider: the flight itself ends the bullet.
        shooter->bullet = Template("Bullet", [](GameObject& b) {
            b.AddComponent<BulletRangeRun>()->Impact = Template("Impact", [](GameObject&) {});
        });
    });
}

TEST_F(RangedGroupTest, AShooterHasOneBulletInFlightAimedAtACrowdMember) {
    GrowCrowd(4);
    // A rig at rest never reaches the trigger, so no group fight starts and the crowd count can
    // change only through the bullets.
    rig.forward->moveSpeed = 0;
    TrapEnemyRange* group = MakeGroup(1, ShooterWithBullet());
    Step();
    auto* shooter = group->transform().GetChild(0)->gameObject().GetComponent<EnemyRunRange>();
    shooter->SpawnBullet();
    // The second call comes while the first bullet is still under the muzzle, so it must not add
    // another.
    shooter->SpawnBullet();
    ASSERT_TRUE(shooter->Bullet_Prefab);
    EXPECT_EQ(shooter->SpawnPos->transform().childCount(), 1) << "never more than one bullet";
    EXPECT_EQ(shooter->trapEnemy.Get(), group);
    auto* bullet = shooter->Bullet_Prefab->GetComponent<BulletRangeRun>();
    ASSERT_TRUE(bullet->target);
    EXPECT_EQ(bullet->target->parent(), &crowd().gameObject());

    // The flight ends at the target within 0.2 s; the bullet bursts and the burst goes 0.5 s later.
    StepUntil([&] { return !shooter->Bullet_Prefab; }, 1);
    EXPECT_FALSE(shooter->Bullet_Prefab);
    // SetUp left the alert filter switched off; the bullet's arrival switches it on.
    EXPECT_TRUE(alert->activeSelf());
    Ref<GameObject> burst(GameObject::Find("Impact"));
    ASSERT_TRUE(burst);
    StepSeconds(0.6);
    EXPECT_FALSE(burst);
    EXPECT_EQ(CrowdSize(), 4) << "bullets hurt nobody";
}

TEST_F(RangedGroupTest, BulletsWithoutGroupOrTargetRemoveThemselves) {
    crowd().MinusCharacterRandom(1);  // nobody to aim at
    rig.forward->moveSpeed = 0;
    TrapEnemyRange* group = MakeGroup(1, ShooterWithBullet());
    Step();
    auto* shooter = group->transform().GetChild(0)->gameObject().GetComponent<EnemyRunRange>();
    shooter->SpawnBullet();
    // The bullet is still created when there is no target, and it removes itself within the next
    // two frames.
    ASSERT_TRUE(shooter->Bullet_Prefab);
    EXPECT_FALSE(shooter->Bullet_Prefab->GetComponent<BulletRangeRun>()->target);
    Step(2);
    EXPECT_FALSE(shooter->Bullet_Prefab);

    // A shooter that fell out of its group fires nothing that lives.
    shooter->gameObject().transform().SetParent(nullptr);
    // The group is looked up again on each shot, so the one found by the earlier shot is dropped
    // once the shooter has no parent.
    shooter->SpawnBullet();
    EXPECT_FALSE(shooter->trapEnemy);
    Step(2);
    EXPECT_FALSE(shooter->Bullet_Prefab);
}

class SentryTest : public EncounterTest {
  protected:
    TrapSentry* MakeSentry(int kills) {
        GameObject* g = GameObject::Create("Turret");
        g->transform().SetPosition({0, 0, 12});
        // The head has to be the first child: the muzzle is hung under child 0 below, and the
        // countdown test reads child 0 to see whether the turret's parts are hidden.
        GameObject::Create("Head", g)->transform().SetLocalPosition({0, 1.6f, 0});
        auto* sentry = g->AddComponent<TrapSentry>();
        sentry->playerNumberKill = kills;
        sentry->numberText = GameObject::Create("Number", g)->AddComponent<Text>();
        GameObject* muzzle = GameObject::Create("SpawnBullet", &g->transform().GetChild(0)->gameObject());
        sentry->SpawnBullet = muzzle;
        sentry->BulletPrefab = Template("Shot", [](GameObject& b) {
            Trigger(b, {0.25f, 0.25f, 0.25f});
            b.AddComponent<Bullet_TrapSentry>()->speed = 0.3f;
        });
        sentry->Curtime = 0.4f;
        // The loop goes over the addresses of the two fields, so the assignment at its end fills
        // the sentry itself. Both effects start inactive so that a test can see them switched on.
        for (auto* fx : {&sentry->Fx_bullet_1, &sentry->Fx_bullet_2}) {
            GameObject* go = GameObject::Create("Fx", muzzle);
            go->SetActive(false);
            *fx = go;
        }
        // The box is 8 deep and centred 4 in front, so with the turret at z 12 it spans z 4 to 12.
        Trigger(*g, {10, 2, 8}, {0, 1, -4});
        return sentry;
    }
};

TEST_F(SentryTest, FourKillsCountedDownThenTheCrowdIsReleasedAfterThreeAndAHalfSeconds) {
    GrowCrowd(10);
    TrapSentry* sentry = MakeSentry(4);
    Step();
    EXPECT_EQ(sentry->numberText->text, "4");
    const double contact = StepUntil([&] { return sentry->isTriggered; });
    ASSERT_GT(contact, 0);
    EXPECT_EQ(sentry->target.Get(), &crowd().gameObject());
    EXPECT_TRUE(sentry->Fx_bullet_1->activeSelf());

    Ref<TrapSentry> alive(sentry);
    Losses crowdLoss;
    std::vector<std::string> shown{sentry->numberText->text};
    double released = -1, gone = -1;
    bool hidden = false;
    crowdLoss.Sample(CrowdSize(), contact);
    while (world.time() < contact + 4.5) {
        Step();
        crowdLoss.Sample(CrowdSize(), world.time());
        // Only changes are stored, so the list ends up as the sequence of numbers a player would
        // see.
        if (alive && alive->numberText->text != shown.back()) shown.push_back(alive->numberText->text);
        if (released < 0 && rig.forward->moveSpeed > 0) {
            released = world.time();
            // This is read in the very frame of the release. The turret object lives on for
            // another 0.5 s, so its first child can still be reached.
            hidden = !alive->transform().GetChild(0)->gameObject().activeSelf();
        }
        if (gone < 0 && !alive) gone = world.time();
    }
    ASSERT_EQ(crowdLoss.at.size(), 4u);
    // One soldier falls every 0.7 s, seen a frame late: about 0.72, 1.42, 2.12 and 2.82 s after
    // contact. The release at 3.5 s comes clearly later than the last loss.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(crowdLoss.at[k] - contact, 0.7 * (k + 1) + kDt, kSlack) << k;
    EXPECT_EQ(shown, (std::vector<std::string>{"4", "3", "2", "1", "0"}));
    EXPECT_NEAR(released - contact, 3.5, kSlack);
    EXPECT_TRUE(hidden) << "the turret's parts go at once";
    EXPECT_NEAR(gone - released, 0.5, kSlack);
    EXPECT_EQ(CrowdSize(), 6);
    EXPECT_TRUE(rig.steering->availableToMove);
    // It fired while the crowd stood in front of it; the shots themselves hurt nobody.
    EXPECT_GE(std::count(music->played.begin(), music->played.end(), "Laser"), 2);
    EXPECT_GE(std::count(music->played.begin(), music->played.end(), "ExplosionGore"), 1);
}

TEST_F(SentryTest, ACrowdOfTwoAgainstFiveIsWipedAndTheTurretKeepsItsCount) {
    GrowCrowd(2);
    TrapSentry* sentry = MakeSentry(5);
    StepUntil([&] { return sentry->isTriggered; });
    Ref<TrapSentry> alive(sentry);
    StepSeconds(5);
    EXPECT_EQ(CrowdSize(), 0);
    EXPECT_EQ(Calls("Open_LoseRun"), 1);
    ASSERT_TRUE(alive) << "no release, so it is not removed";
    // Two losses take the count from 5 to 3, and it stays there because nobody is left to kill.
    EXPECT_EQ(sentry->playerNumberKill, 3);
    EXPECT_EQ(sentry->numberText->text, "3");
    EXPECT_TRUE(rig.steering->availableToMove);
}

}  // namespace
