#pragma once
// A text widget that shows the translation of `term` and follows every language change while it
// lives.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"

class LocalizedText : public platform::Component {
  public:
    std::string term;
    bool upperCase = false;

    void Awake() override;
    void OnDestroy() override;
    void Refresh();

  private:
    int subscription_ = 0;
};
