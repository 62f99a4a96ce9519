// Minimal: the owning area completes this.
#pragma once
// The battle referee: the two lists of fighters and the two running health totals. It also keeps
// the level's play clock.
#include <vector>

#include "platform/engine/Engine.h"

class MoveMerge : public platform::Component {
  public:
    static inline platform::Ref<MoveMerge> instance;

    std::vector<platform::Ref<platform::GameObject>> lst_character_Autoload;
    std::vector<platform::Ref<platform::GameObject>> lst_Enemy_autoload;
    bool isCheckStartFight = false;
    bool isAttack = false;
    float SumMaxHealth_Enemy = 0;
    float SumMaxHealth_Player = 0;
    float CurMaxHealth_Enemy = 0;
    float CurMaxHealth_Player = 0;
    float Maxhealt_lose_Enemy = 0;
    bool isClickHelp = false;
    bool isVictory = false;
    bool isLoseMerge = false;

    float TimeLogLine = 0;
    int timeLogLine = 0;
    bool isTime = false;

    void Awake() override;
};
