/*
 * Shows the coin balance and runs two independent coroutines on it. Burst is pure animation: each
 * coin hops under its origin, is handed to Land, moves over to the icon and destroys itself.
 * CountTo writes running numbers into a counter and changes the stored balance once the count is
 * over, then InitCoin puts the short form back. Objects that must outlast a wait or a tween are
 * held as Refs and looked up again, because they can be destroyed meanwhile.
 */
#include "screens/StoreCoin.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/RectTransform.h"
#include "screens/Formatting_Number.h"
#include "screens/PopupMrec.h"

namespace EndlessRun::UiManager {

using platform::GameObject;
using platform::RectTransform;
using platform::Ref;
using platform::Vec2;

namespace {

// Getter and setter go through a Ref, so a rect destroyed in mid-flight is skipped instead of
// being written to. The game object is set as the tween's target, which is what a Kill on that
// object looks for.
platform::TweenHandle TweenAnchored(RectTransform& rt, Vec2 to, float seconds) {
    Ref<RectTransform> r(&rt);
    return platform::tween::To<Vec2>([r] { return r ? r->anchoredPosition : Vec2{}; },
                                     [r](Vec2 v) {
                                         if (r) r->anchoredPosition = v;
                                     },
                                     to, seconds)
        ->SetTarget(&rt.gameObject());
}

platform::TweenHandle TweenSize(RectTransform& rt, Vec2 to, float seconds) {
    Ref<RectTransform> r(&rt);
    return platform::tween::To<Vec2>([r] { return r ? r->sizeDelta : Vec2{}; },
                                     [r](Vec2 v) {
                                         if (r) r->sizeDelta = v;
                                     },
                                     to, seconds)
        ->SetTarget(&rt.gameObject());
}

// Adds the component when it is missing, so callers can take a reference without a null check.
RectTransform& RectOf(GameObject& go) {
    auto* rt = go.GetComponent<RectTransform>();
    return rt ? *rt : *go.AddComponent<RectTransform>();
}

// A stored balance that does not parse as a number is shown as it stands.
std::string BalanceText() {
    std::string stored = VariableSystem::currentCoin();
    auto coins = VariableSystem::ParseCoin(stored);
    return coins ? Formatting_Number::prettyCurrency(*coins) : stored;
}

}  // namespace

bool StoreCoin::isMrec() {
    Quarrytide::Ui_Manager::PopupMrec* mrec = Quarrytide::Ui_Manager::PopupMrec::instance.Get();
    return mrec && mrec->IsMrec;
}

void StoreCoin::Awake() {
    SharedInstance::Register(instance, this);
}

void StoreCoin::Start() {
    InitCoin();
}

// The pulse loops for ever and its coroutine may not get to its own clean-up, so it is ended here
// and the counter goes back to normal size.
void StoreCoin::OnDisable() {
    platform::tween::Kill(&gameObject());
    transform().SetLocalScale({1, 1, 1});
}

void StoreCoin::InitCoin() {
    std::string text = BalanceText();
    if (platform::Text* t = txtCoin.Get()) t->text = text;
    if (platform::Text* t = txtCoinMrec.Get()) t->text = text;
}

void StoreCoin::Onclcick() {
    SpawnCoinRoundPosition();
}

void StoreCoin::SpawnCoinRandomPosition() {
    SpawnCoinRoundPosition();
}

void StoreCoin::SpawnCoinRoundPosition() {
    // `parent` is passed by value: pointing it elsewhere for the next burst does not redirect one
    // already running.
    StartCoroutine(Burst(parent));
}

platform::Coroutine StoreCoin::Burst(Ref<GameObject> from) {
    for (int i = 1; i <= _amountCoinSpawn; ++i) {
        if (GameObject* origin = from.Get(); origin && coinSpawn.Valid()) Launch(*origin);
        co_await platform::WaitForSeconds{_timeSpawnCoin};
    }
    // With the defaults, ten coins take 0.5 s and this wait 0.3 s more. The pulse thus starts at
    // about 0.8 s, when the first coin reaches the icon after a hop of 0.6 s and a flight of 0.2
    // s.
    co_await platform::WaitForSeconds{_timeMoveCoin * 0.5f};
    transform().SetLocalScale({1.2f, 1.2f, 1.2f});
    platform::tween::DOScale(transform(), 1.f, 0.1f)
        ->SetEase(platform::Ease::Linear)
        ->SetLoops(-1, platform::LoopType::Yoyo);
    co_await platform::WaitForSeconds{timeInit};
    platform::tween::Kill(&gameObject());
    transform().SetLocalScale({1, 1, 1});
}

void StoreCoin::Launch(GameObject& origin) {
    GameObject* coin = platform::Instantiate(coinSpawn, _positionSpawn, platform::Quat::Identity(), &origin);
    RectTransform& rt = RectOf(*coin);
    // This replaces the position given to Instantiate, so the coin starts at its anchor on the
    // origin.
    rt.SetAnchoredPosition3D({0, 0, 0});
    rt.sizeDelta = _sizeDeltaOrigin;
    rt.anchoredPosition = {0, 0};
    Vec2 hop{platform::Random::Range(-50.f, 20.f), platform::Random::Range(-50.f, -20.f)};
    Ref<StoreCoin> self(this);
    Ref<GameObject> flying(coin);
    TweenAnchored(rt, hop, _timeMoveCoin)->SetEase(platform::Ease::OutBack)->OnComplete([self, flying] {
        GameObject* c = flying.Get();
        if (!c) return;
        // If the counter has gone during the hop, nobody is left to land the coin, so it is
        // destroyed on the spot.
        if (StoreCoin* store = self.Get())
            store->Land(*c);
        else
            platform::Destroy(c);
    });
}

void StoreCoin::Land(GameObject& coin) {
    GameObject* icon = parentSpawn.Get();
    if (!icon) {
        platform::Destroy(&coin);
        return;
    }
    // The coin goes on from where its hop left it: only its frame of reference changes.
    RectTransform& rt = RectOf(coin);
    rt.SetParentKeepingScreenRect(&icon->transform());
    Vec2 iconSize = RectOf(*icon).sizeDelta;
    // An anchored position is relative to the parent, so after the change of parent {0, 0} means
    // the icon. The move ends 0.1 s before the size tween, whose end destroys the coin.
    TweenAnchored(rt, {0, 0}, std::max(0.f, _timeMoveCoin * 0.5f - 0.1f));
    Ref<GameObject> flying(&coin);
    TweenSize(rt, iconSize, _timeMoveCoin * 0.5f)->OnComplete([flying] {
        if (GameObject* c = flying.Get()) platform::Destroy(c);
    });
}

void StoreCoin::SetCoin(int amountCoin, int isIncress) {
    StartCoroutine(CountTo(amountCoin, isIncress));
}

platform::Coroutine StoreCoin::CountTo(int amountCoin, int isIncress) {
    float t = 0;
    // With timeInit at 0 or less the loop is skipped and the balance changes at once.
    while (t < timeInit) {
        t += platform::Time::deltaTime();
        float progress = timeInit > 0 ? std::min(t / timeInit, 1.f) : 1.f;
        auto balance = VariableSystem::ParseCoin(VariableSystem::currentCoin());
        // The balance is still the old one during the loop, so the progress is added on top: with
        // 500 coins, amountCoin 100 and a straight curve, half-way shows 550, or 450 when
        // isIncress is -1. It is read anew each frame, so coins gained elsewhere meanwhile are
        // included. An unreadable balance counts as 0.
        int64_t shown = static_cast<int64_t>(balance.value_or(0)) +
                        static_cast<int64_t>(isIncress) * static_cast<int64_t>(curve(progress) * amountCoin);
        // Chosen each frame, because the ad can come or go during the count.
        if (platform::Text* counter = (isMrec() ? txtCoinMrec : txtCoin).Get())
            counter->text = std::to_string(std::max<int64_t>(0, shown));
        co_await platform::NextFrame{};
    }
    // Widened before the multiplication so that it cannot overflow int. The sign picks the call,
    // since both take an unsigned amount.
    int64_t delta = static_cast<int64_t>(amountCoin) * isIncress;
    if (delta >= 0)
        VariableSystem::AddCoins(static_cast<uint64_t>(delta));
    else
        VariableSystem::MinusCoin(static_cast<uint64_t>(-delta));
    InitCoin();
}

}  // namespace EndlessRun::UiManager
