#pragma once
// Kept with the service's vocabulary; no report carries it.
enum class AdsStatus : int { Open = 0, Fail = 1, Success = 2 };
