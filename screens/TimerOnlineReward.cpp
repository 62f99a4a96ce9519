/*
 * Runs the gift box as a cycle of counting, ready, opened and claimed, with its progress in
 * VariableSystem so that a restart can resume it. Init rebuilds the state from the store, Update
 * counts up to the current box's target, and a tap on the ready box advances the stored index and
 * calls Init again for the next one. The claims therefore pay for the box before the stored index,
 * and both share claimedBox_, so an opened box is paid either plainly or three-fold.
 */
#include "screens/TimerOnlineReward.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/SX_Interface.h"
#include "ads/ShowAds.h"
#include "core/SharedInstance.h"
#include "core/TimeManager.h"
#include "core/VariableSystem.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/Tweening.h"
#include "telemetry/LogManager.h"

void TimerOnlineReward::Awake() {
    SharedInstance::RegisterFirstKept(instance, this);
}

std::string TimerOnlineReward::TimerText(float secondsLeft) {
    const float left = std::max(0.f, secondsLeft);
    // Fractions are cut off, not rounded: 125.9 s reads "0:02:05".
    const int minutes = static_cast<int>(left / 60) % 60;
    const int seconds = static_cast<int>(std::fmod(left, 60.f));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d", 0, minutes, seconds);
    return buf;
}

void TimerOnlineReward::StopShake() {
    if (shake_) shake_->Kill();
    shake_.reset();
    // A shake killed half-way leaves the box tilted, so it is set upright again.
    if (platform::Button* box = btn_Onclick.Get()) box->transform().SetLocalEulerAngles({0, 0, 0});
}

void TimerOnlineReward::SetBoxFace(bool open, bool interactable) {
    platform::Button* box = btn_Onclick.Get();
    if (!box) return;
    box->interactable = interactable;
    if (auto* face = box->GetComponent<platform::Image>()) face->sprite = open ? Spr_BoxOpen : Spr_BoxClose;
}

void TimerOnlineReward::SetDecorations(bool on) {
    if (platform::GameObject* star = starIcon.Get()) star->SetActive(on);
    if (platform::GameObject* badge = Notification.Get()) badge->SetActive(on);
}

void TimerOnlineReward::ShowReady() {
    // Ends an earlier shake first, so that a single loop runs and it starts from the upright
    // position.
    StopShake();
    if (platform::Button* box = btn_Onclick.Get())
        shake_ = platform::tween::DOShakeRotation(box->transform(), 1.f, {0, 0, 15}, 10, 90, true)
                     ->SetLoops(-1, platform::LoopType::Yoyo)
                     ->SetEase(platform::Ease::OutQuad);
    SetBoxFace(true, true);
    SetDecorations(true);
}

void TimerOnlineReward::ShowWaiting() {
    SetDecorations(false);
    SetBoxFace(false, false);
}

// Until this has run, isRunning is false and Update does nothing.
void TimerOnlineReward::Init() {
    StopShake();
    // Forces the next Update to write the text even if minute and second happen to match the last
    // ones shown.
    shownOn_ = nullptr;
    // On a new day the fresh values go into the store first, so the reads below pick them up.
    if (VariableSystem::isCheckIfTimePassMidnight()) {
        if (TimeManager* time = TimeManager::Instance.Get()) time->CheckIfTimePassMidnight();
        VariableSystem::keyOnlineRewardIndex(0.f);
        VariableSystem::isDoneRunTime(false);
        VariableSystem::keyTimerOnlineReward(0.f);
        if (platform::Button* box = btn_Onclick.Get()) box->interactable = true;
    }
    const float storedIndex = VariableSystem::keyOnlineRewardIndex();
    // Clamped before the cast, because converting a float outside int's range is undefined. NaN
    // and infinity start again at box 0.
    indexOnlineReward = std::isfinite(storedIndex) ? static_cast<int>(std::clamp(storedIndex, 0.f, 5.f)) : 0;
    isDoneRunTime = VariableSystem::isDoneRunTime();
    const float counted = VariableSystem::keyTimerOnlineReward();
    countdowntime = std::isfinite(counted) && counted > 0 ? counted : 0;
    // An index of 5 means that all of the day's boxes have been opened, so nothing is counted.
    if (indexOnlineReward >= kBoxesPerDay) {
        isRunning = false;
        SetBoxFace(false, false);
        return;
    }
    if (isDoneRunTime) {
        isRunning = false;
        ShowReady();
        return;
    }
    SetBoxFace(false, false);
    isRunning = true;
    SetDecorations(false);
}

