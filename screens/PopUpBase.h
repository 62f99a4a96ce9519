// Minimal: the owning area completes this.
#pragma once
// Base of every screen. Screens live for the whole scene and are only shown and hidden; a screen
// puts its set-up into OnEnable and its tear-down into OnDisable.
#include "platform/engine/Engine.h"

namespace Quarrytide::Ui_Manager {

class PopUpBase : public platform::Component {
  public:
    // Shows the screen's object, which runs its show handler (only if it was hidden).
    virtual void Open() { gameObject().SetActive(true); }
    // Hides it, which runs its hide handler (only if it was shown).
    virtual void Close() { gameObject().SetActive(false); }
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::PopUpBase;
