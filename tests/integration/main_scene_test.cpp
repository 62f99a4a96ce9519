// The main scene as the game builds it from the shipped content: what its scene data and the
// managers placed in it do once the first level stands.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdsConfig.h"
#include "ads/SX_Interface.h"
#include "content/scenes/GameContent.h"
#include "content/scenes/MainScene.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/VariableSystem.h"
#include "merge/FriendlyGridString.h"
#include "merge/GridFriendly.h"
#include "merge/GridManager.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "runner/CharacterNumberControl.h"
#include "runner/PlayerManager.h"
#include "telemetry/CSMessage.h"
#include "tests/support/world_fixture.h"

using namespace platform;

namespace {

// Loads the content on the first call and keeps it for the whole run, so the tests share one
// read-only copy. A load error is reported in the test that asked first.
const content::GameContent& Shipped() {
    static const std::shared_ptr<const content::GameContent> loaded = [] {
        std::string error;
        auto c = content::LoadGameContent(QT_CONTENT_DIR, error);
        EXPECT_TRUE(c) << error;
        return c;
    }();
    return *loaded;
}

// Each test gets its own world with the shipped main scene standing in it. A derived fixture
// changes the starting state through prepare, not by editing the finished scene.
class MainSceneTest : public test_support::WorldTest {
  protected:
    void SetUp() override {
        // The store and the message queue are reached through static calls and don't belong to the
        // world, so they are reset here and again in TearDown. Otherwise saved values or unsent
        // reports of one test would show up in the next.
        PlayerPrefs::Close();
        // A fixed seed makes random draws, such as the soldiers' dance, repeat from run to run.
        Random::InitState(11);
        ZRNetWork::MessageQueue::Clear();
        // Has to come before BuildMainScene, because the saved values it writes are meant to be
        // found by the scene as it comes up.
        prepare();
        // The ad facade comes from the loading scene.
        facade = GameObject::Create("Services")->AddComponent<SX_Interface>();
        content::BuildMainScene(Shipped());
        Step(3);
    }
    void TearDown() override {
        ZRNetWork::MessageQueue::Clear();
        PlayerPrefs::Close();
    }
    // Runs on the empty store, before the scene is built.
    virtual void prepare() {}

    // Valid only once SetUp has built the scene, since it goes through PlayerManager::instance.
    CharacterNumberControl& Crowd() { return *PlayerManager::instance->characterNumberControl; }

    SX_Interface* facade = nullptr;
};

TEST_F(MainSceneTest, TheDefaultMapIsSwitchedOnAndSoldiersDanceOneOfTheScenesVictories) {
    const auto& platforms = GameManager::instance->defaultPlatform;
    ASSERT_FALSE(platforms.empty());
    for (const auto& p : platforms) EXPECT_TRUE(p && p->activeInHierarchy());

    const auto& clips = PlayerManager::instance->victoryAnimationClips;
    // The search below leaves out the last clip, so a single clip would give it an empty range.
    ASSERT_GE(clips.size(), 2u);
    GameObject& soldier = Crowd().transform().GetChild(0)->gameObject();
    auto* own = dynamic_cast<const AnimatorOverrideController*>(
        soldier.GetComponent<Animator>()->runtimeAnimatorController().get());
    ASSERT_NE(own, nullptr);
    const ClipPtr dance = own->GetOverride("RUNNER_VICTORY");
    // The range stops one short of the end, and that same position means "not found". With three
    // clips, the first two pass and the third fails.
    EXPECT_NE(std::find(clips.begin(), clips.end() - 1, dance), clips.end() - 1)
        << "drawn from all but the last clip";
}

// With an index of 2, the first loss moves the counter from 0 to 1 and shows nothing. The second
// completes the pair, shows the ad and puts the counter back to 0.
TEST_F(MainSceneTest, ARunLostOnTheTrackIsCheckedForTheEndOfLevelInterstitial) {
    AdsConfig* pacing = AdsConfig::Instance();
    Step();  // it reads the remote record when it starts
    pacing->indexShowAds = 2;
    VariableSystem::currentLevel(1);
    // Removes the first soldier until none is left, then asks for the lose check by hand. The loop
    // ends because each removal lowers SoldierCount.
    auto loseRun = [&] {
        while (Crowd().SoldierCount() > 0)
            Crowd().DestroyAndRemoveFromList(&Crowd().transform().GetChild(0)->gameObject());
        Crowd().CheckLose();
        Step(3);
    };
    loseRun();
    EXPECT_EQ(VariableSystem::CountMatchShowAds(), 1) << "the counter moves";
    EXPECT_EQ(facade->CountCalls("ShowInterAds"), 0);

    // A new round follows so that the second loss is a separate one; the counter must survive the
    // restart.
    EventManager::instance->RestartRound();
    Step(10);
    loseRun();
    EXPECT_EQ(VariableSystem::CountMatchShowAds(), 0);
    EXPECT_EQ(facade->CountCalls("ShowInterAds"), 1);
    bool reported = false;
    // The quotes belong to the searched text, so only a complete JSON string matches, not a longer
    // name that contains it.
    for (const auto& m : ZRNetWork::MessageQueue::Pending())
        reported =
            reported || (m.event == "cs_ad_log" && m.body.find("\"inter_Endgame\"") != std::string::npos);
    EXPECT_TRUE(reported);
    pacing->indexShowAds = 1;
}

class MergeHintsInTheSceneTest : public MainSceneTest {
  protected:
    void prepare() override {
        VariableSystem::isFirstStartMerge(true);  // the first free unit was placed long ago
        VariableSystem::currentTutorialStage(2);
        // Two equal pairs, a unit of level 10 twice (it cannot merge) and a single one.
        FriendlyTokenGrid tokens(5, std::vector<std::string>(4, "null"));
        // Indices are row, then column, from zero, as in HintAt. Cells left as "null" stay free,
        // which gives the bought unit a place later.
        tokens[0][0] = "pm2";
        tokens[1][2] = "pm2";
        tokens[2][1] = "pr10";
        tokens[2][2] = "pr10";
        tokens[3][0] = "pr1";
        VariableSystem::friendlyGridCharaterString(WriteFriendlyGridString(tokens));
    }
    // A tile without an effect object counts as showing no hint.
    static bool HintAt(int r, int c) {
        const GridFriendly& tile =
            *GridManager::instance->gridFriendly[static_cast<size_t>(r)][static_cast<size_t>(c)];
        return tile.mergeEffectPrefab && tile.mergeEffectPrefab->activeSelf();
    }
    // Counts over the whole 5 by 4 grid, so a hint on an unexpected tile also breaks the totals.
    static int Hints() {
        int n = 0;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c) n += HintAt(r, c) ? 1 : 0;
        return n;
    }
};

TEST_F(MergeHintsInTheSceneTest, HintsShowWhenTheMergePhaseOpensAndAfterABuy) {
    EXPECT_EQ(Hints(), 0) << "nothing before the merge phase";
    EventManager::instance->FinishEngageMergeBattleZone();
    Step(2);
    EXPECT_TRUE(HintAt(0, 0));
    EXPECT_TRUE(HintAt(1, 2));
    EXPECT_EQ(Hints(), 2) << "level 10 and single units show none";

    // A bought ranged unit pairs with the lone pr1.
    GridManager::instance->SpawmOneRangedChar();
    Step(2);
    EXPECT_TRUE(HintAt(3, 0));
    // The two pm2 hints remain, and the lone pr1 and its new partner add two. The partner's tile
    // is left open, so only the total covers it.
    EXPECT_EQ(Hints(), 4);
}

}  // namespace
