/*
 * Hides the button in OnEnable, then looks it up again after the wait, since the reference may
 * have gone empty by then.
 */
#include "screens/Onclicking.h"

namespace Quarrytide::Ui_Manager {

void Onclicking::OnEnable() {
    platform::Button* button = btn_noThank.Get();
    if (!button) return;
    button->gameObject().SetActive(false);
    StartCoroutine(ShowLater());
}

platform::Coroutine Onclicking::ShowLater() {
    co_await platform::WaitForSeconds{kDelay};
    if (platform::Button* button = btn_noThank.Get()) button->gameObject().SetActive(true);
}

}  // namespace Quarrytide::Ui_Manager
