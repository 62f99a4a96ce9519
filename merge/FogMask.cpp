/*
 * Drives the alpha of one image from two round events, listening only while the component is
 * enabled.
 */
#include "merge/FogMask.h"

#include "platform/tween/Tweening.h"

void FogMask::OnEnable() {
    // An image that is already assigned is kept.
    if (!fogMaskImg) fogMaskImg = GetComponent<platform::Image>();
    engage_ = EventManager::OnStartEngageMergeBattleZone.Subscribe([this] { FadeOutFog(); });
    restart_ = EventManager::OnRestartRound.Subscribe([this] { FadeInFog(); });
}

void FogMask::OnDisable() {
    EventManager::OnStartEngageMergeBattleZone.Unsubscribe(engage_);
    EventManager::OnRestartRound.Unsubscribe(restart_);
}

void FogMask::FadeOutFog() {
    FadeTo(0, kFadeSeconds);
}

void FogMask::FadeInFog() {
    FadeTo(1, 0);
}

void FogMask::FadeTo(float alpha, float seconds) {
    platform::Image* image = fogMaskImg.Get();
    if (!image) return;
    // Ends a fade still running on this image, which could otherwise keep writing alpha after a
    // restart has set it to 1. SetTarget below ties the tween to the image for this call.
    platform::tween::Kill(image);
    platform::tween::ToAlpha([image] { return image->color; },
                             [image](platform::Color c) { image->color = c; }, alpha, seconds)
        ->SetTarget(image);
}
