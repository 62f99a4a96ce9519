#pragma once
// On the prompt that asks for the first free unit: when the prompt goes away (the unit is being
// placed), the merge tutorial gets its first look at the grid.
#include "merge/TutorialManager.h"
#include "platform/engine/Engine.h"

class TutorialFirstStartmerge : public platform::Component {
  public:
    void OnDisable() override {
        if (TutorialManager* tutorial = TutorialManager::instance.Get()) tutorial->ShowGuideHandStage1();
    }
};
