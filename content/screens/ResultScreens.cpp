/*
 * Fills the pre-battle screen and the three result screens with buttons, texts and pictures. Each
 * public builder takes an existing screen, creates children below it, stores them in the screen's
 * fields and binds the clicks to handlers. MakeBuyButton serves both unit kinds, and
 * BuildRewardScreen serves victory and merge defeat, with MakeLuckyBar making the bar. Prices and
 * reward amounts start empty and are left to the screens.
 */
#include "content/screens/ResultScreens.h"

#include "content/screens/MrecLayout.h"
#include "content/screens/UiWidgets.h"

#include <array>
#include <string>

#include "merge/TutorialFirstStartmerge.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "runner/SpeedUp.h"
#include "screens/LuckyMultiplierBar.h"
#include "screens/Popup_HomeStartMerge.h"
#include "screens/Popup_LoseMerge.h"
#include "screens/Popup_LoseRun.h"
#include "screens/Popup_Victory.h"
#include "screens/UI_lucky_Lose.h"
#include "screens/UI_lucky_victory.h"
#include "screens/UiManager.h"

namespace content {

using namespace platform;
using namespace widgets;
using namespace Quarrytide::Ui_Manager;

namespace {

// One buying button in its group, with everything its face switches between.
struct BuyWidgets {
    GameObject* group;
    Button* button;
    Text* price;
    Image* coin;
    Image* video;
    Text* videoLabel;
};

// Any kind other than "Melee" gets the button name Btn_range; the other object names take the kind
// as it is. Icons and texts are children of the button, so they go wherever the group goes.
BuyWidgets MakeBuyButton(GameObject* screen, const std::string& kind, const std::string& icon, float x,
                         const std::string& face) {
    constexpr Vec2 kSize{300, 130};
    GameObject* group = Box("btn_update" + kind, screen, {0.5f, 0}, {x, 150}, kSize);
    Button* button =
        MakeButton(kind == "Melee" ? "Btn_melee" : "Btn_range", group, {0.5f, 0.5f}, {}, kSize, face);
    GameObject& b = button->gameObject();
    Decal(Box("img_unit", &b, {0, 0.5f}, {60, 0}, {90, 90}), icon);
    Image* coin = Decal(Box("img_Coin_" + kind, &b, {0.5f, 0.5f}, {10, -30}, {44, 44}), "coin");
    Text* price = Label(Box("txt_Buy_" + kind, &b, {0.5f, 0.5f}, {80, -30}, {130, 50}), "", 34);
    GameObject* video = Box("img_video_" + kind, &b, {0.5f, 0.5f}, {10, 25}, {44, 44});
    // Starts on the coin face: coin and price are active at y -30, while the ad icon and its label
    // wait hidden at y 25.
    video->SetActive(false);
    GameObject* videoLabel = Box("txt_video_" + kind, &b, {0.5f, 0.5f}, {80, 25}, {130, 44});
    videoLabel->SetActive(false);
    return {group, button, price, coin, Decal(video, "icon_video"), Translated(videoLabel, "FREE", 30)};
}

// The bar's needle swings about its foot; the seven zone labels lie along the arc, zone 0 on the
// side the needle starts (a positive angle turns it to the left).
template <class Bar>
Bar* MakeLuckyBar(const std::string& name, GameObject* screen) {
    GameObject* go = Box(name, screen, {0.5f, 0.5f}, {0, mrec::FromMiddle(410)}, {620, 180});
    Decal(go, "lucky_bar");
    auto* bar = go->AddComponent<Bar>();
    // These reach the bar only as label texts, such as "x5" for zone 3, so whatever the bar pays
    // for a zone must agree with them.
    constexpr std::array<int, LuckyMultiplierBar::kZoneCount> kMultipliers{2, 3, 4, 5, 4, 3, 2};
    for (int i = 0; i < LuckyMultiplierBar::kZoneCount; ++i) {
        // Zone 0 is centred at -255, zone 3 at 0 and zone 6 at 255; with labels 80 wide the row
        // spans -295 to 295, inside the bar's width of 620.
        float x = -255.f + 85.f * static_cast<float>(i);
        std::string label = "x" + std::to_string(kMultipliers[static_cast<size_t>(i)]);
        bar->Lst_txt_lucky.emplace_back(
            Label(Box("txt_lucky_" + std::to_string(i), go, {0.5f, 1}, {x, -30}, {80, 50}), label, 34));
    }
    GameObject* needle = Box("rec", go, {0.5f, 0}, {0, 10}, {16, 120});
    auto* rt = needle->GetComponent<RectTransform>();
    // Puts the anchored point (0, 10) at the needle's foot, so rotation leaves the foot in place;
    // a centred pivot would turn the needle about its middle.
    rt->pivot = {0.5f, 0};
    Decal(needle, "needle");
    needle->transform().SetLocalEulerAngles({0, 0, LuckyMultiplierBar::kRestAngle});
    bar->rec = rt;
    return bar;
}

// The body of a merge result screen: title, reward, multiplier bar, accept and no-thanks buttons,
// all in the band between the rectangle ad and the banner, which are up with the screen.
template <class Screen, class Bar>
Bar* BuildRewardScreen(Screen& screen, const std::string& title, const std::string& barName) {
    // The rows go down the screen in code order. With boxes centred on their points, the heights
    // given to FromMiddle make the title cover 600 to 690, the amount 515 to 595, the bar 320 to
    // 500, the accept button 207 to 307 and no-thanks 125 to 195, so a row can grow only a little
    // before it meets its neighbour.
    GameObject* go = &screen.gameObject();
    using mrec::FromMiddle;
    Translated(Box("txt_Title", go, {0.5f, 0.5f}, {0, FromMiddle(645)}, {600, 90}), title, 64);
    screen.txt_Value_Coin =
        Label(Box("txt_Value_Coin", go, {0.5f, 0.5f}, {30, FromMiddle(555)}, {400, 80}), "", 56);
    screen.Spawn_Coin_Pos = Box("Spawn_Coin_Pos", go, {0.5f, 0.5f}, {-150, FromMiddle(555)}, {60, 60});
    Decal(screen.Spawn_Coin_Pos.Get(), "coin");
    Bar* bar = MakeLuckyBar<Bar>(barName, go);

    Button* accept =
        MakeButton("btn_accept", go, {0.5f, 0.5f}, {0, FromMiddle(257)}, {380, 100}, "btn_claim_ads");
    screen.btn_accept = accept;
    screen.txt_Coin_btnAccept =
        Label(Box("txt_Coin_btnAccept", &accept->gameObject(), {0.5f, 0.5f}, {20, 0}, {300, 80}), "", 44);
    // The click lambdas outlive this call, so they hold the screen's address, which must still be
    // valid at each press.
    Screen* s = &screen;
    accept->onClick.AddListener(screen, [s] { s->_Onclick_btn_Accept(); });

    Button* noThanks = MakeButton("btn_nothank", go, {0.5f, 0.5f}, {0, FromMiddle(160)}, {280, 70}, "");
    // With no sprite and a clear colour only the text below is seen, while the button keeps its
    // area of 280 by 70.
    noThanks->GetComponent<Image>()->color = Color::Clear();
    Translated(Box("txt_nothank", &noThanks->gameObject(), {0.5f, 0.5f}, {}, {280, 70}), "NO_THANKS", 34);
    // Stays hidden until something activates it; the screen can reach it through btn_nothank.
    noThanks->gameObject().SetActive(false);
    screen.btn_nothank = noThanks;
    noThanks->onClick.AddListener(screen, [s] { s->_onclick_Nothank(); });
    return bar;
}

}  // namespace

void BuildHomeStartMergeWidgets(Popup_HomeStartMerge& screen) {
    GameObject* go = &screen.gameObject();
    Popup_HomeStartMerge* s = &screen;

    // The face is read from the screen now, so spr_btn_Noads must already hold its value. At x
    // -170 and 170 with a width of 300, the two buttons cover -320 to -20 and 20 to 320, leaving
    // 40 between them.
    BuyWidgets melee = MakeBuyButton(go, "Melee", "icon_melee", -170, screen.spr_btn_Noads);
    screen.btn_updateMelee = melee.group;
    screen.Btn_melee = melee.button;
    screen.txt_Buy_Melee = melee.price;
    screen.img_Coin_Melee = melee.coin;
    screen.img_video_Melee = melee.video;
    screen.txt_video_Melee = melee.videoLabel;
    melee.button->onClick.AddListener(screen, [s] { s->_Onclick_btn_Melee(); });

    BuyWidgets range = MakeBuyButton(go, "Range", "icon_range", 170, screen.spr_btn_Noads);
    screen.btn_updateRange = range.group;
    screen.Btn_range = range.button;
    screen.txt_Buy_Range = range.price;
    screen.img_Coin_Range = range.coin;
    screen.img_video_Range = range.video;
    screen.txt_video_Range = range.videoLabel;
    range.button->onClick.AddListener(screen, [s] { s->_Onclick_btn_Range(); });

    // The screen's field gets this group, while the click and the interactable flag belong to the
    // button inside. Showing the group is therefore separate from allowing the press, which is off
    // to begin with.
    GameObject* startGroup = Box("btn_StartFight", go, {0.5f, 0}, {0, 320}, {360, 120});
    Button* start = MakeButton("btn_Start", startGroup, {0.5f, 0.5f}, {}, {360, 120}, "btn_fight");
    start->interactable = false;
    Translated(Box("txt_Start", &start->gameObject(), {0.5f, 0.5f}, {}, {360, 120}), "FIGHT", 48);
    start->onClick.AddListener(screen, [s] { s->_Onclick_StartFight(); });
    screen.btn_StartFight = startGroup;

    Button* card = MakeButton("btn_Card", go, {0, 0}, {80, 320}, {110, 110}, "btn_card");
    card->onClick.AddListener(screen, [] {
        if (UiManager* ui = UiManager::instance.Get()) ui->Open_CardScreen();
    });
    screen.btn_Card = card;

    GameObject* first = Box("img_first", go, {0.5f, 0}, {-170, 300}, {320, 90});
    first->SetActive(false);
    screen.img_first = Decal(first, "tutorial_first");
    first->AddComponent<TutorialFirstStartmerge>();
    Translated(Box("txt_first", first, {0.5f, 0.5f}, {}, {320, 90}), "TAP_TO_ADD", 28);
    GameObject* hand = Box("img_Hand", go, {0.5f, 0}, {-120, 110}, {90, 90});
    hand->SetActive(false);
    screen.img_Hand = Decal(hand, "hand");

    Button* speed = MakeButton("SpeedUp", go, {1, 1}, {-80, -260}, {120, 80}, "speed_1x");
    // Hidden before SpeedUp is added, so the component's fields are all set before it can wake.
    // Picture, check mark and text all start in the x1 state.
    speed->gameObject().SetActive(false);
    auto* toggle = speed->gameObject().AddComponent<SpeedUp>();
    toggle->buttonImg = speed->GetComponent<Image>();
    toggle->img_Check =
        Decal(Box("img_Check", &speed->gameObject(), {0, 0.5f}, {20, 0}, {30, 30}), "check_1x");
    toggle->txt_Speed =
        Label(Box("txt_Speed", &speed->gameObject(), {0.5f, 0.5f}, {15, 0}, {80, 60}), "x1", 32);
    toggle->speed1xSpr = "speed_1x";
    toggle->speed2xSpr = "speed_2x";
    toggle->Check1xSpr = "check_1x";
    toggle->Check2xSpr = "check_2x";
    speed->onClick.AddListener(*toggle, [toggle] { toggle->_OnclickSpeed(); });
    screen.SpeedUp = &speed->gameObject();
}

void BuildVictoryWidgets(Popup_Victory& screen) {
    // The shared body is a template: a screen type used with it must have the same field names and
    // the handlers _Onclick_btn_Accept and _onclick_Nothank, or it does not compile.
    screen.ui_lucky_victory =
        BuildRewardScreen<Popup_Victory, UI_lucky_victory>(screen, "VICTORY", "UI_lucky_victory");
}

void BuildLoseMergeWidgets(Popup_LoseMerge& screen) {
    screen.ui_lucky_lose =
        BuildRewardScreen<Popup_LoseMerge, UI_lucky_Lose>(screen, "DEFEAT", "UI_lucky_Lose");
}

void BuildLoseRunWidgets(Popup_LoseRun& screen) {
    GameObject* go = &screen.gameObject();
    Translated(Box("txt_Title", go, {0.5f, 0.5f}, {0, mrec::FromMiddle(560)}, {600, 100}), "DEFEAT", 64);
    Button* next =
        MakeButton("btn_Continue", go, {0.5f, 0.5f}, {0, mrec::FromMiddle(380)}, {360, 120}, "btn_continue");
    Translated(Box("txt_Continue", &next->gameObject(), {0.5f, 0.5f}, {}, {360, 120}), "CONTINUE", 44);
    Popup_LoseRun* s = &screen;
    next->onClick.AddListener(screen, [s] { s->_Onclick_btn_Continue(); });
}

}  // namespace content
