/*
 * Finds the canvas a graphic belongs to and keeps an image's fill within 0..1, leaving it
 * unchanged on NaN.
 */
#include "platform/ui/Graphic.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"

namespace platform {

Canvas* Graphic::canvas() const {
    return Canvas::Of(gameObject());
}

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) return;
    fillAmount_ = Mathf::Clamp01(amount);
}

}  // namespace platform
