/*
 * Feeds the defeat popup's preview: value_test is set even when no popup exists, and Value_test
 * must be written before checkCoinbtnAccept runs, so it sees the new amount.
 */
#include "screens/UI_lucky_Lose.h"

#include "screens/Popup_LoseMerge.h"
#include "screens/ResultScreenFlow.h"

namespace Quarrytide::Ui_Manager {

void UI_lucky_Lose::resetLuckyLose() {
    Restart(kWideAngle, -kWideAngle);
}

void UI_lucky_Lose::bonus_spin() {
    value_test = PreviewMultiplier();
    Popup_LoseMerge* screen = Popup_LoseMerge::instance.Get();
    if (!screen) return;
    screen->Value_test = ResultScreenFlow::Times(screen->WholeReward(), value_test);
    screen->checkCoinbtnAccept();
}

}  // namespace Quarrytide::Ui_Manager
