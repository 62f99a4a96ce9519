#pragma once
// A tile of the player's merge grid, with the merge-hint effect shown over it.
#include "core/EventManager.h"
#include "merge/GridTile.h"

class GridFriendly : public GridTile {
  public:
    // Hidden unless the hint is shown.
    platform::Ref<platform::GameObject> mergeEffectPrefab;

    void OnEnable() override;
    void OnDisable() override;

    void HideMergeEffect();
    void ShowMergeEffect();

  private:
    RoundEvent<EventManager::StartAutoBattleAction>::Subscription autoBattle_ = 0;
};
