/*
 * Builds the UI tree in code: one canvas carrying the UiManager, the screens as hidden children,
 * and the wiring between them. BuildUiCanvas takes the screens one after another; each is made by
 * AddScreen, filled on the spot or by a widget builder, and stored in the manager's fields, some
 * also in the returned UiCanvas. Many clicks go through the manager, which is looked up at the
 * press. BuildSoundServices separately makes the music and vibration objects.
 */
#include "content/screens/UiCanvas.h"

#include <string>

#include "ads/LoadingInterAds.h"
#include "content/screens/MrecLayout.h"
#include "content/screens/OfferScreens.h"
#include "content/screens/ResultScreens.h"
#include "content/screens/UiWidgets.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "screens/AlertFilterFade.h"
#include "screens/DailyGift.h"
#include "screens/DoTween_Popup.h"
#include "screens/Music.h"
#include "screens/PopupMrec.h"
#include "screens/PopupNoInternet.h"
#include "screens/PopupPushGame.h"
#include "screens/Popup_BonusLevel.h"
#include "screens/Popup_CardScreen.h"
#include "screens/Popup_ExtraCoin.h"
#include "screens/Popup_HomeLevel.h"
#include "screens/Popup_HomeStartMerge.h"
#include "screens/Popup_Ingame.h"
#include "screens/Popup_LoseMerge.h"
#include "screens/Popup_LoseRun.h"
#include "screens/Popup_NewHero.h"
#include "screens/Popup_RateUs.h"
#include "screens/Popup_Reinforcements.h"
#include "screens/Popup_Setting.h"
#include "screens/Popup_Victory.h"
#include "screens/Reinforcements_Ctr.h"
#include "screens/StoreCoin.h"
#include "screens/UiManager.h"
#include "screens/Vibrationsoft.h"

