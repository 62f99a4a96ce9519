/*
 * Builds canvas widgets in layers: an object with its rectangle comes first, then a picture or
 * text is added to it, then a button or a translation. The helpers return the component a caller
 * is likely to go on setting, and keep no state of their own. Whether a widget takes taps is
 * decided by raycastTarget, which pictures leave as it is and decals and labels switch off.
 */
#include "content/screens/UiWidgets.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "screens/LocalizedText.h"

using namespace platform;

namespace content::widgets {

GameObject* Box(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* go = Ui::CreateObject(name, parent);
    auto* rt = go->GetComponent<RectTransform>();
    // Both anchors are the same point, so sizeDelta is the widget's own size and not a margin
    // around a stretched area.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

Image* Picture(GameObject* go, const std::string& sprite, Color color) {
    auto* image = go->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

Image* Decal(GameObject* go, const std::string& sprite, Color color) {
    Image* image = Picture(go, sprite, color);
    image->raycastTarget = false;
    return image;
}

Text* Label(GameObject* go, const std::string& text, int fontSize) {
    auto* label = go->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->raycastTarget = false;
    label->resizeTextForBestFit = true;
    // Integer division: a font size of 25 may shrink to 12.
    label->resizeTextMinSize = fontSize / 2;
    return label;
}

Text* Translated(GameObject* go, const std::string& term, int fontSize) {
    // The label starts empty, and LocalizedText sits on the same object as the Text it serves.
    Text* label = Label(go, "", fontSize);
    go->AddComponent<LocalizedText>()->term = term;
    return label;
}

Button* MakeButton(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                   const std::string& sprite) {
    GameObject* go = Box(name, parent, anchor, pos, size);
    Picture(go, sprite);
    return go->AddComponent<Button>();
}

void PlaceInCorner(GameObject& button, const GameObject& panel) {
    constexpr float kSide = 80, kInset = 15;
    const auto* p = panel.GetComponent<RectTransform>();
    auto* rt = button.GetComponent<RectTransform>();
    // Without a rectangle on both objects nothing is changed, the drawing order included.
    if (!p || !rt) return;
    rt->anchorMin = p->anchorMin;
    rt->anchorMax = p->anchorMax;
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {kSide, kSide};
    // The panel's top-right corner, from the same anchors.
    const Vec2 corner{p->anchoredPosition.x + (1 - p->pivot.x) * p->sizeDelta.x,
                      p->anchoredPosition.y + (1 - p->pivot.y) * p->sizeDelta.y};
    // A 600 by 800 panel at (0, 0) with a centred pivot has its corner at (300, 400). Taking off
    // the inset of 15 and half the side, 40, puts the button's centre at (245, 345).
    rt->anchoredPosition = {corner.x - kInset - kSide / 2, corner.y - kInset - kSide / 2};
    // Over the panel, so the panel does not take its taps.
    button.transform().SetAsLastSibling();
}

}  // namespace content::widgets