void TimerOnlineReward::Update() {
    if (!isRunning || isDoneRunTime) return;
    // timerTarget is filled from outside and may hold fewer entries than kBoxesPerDay; counting
    // stops instead of reading past its end.
    if (indexOnlineReward < 0 || indexOnlineReward >= static_cast<int>(timerTarget.size())) {
        isRunning = false;
        return;
    }
    const float target = timerTarget[static_cast<size_t>(indexOnlineReward)];
    if (countdowntime >= target) {
        // The counted time is cleared for the next box, and the stored flag brings a restart
        // straight back to the ready state.
        VariableSystem::keyTimerOnlineReward(0.f);
        VariableSystem::isDoneRunTime(true);
        isDoneRunTime = true;
        ShowReady();
        isRunning = false;
        return;
    }
    ShowWaiting();
    countdowntime += platform::Time::deltaTime();
    // Every frame, so no flush of its own: it goes to the file with the store's next one.
    platform::PlayerPrefs::SetFloatUntilNextSave(VariableSystem::keyTimerOnlineReward.key(), countdowntime);
    // With a target of 300 and 180.5 s counted, 119.5 s are left: minute 1, second 59. The last
    // frame can take this below zero, which TimerText shows as 0:00:00.
    timerCountdown = target - countdowntime;
    minute = static_cast<int>(timerCountdown / 60) % 60;
    second = static_cast<int>(std::fmod(timerCountdown, 60.f));
    // The text changes once a second; formatting it every frame is wasted.
    platform::Text* text = txtTimer.Get();
    if (text && (text != shownOn_ || minute != shownMinute_ || second != shownSecond_)) {
        text->text = TimerText(timerCountdown);
        shownOn_ = text;
        shownMinute_ = minute;
        shownSecond_ = second;
    }
}

void TimerOnlineReward::_onclickBtnBoxonline() {
    const float stored = VariableSystem::keyOnlineRewardIndex();
    // Written as a negation so that a NaN index is refused too.
    if (!(stored < kBoxesPerDay)) return;
    // Both values must be stored before Init, which reads them back to set up the next box.
    VariableSystem::keyOnlineRewardIndex(stored + 1);
    VariableSystem::isDoneRunTime(false);
    Init();
    // Opens the claim for the new box; claimedBox_ otherwise keeps the stored index of the last
    // one paid.
    claimedBox_ = -1;
    if (platform::GameObject* panel = OnlineClicking.Get()) panel->SetActive(true);
    // Needed after the fifth box, where Init returns before it reaches the decorations.
    SetDecorations(false);
}

bool TimerOnlineReward::OpenedBoxAmount(uint64_t& out) const {
    // The tap has already advanced the index, so after the first one it is 1 and the box is 0.
    const int box = static_cast<int>(VariableSystem::keyOnlineRewardIndex()) - 1;
    if (box < 0 || box >= static_cast<int>(lst_ValueXCoin.size()) || lst_ValueXCoin[box] < 0) {
        platform::Debug::LogError("online reward: no multiplier for box " + std::to_string(box));
        return false;
    }
    const int base = VariableSystem::CoinWinreward();
    // A negative base counts as 0, and both factors are widened first so the product cannot
    // overflow int. A base of 50 with multiplier 2 gives 100.
    out = static_cast<uint64_t>(std::max(base, 0)) * static_cast<uint64_t>(lst_ValueXCoin[box]);
    return true;
}

void TimerOnlineReward::_OnclickOnlineRewardNomral() {
    ClaimNomal();
    if (platform::GameObject* panel = OnlineClicking.Get()) panel->SetActive(false);
}

void TimerOnlineReward::ClaimNomal() {
    const int box = static_cast<int>(VariableSystem::keyOnlineRewardIndex());
    uint64_t amount = 0;
    // The claimed check comes first, so a second tap on the same box ends here without logging an
    // error.
    if (claimedBox_ == box || !OpenedBoxAmount(amount)) return;
    claimedBox_ = box;
    ValueCoin = amount;
    VariableSystem::PlusCoin(amount);
    if (platform::GameObject* thanks = OnlineFinish.Get()) thanks->SetActive(true);
    VariableSystem::isDoneRunTime(false);
}

void TimerOnlineReward::_OnclickOnlineRewardX3() {
    ShowAds* pacing = ShowAds::instance.Get();
    if (pacing && pacing->isCheating) {
        ClaimX3(true);
        return;
    }
    platform::Ref<TimerOnlineReward> self(this);
    const int level = VariableSystem::currentLevel();
    if (SX_Interface* ads = SX_Interface::current.Get())
        ads->ShowRewardAds("reward_ads", level, [self](bool earned) {
            if (TimerOnlineReward* timer = self.Get()) timer->ClaimX3(earned);
        });
    const int box = static_cast<int>(VariableSystem::keyOnlineRewardIndex());
    LogManager::LogAds(AdsType::RewardedVideo, "getOnlineReward" + std::to_string(box), level);
}

void TimerOnlineReward::ClaimX3(bool istrue) {
    // Without an earned reward nothing changes: the panel stays open and the plain claim is still
    // possible.
    if (!istrue) return;
    const int box = static_cast<int>(VariableSystem::keyOnlineRewardIndex());
    uint64_t amount = 0;
    if (claimedBox_ == box || !OpenedBoxAmount(amount)) return;
    claimedBox_ = box;
    if (platform::GameObject* panel = OnlineClicking.Get()) panel->SetActive(false);
    VariableSystem::isDoneRunTime(false);
    // The multiplier applies on top of the box's own: 100 coins become 300.
    amount *= kThreeFold;
    ValueCoin = amount;
    VariableSystem::PlusCoin(amount);
    if (platform::GameObject* thanks = OnlineFinish.Get()) thanks->SetActive(true);
}
