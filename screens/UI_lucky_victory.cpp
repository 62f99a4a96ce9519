/*
 * Feeds the victory popup's preview from its coin reward: the product goes into Value_test first
 * and checkCoinbtnAccept follows, while without a popup value_test alone changes.
 */
#include "screens/UI_lucky_victory.h"

#include "screens/Popup_Victory.h"
#include "screens/ResultScreenFlow.h"

namespace Quarrytide::Ui_Manager {

void UI_lucky_victory::resetLUcky() {
    Restart(kStartAngle, kEndAngle);
}

void UI_lucky_victory::bonus_spin() {
    value_test = PreviewMultiplier();
    Popup_Victory* screen = Popup_Victory::instance.Get();
    if (!screen) return;
    screen->Value_test = ResultScreenFlow::Times(screen->Value_Coin_Reward, value_test);
    screen->checkCoinbtnAccept();
}

}  // namespace Quarrytide::Ui_Manager
