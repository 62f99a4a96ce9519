/*
 * Fills the home screen's service popups with widgets and connects their buttons to the behaviours
 * that do the work. BuildHomeServices looks up the popups through the canvas and skips those that
 * are not there, so a canvas with fewer screens still builds. The builders make the objects, store
 * them in the behaviours' fields and add listeners that call back into those behaviours. A
 * behaviour that lives outside the screen whose buttons call it is held by a Ref and checked at
 * the tap. The hero cards must already be on the canvas, because the language selector takes over
 * their lists.
 */
#include "content/screens/HomeServicesScreens.h"

#include <string>

#include "ads/SX_PushMoreGames.h"
#include "ads/ShowPush.h"
#include "content/screens/MrecLayout.h"
#include "content/screens/UiWidgets.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "screens/DailyGift.h"
#include "screens/DoTween_Popup.h"
#include "screens/EffectThank.h"
#include "screens/GraphicsSetting.h"
#include "screens/LANGUAE.h"
#include "screens/LocalizedText.h"
#include "screens/OnclickFinish.h"
#include "screens/PopupPushGame.h"
#include "screens/Popup_CardScreen.h"
#include "screens/Popup_HomeLevel.h"
#include "screens/Popup_Ingame.h"
#include "screens/Popup_RateUs.h"
#include "screens/Popup_Setting.h"
#include "screens/SettingManager.h"
#include "screens/ShowRate.h"
#include "screens/Switch_toggle_setting.h"
#include "screens/TimerOnlineReward.h"
#include "screens/UiManager.h"

