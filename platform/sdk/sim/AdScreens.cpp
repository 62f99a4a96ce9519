/*
 * Builds simulated ads from ordinary UI objects and runs the full-screen one.
 * CreateFullScreenAdView fixes the end and closing times in real seconds, and Update compares them
 * with the clock to drive the countdown, its callback, the close button and the auto close. A tap
 * and the auto close both end in Close, which reports once and destroys the object. Banner and
 * MREC views have no such logic and are handed back hidden.
 */
#include "platform/sdk/sim/AdScreens.h"

#include <cmath>

#include "platform/sdk/CallbackQueue.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"

namespace platform::sdk {
namespace {

// Anchor and pivot share one point, so `pos` runs from that point of the parent to the same point
// of the object: {1, 1} with {-24, -24} puts the top-right corner 24 units in from the parent's.
GameObject* Place(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* go = Ui::CreateObject(name, parent);
    auto* rt = go->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

Text* AddText(GameObject* go, const std::string& text, int size) {
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->raycastTarget = false;
    return t;
}

GameObject* RootCanvas(const std::string& name, int sortingOrder) {
    GameObject* root = Ui::CreateObject(name);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    DontDestroyOnLoad(root);
    return root;
}

}  // namespace

FullScreenAdView::FullScreenAdView() {
    live_.push_back(this);
}

FullScreenAdView::~FullScreenAdView() {
    // Pairs with the constructor, so Live() never holds a destroyed view.
    std::erase(live_, this);
}

bool FullScreenAdView::isClosable() const {
    return CallbackQueue::Now() >= closableAt;
}

bool FullScreenAdView::Close() {
    if (closed_ || !isClosable()) return false;
    // Set before onClose runs, so a handler that calls Close again gets false and is not run
    // twice.
    closed_ = true;
    if (onClose) onClose();
    Destroy(&gameObject());
    return true;
}

void FullScreenAdView::Update() {
    const double now = CallbackQueue::Now();
    const double left = std::max(0.0, endsAt - now);
    // Rounding up shows 3 with 2.1 s left and keeps 1 on screen until the time is really over.
    if (countdown) countdown->text = left > 0 ? std::to_string(static_cast<int>(std::ceil(left))) : "";
    // Stands before the auto close below, so when both fall in one Update, onCountdownDone still
    // runs before onClose.
    if (!countdownDone_ && left <= 0) {
        countdownDone_ = true;
        if (onCountdownDone) onCountdownDone();
    }
    if (close && isClosable() && !close->gameObject().activeSelf()) close->gameObject().SetActive(true);
    // With closableAt at 10 and autoClose at 2, the first Update at 12 s or later closes the ad.
    if (autoClose >= 0 && now >= closableAt + autoClose) Close();
}

FullScreenAdView* CreateFullScreenAdView(const std::string& format, const std::string& network, double length,
                                         bool closeAtOnce, double autoClose) {
    GameObject* root = RootCanvas("FullScreenAd", FullScreenAdView::kSortingOrder);
    GameObject* backdrop = Ui::CreateObject("AdBackdrop", root);
    auto* rt = backdrop->GetComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    backdrop->AddComponent<Image>()->color = Color{0.08f, 0.08f, 0.12f, 1};

    AddText(Place("AdFormat", root, {0.5f, 0.5f}, {0, 120}, {600, 120}), format + "\n" + network, 48);
    auto* countdown = AddText(Place("AdCountdown", root, {0.5f, 0.5f}, {0, -80}, {300, 120}), "", 72);

    GameObject* closeObject = Place("AdClose", root, {1, 1}, {-24, -24}, {96, 96});
    closeObject->AddComponent<Image>()->sprite = "ad_close";
    auto* close = closeObject->AddComponent<Button>();
    // Hidden even with closeAtOnce; the first Update that finds the ad closable shows it.
    closeObject->SetActive(false);

    auto* view = root->AddComponent<FullScreenAdView>();
    view->format = format;
    const double now = CallbackQueue::Now();
    view->endsAt = now + length;
    view->closableAt = closeAtOnce ? now : view->endsAt;
    view->autoClose = autoClose;
    view->countdown = countdown;
    view->close = close;
    // The listener holds a Ref and tests it, so a click arriving after the view is gone does
    // nothing.
    Ref<FullScreenAdView> self(view);
    close->onClick.AddListener(*view, [self] {
        if (self) self->Close();
    });
    return view;
}

GameObject* CreateAdViewObject(AdViewPosition position, bool mrec) {
    GameObject* root =
        RootCanvas(mrec ? "AdMrecCanvas" : "AdBannerCanvas", FullScreenAdView::kSortingOrder - 1);
    const bool top = position == AdViewPosition::TopCenter;
    const Vec2 anchor{0.5f, top ? 1.0f : 0.0f};
    const Vec2 size = mrec ? Vec2{600, 500} : Vec2{720, 112};
    GameObject* view = Place(mrec ? "AdMrec" : "AdBanner", root, anchor, {0, 0}, size);
    auto* image = view->AddComponent<Image>();
    image->sprite = mrec ? "ad_mrec" : "ad_banner";
    image->raycastTarget = false;
    AddText(Place("AdLabel", view, {0.5f, 0.5f}, {0, 0}, size), mrec ? "MREC" : "BANNER", 28);
    view->SetActive(false);
    return view;
}

}  // namespace platform::sdk
