/*
 * Builds the widgets of the two ad offers, the new-hero screen, the bonus boxes and the hero card
 * collection. The builders fill a screen the canvas already has: they store the parts in its
 * fields and make the buttons call its methods. Those listeners hold the screen as a plain
 * pointer, and the screen is also their owner. The hero cards start from the roster, which is
 * filtered, sorted by level and dealt into a melee and a ranged grid. BuildHomeServices later
 * reads the resulting card lists, so the cards have to be built before it.
 */
#include "content/screens/OfferScreens.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/screens/MrecLayout.h"
#include "content/screens/UiWidgets.h"
#include "merge/CharacterRoster.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "screens/HeroCard.h"
#include "screens/Popup_BonusLevel.h"
#include "screens/Popup_CardScreen.h"
#include "screens/Popup_ExtraCoin.h"
#include "screens/Popup_NewHero.h"
#include "screens/Popup_Reinforcements.h"

namespace content {

using namespace platform;
using namespace widgets;
using namespace Quarrytide::Ui_Manager;

namespace {

// A framed panel `y` above the middle of the screen with a title; the title leaves the top-right
// corner to the close button.
GameObject* Panel(GameObject& screen, const std::string& title, Vec2 size, float y) {
    // The title is centred and 200 narrower than the panel: on a 560-wide offer it gets 360, which
    // leaves 100 units free on each side.
    GameObject* panel = Box("Panel", &screen, {0.5f, 0.5f}, {0, y}, size);
    Picture(panel, "panel");
    Label(Box("txt_Title", panel, {0.5f, 1}, {0, -60}, {size.x - 200, 80}), title, 52);
    return panel;
}

// An offer's panel, in the band the ads leave while the offer is up.
GameObject* OfferPanel(GameObject& screen, const std::string& title, Vec2 size) {
    // The middle of the band is 405 above the bottom edge, so a panel 560 high covers 125 to 685.
    // The band runs from 120 to 690, which makes 570 the tallest panel that fits.
    return Panel(screen, title, size, mrec::kBandMiddle);
}

// An ad button: the video icon beside its label.
Button* AdButton(const std::string& name, GameObject* parent, Vec2 pos, const std::string& text) {
    // Anchored to the parent's lower edge, so `pos.y` counts up from there: at 90 the button
    // covers 35 to 145.
    Button* button = MakeButton(name, parent, {0.5f, 0}, pos, {360, 110}, "btn_claim_ads");
    Decal(Box("img_Ads", &button->gameObject(), {0, 0.5f}, {55, 0}, {60, 60}), "icon_video");
    Label(Box("txt_" + name, &button->gameObject(), {0.5f, 0.5f}, {30, 0}, {260, 90}), text, 40);
    return button;
}

// The reinforcement's display model: a figure in the side's colour, the ranged one with its gun.
Template DisplayModel(const std::string& name, Color color, bool ranged) {
    // The lambda copies the colour and the kind because the template can build its model after
    // this function has returned.
    return Template(name, [color, ranged](GameObject& g) {
        auto* body = g.AddComponent<Visual>();
        body->shape = PrimitiveShape::Capsule;
        body->size = {0.8f, 1.8f, 0.8f};
        body->color = color;
        GameObject* held = GameObject::Create(ranged ? "Gun" : "Sword", &g);
        held->transform().SetLocalPosition({0.6f, 0.2f, ranged ? 0.3f : 0.f});
        auto* v = held->AddComponent<Visual>();
        v->shape = ranged ? PrimitiveShape::Cylinder : PrimitiveShape::Box;
        v->size = ranged ? Vec3{0.2f, 0.2f, 1} : Vec3{0.12f, 1.2f, 0.12f};
        v->color = {0.8f, 0.8f, 0.85f, 1};
    });
}

// The close button the canvas gave the screen, moved into the top-right corner of `panel` (the
// screen's own corner lies under the rectangle ad).
Button* CloseButtonOn(Component& screen, GameObject* panel) {
    Transform* close = screen.gameObject().transform().Find("btn_Close");
    // Null here, or for a close object without a Button, ends up in the screen's btn_Close, so the
    // screen must cope with having none.
    if (!close) return nullptr;
    PlaceInCorner(close->gameObject(), *panel);
    return close->gameObject().GetComponent<Button>();
}

}  // namespace

void BuildExtraCoinWidgets(Popup_ExtraCoin& screen) {
    GameObject* panel = OfferPanel(screen.gameObject(), "EXTRA COINS", {560, 520});
    Decal(Box("img_coin", panel, {0.5f, 0.5f}, {-110, 10}, {90, 90}), "coin");
    screen.txt_value_coin = Label(Box("txt_value_coin", panel, {0.5f, 0.5f}, {50, 10}, {260, 90}), "", 60);
    Button* claim = AdButton("btn_Claim", panel, {0, 90}, "CLAIM");
    Popup_ExtraCoin* s = &screen;
    claim->onClick.AddListener(screen, [s] { s->_Onclick_Accept(); });
    screen.btn_Claim = claim;
    screen.btn_Close = CloseButtonOn(screen, panel);
}

void BuildReinforcementWidgets(Popup_Reinforcements& screen) {
    GameObject* panel = OfferPanel(screen.gameObject(), "REINFORCEMENT", {560, 560});
    // The model stands below this point (the offer lowers it from here): between title and button.
    screen.ParentHeroPos = Box("ParentHeroPos", panel, {0.5f, 0.5f}, {0, 150}, {0, 0});
    // One model per kind is appended and the list is not cleared first, so building the same
    // screen twice would add a second.
    screen.Lst_Obj_Melee.push_back(DisplayModel("GunDam_Melee_Display", {0.2f, 0.4f, 0.95f, 1}, false));
    screen.Lst_Obj_Range.push_back(DisplayModel("GunDam_Range_Display", {0.1f, 0.8f, 0.85f, 1}, true));
    Button* accept = AdButton("btn_Accept", panel, {0, 90}, "GET IT");
    Popup_Reinforcements* s = &screen;
    accept->onClick.AddListener(screen, [s] { s->_Onlick_Accept(); });
    screen.btn_Accept = accept;
    screen.btn_Close = CloseButtonOn(screen, panel);
}

void BuildNewHeroWidgets(Popup_NewHero& screen) {
    GameObject* go = &screen.gameObject();
    // Below the card, above the banner.
    Button* collect = MakeButton("btn_Collect", go, {0.5f, 0}, {0, 195}, {360, 86}, "btn_claim");
    // The plain text and the video icon, coin, price and FREE label share one button as its
    // different faces. All are left active here and handed to the screen, which has to choose what
    // shows.
    GameObject& b = collect->gameObject();
    GameObject* plain = Box("Txt_Collect", &b, {0.5f, 0.5f}, {}, {340, 80});
    Label(plain, "COLLECT", 40);
    screen.Txt_Collect = plain;
    screen.img_Ads = Box("img_Ads", &b, {0, 0.5f}, {45, 0}, {56, 56});
    Decal(screen.img_Ads.Get(), "icon_video");
    screen.img_Coin = Box("img_Coin", &b, {0, 0.5f}, {105, 0}, {50, 50});
    Decal(screen.img_Coin.Get(), "coin");
    screen.txt_Free = Box("txt_Free", &b, {1, 0.5f}, {-60, 0}, {110, 70});
    Label(screen.txt_Free.Get(), "FREE", 30);
    screen.txt_Coin_btnCollec =
        Label(Box("txt_Coin_btnCollec", &b, {0.5f, 0.5f}, {20, 0}, {160, 70}), "", 38);
    // A child of the screen and not of the button, at the button's height and 120 left of the
    // middle.
    screen.Spawn_Coin_Pos = Box("Spawn_Coin_Pos", go, {0.5f, 0}, {-120, 195}, {50, 50});
    screen.btn_Collect = collect;
    Popup_NewHero* s = &screen;
    collect->onClick.AddListener(screen, [s] { s->_onclickBtnCollect(); });
}

void BuildBonusBoxWidgets(Popup_BonusLevel& screen) {
    // The amounts the boxes show; they pay nothing.
    constexpr int kValues[] = {500, 1000, 2500};
    GameObject* panel = Panel(screen.gameObject(), "BONUS", {640, 520}, 300);
    Popup_BonusLevel* s = &screen;
    // The count must match kValues, which is indexed by i. Boxes stand at -200, 0 and 200, and at
    // 170 wide they leave 30 between them.
    for (int i = 0; i < 3; ++i) {
        Button* box = MakeButton("Box" + std::to_string(i + 1), panel, {0.5f, 0.5f},
                                 {-200.f + 200.f * static_cast<float>(i), -20}, {170, 170}, "");
        // The button's own picture is made invisible, since the content and the lid are what the
        // player sees.
        box->GetComponent<Image>()->color = Color::Clear();
        GameObject& b = box->gameObject();
        GameObject* content = Box("Content", &b, {0.5f, 0.5f}, {}, {170, 170});
        Decal(Box("img_Box", content, {0.5f, 0.5f}, {0, 10}, {150, 150}), "gift_box_open");
        Decal(Box("img_coin", content, {0.5f, 0.5f}, {-40, 40}, {56, 56}), "coin");
        Label(Box("txt_ValueCoin", content, {0.5f, 0}, {0, 10}, {170, 50}), "", 36);
        // Made after the content so that the closed lid draws over the open box and its amount.
        Decal(Box("Lid", &b, {0.5f, 0.5f}, {}, {160, 160}), "gift_box_close");
        b.AddComponent<img_boxicon>()->ValueCoin = kValues[i];
        // The index is copied into the listener and matches the box's place in Lst_box, so boxes
        // must be appended in loop order.
        box->onClick.AddListener(screen, [s, i] { s->Onclick_Box(i); });
        screen.Lst_box.emplace_back(&b);
    }
    // After the boxes the round goes on, as it would have after the result screen.
    Button* next = MakeButton("btn_Continue", panel, {0.5f, 0}, {0, 80}, {320, 100}, "btn_continue");
    Label(Box("txt_Continue", &next->gameObject(), {0.5f, 0.5f}, {}, {320, 100}), "CONTINUE", 40);
    next->onClick.AddListener(screen, [s] { s->_Onclick_Continue(); });
}

namespace {

// A tab button: its unselected face first, its selected face second.
GameObject* Tab(const std::string& name, GameObject* parent, float x, const std::string& label) {
    Button* tab = MakeButton(name, parent, {0.5f, 1}, {x, -250}, {250, 90}, "");
    tab->GetComponent<Image>()->color = Color::Clear();
    GameObject& t = tab->gameObject();
    Decal(Box("Unselected", &t, {0.5f, 0.5f}, {}, {250, 90}), "tab_off");
    GameObject* on = Box("Selected", &t, {0.5f, 0.5f}, {}, {250, 90});
    Decal(on, "tab_on");
    on->SetActive(false);
    Label(Box("txt_Tab", &t, {0.5f, 0.5f}, {}, {250, 90}), label, 36);
    return &t;
}

template <class Card>
Card* MakeCard(GameObject* panel, const Quarrytide::Character::SO_CharacterPtr& hero, int slot) {
    // Four to a row: ten heroes of a kind fit above the lower edge.
    constexpr Vec2 kSize{150, 190};
    // Slots fill row by row: slot 5 is column 1 of row 1, at x = -247.5 + 165 = -82.5 and y = -110
    // - 210 = -320. The grid is 660 high, so three rows fit; slot 12 would open a fourth at y =
    // -740, below the panel.
    const float x = -247.5f + 165.f * static_cast<float>(slot % 4);
    const float y = -110.f - 210.f * static_cast<float>(slot / 4);
    GameObject* go = Box(hero->ID, panel, {0.5f, 1}, {x, y}, kSize);
    GameObject* open = Box("img_card_unlocked", go, {0.5f, 0.5f}, {}, kSize);
    Decal(open, "hero_card");
    const bool ranged = hero->MyClass == Quarrytide::Character::MyClass::Range;
    Decal(Box("img_hero", open, {0.5f, 0.5f}, {0, 8}, {84, 84}), ranged ? "icon_range" : "icon_melee");
    // Drawn over the unlocked face, with the level, health and damage texts above both. Both faces
    // are left active here.
    GameObject* shut = Box("img_card_locked", go, {0.5f, 0.5f}, {}, kSize);
    Decal(shut, "card_locked");
    Decal(Box("img_lock", shut, {0.5f, 0.5f}, {0, 10}, {64, 64}), "lock");
    GameObject* level = Box("txt_level", go, {0.5f, 1}, {0, -22}, {145, 34});
    Label(level, "", 22);
    level->AddComponent<txt_LevelCard>();
    GameObject* health = Box("txt_health", go, {0.25f, 0}, {0, 22}, {72, 30});
    Label(health, "", 20);
    health->AddComponent<txt_HealthCard>();
    GameObject* damage = Box("txt_Damage", go, {0.75f, 0}, {0, 22}, {72, 30});
    Label(damage, "", 20);
    damage->AddComponent<txt_DamageCard>();
    // The card comes last so that the faces and texts are already there when LoadComponent runs.
    auto* card = go->AddComponent<Card>();
    card->LoadComponent();
    return card;
}

}  // namespace

void BuildHeroCardWidgets(Popup_CardScreen& screen, const Quarrytide::Character::CharacterRoster& roster) {
    using Quarrytide::Character::MyClass;
    using Quarrytide::Character::MyType;
    GameObject* go = &screen.gameObject();
    // Behind the tabs and both panels of cards.
    Picture(Box("Panel", go, {0.5f, 1}, {0, -585}, {700, 870}), "panel");
    screen.btn_Melee = Tab("btn_Melee", go, -130, "MELEE");
    screen.btn_Range = Tab("btn_Range", go, 130, "RANGE");
    Popup_CardScreen* s = &screen;
    screen.btn_Melee->GetComponent<Button>()->onClick.AddListener(screen, [s] { s->_Onclick_btn_Melee(); });
    screen.btn_Range->GetComponent<Button>()->onClick.AddListener(screen, [s] { s->_Onclick_btn_Range(); });
    // Both panels start 340 below the top, three rows of cards high.
    GameObject* melee = Box("Grid_img_Melee", go, {0.5f, 1}, {0, -670}, {680, 660});
    // Both grids take the same place, so only one may be active at a time; the melee one is at the
    // start.
    GameObject* range = Box("Grid_img_Range", go, {0.5f, 1}, {0, -670}, {680, 660});
    range->SetActive(false);
    screen.Grid_img_Melee = melee;
    screen.Grid_img_Range = range;

    std::vector<Quarrytide::Character::SO_CharacterPtr> heroes;
    // Default characters and those that are not the player's get no card.
    for (const auto& hero : roster.All())
        if (hero->MyType == MyType::Player && hero->MyClass != MyClass::Default) heroes.push_back(hero);
    // A stable sort keeps heroes of equal level in roster order, so the cards do not change places
    // between runs.
    std::stable_sort(heroes.begin(), heroes.end(),
                     [](const auto& a, const auto& b) { return a->Level < b->Level; });
    // Each kind counts its own slots, so neither grid has gaps: melee, ranged, melee in the sorted
    // list gives melee slots 0 and 1 and ranged slot 0.
    int meleeSlot = 0, rangeSlot = 0;
    for (const auto& hero : heroes) {
        if (hero->MyClass == MyClass::Melee) {
            auto* card = MakeCard<Card_Melee>(melee, hero, meleeSlot++);
            // Set after MakeCard, so LoadComponent has already run by the time the card knows its
            // hero.
            card->SO_Character_Melee = hero;
            screen.Lst_Card_melee.emplace_back(card);
        } else {
            auto* card = MakeCard<Card_Range>(range, hero, rangeSlot++);
            card->SO_Character_Range = hero;
            screen.Lst_Card_range.emplace_back(card);
        }
    }
}

}  // namespace content
