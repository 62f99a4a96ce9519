/*
 * Runs one fade per showing: OnEnable starts a tween on the group Awake prepared, its completion
 * deactivates the object, and OnDisable kills what is left.
 */
#include "screens/AlertFilterFade.h"

#include "platform/tween/Tweening.h"

namespace Quarrytide::Ui_Manager {

void AlertFilterFade::Awake() {
    if (!group) {
        group = GetComponent<platform::CanvasGroup>();
        if (!group) group = gameObject().AddComponent<platform::CanvasGroup>();
    }
    // Never in the way of a tap.
    group->blocksRaycasts = false;
}

void AlertFilterFade::OnEnable() {
    platform::CanvasGroup* g = group.Get();
    if (!g) return;
    g->alpha = 1;
    // The tween holds Refs and checks them at each use, in case the group or overlay is gone by
    // then.
    platform::Ref<platform::CanvasGroup> target(g);
    platform::Ref<platform::GameObject> overlay(&gameObject());
    platform::tween::To<float>([target] { return target ? target->alpha : 0.f; },
                               [target](float a) {
                                   if (target) target->alpha = a;
                               },
                               0.f, fadeSeconds)
        ->SetEase(platform::Ease::Linear)
        ->SetTarget(&gameObject())
        ->OnComplete([overlay] {
            if (overlay) overlay->SetActive(false);
        });
}

void AlertFilterFade::OnDisable() {
    // Finds the fade by the target set in OnEnable; left running, it would work against the next
    // one.
    platform::tween::Kill(&gameObject());
}

}  // namespace Quarrytide::Ui_Manager
