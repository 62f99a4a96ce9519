/*
 * Decides when the rating prompt appears: first on reaching one exact level, then after a set
 * number of further ShowRates calls. The isshowrate flag separates the two phases, and index_rate
 * counts calls in the second.
 */
#include "screens/ShowRate.h"

#include "ads/SX_Interface.h"
#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "screens/UiManager.h"

void ShowRate::Awake() {
    SharedInstance::Register(instance, this);
}

void ShowRate::ShowUnlessRated() {
    UiManager* ui = UiManager::instance.Get();
    if (VariableSystem::isRate()) {
        if (ui)
            ui->Close_PopupRate();
        else if (platform::GameObject* prompt = PopupRateStar.Get())
            prompt->SetActive(false);
        return;
    }
    if (ui)
        ui->Open_PopupRate();
    else if (platform::GameObject* prompt = PopupRateStar.Get())
        prompt->SetActive(true);
}

void ShowRate::ShowRates() {
    _level = VariableSystem::currentLevel();
    SX_Interface* facade = SX_Interface::current.Get();
    const int firstLevel = facade ? facade->indexStartShowRate : 2;
    const int every = facade ? facade->indexShowRate : 6;
    const int pushLevel = facade ? facade->levelStartShowPush : 15;
    if (!VariableSystem::isshowrate()) {
        if (_level != firstLevel) return;
        ShowUnlessRated();
        VariableSystem::isshowrate(true);
        VariableSystem::index_rate(0);
        return;
    }
    // With the fallback interval of 6, the count runs 1 to 5 silently and the sixth call prompts
    // and resets it. The cap keeps the counter from overflowing.
    const int counted =
        VariableSystem::index_rate() < 1'000'000 ? VariableSystem::index_rate() + 1 : 1'000'000;
    VariableSystem::index_rate(counted);
    // At the push level the prompt gives way while _isShowFirst is unset; the count is already
    // stored, so a due prompt comes on a later call.
    if ((_level == pushLevel && !VariableSystem::_isShowFirst()) || counted < every) return;
    ShowUnlessRated();
    VariableSystem::index_rate(0);
}
