#include "runner/MotionController.h"

#include <charconv>

#include "runner/PlayerManager.h"
#include "screens/Music.h"

using namespace platform;

namespace {

// Shortest text that reads back as the same float, as the log shows numbers.
std::string Number(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, end) : std::string("NaN");
}

}  // namespace

void MotionController::OnEnable() {
    if (ParticleSystem* fx = spawnEffect.Get()) fx->Play();
}

void MotionController::Start() {
    Animator* anim = animator.Get();
    if (!anim || !overrideController) return;
    // Each soldier dances its own victory; those that drew the same dance share one controller.
    std::shared_ptr<const AnimatorOverrideController> own = overrideController;
    if (PlayerManager* pm = PlayerManager::instance.Get()) {
        const auto& clips = pm->victoryAnimationClips;
        if (!clips.empty()) {
            // The last clip is never drawn.
            const int index = Random::Range(0, static_cast<int>(clips.size()) - 1);
            own = overrideController->WithOverride("RUNNER_VICTORY", clips[static_cast<size_t>(index)]);
        }
    }
    anim->SetRuntimeAnimatorController(std::move(own));
}

void MotionController::SetBoolRun(bool value) {
    if (Animator* anim = animator.Get()) anim->SetBool("IsRun", value);
}

void MotionController::SetBoolAtk(bool value) {
    if (Animator* anim = animator.Get()) anim->SetBool("isAttacking", value);
}

void MotionController::SetBoolPickedUp(bool value) {
    if (Animator* anim = animator.Get()) anim->SetBool("IsPickedUp", value);
}

void MotionController::SetTriggerDie() {
    if (ParticleSystem* fx = dieEffect.Get()) fx->Play();
    if (Animator* anim = animator.Get()) anim->SetTrigger("Die");
}

void MotionController::SetTriggerDance() {
    if (Animator* anim = animator.Get()) anim->SetTrigger("Dance");
}

void MotionController::SetTriggerJump(float timeJump) {
    Debug::Log(Number(timeJump));
    Animator* anim = animator.Get();
    if (!anim) return;
    // A jump with no length cannot be stretched; it plays at the speed it has.
    if (timeJump > 0) {
        const float stretch = timeJump / kJumpClipSeconds;
        Debug::Log(Number(stretch));
        anim->speed /= stretch;
        Debug::Log(Number(anim->speed));
        StartCoroutine(RestoreSpeed(timeJump));
    }
    anim->SetTrigger("Jump");
}

Coroutine MotionController::RestoreSpeed(float after) {
    co_await WaitForSeconds{after};
    if (Animator* anim = animator.Get()) anim->speed = 1;
}

void MotionController::Set_Music_attck() {
    Music* music = Music::instance.Get();
    if (!music) return;
    // Screens turn the effects down; a blow is always heard at full volume.
    if (AudioSource* effects = music->audioSrc_Btn_click.Get()) effects->SetVolume(1);
    music->CallbackMusic(Music_Name_Attack);
}

void MotionController::OnAnimationEvent(const AnimationEvent& e) {
    if (e.functionName == "Set_Music_attck") Set_Music_attck();
}
