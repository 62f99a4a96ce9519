// Minimal: the owning area completes this.
#include "ads/ShowAds.h"

void ShowAds::Awake() {
    instance = this;
}

void ShowAds::CheckShowInterAds() {}
