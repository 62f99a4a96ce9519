#include "merge/TutorialManager.h"

#include "core/VariableSystem.h"
#include "merge/GridManager.h"

void TutorialManager::OnEnable() {
    engageFinish_ = EventManager::OnFinishEngageMergeBattleZone.Subscribe([this] { ShowGuideHandStage1(); });
}

void TutorialManager::OnDisable() {
    EventManager::OnFinishEngageMergeBattleZone.Unsubscribe(engageFinish_);
}

void TutorialManager::ShowGuideHandStage1() {
    if (!VariableSystem::isFirstStartMerge()) return;
    // Whatever the stage, a refresh brings the merge hints up to date.
    if (GridManager* grid = GridManager::instance.Get()) grid->ShowEffectIfThereIsAnySameChar();
}

void TutorialManager::HideGuideHand() {
    if (auto* hand = guideHandGameObject.Get()) hand->SetActive(false);
}
