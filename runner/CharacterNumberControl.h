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
    platform::Template meleePrefab;
    platform::Template rangedPrefab;
    int predictChacNumber = 1;

    void Start() override;

    // The melee and the ranged soldiers, in the order they joined (the starting soldier is in
    // neither). Soldiers killed one by one leave them at the next read: a trap that kills many in
    // one step costs one pass over the lists, not one per soldier.
    const std::vector<platform::Ref<platform::GameObject>>& meleeList() const;
    const std::vector<platform::Ref<platform::GameObject>>& rangedList() const;
    // A soldier that joined the crowd, appended to the list of its class.
    void Enlist(platform::GameObject& soldier, bool melee);
    void ClearLists();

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
    // Takes the fallen off the lists, keeping the order of the rest.
    void Settle() const;
    std::vector<platform::Ref<platform::GameObject>>& ListOf(KindOfClass kind);
    PlayerMoveController* Steering() const;
    platform::Coroutine ShowInterLoseRun();
    platform::Coroutine OpenLoseRun();
    platform::Coroutine RespawnDefault();

    mutable std::vector<platform::Ref<platform::GameObject>> meleeList_;
    mutable std::vector<platform::Ref<platform::GameObject>> rangedList_;
    // Killed, still on the lists until Settle; handles, so a new object at a freed address is not one.
    mutable std::vector<platform::Handle> fallen_;
    // The loss is reported once per run, however many callers check an empty crowd.
    bool loseReported_ = false;
    platform::CoroutineId respawn_ = 0;
};
