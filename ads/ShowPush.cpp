/*
 * Runs a won level through a chain of checks that ends in opening the cross-promotion popup or
 * leaving it closed. The featured game's state comes from SX_PushMoreGames, the thresholds from
 * the ad facade, and the progress between calls from VariableSystem. The _isShowFirst flag splits
 * the work: before it is set the level number decides, afterwards a victory counter does.
 */
#include "ads/ShowPush.h"

#include <string>

#include "ads/SX_Interface.h"
#include "ads/SX_PushMoreGames.h"
#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "screens/ShowRate.h"
#include "screens/UiManager.h"

using platform::Debug;

void ShowPush::Awake() {
    SharedInstance::Register(instance, this);
}

void ShowPush::ShowPushs() {
    SX_PushMoreGames* games = SX_PushMoreGames::current.Get();
    // A missing promotion object counts as downloaded, so the test below stops for it too.
    const bool downloaded = !games || games->CheckDownloadedGame();
    Debug::Log(std::string("SX_PushMoreGames.current.isPush :") +
               (games && games->isPush ? "True" : "False") + " CheckDownloadedGame" +
               (downloaded ? "True" : "False"));
    // Returns before any counting, so victories without an offer do not move the counter.
    if (!games || !games->isPush || downloaded) {
        Debug::Log("Stop push");
        return;
    }
    const int level = VariableSystem::currentLevel();
    SX_Interface* facade = SX_Interface::current.Get();
    const int first = facade ? facade->levelStartShowPush : 15;
    const int every = facade ? facade->indexShowPush : 20;
    const bool shownFirst = VariableSystem::_isShowFirst();
    Debug::Log("Level Current: " + std::to_string(level) + " | LevelFirst: " + std::to_string(first) +
               " | IsShowFirst: " + (shownFirst ? "True" : "False"));
    UiManager* ui = UiManager::instance.Get();
    ShowRate* rate = ShowRate::instance.Get();
    platform::GameObject* prompt = rate ? rate->PopupRateStar.Get() : nullptr;
    const bool rateUp = prompt && prompt->activeInHierarchy();
    if (shownFirst) {
        // The count stops at 1,000,000, so it cannot overflow however long the popup is held back.
        const int counted = VariableSystem::CountMatchShowPushs() < 1'000'000
                                ? VariableSystem::CountMatchShowPushs() + 1
                                : 1'000'000;
        VariableSystem::CountMatchShowPushs(counted);
        // The raised count is already saved, so the popup is only postponed. With `every` at 20, a
        // prompt at count 20 leaves it there, and the next victory without a prompt reaches 21 and
        // opens the popup.
        if (rateUp) return;
        if (counted >= every) {
            if (ui) ui->Open_PopPushGame();
            VariableSystem::CountMatchShowPushs(0);
        }
        return;
    }
    if (level != first) return;
    // rateUp implies that prompt is not null, so the branch without a UiManager can switch it off
    // directly.
    if (rateUp) {
        if (ui)
            ui->Close_PopupRate();
        else
            prompt->SetActive(false);
    }
    if (ui) ui->Open_PopPushGame();
    // Hands later victories over to the counter branch above.
    VariableSystem::_isShowFirst(true);
}
