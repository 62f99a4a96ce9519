#pragma once
// The online-reward gift box on the home screen: up to five boxes a calendar day, each opening
// after a countdown of play time and taken plainly or three-fold after a rewarded ad. The counted
// time goes into the store every frame and to the file with the store's next save (a level's end,
// a pause, a quit), so it survives a restart; time outside the game does not count.
//
// The component sits on its own root object (it outlives scene loads) and drives the box widgets
// of the home screen through the references below.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"

class TimerOnlineReward : public platform::Component {
  public:
    static inline platform::Ref<TimerOnlineReward> instance;

    static constexpr int kBoxesPerDay = 5;
    static constexpr int kThreeFold = 3;

    std::vector<float> timerTarget;
    std::vector<int> lst_ValueXCoin;
    int indexOnlineReward = 0;
    float countdowntime = 0;
    float timerCountdown = 0;
    int minute = 0;
    int second = 0;
    bool isRunning = false;
    bool isDoneRunTime = false;
    platform::Ref<platform::Text> txtTimer;
    platform::Ref<platform::Button> btn_Onclick;
    std::string Spr_BoxOpen = "gift_box_open";
    std::string Spr_BoxClose = "gift_box_close";
    platform::Ref<platform::GameObject> OnlineClicking;
    platform::Ref<platform::GameObject> OnlineFinish;
    uint64_t ValueCoin = 0;
    platform::Ref<platform::GameObject> starIcon;
    platform::Ref<platform::GameObject> Notification;

    void Awake() override;
    void Update() override;

    void Init();
    void _onclickBtnBoxonline();
    void _OnclickOnlineRewardNomral();
    void ClaimNomal();
    void _OnclickOnlineRewardX3();
    void ClaimX3(bool istrue);

    // "0:mm:ss" of a countdown, the hour field always 0 (3,700 s reads "0:01:40").
    static std::string TimerText(float secondsLeft);

  private:
    void ShowReady();
    void ShowWaiting();
    void SetBoxFace(bool open, bool interactable);
    void SetDecorations(bool on);
    void StopShake();
    // The multiplier of the box just opened, or nothing (logged) when the table has none.
    bool OpenedBoxAmount(uint64_t& out) const;

    platform::TweenHandle shake_;
    // The box whose claim is open; a second claim of the same box pays nothing.
    int claimedBox_ = -1;
    // What txtTimer shows now (it is written only when the whole seconds change).
    const platform::Text* shownOn_ = nullptr;
    int shownMinute_ = -1, shownSecond_ = -1;
};
