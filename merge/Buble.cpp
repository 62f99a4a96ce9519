/*
 * Starts a linear growth to full scale on each enable and rewinds it on disable.
 */
#include "merge/Buble.h"

#include "platform/input/Camera.h"
#include "platform/tween/Tweening.h"

void Buble::OnEnable() {
    using namespace platform;
    tween::Restart(&gameObject());
    tween::DOScale(transform(), 1.f, kGrowSeconds)->SetEase(Ease::Linear);
}

void Buble::OnDisable() {
    platform::tween::Rewind(&gameObject());
}

void Buble::Update() {
    // Looking along the camera's forward keeps the bubble parallel to the view.
    if (const platform::Camera* camera = platform::Camera::main())
        transform().LookAt(transform().position() + camera->transform().forward());
}
