#pragma once
// The remote configuration values the ad services read, from the record the remote
// configuration client holds (the last download, its stored copy, or the defaults), and the
// notification that a new record has arrived.
#include <cstdint>
#include <functional>

namespace RemoteRecord {

int Ads_TimeAutoShow();
int Ads_IndexShowAds();
int Ads_LevelStartAds();
int Rate_levelStartShow();
int Rate_indexShow();
int Push_levelStartShow();
int Push_indexShow();
float version_Adr();
float version_IOS();

// Runs `callback` each time a new record has arrived; returns a subscription for Unsubscribe.
uint64_t SubscribeArrival(std::function<void()> callback);
void UnsubscribeArrival(uint64_t subscription);

}  // namespace RemoteRecord
