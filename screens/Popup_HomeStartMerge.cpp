/*
 * Runs the screen between the run and the battle, where units are bought onto the merge grid and
 * the fight is started. OnEnable adds the units left over from the run to the stored free counts.
 * Buy then spends a free unit first, coins second, and asks for a rewarded ad when the coins do
 * not reach. Prices are cached by CheckValueTxtCoinBuy and compared by CheckActiveBtnCoinBuy, so
 * the first must run before the second. Starting the fight hands the units to the referee and
 * fills both health bars.
 */
#include "screens/Popup_HomeStartMerge.h"

#include <algorithm>
#include <string>

#include "ads/SX_Interface.h"
#include "ads/ShowAds.h"
#include "core/EventManager.h"
#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "merge/Class_Character.h"
#include "merge/GridManager.h"
#include "merge/MoveMerge.h"
#include "merge/TutorialManager.h"
#include "platform/tween/Tweening.h"
#include "runner/CameraFollow.h"
#include "runner/PlayerManager.h"
#include "screens/Formatting_Number.h"
#include "screens/Music.h"
#include "screens/Popup_Ingame.h"
#include "screens/Reinforcements_Ctr.h"
#include "screens/UiManager.h"
#include "telemetry/LogManager.h"

namespace Quarrytide::Ui_Manager {

namespace {

// Returns the stored counter by reference, so a change such as the `free -= 1` in Buy reaches the
// stored value and not a copy.
const PrefValue<int>& FreeUnits(bool melee) {
    return melee ? VariableSystem::MeleeCharRemain : VariableSystem::RangeCharRemain;
}

const PrefValue<int>& StoredPrice(bool melee) {
    return melee ? VariableSystem::index_Buy_Melee : VariableSystem::index_Buy_Range;
}

void PlaySound(const std::string& name) {
    if (Music* music = Music::instance.Get()) music->CallbackMusic(name);
}

void SetBackgroundVolume(float volume) {
    if (Music* music = Music::instance.Get())
        if (platform::AudioSource* bg = music->audioSrc_BG.Get()) bg->SetVolume(volume);
}

void SetShown(platform::Component* widget, bool shown) {
    if (widget) widget->gameObject().SetActive(shown);
}

void SetShown(const platform::Ref<platform::GameObject>& go, bool shown) {
    if (platform::GameObject* g = go.Get()) g->SetActive(shown);
}

// Hides by transparency alone: the object stays active, unlike with SetShown.
void SetAlpha(platform::Graphic* graphic, float alpha) {
    if (graphic) graphic->color.a = alpha;
}

void SetInteractable(platform::Button* button, bool on) {
    if (button) button->interactable = on;
}

// A missing grid has no room either.
bool GridIsFull() {
    GridManager* grid = GridManager::instance.Get();
    return !grid || grid->IsFullPos();
}

void PlaceUnit(bool melee) {
    GridManager* grid = GridManager::instance.Get();
    if (!grid) return;
    if (melee)
        grid->SpawmOneMeleeChar();
    else
        grid->SpawmOneRangedChar();
}

// A balance text that does not read buys nothing with coins.
bool CanPay(int price) {
    auto balance = VariableSystem::CoinBalance();
    // A price equal to the balance can be paid. The price is raised to at least 0 before the cast,
    // since -1 as an unsigned number would exceed any real balance.
    return balance && *balance >= static_cast<uint64_t>(std::max(price, 0));
}

// The tween is tagged with the bar as its target, which is how the Kill in FillBar finds it.
void TweenBar(platform::Slider& bar, float to, float seconds) {
    platform::Slider* b = &bar;
    platform::tween::To<float>([b] { return b->value(); }, [b](float v) { b->SetValue(v); }, to, seconds)
        ->SetTarget(b);
}

void FillBar(platform::Slider* bar, float total) {
    if (!bar) return;
    // A tween still running would go on writing its own values over the reset. With a total of 250
    // the bar then spans up to 250 and climbs there from 0.
    platform::tween::Kill(bar);
    bar->SetMaxValue(total);
    bar->SetValue(0);
    TweenBar(*bar, total, Popup_HomeStartMerge::kBarFillSeconds);
}

}  // namespace

void Popup_HomeStartMerge::Awake() {
    SharedInstance::Register(instance, this);
}

void Popup_HomeStartMerge::Open() {
    SetBackgroundVolume(1);
    PlaySound("Music_Bg_StartFight");
    PopUpBase::Open();
}

platform::Button* Popup_HomeStartMerge::StartButton() const {
    platform::GameObject* group = btn_StartFight.Get();
    // The search includes inactive children, so the button is found even while its group is
    // hidden.
    return group ? group->GetComponentInChildren<platform::Button>(true) : nullptr;
}

void Popup_HomeStartMerge::OnEnable() {
    if (VariableSystem::currentLevel() > 1) SetShown(SpeedUp, true);
    // The button stays dead until EnableStartButtonLater revives it; _Onclick_StartFight tests the
    // same flag.
    SetInteractable(StartButton(), false);
    StartCoroutine(EnableStartButtonLater());

    index_random_help = platform::Random::Range(1, 3);
    SetInteractable(btn_Card.Get(), true);

    if (GridManager* grid = GridManager::instance.Get()) {
        EnemyPool = grid->enemyPool;
        FriendlyPool = grid->friendPool;
    }
    // The hints come back at each opening until a free melee unit has been placed, which sets the
    // flag in Buy.
    if (!VariableSystem::isFirstStartMerge()) {
        SetShown(img_Hand.Get(), true);
        SetShown(img_first.Get(), true);
    }
    if (VariableSystem::currentTutorialStage() > 1) {
        // One opening turns on at most one of the two helpers: more than two losses bring
        // FlyGunDam for certain, otherwise a random draw decides about AidPlane.
        if (VariableSystem::Index_Lose() > 2)
            SetShown(FlyGunDam, true);
        else if (platform::Random::Range(0, 100) <= 50)
            SetShown(AidPlane, true);
    }

    if (platform::Slider* bar = slide_player.Get()) bar->SetValue(0);
    if (platform::Slider* bar = slider_enemy.Get()) bar->SetValue(0);
    UiManager::SetIsUI(false);
    if (Popup_Ingame* hud = Popup_Ingame::instance.Get()) SetShown(hud->txt_Level.Get(), false);

    if (MoveMerge* referee = MoveMerge::instance.Get()) {
        referee->SetListCharacter();
        referee->SetListEnemy();
        referee->Enable_Script();
    }
    if (Reinforcements_Ctr* reinforcements = Reinforcements_Ctr::instance.Get())
        reinforcements->SetList_Enemy();

    PlayerManager* rig = PlayerManager::instance.Get();
    // The members hold what this run brought, while the stored counts add up over runs: 2 stored
    // and 3 brought make 5. Without a rig nothing is added.
    MeleeCharRemain = rig ? rig->meleeCharRemain : 0;
    RangeCharRemain = rig ? rig->rangedCharRemain : 0;
    VariableSystem::MeleeCharRemain += MeleeCharRemain;
    VariableSystem::RangeCharRemain += RangeCharRemain;

    // Must follow the additions above, as it chooses between count and price by the free units,
    // and must precede the two checks, which compare the prices it loads.
    CheckValueTxtCoinBuy();
    CheckActiveBtnCoinBuyMelee();
    CheckActiveBtnCoinBuyRange();
}

void Popup_HomeStartMerge::OnDisable() {
    SetInteractable(StartButton(), false);
    SetInteractable(btn_Card.Get(), true);
    UiManager::SetIsUI(false);
    // Banked when the screen opened; the next opening must not add them again.
    if (PlayerManager* rig = PlayerManager::instance.Get()) {
        rig->meleeCharRemain = 0;
        rig->rangedCharRemain = 0;
    }
}

platform::Coroutine Popup_HomeStartMerge::EnableStartButtonLater() {
    co_await platform::WaitForSeconds{kStartButtonDelay};
    SetInteractable(StartButton(), true);
}

Popup_HomeStartMerge::BuyButton Popup_HomeStartMerge::Buttons(Kind kind) const {
    if (kind == Kind::Melee)
        return {Btn_melee, txt_Buy_Melee, img_Coin_Melee, img_video_Melee, txt_video_Melee};
    return {Btn_range, txt_Buy_Range, img_Coin_Range, img_video_Range, txt_video_Range};
}

// With free units left the label shows their number, such as "3", and the cached price is not
// touched. At 0 the stored price is loaded into the cache and shown in formatted form.
void Popup_HomeStartMerge::CheckValueTxtCoinBuy() {
    for (Kind kind : {Kind::Melee, Kind::Range}) {
        bool melee = kind == Kind::Melee;
        int free = FreeUnits(melee)();
        platform::Text* text = Buttons(kind).price.Get();
        if (free <= 0) {
            int& price = melee ? index_buy_Melee : index_buy_Range;
            price = StoredPrice(melee)();
            if (text)
                text->text = Formatting_Number::prettyCurrency(static_cast<uint64_t>(std::max(price, 0)));
        } else if (text) {
            text->text = std::to_string(free);
        }
    }
}

void Popup_HomeStartMerge::CheckActiveBtnCoinBuyMelee() {
    CheckActiveBtnCoinBuy(Kind::Melee);
}

void Popup_HomeStartMerge::CheckActiveBtnCoinBuyRange() {
    CheckActiveBtnCoinBuy(Kind::Range);
}

void Popup_HomeStartMerge::CheckActiveBtnCoinBuy(Kind kind) {
    // Room on the grid decides for both buttons, but the rest of the method redraws only the given
    // kind, so callers run it for both.
    bool room = !GridIsFull();
    SetInteractable(Btn_melee.Get(), room);
    SetInteractable(Btn_range.Get(), room);

    bool melee = kind == Kind::Melee;
    BuyButton b = Buttons(kind);
    auto* face = b.button ? b.button->GetComponent<platform::Image>() : nullptr;
    int free = FreeUnits(melee)();
    bool forAd = false;
    if (free <= 0) {
        // With no free units, a price of 500 and a balance of 300, this is true: coin and price
        // turn transparent and the video mark shows. At a balance of 500 it is false and the coin
        // price stays visible.
        forAd = !CanPay(melee ? index_buy_Melee : index_buy_Range);
        SetAlpha(b.coin.Get(), forAd ? 0.f : 1.f);
        SetAlpha(b.price.Get(), forAd ? 0.f : 1.f);
    } else {
        // Free units reuse the price label for their count, so the label is visible while the coin
        // beside it is not.
        SetAlpha(b.price.Get(), 1);
        SetAlpha(b.coin.Get(), 0);
        if (platform::Text* text = b.price.Get()) text->text = std::to_string(free);
    }
    if (face) face->sprite = forAd ? spr_btn_ads : spr_btn_Noads;
    SetShown(b.video.Get(), forAd);
    SetShown(b.videoLabel.Get(), forAd);
}

void Popup_HomeStartMerge::_Onclick_btn_Melee() {
    Buy(Kind::Melee);
}

void Popup_HomeStartMerge::_Onclick_btn_Range() {
    Buy(Kind::Range);
}

// A full grid, or a missing one, buys nothing and spends nothing; the buttons are still refreshed.
void Popup_HomeStartMerge::Buy(Kind kind) {
    bool melee = kind == Kind::Melee;
    if (!GridIsFull()) {
        const PrefValue<int>& free = FreeUnits(melee);
        if (free() > 0) {
            if (melee) {
                // The first free melee unit ends the beginner hint for good, because OnEnable
                // shows it only while this flag is unset.
                if (!VariableSystem::isFirstStartMerge()) VariableSystem::isFirstStartMerge(true);
                SetShown(img_first.Get(), false);
                SetShown(img_Hand.Get(), false);
            } else {
                platform::Debug::Log("bonus char remain");
            }
            PlaySound("bonus_soldier_Merge");
            PlaceUnit(melee);
            free -= 1;
        } else {
            int& price = melee ? index_buy_Melee : index_buy_Range;
            // The price is read again from the store, so the decision does not rest on an older
            // cached value.
            price = StoredPrice(melee)();
            if (!CanPay(price)) {
                ShowAds* ads = ShowAds::instance.Get();
                if (ads && ads->isCheating) {
                    // With isCheating set the unit is granted straight away, through the same
                    // callback that an earned ad uses.
                    melee ? CallbackMelee(true) : CallbackRange(true);
                } else {
                    int level = VariableSystem::currentLevel();
                    if (SX_Interface* facade = SX_Interface::current.Get()) {
                        // The answer can arrive after this screen is gone, so the lambda holds a
                        // Ref and resolves it when called instead of capturing `this`.
                        platform::Ref<Popup_HomeStartMerge> self(this);
                        facade->ShowRewardAds("reward_ads", level, [self, melee](bool earned) {
                            Popup_HomeStartMerge* screen = self.Get();
                            if (!screen) return;
                            melee ? screen->CallbackMelee(earned) : screen->CallbackRange(earned);
                        });
                    }
                    // This logs the request, at the moment of the tap; whether the ad was earned
                    // is not known yet.
                    LogManager::LogAds(AdsType::RewardedVideo, melee ? "getMeleeSoldier" : "getRangeSoldier",
                                       level);
                }
                platform::Debug::Log(melee ? "bonus character = Coin" : "bonus = Coin");
            } else {
                PlaySound("bonus_soldier_Merge");
                VariableSystem::MinusCoin(static_cast<uint64_t>(std::max(price, 0)));
                // The payment above used the old price; the step applies from the next coin
                // purchase on. Free units and ad units leave the price alone.
                StoredPrice(melee) += kPriceStep;
                PlaceUnit(melee);
            }
        }
        // Reloads the price before the buttons are redrawn. When the last free unit has just been
        // used, the label changes from count to price here.
        CheckValueTxtCoinBuy();
        RefreshAfterPurchase(kind);
    }
    RefreshAfterPurchase(kind);
}

// Both kinds are redrawn whichever was bought, because a coin purchase lowers the balance for the
// other button too, and filling the last place disables both.
void Popup_HomeStartMerge::RefreshAfterPurchase(Kind kind) {
    if (kind == Kind::Melee) {
        CheckActiveBtnCoinBuyMelee();
        CheckActiveBtnCoinBuyRange();
    } else {
        CheckActiveBtnCoinBuyRange();
        CheckActiveBtnCoinBuyMelee();
    }
}

void Popup_HomeStartMerge::CallbackMelee(bool istrue) {
    if (istrue) Placed(Kind::Melee);
}

void Popup_HomeStartMerge::CallbackRange(bool istrue) {
    if (istrue) Placed(Kind::Range);
}

void Popup_HomeStartMerge::Placed(Kind kind) {
    // An ad that ends after the screen closed has no grid of this round to place on.
    if (!isActiveAndEnabled()) return;
    // An ad unit takes nothing from the free count or the coins, so the labels need no reload and
    // only the button states are checked.
    PlaceUnit(kind == Kind::Melee);
    PlaySound("bonus_soldier_Merge");
    CheckActiveBtnCoinBuyMelee();
    CheckActiveBtnCoinBuyRange();
}

void Popup_HomeStartMerge::_Onclick_StartFight() {
    // Pressed through its button or not, the start waits for the button to be live.
    if (platform::Button* start = StartButton(); start && !start->interactable) return;
    if (!isActiveAndEnabled()) return;
    MoveMerge* referee = MoveMerge::instance.Get();
    // A fight already under way ignores further presses.
    if (referee && referee->isCheckStartFight) return;

    SetInteractable(btn_Card.Get(), false);
    if (EventManager* events = EventManager::instance.Get()) events->StartAutoBattle();
    if (UiManager* ui = UiManager::instance.Get()) ui->isAutoBattle = true;
    SetBackgroundVolume(0.5f);
    PlaySound("Music_Bg_Merge");
    SetShown(AidPlane, false);
    SetShown(FlyGunDam, false);
    if (CameraFollow* camera = CameraFollow::instance.Get()) camera->triggerAutoBattleCamera();

    if (referee) {
        // The lists were last built when the screen opened; units bought since then are missing
        // from them until they are rebuilt here.
        referee->SetListCharacter();
        referee->SetListEnemy();
        referee->Enable_Script();
    }
    // Walks the referee's lists, so it has to come after they are rebuilt.
    SetSliderHealth();
    if (referee) {
        referee->isCheckStartFight = true;
        referee->isAttack = true;
        // The sums must be taken before setMaxhealt below reads the referee's two totals.
        referee->SumMaxHealthEnemy();
        referee->SumMaxHealthPlayer();
    }
    SetShown(btn_updateMelee, false);
    SetShown(btn_updateRange, false);
    SetShown(btn_StartFight, false);
    if (referee) setMaxhealt(referee->CurMaxHealth_Enemy, referee->CurMaxHealth_Player);
    // Resets the loss count at the same threshold that brought FlyGunDam: 3 goes back to 0, while
    // 2 stays and can still grow.
    if (VariableSystem::Index_Lose() > 2) VariableSystem::Index_Lose(0);
    if (GridManager* grid = GridManager::instance.Get()) grid->FadeOutGrid();
    if (TutorialManager* tutorial = TutorialManager::instance.Get()) tutorial->HideGuideHand();
}

void Popup_HomeStartMerge::SetSliderHealth() {
    MoveMerge* referee = MoveMerge::instance.Get();
    if (!referee) return;
    // Empty references and objects without a Class_Character are skipped on both sides.
    for (const auto* side : {&referee->lst_character_Autoload, &referee->lst_Enemy_autoload})
        for (const auto& unit : *side)
            if (platform::GameObject* go = unit.Get())
                if (auto* character = go->GetComponent<Class_Character>()) character->ShowHealthBar();
}

// Fixes the maximum of each bar for the fight; later hits move only the value.
void Popup_HomeStartMerge::setMaxhealt(float Health_Enemy, float Health_player) {
    FillBar(slider_enemy.Get(), Health_Enemy);
    FillBar(slide_player.Get(), Health_player);
}

// Takes the health that remains, not the damage: with a maximum of 200, passing 150 brings the bar
// down to three quarters.
void Popup_HomeStartMerge::setHealthEnemy(float Health_Enemy) {
    if (platform::Slider* bar = slider_enemy.Get()) TweenBar(*bar, Health_Enemy, kBarHitSeconds);
}

void Popup_HomeStartMerge::setHealthPlayer(float Health_player) {
    if (platform::Slider* bar = slide_player.Get()) TweenBar(*bar, Health_player, kBarHitSeconds);
}

}  // namespace Quarrytide::Ui_Manager
