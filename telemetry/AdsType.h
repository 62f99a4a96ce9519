#pragma once
// Sent as the name unchanged ("RewardedVideo", "Interstitial").
enum class AdsType : int { RewardedVideo = 0, Interstitial = 1 };
