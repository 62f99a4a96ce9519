/*
 * Sets the banner shortly after the scene starts and puts interstitials behind counters and flags
 * kept in VariableSystem and AdsConfig. An interstitial goes through the same steps on each path:
 * raise the loading overlay, ask the facade, log the request. VariableSystem::isShowAds reads
 * against its name throughout: true is the case in which ads are held back.
 */
#include "ads/ShowAds.h"

#include <string>

#include "ads/AdsConfig.h"
#include "ads/LoadingInterAds.h"
#include "ads/SX_Interface.h"
#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "telemetry/LogManager.h"

void ShowAds::Awake() {
    SharedInstance::Register(instance, this);
}

void ShowAds::Start() {
    StartCoroutine(BannerAtStart());
}

platform::Coroutine ShowAds::BannerAtStart() {
    co_await platform::WaitForSeconds{0.5f};
    // Looked up after the wait, so a facade that registers during the first half second is still
    // found.
    SX_Interface* ads = SX_Interface::current.Get();
    if (!ads) co_return;
    if (VariableSystem::isShowAds())
        ads->DestroyBanner();
    else
        ads->ShowBanner("", 0);
}

void ShowAds::DesTroyBanner() {
    if (SX_Interface* ads = SX_Interface::current.Get()) ads->DestroyBanner();
}

void ShowAds::ShowLoadingOverlay() {
    // The argument includes switched-off objects in the search; a hidden overlay would be missed
    // without it.
    if (LoadingInterAds* cover = platform::FindObjectOfType<LoadingInterAds>(true)) {
        // Already up: start its half second again.
        cover->gameObject().SetActive(false);
        cover->gameObject().SetActive(true);
    }
}

void ShowAds::CheckShowInterAds() {
    if (isCheating) {
        platform::Debug::Log(" Hack Da Tat ADS");
        return;
    }
    if (VariableSystem::isShowAds()) {
        platform::Debug::Log("DA TAT ADS");
        return;
    }
    AdsConfig* config = AdsConfig::Instance();
    int level = VariableSystem::currentLevel();
    if (!config->isAutoShowAds) {
        // With indexShowAds at 3, the counts 1 and 2 return below and 3 shows an ad and starts
        // again from 0.
        VariableSystem::CountMatchShowAds += 1;
        const int count = VariableSystem::CountMatchShowAds();
        platform::Debug::Log("===============CHECK ADS-> LEVEL MAX: " + std::to_string(level));
        platform::Debug::Log("=================> Match played Number: " + std::to_string(count));
        // An index of 0 or less counts as 1: every check shows one.
        if (count < config->indexShowAds) return;
        // The count restarts before the facade is looked up, so a check that finds no facade uses
        // up its turn as well.
        VariableSystem::CountMatchShowAds(0);
        SX_Interface* ads = SX_Interface::current.Get();
        if (!ads) return;
        ShowLoadingOverlay();
        ads->ShowInterAds("inter_Endgame", level);
        LogManager::LogAds(AdsType::Interstitial, "inter_Endgame", level);
        return;
    }
    // In timer mode isShowing means that an interstitial is due, not that one is on screen. It is
    // cleared at the end, so later checks do nothing until it is set again.
    if (!config->isShowing) return;
    ShowLoadingOverlay();
    if (SX_Interface* ads = SX_Interface::current.Get()) ads->ShowInterAds("", 0);
    LogManager::LogAds(AdsType::Interstitial, "inter_game", level);
    config->isShowing = false;
}

void ShowAds::CheckShowAdsFirst() {
    const int level = VariableSystem::currentLevel();
    SX_Interface* ads = SX_Interface::current.Get();
    // The level counter already stands at 2 once level 1 is done, which is why the request and the
    // log use level - 1. A missing facade returns before the flag is set and leaves the chance
    // open.
    if (level != 2 || VariableSystem::isRewardFirstAds() || !ads) return;
    // Set ahead of the no-ads test, so the one chance is spent even when ads are held back.
    VariableSystem::isRewardFirstAds(true);
    if (VariableSystem::isShowAds()) {
        platform::Debug::Log("DA TAT ADS");
        return;
    }
    ShowLoadingOverlay();
    ads->ShowInterAds("inter_Endgame", level - 1);
    platform::Debug::Log("Show First Ads  Level " + std::to_string(level - 1));
    LogManager::LogAds(AdsType::Interstitial, "inter_Endgame", level - 1);
}
