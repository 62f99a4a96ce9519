#pragma once
// Sits on every hand-made level template: when the created level becomes active it puts the merge
// grid in front of the level's own arena, as the generated levels do.
#include "platform/engine/Engine.h"

class FirstLevels : public platform::Component {
  public:
    // The template's own arena.
    platform::Ref<platform::GameObject> arenaTranform;

    void OnEnable() override;
};
