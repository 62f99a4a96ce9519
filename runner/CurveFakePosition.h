#pragma once
// Keeps an object on the bent road: the further it stands from the camera, the more it drifts
// sideways, as the curved-world shader draws it.
#include "platform/engine/Engine.h"

class CurveFakePosition : public platform::Component {
  public:
    float objX0 = 0;
    float objX1 = 0;

    void Start() override;
    void Update() override;

  private:
    platform::Ref<platform::GameObject> camera_;
};
