/*
 * Sets up the home screen and releases the runner when it goes. Open and Close handle the music
 * around the base step, while OnEnable refreshes the daily state, the gift screens and the
 * calendar button before it sets isTaptostart. OnDisable clears that flag and sets the crowd's
 * members running.
 */
#include "screens/Popup_HomeLevel.h"

#include "ads/SX_PushMoreGames.h"
#include "core/SharedInstance.h"
#include "core/TimeManager.h"
#include "core/VariableSystem.h"
#include "merge/MoveMerge.h"
#include "platform/tween/Tweening.h"
#include "runner/CharacterNumberControl.h"
#include "runner/MotionController.h"
#include "runner/PlayerManager.h"
#include "screens/Music.h"
#include "screens/TimerOnlineReward.h"
#include "screens/UiManager.h"

namespace Quarrytide::Ui_Manager {

namespace {

void SetBackgroundVolume(float volume) {
    if (Music* music = Music::instance.Get())
        if (platform::AudioSource* bg = music->audioSrc_BG.Get()) bg->SetVolume(volume);
}

}  // namespace

void Popup_HomeLevel::Awake() {
    SharedInstance::Register(instance, this);
}

void Popup_HomeLevel::Open() {
    SetBackgroundVolume(1);
    if (Music* music = Music::instance.Get()) music->CallbackMusic("Music_Bg");
    PopUpBase::Open();
}

void Popup_HomeLevel::Close() {
    SetBackgroundVolume(0.3f);
    PopUpBase::Close();
}

void Popup_HomeLevel::OnEnable() {
    // A last-login text that does not read leaves the day flags as they were; the screen still
    // has to wait for its tap.
    if (TimeManager* time = TimeManager::Instance.Get()) time->CheckIfTimePassMidnight();
    // The midnight check comes first because the calendar button below is drawn from the daily
    // claim flag.
    UiManager* ui = UiManager::instance.Get();
    if (ui) ui->Open_Dailygift();
    ShowCalendarState();
    if (TimerOnlineReward* online = TimerOnlineReward::instance.Get()) online->Init();
    int level = VariableSystem::currentLevel();
    // The stored flag is set before the screen opens, so the first-gift screen comes up once, on
    // level 3 exactly.
    if (level == 3 && !VariableSystem::isFirstOpenDaily()) {
        VariableSystem::isFirstOpenDaily(true);
        if (ui) ui->Open_FirstDailygift();
    }
    // Levels 1 and 2 hide the calendar button; from level 3 on it shows.
    if (platform::Button* calendar = btn_Calendalicon.Get()) calendar->gameObject().SetActive(level > 2);
    if (ui) ui->isAutoBattle = false;
    if (Music* music = Music::instance.Get())
        if (platform::AudioSource* effects = music->audioSrc_Btn_click.Get()) effects->SetVolume(1);
    if (ui) ui->isUI = true;
    isTaptostart = true;
}

void Popup_HomeLevel::ShowCalendarState() {
    platform::Button* calendar = btn_Calendalicon.Get();
    if (!calendar) return;
    platform::GameObject& button = calendar->gameObject();
    auto* face = button.GetComponent<platform::Image>();
    // The shake loops without end, so the old one must be killed before a new one starts. Stopping
    // it can leave the button tilted, hence the rotation reset after the kill and not before.
    if (calendarShake_) calendarShake_->Kill();
    calendarShake_.reset();
    button.transform().SetLocalEulerAngles({0, 0, 0});
    bool claimed = VariableSystem::isCheckClaimDaily();
    if (!claimed) {
        calendarShake_ = platform::tween::DOShakeRotation(button.transform(), 1.f, {0, 0, 15}, 10, 90, true)
                             ->SetLoops(-1, platform::LoopType::Yoyo)
                             ->SetEase(platform::Ease::OutQuad);
    }
    if (face) face->sprite = claimed ? Spr_Calendarlc_finish : Spr_Calendarlc_Unfinish;
    if (platform::GameObject* badge = Notification.Get()) badge->SetActive(!claimed);
}

void Popup_HomeLevel::OnDisable() {
    // Cleared ahead of the early returns below, so the wait for the tap ends even when there is no
    // player rig or crowd.
    isTaptostart = false;
    UiManager::SetIsUI(false);
    PlayerManager* rig = PlayerManager::instance.Get();
    if (!rig) return;
    CharacterNumberControl* crowd = rig->characterNumberControl.Get();
    if (!crowd) return;
    platform::Transform& t = crowd->transform();
    // Children without a MotionController are passed over.
    for (int i = 0; i < t.childCount(); ++i)
        if (auto* motion = t.GetChild(i)->gameObject().GetComponent<MotionController>())
            motion->SetBoolRun(true);
}

void Popup_HomeLevel::OnRandomMoregames() {
    if (SX_PushMoreGames* games = SX_PushMoreGames::current.Get())
        games->RandomIconMoregame(imgMoregames.Get());
}

void Popup_HomeLevel::_OnClickMoregames() {
    if (SX_PushMoreGames* games = SX_PushMoreGames::current.Get()) games->OnClickMoreGame();
}

void Popup_HomeLevel::_OnclickTaptostart() {
    if (MoveMerge* referee = MoveMerge::instance.Get()) referee->isTime = true;
}

}  // namespace Quarrytide::Ui_Manager
