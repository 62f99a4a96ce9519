#pragma once
// Bends the rendered world sideways by driving the curved-world shader's "_Turn" value on a set of
// materials.
#include <vector>

#include "core/SharedInstance.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"

class CurveWorld : public platform::Component {
  public:
    inline static platform::Ref<CurveWorld> instance;
    static constexpr const char* kTurnProperty = "_Turn";

    float startTurn = 0;    // the bend at rest
    float currentTurn = 0;  // the bend shown
    std::vector<platform::MaterialPtr> materials;

    void Awake() override;
    void Update() override;

    // Sets the bend at once; a weak device or low graphics quality keeps the current bend.
    void ImmediatelyChangeCurve(float index);
    // Straightens the world over one second.
    void SmoothResetCurve();

  private:
    void WriteTurn(float value);
};
