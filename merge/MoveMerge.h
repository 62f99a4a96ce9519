#pragma once
// The battle referee: the two lists of fighters and the two running health totals. When one side's
// total has run out it closes the fight (dance, camera, waits in game time) and opens the victory or
// the merge-defeat screen. It also keeps the level's play clock.
#include <vector>

#include "platform/engine/Engine.h"

class MoveMerge : public platform::Component {
  public:
    static inline platform::Ref<MoveMerge> instance;

    std::vector<platform::Ref<platform::GameObject>> lst_character_Autoload;
    std::vector<platform::Ref<platform::GameObject>> lst_Enemy_autoload;
    // A fight has been started and not yet closed; fighters act only while it is set.
    bool isCheckStartFight = false;
    // The fight is undecided.
    bool isAttack = false;
    float SumMaxHealth_Enemy = 0;
    float SumMaxHealth_Player = 0;
    float CurMaxHealth_Enemy = 0;
    float CurMaxHealth_Player = 0;
    // The enemy total at the start, for the defeat screen's share of enemy health destroyed.
    float Maxhealt_lose_Enemy = 0;
    bool isClickHelp = false;
    bool isVictory = false;
    bool isLoseMerge = false;

    float TimeLogLine = 0;
    int timeLogLine = 0;
    bool isTime = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // See battle::RestUntilFight.
    void RestUntilFight(platform::Component& check);

    void SetListCharacter();
    void SetListEnemy();
    void Enable_Script();
    void SumMaxHealthEnemy();
    void SumMaxHealthPlayer();
    platform::Coroutine Check_Win_Lose();

    // Seconds the closing sequence waits at each step.
    static constexpr float kTurnRoundDelay = 1.0f;
    static constexpr float kDecisionDelay = 2.0f;
    static constexpr float kInterstitialDelay = 0.01f;
    static constexpr float kScreenStepDelay = 0.8f;

  private:
    bool closing_ = false;
    std::vector<platform::Ref<platform::Component>> restingUntilFight_;
    size_t pruneAt_ = 64;
    void WakeResting();

    platform::Coroutine Victory();
    platform::Coroutine Defeat();
    platform::Coroutine ShowInterEndGame();
};
