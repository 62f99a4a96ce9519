#pragma once
// Base of every screen. Screens live for the whole scene and are only shown and hidden: Open and
// Close switch the screen's object on and off, and a screen puts its set-up into OnEnable and its
// tear-down into OnDisable. Showing a screen that is already up runs nothing again, and hiding a
// hidden one runs no tear-down. A screen that overrides Open or Close adds a step before or after
// the base step and calls it.
#include "platform/engine/Engine.h"

namespace Quarrytide::Ui_Manager {

class PopUpBase : public platform::Component {
  public:
    virtual void Open() { gameObject().SetActive(true); }
    virtual void Close() { gameObject().SetActive(false); }
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::PopUpBase;