namespace content {

using namespace platform;
using namespace widgets;
using Quarrytide::Ui_Manager::DailyGift;
using Quarrytide::Ui_Manager::GifDisplayInfor;
using Quarrytide::Ui_Manager::Popup_HomeLevel;
using Quarrytide::Ui_Manager::Popup_Setting;
using Quarrytide::Ui_Manager::UiManager;

namespace {

constexpr Color kDim{0, 0, 0, 0.55f};
constexpr Color kGlow{1, 0.85f, 0.2f, 0.9f};

// A text that follows the language.
Text* Term(GameObject* go, const std::string& term, int fontSize, bool upper = false) {
    // The label is made empty and its words are left to LocalizedText, so a change of wording
    // belongs in the term's translations and not here.
    Text* text = Label(go, "", fontSize);
    auto* localized = go->AddComponent<LocalizedText>();
    localized->term = term;
    localized->upperCase = upper;
    return text;
}

template <class T>
T* Find(PopUpBase* screen) {
    // Gives null both for a missing screen and for a screen without a T, so callers need one check
    // to skip building it.
    return screen ? screen->gameObject().GetComponent<T>() : nullptr;
}

// Moves the close button the canvas gave `screen` into the corner of `panel`: the screen's own
// corner lies under the rectangle ad.
void CloseOnPanel(PopUpBase& screen, const GameObject& panel) {
    // A screen without a close button is left as it is.
    if (Transform* close = screen.gameObject().transform().Find("btn_Close"))
        PlaceInCorner(close->gameObject(), panel);
}

GameObject* Hidden(GameObject* go) {
    go->SetActive(false);
    return go;
}

// A full-screen thank-you overlay with the amount, hidden, its behaviour T wired to the amount's
// text; tapping it runs `onTap` on that behaviour.
template <class T>
T* ThanksOverlay(const std::string& name, GameObject* parent, Component& owner, std::function<void(T&)> onTap) {
    // The overlay is itself the button, made at the reference size and then stretched over its
    // parent, so the tap target is the whole overlay and not a small widget on it.
    Button* overlay = MakeButton(name, parent, {0.5f, 0.5f}, {}, {720, 1280}, "");
    overlay->GetComponent<RectTransform>()->Stretch();
    overlay->GetComponent<Image>()->color = kDim;
    GameObject* go = Hidden(&overlay->gameObject());
    // Below the rectangle ad the overlay brings up.
    using mrec::FromMiddle;
    // A card under the words, so the screen behind does not run through them.
    Decal(Box("Panel", go, {0.5f, 0.5f}, {0, FromMiddle(500)}, {560, 300}), "panel");
    // The card is 300 high around 500, so it covers 350 to 650 above the bottom edge, inside the
    // band of 120 to 690. The words stand at 560 (offset 560 - 640 = -80) and the amount at 440
    // (offset -200), both on the card.
    Term(Box("txt_Thank", go, {0.5f, 0.5f}, {0, FromMiddle(560)}, {600, 90}), "THANK_YOU", 56, true);
    Decal(Box("img_coin", go, {0.5f, 0.5f}, {-110, FromMiddle(440)}, {90, 90}), "coin");
    Text* value = Label(Box("txt_valueCoin", go, {0.5f, 0.5f}, {50, FromMiddle(440)}, {240, 90}), "", 56);
    // Added while hidden: its showing steps (sound, MREC) belong to a claim, not to the build.
    auto* behaviour = go->AddComponent<T>();
    behaviour->txt_valueCoin = value;
    // The listener belongs to `owner`, a different component from the behaviour, so the lambda
    // holds a Ref and does nothing once the behaviour is gone. `onTap` is moved into the lambda
    // and must not be used after that.
    Ref<T> ref(behaviour);
    overlay->onClick.AddListener(owner, [ref, tap = std::move(onTap)] {
        if (T* b = ref.Get()) tap(*b);
    });
    // The object is still inactive here; the caller has to store it where something can switch it
    // on later.
    return behaviour;
}

void BuildDailyGift(DailyGift& gift, const RewardTables& rewards) {
    gift.giftValue = rewards.giftValue;
    GameObject* panel = Box("Panel", &gift.gameObject(), {0.5f, 0.5f}, {0, 40}, {660, 900});
    Picture(panel, "panel");
    Term(Box("txt_Title", panel, {0.5f, 1}, {0, -70}, {560, 80}), "DAILY_GIFT", 52, true);
    for (size_t i = 0; i < RewardTables::kDays; ++i) {
        // Four cells on the first row, three on the second, the seventh wide.
        const bool firstRow = i < 4;
        // Columns are 150 apart for cells 140 wide. The first row stands at -225, -75, 75 and 225;
        // the second counts again from i = 4, so days 5 to 7 stand at -150, 0 and 150, centred
        // under it.
        const float x =
            firstRow ? -225.f + 150.f * static_cast<float>(i) : -150.f + 150.f * static_cast<float>(i - 4);
        const float y = firstRow ? 170.f : -30.f;
        GameObject* cell = Box("Day" + std::to_string(i + 1), panel, {0.5f, 0.5f}, {x, y}, {140, 180});
        Picture(cell, "gift_cell");
        auto* info = cell->AddComponent<GifDisplayInfor>();
        // The glow is 10 units larger than the cell in both directions, so it reaches 5 units past
        // each edge. It is made before the labels and the coin so that they draw over it.
        info->glowEffect = Hidden(Box("glowEffect", cell, {0.5f, 0.5f}, {}, {150, 190}));
        Decal(info->glowEffect.Get(), "glow", kGlow);
        info->giftDay = Label(Box("giftDay", cell, {0.5f, 1}, {0, -25}, {130, 40}), "", 26);
        Decal(Box("img_coin", cell, {0.5f, 0.5f}, {0, 5}, {70, 70}), "coin");
        info->giftValue = Label(Box("giftValue", cell, {0.5f, 0}, {0, 28}, {130, 40}), "", 28);
        // The filter and the tick come after the labels and the coin, so they cover them when
        // shown. Like the glow they start hidden, and GifDisplayInfor gets all three to switch.
        info->filter = Hidden(Box("filter", cell, {0.5f, 0.5f}, {}, {140, 180}));
        Decal(info->filter.Get(), "", kDim);
        info->tick = Hidden(Box("tick", cell, {0.5f, 0.5f}, {}, {80, 80}));
        Decal(info->tick.Get(), "tick");
        // Appended in day order, so index i is the cell named Day i + 1; another loop order would
        // shuffle the calendar.
        gift.gifts.emplace_back(info);
    }
    DailyGift* self = &gift;
    Button* x5 = MakeButton("btn_ClaimX5", panel, {0.5f, 0}, {0, 230}, {340, 110}, "btn_ad");
    Term(Box("txt_Claim", &x5->gameObject(), {0.5f, 0.5f}, {-30, 0}, {200, 70}), "CLAIM", 40, true);
    Label(Box("txt_x5", &x5->gameObject(), {0.5f, 0.5f}, {110, 0}, {90, 70}), "x5", 44);
    // The claim listeners capture the gift as a plain pointer: the same component is their owner,
    // and the buttons are children of its own object.
    x5->onClick.AddListener(gift, [self] { self->_Onlick_ClaimX5(); });
    gift.btn_ClaimX5 = x5;
    Button* claim = MakeButton("btn_Claim", panel, {0.5f, 0}, {0, 90}, {260, 90}, "btn_plain");
    Term(Box("txt_Claim", &claim->gameObject(), {0.5f, 0.5f}, {}, {240, 70}), "CLAIM", 36, true);
    claim->onClick.AddListener(gift, [self] { self->ClaimNormalButton(); });
    gift.btn_Claim = claim;
    // The gift keeps only the overlay's object; the tap goes to EffectThank and not to the gift.
    gift.img_Thank = &ThanksOverlay<EffectThank>("img_Thank", &gift.gameObject(), gift,
                                                 [](EffectThank& thanks) { thanks._OnclickTapto(); })
                          ->gameObject();
}

TimerOnlineReward* BuildOnlineReward(Popup_HomeLevel& home, const RewardTables& rewards) {
    // Made without a parent, so the timer is not part of the home screen's tree. The buttons are,
    // which is why their listeners hold a Ref to the timer and check it before calling.
    auto* timer = GameObject::Create("TimerOnlineReward")->AddComponent<TimerOnlineReward>();
    timer->timerTarget = rewards.timerTarget;
    timer->lst_ValueXCoin = rewards.lst_ValueXCoin;
    GameObject& screen = home.gameObject();
    // The picture's name comes from the timer's own Spr_BoxClose, so the timer has to exist before
    // this button.
    Button* box =
        MakeButton("btn_OnlineReward", &screen, {1, 1}, {-80, -400}, {120, 120}, timer->Spr_BoxClose);
    // The box starts untappable and nothing in this function enables it; the timer receives the
    // button as btn_Onclick below.
    box->interactable = false;
    timer->starIcon = Hidden(Box("starIcon", &box->gameObject(), {0, 1}, {10, -10}, {40, 40}));
    Decal(timer->starIcon.Get(), "star");
    timer->Notification = Hidden(Box("Notification", &box->gameObject(), {1, 1}, {-10, -10}, {30, 30}));
    Decal(timer->Notification.Get(), "badge", Color::Red());
    // The text hangs on the screen and not on the box, so its position repeats the box's x. The
    // box ends at -400 - 60 = -460 and the text begins at -485 + 22 = -463, just below it; move
    // both together.
    timer->txtTimer = Label(Box("txtTimer", &screen, {1, 1}, {-80, -485}, {160, 44}), "", 30);
    timer->btn_Onclick = box;
    Ref<TimerOnlineReward> ref(timer);
    box->onClick.AddListener(home, [ref] {
        if (ref) ref->_onclickBtnBoxonline();
    });

    GameObject* panel = Hidden(Box("OnlineClicking", &screen, {0.5f, 0.5f}, {}, {720, 1280}));
    panel->GetComponent<RectTransform>()->Stretch();
    Picture(panel, "", kDim);
    GameObject* card = Box("Panel", panel, {0.5f, 0.5f}, {0, 0}, {560, 600});
    Picture(card, "panel");
    Term(Box("txt_Title", card, {0.5f, 1}, {0, -70}, {500, 80}), "ONLINE_REWARD", 44, true);
    Decal(Box("img_Box", card, {0.5f, 0.5f}, {0, 60}, {160, 160}), timer->Spr_BoxOpen);
    Button* x3 = MakeButton("btn_ClaimX3", card, {0.5f, 0}, {0, 200}, {320, 100}, "btn_ad");
    Term(Box("txt_Claim", &x3->gameObject(), {0.5f, 0.5f}, {-30, 0}, {190, 70}), "CLAIM", 36, true);
    Label(Box("txt_x3", &x3->gameObject(), {0.5f, 0.5f}, {105, 0}, {80, 70}), "x3", 40);
    x3->onClick.AddListener(home, [ref] {
        if (ref) ref->_OnclickOnlineRewardX3();
    });
    Button* plain = MakeButton("btn_ClaimNormal", card, {0.5f, 0}, {0, 75}, {240, 84}, "btn_plain");
    Term(Box("txt_Claim", &plain->gameObject(), {0.5f, 0.5f}, {}, {220, 64}), "CLAIM", 32, true);
    plain->onClick.AddListener(home, [ref] {
        if (ref) ref->_OnclickOnlineRewardNomral();
    });
    Button* close = MakeButton("btn_Close", panel, {0.5f, 0.5f}, {250, 270}, {90, 90}, "btn_close");
    Ref<GameObject> panelRef(panel);
    // Closing only hides the panel and calls no method of the timer, so the reward is not claimed
    // from here.
    close->onClick.AddListener(home, [panelRef] {
        if (panelRef) panelRef->SetActive(false);
    });
    timer->OnlineClicking = panel;
    // Here the tap hides the overlay directly, whereas the daily gift's overlay runs a method of
    // its behaviour.
    auto* finish = ThanksOverlay<OnclickFinish>("OnlineFinish", &screen, home,
                                                [](OnclickFinish& thanks) { thanks.gameObject().SetActive(false); });
    timer->OnlineFinish = &finish->gameObject();
    return timer;
}

// An on/off switch: the tap goes to `onTap`; the state lives in the child toggle "State".
Toggle* MakeSwitch(const std::string& name, GameObject* parent, Vec2 pos, Component& owner,
                   std::function<void()> onTap) {
    // The outer button takes the tap and passes it to `onTap`, which has to change the setting
    // itself. The child toggle has no size and is not interactable, so it only holds the state.
    // Switch_toggle_setting gets that toggle with the handle and both pictures, and the caller
    // gets the toggle to keep in its manager.
    Button* sw = MakeButton(name, parent, {0.5f, 0.5f}, pos, {150, 70}, "switch_bg_on");
    GameObject* handle = Box("Handle", &sw->gameObject(), {0.5f, 0.5f}, {-38, 0}, {62, 62});
    Image* knob = Decal(handle, "switch_knob_on");
    auto* toggle = Box("State", &sw->gameObject(), {0.5f, 0.5f}, {}, {0, 0})->AddComponent<Toggle>();
    toggle->interactable = false;
    auto* anim = sw->gameObject().AddComponent<Switch_toggle_setting>();
    anim->toggle = toggle;
    anim->uiHandleRectTransform = handle->GetComponent<RectTransform>();
    anim->backgroundImage = sw->GetComponent<Image>();
    anim->ButtonImage = knob;
    sw->onClick.AddListener(owner, std::move(onTap));
    return toggle;
}

SettingManager* BuildSettings(Popup_Setting& screen, const UiCanvas& canvas) {
    auto* manager = GameObject::Create("SettingManager", canvas.canvas)->AddComponent<SettingManager>();
    // In the band the ads leave: the rows sit closer than the panel's art would like.
    GameObject* panel = Box("Panel", &screen.gameObject(), {0.5f, 0.5f}, {0, mrec::kBandMiddle}, {640, 570});
    // kBandMiddle is (120 + 690) / 2 - 640 = -235. At 570 high the panel fills the band exactly,
    // so a taller one would leave it.
    Picture(panel, "panel");
    CloseOnPanel(screen, *panel);
    // A title 420 wide on a panel of 640 leaves 110 units free on each side, which keeps it clear
    // of the close button in the corner.
    Term(Box("txt_Title", panel, {0.5f, 1}, {0, -60}, {420, 80}), "SETTINGS", 52, true);
    // The manager is an object of its own under the canvas while the switches belong to the
    // screen, so their listeners check that it still exists.
    Ref<SettingManager> ref(manager);
    Term(Box("txt_Music", panel, {0.5f, 0.5f}, {-140, 150}, {280, 60}), "MUSIC", 36);
    manager->switch_Music_toggle = MakeSwitch("switch_Music", panel, {170, 150}, screen, [ref] {
        if (ref) ref->_OnclickBtnMusic();
    });
    Term(Box("txt_Vibration", panel, {0.5f, 0.5f}, {-140, 75}, {280, 60}), "VIBRATION", 36);
    manager->switch_vibration_toggle = MakeSwitch("switch_Vibration", panel, {170, 75}, screen, [ref] {
        if (ref) ref->_OnclickBtnVibraiton();
    });

    Term(Box("txt_Language", panel, {0.5f, 0.5f}, {-140, 0}, {280, 60}), "LANGUAGE", 36);
    GameObject* dropObject = Box("Dropdown", panel, {0.5f, 0.5f}, {150, 0}, {260, 70});
    Picture(dropObject, "dropdown");
    auto* dropdown = dropObject->AddComponent<Dropdown>();
    // Each name is written in its own language as fixed text and not as a term, so a player can
    // find it whatever language is set.
    dropdown->options = {"English", "Tiếng Việt", "日本語",  "Português", "Español",          "中文",
                         "한국어",  "Русский",    "Deutsch", "Français",  "Bahasa Indonesia", "Italiano"};
    dropdown->captionText = Label(Box("Label", dropObject, {0.5f, 0.5f}, {}, {240, 60}), "", 30);
    // Comes after the options and the caption label are set, since the refresh needs both to show
    // the current choice.
    dropdown->RefreshShownValue();
    auto* language = dropObject->AddComponent<LANGUAE>();
    language->Dropdown = dropdown;
    language->DotNewHero = canvas.heroCard;
    language->popup_Ingame = canvas.ingame;
    // BuildHeroCardWidgets fills these two lists, so it has to run before this for the selector to
    // get the cards. Without a card screen the selector works with none.
    if (const Quarrytide::Ui_Manager::Popup_CardScreen* cards = canvas.cards) {
        language->card_Melee = cards->Lst_Card_melee;
        language->card_Range = cards->Lst_Card_range;
    }

    // The group covers -200 to -40 on the panel and its buttons reach down to -185. The rate
    // button below ends at -190, which leaves 5 units between them, so moving either one can make
    // them overlap.
    GameObject* graphics = Box("Graphics", panel, {0.5f, 0.5f}, {0, -120}, {600, 160});
    Term(Box("txt_Graphics", graphics, {0.5f, 1}, {0, -25}, {400, 50}), "GRAPHICS", 34);
    auto* quality = graphics->AddComponent<GraphicsSetting>();
    // The button takes the tap, while the tick is the graphic of a toggle that is not
    // interactable. Both are returned because the listener goes on the button and GraphicsSetting
    // keeps the toggle.
    auto qualityButton = [&](const char* name, const char* term, float x) {
        Button* b = MakeButton(name, graphics, {0.5f, 0}, {x, 50}, {200, 70}, "btn_plain");
        Term(Box("txt", &b->gameObject(), {0.5f, 0.5f}, {20, 0}, {140, 60}), term, 30);
        auto* toggle =
            Box("Checkmark", &b->gameObject(), {0, 0.5f}, {35, 0}, {40, 40})->AddComponent<Toggle>();
        toggle->interactable = false;
        toggle->graphic = Decal(&toggle->gameObject(), "tick");
        return std::pair{b, toggle};
    };
    Ref<GraphicsSetting> qualityRef(quality);
    auto [low, lowToggle] = qualityButton("btn_Low", "LOW", -110);
    auto [high, highToggle] = qualityButton("btn_High", "HIGH", 110);
    low->onClick.AddListener(screen, [qualityRef] {
        if (qualityRef) qualityRef->ChangelowGraphic();
    });
    high->onClick.AddListener(screen, [qualityRef] {
        if (qualityRef) qualityRef->ChangeHighGraphic();
    });
    quality->lowGrapToggle = lowToggle;
    quality->highGrapToggle = highToggle;

    Button* rate = MakeButton("btn_RateUs", panel, {0.5f, 0}, {0, 50}, {300, 90}, "btn_plain");
    Term(Box("txt", &rate->gameObject(), {0.5f, 0.5f}, {}, {280, 70}), "RATE_US", 34, true);
    // No listener is added here; the RateUs component is handed the button instead.
    rate->gameObject().AddComponent<Quarrytide::Ui_Manager::RateUs>()->btn_rateUs = rate;
    return manager;
}

void BuildRatePrompt(Quarrytide::Ui_Manager::Popup_RateUs& prompt, GameObject* canvasObject) {
    GameObject* panel = Box("Panel", &prompt.gameObject(), {0.5f, 0.5f}, {0, mrec::kBandMiddle}, {620, 420});
    Picture(panel, "panel");
    Term(Box("txt_Question", panel, {0.5f, 1}, {0, -80}, {560, 80}), "RATE_QUESTION", 42);
    Ref<Quarrytide::Ui_Manager::Popup_RateUs> ref(&prompt);
    // Star i stands at -220 + 110 * i, so the five run from -220 to 220 and their 100-unit
    // pictures leave gaps of 10.
    for (int i = 0; i < 5; ++i) {
        // The button's picture is the lit star; its first child is the unlit one.
        Button* star = MakeButton("btn_Star" + std::to_string(i + 1), panel, {0.5f, 0.5f},
                                  {-220.f + 110.f * static_cast<float>(i), -40}, {100, 100}, "star");
        // The unlit star takes the tap while the lit picture is off; the tap goes up to the button.
        Picture(Box("Unlit", &star->gameObject(), {0.5f, 0.5f}, {}, {100, 100}), "star_empty");
        // Each listener keeps its own copy of the number, which counts from 1, while imageStar
        // counts from 0: the third star is imageStar[2] and calls btnclickStar(3).
        const int number = i + 1;
        star->onClick.AddListener(prompt, [ref, number] {
            if (ref) ref->btnclickStar(number);
        });
        prompt.imageStar.emplace_back(star);
    }
    // The decider stands beside the prompt under the canvas and not inside it, so hiding the
    // prompt does not hide the object that refers to it.
    auto* decider = GameObject::Create("ShowRate", canvasObject)->AddComponent<ShowRate>();
    decider->PopupRateStar = &prompt.gameObject();
}

void BuildCrossPromotion(Quarrytide::Ui_Manager::PopupPushGame& popup, Popup_HomeLevel* home,
                         GameObject* canvasObject) {
    GameObject* panel = Box("Panel", &popup.gameObject(), {0.5f, 0.5f}, {0, mrec::kBandMiddle}, {600, 560});
    Picture(panel, "panel");
    CloseOnPanel(popup, *panel);
    popup.imgIconPush = Picture(Box("imgIconPush", panel, {0.5f, 0.5f}, {0, 90}, {200, 200}), "moregames");
    popup.txtNameGame = Label(Box("txtNameGame", panel, {0.5f, 0.5f}, {0, -60}, {520, 70}), "", 40);
    Button* download = MakeButton("btn_Download", panel, {0.5f, 0}, {0, 90}, {340, 100}, "btn_plain");
    Label(Box("txt_Reward", &download->gameObject(), {0.5f, 0.5f}, {30, 0}, {200, 70}), "+1,200", 40);
    Decal(Box("img_coin", &download->gameObject(), {0.5f, 0.5f}, {-100, 0}, {60, 60}), "coin");
    Ref<Quarrytide::Ui_Manager::PopupPushGame> ref(&popup);
    download->onClick.AddListener(popup, [ref] {
        if (ref) ref->_OnClickDownloadGame();
    });
    // Made before the checks on the home screen, so it exists even when there is no more-games
    // button to wire.
    GameObject::Create("ShowPush", canvasObject)->AddComponent<ShowPush>();
    if (!home) return;
    // The more-games button: its icon rotates through the feed; a tap opens the game drawn last.
    Image* icon = home->imgMoregames.Get();
    if (!icon) return;
    // The picture is already on the home screen; a Button on the same object makes it tappable
    // without a second widget.
    auto* button = icon->gameObject().AddComponent<Button>();
    Ref<Popup_HomeLevel> homeRef(home);
    button->onClick.AddListener(*home, [homeRef] {
        if (homeRef) homeRef->_OnClickMoregames();
    });
}

}  // namespace

HomeServices BuildHomeServices(const UiCanvas& canvas, const RewardTables& rewards) {
    // Both pointers start null and stay null when their screen is missing, so callers must check
    // them before use.
    HomeServices out;
    UiManager* ui = canvas.ui;
    if (!ui) return out;
    if (DailyGift* gift = Find<DailyGift>(ui->Popup_Daily.Get())) BuildDailyGift(*gift, rewards);
    if (canvas.home) out.onlineReward = BuildOnlineReward(*canvas.home, rewards);
    if (Popup_Setting* setting = Find<Popup_Setting>(ui->Popup_setting.Get()))
        out.settings = BuildSettings(*setting, canvas);
    if (auto* prompt = Find<Quarrytide::Ui_Manager::Popup_RateUs>(ui->Popup_rate.Get()))
        BuildRatePrompt(*prompt, canvas.canvas);
    if (auto* popup = Find<Quarrytide::Ui_Manager::PopupPushGame>(ui->Popup_pushgame.Get()))
        BuildCrossPromotion(*popup, canvas.home, canvas.canvas);
    return out;
}

}  // namespace content
