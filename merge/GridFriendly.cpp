/*
 * Switches the tile's merge hint on and off, and hides it when OnStartAutoBattle fires while the
 * tile is enabled.
 */
#include "merge/GridFriendly.h"

void GridFriendly::OnEnable() {
    autoBattle_ = EventManager::OnStartAutoBattle.Subscribe([this] { HideMergeEffect(); });
}

void GridFriendly::OnDisable() {
    EventManager::OnStartAutoBattle.Unsubscribe(autoBattle_);
}

void GridFriendly::HideMergeEffect() {
    if (auto* effect = mergeEffectPrefab.Get()) effect->SetActive(false);
}

void GridFriendly::ShowMergeEffect() {
    if (auto* effect = mergeEffectPrefab.Get()) effect->SetActive(true);
}
