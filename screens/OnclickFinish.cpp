/*
 * Fills the overlay each time it is enabled and pairs opening the MREC with closing it on disable.
 */
#include "screens/OnclickFinish.h"

#include "screens/Formatting_Number.h"
#include "screens/ResultScreenFlow.h"
#include "screens/TimerOnlineReward.h"
#include "screens/UiManager.h"

namespace Quarrytide::Ui_Manager {

void OnclickFinish::OnEnable() {
    ResultScreenFlow::PlaySound("AddCoin");
    // ValueCoin is read only at this moment, so it must be set before the overlay is shown;
    // without a reward instance the text reads "0".
    const TimerOnlineReward* reward = TimerOnlineReward::instance.Get();
    if (platform::Text* text = txt_valueCoin.Get())
        text->text = Formatting_Number::prettyCurrency(reward ? reward->ValueCoin : 0);
    if (UiManager* ui = UiManager::instance.Get()) ui->Open_Mrec();
}

void OnclickFinish::OnDisable() {
    if (UiManager* ui = UiManager::instance.Get()) ui->Close_Mrec();
}

}  // namespace Quarrytide::Ui_Manager