namespace content {

using namespace platform;
using Quarrytide::Ui_Manager::UiManager;
using namespace widgets;

namespace {

constexpr Color kBackdrop{0, 0, 0, 0.6f};

RectTransform* Rect(GameObject* go) {
    return go->GetComponent<RectTransform>();
}

GameObject* FullScreen(const std::string& name, GameObject* parent) {
    GameObject* go = Ui::CreateObject(name, parent);
    Rect(go)->Stretch();
    return go;
}

// A hidden screen: its components wake the first time it is shown, with their fields set.
template <class Screen>
Screen* AddScreen(GameObject* canvas, const std::string& name, bool modalBackdrop) {
    GameObject* go = FullScreen(name, canvas);
    // Must come before AddComponent: on an active object the component could wake before its
    // fields are set.
    go->SetActive(false);
    // A modal screen gets a Picture here; a Decal would let taps through to what lies behind.
    if (modalBackdrop) Picture(go, "", kBackdrop);
    return go->AddComponent<Screen>();
}

// The second argument is the manager's own closing method for this screen, so each caller must
// pass the matching one. Without a manager at the press, the screen closes itself.
void CloseButton(PopUpBase* screen, void (UiManager::*close)()) {
    Button* b = MakeButton("btn_Close", &screen->gameObject(), {1, 1}, {-70, -70}, {100, 100}, "btn_close");
    b->onClick.AddListener(*screen, [screen, close] {
        if (UiManager* ui = UiManager::instance.Get())
            (ui->*close)();
        else
            screen->Close();
    });
}

// The recipe sets the UI layer and adds the RectTransform itself, because a coin is not made
// through FullScreen or Box.
Template CoinTemplate() {
    return Template("Coin", [](GameObject& g) {
        g.SetLayer(Ui::Layer());
        g.AddComponent<RectTransform>();
        Decal(&g, "coin");
    });
}

}  // namespace

UiCanvas BuildUiCanvas(GameObject* parent) {
    using namespace Quarrytide::Ui_Manager;
    UiCanvas out;
    GameObject* canvas = FullScreen("Canvas", parent);
    canvas->AddComponent<Canvas>();
    out.canvas = canvas;
    UiManager* ui = canvas->AddComponent<UiManager>();
    // The manager's screen fields are filled step by step further down, so it must not open
    // screens before this function has returned.
    ui->canvas = canvas;
    ui->openScreensOnStart = true;
    out.ui = ui;

    GameObject* alert = FullScreen("AlertFilter", canvas);
    alert->SetActive(false);
    // A Decal, so the red tint over the whole screen does not stop taps.
    Decal(alert, "", {1, 0, 0, 0.35f});
    alert->AddComponent<AlertFilterFade>();
    ui->AlertFilter = alert;

    // Home screen: the whole screen is its tap control; the calendar lies on top of it.
    auto* home = AddScreen<Popup_HomeLevel>(canvas, "Popup_HomeLevel", false);
    // Stretch replaces the size of 720 by 1280 given here, so the tap area follows its parent, and
    // the clear colour keeps it unseen.
    Button* tap = MakeButton("btn_TapToStart", &home->gameObject(), {0.5f, 0.5f}, {}, {720, 1280}, "");
    Rect(&tap->gameObject())->Stretch();
    tap->GetComponent<Image>()->color = Color::Clear();
    tap->onClick.AddListener(*home, [home] {
        home->_OnclickTaptostart();
        if (UiManager* manager = UiManager::instance.Get())
            manager->Close_HomeStartLevel();
        else
            home->Close();
    });
    // Added after the full-screen tap control, which would otherwise cover it. Its click is bound
    // further down, once the DailyGift screen exists.
    Button* calendar = MakeButton("btn_Calendalicon", &home->gameObject(), {0, 1}, {80, -260}, {110, 110},
                                  home->Spr_Calendarlc_Unfinish);
    GameObject* badge = Box("Notification", &calendar->gameObject(), {1, 1}, {-10, -10}, {30, 30});
    Decal(badge, "badge", Color::Red());
    home->btn_Calendalicon = calendar;
    home->Notification = badge;
    home->imgMoregames =
        Picture(Box("imgMoregames", &home->gameObject(), {1, 1}, {-80, -260}, {110, 110}), "moregames");
    ui->Popup_homestartlevel = home;
    out.home = home;

    // In-game display: level line, coin counter with its two places, settings button.
    auto* ingame = AddScreen<Popup_Ingame>(canvas, "Popup_Ingame", false);
    GameObject& hud = ingame->gameObject();
    ingame->txt_Level = Label(Box("txt_Level", &hud, {0.5f, 1}, {0, -60}, {400, 70}), "", 44);
    // The two target boxes have no size and only mark places for the counter. This one matches the
    // starting point of imgRound, so the counter begins at its place without the ad.
    GameObject* noMrec = Box("TargetPosNoMrec", &hud, {1, 1}, {-140, -60}, {0, 0});
    // While the rectangle ad covers the top, the counter stands just below its right end.
    GameObject* withMrec = Box("TargetPosMrec", &hud, {1, 1}, {-140, -(mrec::kAdSize.y + 50)}, {0, 0});
    // At a height of 70 the counter reaches 35 above its centre; at the place 50 below the ad's
    // lower edge, that leaves a gap of 15.
    GameObject* round = Box("imgRound", &hud, {1, 1}, {-140, -60}, {220, 70});
    Decal(round, "coin_bar");
    GameObject* coinIcon = Box("img_coin", round, {0, 0.5f}, {35, 0}, {60, 60});
    Decal(coinIcon, "coin");
    Text* coinText = Label(Box("txt_value_Coin", round, {0.5f, 0.5f}, {25, 0}, {150, 60}), "0", 36);
    ingame->txt_value_Coin = coinText;
    ingame->imgRound = round;
    ingame->TargetPosNoMrec = noMrec;
    ingame->TargetPosMrec = withMrec;
    Button* settings = MakeButton("btn_Setting", &hud, {0, 1}, {80, -60}, {90, 90}, "btn_setting");
    settings->onClick.AddListener(*ingame, [] {
        if (UiManager* manager = UiManager::instance.Get()) manager->Open_Setting();
    });
    // One counter serves both with and without the ad, so the paired fields get the same text and
    // the same icon.
    auto* store = round->AddComponent<EndlessRun::UiManager::StoreCoin>();
    store->txtCoin = coinText;
    store->txtCoinMrec = coinText;
    store->parentSpawn = coinIcon;
    store->parentSpawnMrec = coinIcon;
    store->coinSpawn = CoinTemplate();
    ui->Popup_ingame = ingame;
    out.ingame = ingame;
    out.storeCoin = store;

    // The pre-battle screen is not modal: nothing on it may cover the grid.
    auto* merge = AddScreen<Popup_HomeStartMerge>(canvas, "Popup_HomeStartMerge", false);
    // The sliders cover -330 to -30 and 30 to 330, leaving 60 free in the middle.
    merge->slide_player =
        Box("slide_player", &merge->gameObject(), {0.5f, 1}, {-180, -160}, {300, 30})->AddComponent<Slider>();
    merge->slider_enemy =
        Box("slider_enemy", &merge->gameObject(), {0.5f, 1}, {180, -160}, {300, 30})->AddComponent<Slider>();
    ui->Popup_homestartmerge = merge;
    out.preBattle = merge;
    BuildHomeStartMergeWidgets(*merge);

    // Gets only its backdrop and close button at this point. The tabs and cards come from
    // BuildHeroCardWidgets, which needs a character roster; out.cards gives the caller the screen
    // to pass to it.
    auto* cards = AddScreen<Popup_CardScreen>(canvas, "Popup_CardScreen", true);
    CloseButton(cards, &UiManager::Close_CardScreen);
    ui->Popup_cardscreen = cards;
    out.cards = cards;

    auto* newHero = AddScreen<Popup_NewHero>(canvas, "Popup_NewHero", true);
    // The card rests in the band the ads leave (its place is its anchors: closing resets its position).
    constexpr Vec2 kCardAnchor{0.5f, mrec::AnchorAt(465)};
    GameObject* cardObject = Box("DoTween_Popup", &newHero->gameObject(), kCardAnchor, {0, 0}, {380, 430});
    // At scale 0 the card and its children cannot be seen until something scales the card up.
    cardObject->transform().SetLocalScale({0, 0, 0});
    Picture(cardObject, "hero_card");
    // Narrow enough to leave the close button its corner.
    Label(Box("txt_level", cardObject, {0.5f, 1}, {0, -45}, {220, 56}), "", 36);
    Label(Box("txt_health", cardObject, {0.25f, 0}, {0, 50}, {150, 50}), "", 32);
    Label(Box("txt_Damage", cardObject, {0.75f, 0}, {0, 50}, {150, 50}), "", 32);
    GameObject* heroPos = Box("ParentHeroPos", cardObject, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* card = cardObject->AddComponent<DoTween_Popup>();
    // Called directly because the hidden screen keeps the component from waking yet. It runs after
    // the labels are made and before ParentHeroPos and TargetPos are set, so these two assignments
    // have the last word; keep that order.
    card->LoadComponent();
    card->ParentHeroPos = heroPos;
    // A child of the screen, not of the card, so scaling or moving the card does not shift it.
    card->TargetPos = Box("TargetPos", &newHero->gameObject(), {1, 0}, {-80, 120}, {0, 0});
    // Sits in the card's upper right corner: 80 wide and centred at 150, it starts at 110, just
    // where the level label of width 220 ends. It belongs to the screen, so it does not scale with
    // the card.
    Button* dismiss =
        MakeButton("btn_close", &newHero->gameObject(), kCardAnchor, {150, 170}, {80, 80}, "btn_close");
    dismiss->onClick.AddListener(*newHero, [] {
        if (UiManager* manager = UiManager::instance.Get()) manager->Close_NewHero();
    });
    newHero->btn_close = dismiss;
    BuildNewHeroWidgets(*newHero);
    ui->Popup_newhero = newHero;
    ui->dotween_popup = card;
    out.heroCard = card;

    auto* reinforcements = AddScreen<Popup_Reinforcements>(canvas, "Popup_Reinforcements", true);
    CloseButton(reinforcements, &UiManager::Close_Reinforcements);
    BuildReinforcementWidgets(*reinforcements);
    ui->Popup_reinforcements = reinforcements;
    // Collects the enemy units each time the pre-battle screen shows.
    canvas->AddComponent<Reinforcements_Ctr>();

    auto* extraCoin = AddScreen<Popup_ExtraCoin>(canvas, "Popup_ExtraCoin", true);
    CloseButton(extraCoin, &UiManager::Close_ExtraCoin);
    BuildExtraCoinWidgets(*extraCoin);
    ui->Popup_extracoin = extraCoin;

    // This screen and the three result screens get no btn_Close; the way on is through their own
    // buttons.
    auto* bonus = AddScreen<Popup_BonusLevel>(canvas, "Popup_BonusLevel", true);
    BuildBonusBoxWidgets(*bonus);
    ui->Popup_bonuslevel = bonus;
    auto* victory = AddScreen<Popup_Victory>(canvas, "Popup_Victory", true);
    BuildVictoryWidgets(*victory);
    ui->Popup_victory = victory;
    auto* loseMerge = AddScreen<Popup_LoseMerge>(canvas, "Popup_LoseMerge", true);
    BuildLoseMergeWidgets(*loseMerge);
    ui->Popup_losemerge = loseMerge;
    auto* loseRun = AddScreen<Popup_LoseRun>(canvas, "Popup_LoseRun", true);
    BuildLoseRunWidgets(*loseRun);
    ui->Popup_loserun = loseRun;

    auto* setting = AddScreen<Popup_Setting>(canvas, "Popup_Setting", true);
    CloseButton(setting, &UiManager::Close_Setting);
    ui->Popup_setting = setting;

    auto* push = AddScreen<PopupPushGame>(canvas, "PopupPushGame", true);
    CloseButton(push, &UiManager::Close_PopPushGame);
    ui->Popup_pushgame = push;

    ui->Popup_rate = AddScreen<Popup_RateUs>(canvas, "Popup_RateUs", true);

    auto* daily = AddScreen<DailyGift>(canvas, "DailyGift", true);
    CloseButton(daily, &UiManager::Close_Dailygift);
    ui->Popup_Daily = daily;
    // The calendar button was made with the home screen, but its click can be bound only now that
    // there is a DailyGift to open. The Ref is tested at the press before it is used.
    Ref<DailyGift> gift(daily);
    calendar->onClick.AddListener(*home, [gift] {
        if (gift) gift->Open();
    });

    // The ad holder lies where the network draws the rectangle ad, beside whatever screen shows it.
    GameObject* mrecObject = Box("PopupMrec", canvas, {0.5f, 1}, {0, -mrec::kAdSize.y / 2}, mrec::kAdSize);
    mrecObject->SetActive(false);
    // Taps go through it as they go through the ad over it.
    Decal(mrecObject, "mrec");
    auto* mrec = mrecObject->AddComponent<PopupMrec>();
    ui->Popup_Mrec = mrec;

    GameObject* cover = FullScreen("LoadingInterAds", canvas);
    cover->SetActive(false);
    // A Picture like the modal backdrops, so the cover holds back taps while it is shown. Neither
    // the manager's fields nor the returned struct keep a pointer to it.
    Picture(cover, "", kBackdrop);
    cover->AddComponent<LoadingInterAds>();

    auto* internet = AddScreen<PopupNoInternet>(canvas, "PopupNoInternet", true);
    Translated(Box("txt_Message", &internet->gameObject(), {0.5f, 0.5f}, {0, 80}, {600, 200}), "NO_INTERNET", 40);
    Button* accept =
        MakeButton("btn_Accept", &internet->gameObject(), {0.5f, 0.5f}, {0, -120}, {260, 90}, "btn_ok");
    // Calls the screen directly, so the button does not depend on a manager being there.
    accept->onClick.AddListener(*internet, [internet] { internet->_Onclick_btn_Accept(); });
    ui->Popup_internet = internet;
    out.internet = internet;
    return out;
}

// Both objects are made outside the canvas and left active, so unlike the screens they do not wait
// to be shown.
SoundServices BuildSoundServices(GameObject* parent) {
    SoundServices out;
    out.music = GameObject::Create("Music", parent)->AddComponent<Music>();
    out.vibration = GameObject::Create("Vibrationsoft", parent)->AddComponent<Vibrationsoft>();
    return out;
}

}  // namespace content
