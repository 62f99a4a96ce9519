#include "ads/RemoteRecord.h"

#include "core/RoundEvent.h"

// Until the remote configuration client is in, the record is always its defaults and nothing
// ever arrives.
namespace RemoteRecord {
namespace {

RoundEvent<>& Arrival() {
    static RoundEvent<> arrival;
    return arrival;
}

}  // namespace

int Ads_TimeAutoShow() {
    return 0;
}
int Ads_IndexShowAds() {
    return 1;
}
int Ads_LevelStartAds() {
    return 1;
}
int Rate_levelStartShow() {
    return 2;
}
int Rate_indexShow() {
    return 6;
}
int Push_levelStartShow() {
    return 15;
}
int Push_indexShow() {
    return 20;
}
float version_Adr() {
    return 0.4f;
}
float version_IOS() {
    return 0.1f;
}

uint64_t SubscribeArrival(std::function<void()> callback) {
    return Arrival().Subscribe(std::move(callback));
}

void UnsubscribeArrival(uint64_t subscription) {
    Arrival().Unsubscribe(subscription);
}

}  // namespace RemoteRecord
