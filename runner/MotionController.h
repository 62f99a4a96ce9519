#pragma once
// Drives one soldier's or unit's animation parameters and its spawn and death effects.
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"

class MotionController : public platform::Component, public platform::AnimationEventReceiver {
  public:
    // Length of the jump clip at normal speed.
    static constexpr float kJumpClipSeconds = 0.792f;

    platform::Ref<platform::Animator> animator;
    std::shared_ptr<const platform::AnimatorOverrideController> overrideController;
    std::string Music_Name_Attack;
    platform::Ref<platform::ParticleSystem> spawnEffect;
    platform::Ref<platform::ParticleSystem> dieEffect;

    void OnEnable() override;
    void Start() override;

    void SetBoolRun(bool value);
    void SetBoolAtk(bool value);
    void SetBoolPickedUp(bool value);
    void SetTriggerDie();
    void SetTriggerDance();
    // Stretches the jump clip to last timeJump seconds.
    void SetTriggerJump(float timeJump);
    // Called by the attack animation at the moment of the blow.
    void Set_Music_attck();

    void OnAnimationEvent(const platform::AnimationEvent& e) override;

  private:
    platform::Coroutine RestoreSpeed(float after);
};
