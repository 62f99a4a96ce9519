#pragma once
// The pre-battle screen over the merge grid, between the end of the run and the end of the fight.
// The player places the free units the crowd brought, buys more for coins (the price of a kind
// rises by 605 after each coin purchase) or, when coins are short, for a rewarded ad, and starts
// the fight. During the fight the buying and start groups hide and one health bar per side shows.
// The screen is not modal: dragging on the grid stays possible while it is up.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

class Popup_HomeStartMerge : public PopUpBase {
  public:
    static inline platform::Ref<Popup_HomeStartMerge> instance;

    static constexpr int kPriceStep = 605;
    // The start button can be pressed this long after the screen shows.
    static constexpr float kStartButtonDelay = 0.2f;
    static constexpr float kBarFillSeconds = 1.f;
    static constexpr float kBarHitSeconds = 0.1f;

    // The buying button groups and the group holding the start button.
    platform::Ref<platform::GameObject> btn_updateMelee;
    platform::Ref<platform::GameObject> btn_updateRange;
    platform::Ref<platform::GameObject> btn_StartFight;
    platform::Ref<platform::Slider> slide_player;
    platform::Ref<platform::Slider> slider_enemy;
    platform::Ref<platform::Button> Btn_melee;
    platform::Ref<platform::Button> Btn_range;
    // The price, or the number of free units waiting.
    platform::Ref<platform::Text> txt_Buy_Melee;
    platform::Ref<platform::Text> txt_Buy_Range;
    platform::Ref<platform::Image> img_Coin_Melee;
    platform::Ref<platform::Image> img_Coin_Range;
    // Shown when a unit is offered for a rewarded ad.
    platform::Ref<platform::Image> img_video_Melee;
    platform::Ref<platform::Image> img_video_Range;
    platform::Ref<platform::Text> txt_video_Melee;
    platform::Ref<platform::Text> txt_video_Range;
    // Button faces: coin or free purchase, and ad purchase.
    std::string spr_btn_Noads = "btn_buy";
    std::string spr_btn_ads = "btn_buy_ads";
    // The prices shown, copied from the stored prices.
    int index_buy_Melee = 0;
    int index_buy_Range = 0;
    // Free units the crowd brought this time.
    int MeleeCharRemain = 0;
    int RangeCharRemain = 0;
    // The merge grid's unit parents, copied from the grid when the screen opens.
    platform::Ref<platform::GameObject> EnemyPool;
    platform::Ref<platform::GameObject> FriendlyPool;
    // The support plane and the flying support robot.
    platform::Ref<platform::GameObject> AidPlane;
    platform::Ref<platform::GameObject> FlyGunDam;
    platform::Ref<platform::Button> btn_Card;
    // Tutorial prompt and pointing hand for the first free unit.
    platform::Ref<platform::Image> img_first;
    platform::Ref<platform::Image> img_Hand;
    // The support robot's kind for this fight: 1 melee, 2 ranged.
    int index_random_help = 1;
    // The battle-speed toggle.
    platform::Ref<platform::GameObject> SpeedUp;

    void Awake() override;
    // Background music to full volume with the pre-battle tune, then the screen shows.
    void Open() override;
    void OnEnable() override;
    void OnDisable() override;

    void _Onclick_btn_Melee();
    void _Onclick_btn_Range();
    void _Onclick_StartFight();
    // Rewarded-ad answers: earned places a level-1 unit of the kind; the price stays.
    void CallbackMelee(bool istrue);
    void CallbackRange(bool istrue);

    void CheckValueTxtCoinBuy();
    void CheckActiveBtnCoinBuyMelee();
    void CheckActiveBtnCoinBuyRange();

    // Every unit of both sides shows its own health bar.
    void SetSliderHealth();
    // Each bar takes its side's total as maximum and fills up to it over a second.
    void setMaxhealt(float Health_Enemy, float Health_player);
    void setHealthEnemy(float Health_Enemy);
    void setHealthPlayer(float Health_player);

    // The button inside btn_StartFight.
    platform::Button* StartButton() const;

  private:
    enum class Kind { Melee, Range };
    struct BuyButton {
        platform::Ref<platform::Button> button;
        platform::Ref<platform::Text> price;
        platform::Ref<platform::Image> coin;
        platform::Ref<platform::Image> video;
        platform::Ref<platform::Text> videoLabel;
    };
    BuyButton Buttons(Kind kind) const;
    void Buy(Kind kind);
    void Placed(Kind kind);
    void CheckActiveBtnCoinBuy(Kind kind);
    void RefreshAfterPurchase(Kind kind);
    platform::Coroutine EnableStartButtonLater();
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Popup_HomeStartMerge;
