#pragma once
// Follows the crowd from behind and above, rising with the crowd's size, and flies the camera into
// the merge, battle and victory views.
#include "platform/engine/Engine.h"

class CharacterNumberControl;

class CameraFollow : public platform::Component {
  public:
    static inline platform::Ref<CameraFollow> instance;

    platform::Ref<platform::GameObject> target;
    platform::Vec3 offset;
    platform::Vec3 defaultOffset;
    platform::Vec3 defaultRotation;
    float smoothSpeed = 0.05f;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void triggerMergeCamera();
    void triggerAutoBattleCamera();
    void triggerVictoryCamera();
    platform::Coroutine IEChangeOffetMerge();
    platform::Coroutine IEChangeOffetAutoBattle();
    platform::Coroutine IEChangeOffetVictory();

    // Round restart: default offset and rotation now, the default smoothing 0.2 s later.
    void ResetCamera();

    // Where the camera heads this frame.
    platform::Vec3 Goal() const;

  private:
    void ChangeOffset(platform::Vec3 to, platform::Vec3 euler, bool linear);
    float TargetX() const;
    platform::Coroutine RestoreSmoothSpeed();
    CharacterNumberControl* Crowd() const;

    platform::Ref<CharacterNumberControl> crowd_;
    platform::CoroutineId transition_ = 0;
    platform::CoroutineId restore_ = 0;
};
