#pragma once
// The running crowd: every soldier is a child of this object and the child order is the order of
// the places in the row formation. Gates, encounters and traps grow and shrink the crowd only
// through the operations here.
#include <vector>

#include "platform/engine/Engine.h"
#include "track/KindOfClass.h"

class PlayerMoveController;

class CharacterNumberControl : public platform::Component {
  public:
    platform::Template defaultCharacter;
    float destinyPopulation = 0.5f;
    std::vector<platform::Ref<platform::GameObject>> meleeList;
    std::vector<platform::Ref<platform::GameObject>> rangedList;
    platform::Template meleePrefab;
    platform::Template rangedPrefab;
    int predictChacNumber = 1;

    void Start() override;

    void PlusChacracterRandom(int number);
    void PlusChacracter(int number, KindOfClass kindOfChar);
    void MinusCharacterRandom(int number);
    void MinusCharacter(int number, KindOfClass kindOfChar);
    void MultiCharacterRandom(int number);
    void MultiCharacter(int number, KindOfClass kindOfChar);
    void DivideCharacterRandom(int number);
    void DivideCharacter(int number, KindOfClass kindOfChar);
    // For a soldier killed by an enemy or a trap; the caller runs CheckLose.
    void DestroyAndRemoveFromList(platform::GameObject* go);
    void CheckLose();
    // Re-forms the crowd after timeDelay; start it on the caller's object.
    platform::Coroutine ResetPos(float timeDelay);
    void RestartNumberCharater();
    platform::Vec3 CharacterPosition(int posNumber) const;

    int SoldierCount() const { return transform().childCount(); }

  private:
    platform::GameObject* SpawnSoldier(const platform::Template& prefab, bool meleeTemplate);
    void SpawnDefault();
    void RemoveFromLists(const platform::GameObject* go);
    std::vector<platform::Ref<platform::GameObject>>& ListOf(KindOfClass kind);
    PlayerMoveController* Steering() const;
    platform::Coroutine ShowInterLoseRun();
    platform::Coroutine OpenLoseRun();
    platform::Coroutine RespawnDefault();

    // The loss is reported once per run, however many callers check an empty crowd.
    bool loseReported_ = false;
    platform::CoroutineId respawn_ = 0;
};
