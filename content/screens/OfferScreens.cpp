#include "content/screens/OfferScreens.h"

#include <string>

#include "content/screens/UiWidgets.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "screens/Popup_ExtraCoin.h"
#include "screens/Popup_Reinforcements.h"

namespace content {

using namespace platform;
using namespace widgets;
using namespace Quarrytide::Ui_Manager;

namespace {

// A framed panel in the middle of the screen with a title.
GameObject* Panel(GameObject& screen, const std::string& title, Vec2 size) {
    // Above the MREC holder, which covers the lowest 550 units while an offer is up.
    GameObject* panel = Box("Panel", &screen, {0.5f, 0.5f}, {0, 300}, size);
    Picture(panel, "panel");
    Label(Box("txt_Title", panel, {0.5f, 1}, {0, -60}, {size.x - 40, 80}), title, 52);
    return panel;
}

// An ad button: the video icon beside its label.
Button* AdButton(const std::string& name, GameObject* parent, Vec2 pos, const std::string& text) {
    Button* button = MakeButton(name, parent, {0.5f, 0}, pos, {360, 110}, "btn_claim_ads");
    Decal(Box("img_Ads", &button->gameObject(), {0, 0.5f}, {55, 0}, {60, 60}), "icon_video");
    Label(Box("txt_" + name, &button->gameObject(), {0.5f, 0.5f}, {30, 0}, {260, 90}), text, 40);
    return button;
}

// The reinforcement's display model: a figure in the side's colour, the ranged one with its gun.
Template DisplayModel(const std::string& name, Color color, bool ranged) {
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

// The close button the canvas gave the screen.
Button* CloseButtonOf(Component& screen) {
    Transform* close = screen.gameObject().transform().Find("btn_Close");
    return close ? close->gameObject().GetComponent<Button>() : nullptr;
}

}  // namespace

void BuildExtraCoinWidgets(Popup_ExtraCoin& screen) {
    GameObject* panel = Panel(screen.gameObject(), "EXTRA COINS", {560, 520});
    Decal(Box("img_coin", panel, {0.5f, 0.5f}, {-110, 10}, {90, 90}), "coin");
    screen.txt_value_coin = Label(Box("txt_value_coin", panel, {0.5f, 0.5f}, {50, 10}, {260, 90}), "", 60);
    Button* claim = AdButton("btn_Claim", panel, {0, 90}, "CLAIM");
    Popup_ExtraCoin* s = &screen;
    claim->onClick.AddListener(screen, [s] { s->_Onclick_Accept(); });
    screen.btn_Claim = claim;
    screen.btn_Close = CloseButtonOf(screen);
}

void BuildReinforcementWidgets(Popup_Reinforcements& screen) {
    GameObject* panel = Panel(screen.gameObject(), "REINFORCEMENT", {560, 640});
    screen.ParentHeroPos = Box("ParentHeroPos", panel, {0.5f, 0.5f}, {0, 60}, {0, 0});
    screen.Lst_Obj_Melee.push_back(DisplayModel("GunDam_Melee_Display", {0.2f, 0.4f, 0.95f, 1}, false));
    screen.Lst_Obj_Range.push_back(DisplayModel("GunDam_Range_Display", {0.1f, 0.8f, 0.85f, 1}, true));
    Button* accept = AdButton("btn_Accept", panel, {0, 90}, "GET IT");
    Popup_Reinforcements* s = &screen;
    accept->onClick.AddListener(screen, [s] { s->_Onlick_Accept(); });
    screen.btn_Accept = accept;
    screen.btn_Close = CloseButtonOf(screen);
}

}  // namespace content
