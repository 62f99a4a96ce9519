/*
 * Plays a burst of coins in world space as one coroutine. The end point is worked out once, when
 * the burst starts; coins are then launched at a fixed interval, and after a last wait the target
 * pulses before the caller's callback runs. Each coin carries its own chain of tweens and destroys
 * itself, so the coroutine goes by time alone and keeps no list of coins.
 */
#include "screens/SpawnMoveCoin.h"

#include <algorithm>
#include <cstdio>

#include "core/SharedInstance.h"
#include "platform/log/Debug.h"
#include "platform/random/Random.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/RectTransform.h"

namespace EndlessRun::UiManager {

using platform::GameObject;
using platform::Ref;
using platform::Vec3;

namespace {

// The pulse loops without end, so it is killed first: a tween still running would overwrite the
// scale set here. Killing it can leave the object at a size between 1 and 1.3, hence the reset.
void ResetPulse(GameObject& go) {
    platform::tween::Kill(&go);
    go.transform().SetLocalScale({1, 1, 1});
}

}  // namespace

void SpawnMoveCoin::Awake() {
    SharedInstance::Register(instance, this);
}

void SpawnMoveCoin::OnDisable() {
    // The sequence stops with the object: a pulse it started must not run on for good.
    if (GameObject* t = target.Get()) ResetPulse(*t);
}

void SpawnMoveCoin::callBackSpawnMove() {
    const GameObject* from = intial.Get();
    StartCoinMove(from ? from->transform().position() : transform().position(), [] {});
}

Vec3 SpawnMoveCoin::EndPoint() const {
    const GameObject* t = target.Get();
    const platform::Camera* cam = Cam.Get();
    if (!t || !cam) return transform().position();
    Vec3 screen;
    if (t->GetComponent<platform::RectTransform>()) {
        platform::Vec2 centre = platform::RectTransform::ScreenRectOf(*t).center();
        screen = {centre.x, centre.y, 0};
    } else {
        screen = cam->WorldToScreenPoint(t->transform().position());
    }
    // Only the depth is replaced: the screen x and y stay those of the target, so the point lies
    // behind or in front of it on the same line of sight, level with the burst.
    screen.z = cam->WorldToScreenPoint(transform().position()).z;
    return cam->ScreenToWorldPoint(screen);
}

void SpawnMoveCoin::StartCoinMove(Vec3 initial, std::function<void()> onComplete) {
    Vec3 end = EndPoint();
    char line[160];
    std::snprintf(line, sizeof line, "SpawnMoveCoin: %d coins from (%.2f, %.2f, %.2f) to (%.2f, %.2f, %.2f)",
                  _amountCoinSpawn, initial.x, initial.y, initial.z, end.x, end.y, end.z);
    platform::Debug::Log(line);
    StartCoroutine(MoveCoin(initial, end, std::move(onComplete)));
}

platform::Coroutine SpawnMoveCoin::MoveCoin(Vec3 initial, Vec3 end, std::function<void()> onComplete) {
    for (int i = 0; i < _amountCoinSpawn; ++i) {
        // Without a valid prefab the waits still run, so the pulse and onComplete come at their
        // usual time.
        if (CoinPrefab.Valid()) Launch(initial, end);
        co_await platform::WaitForSeconds{_timeSpawnCoin};
    }
    co_await platform::WaitForSeconds{_timeMoveCoin};
    // The target is looked up again after each wait, as it may have been destroyed in between.
    if (GameObject* t = target.Get()) {
        ResetPulse(*t);
        t->transform().SetLocalScale({1.3f, 1.3f, 1.3f});
        platform::tween::DOScale(t->transform(), 1.f, 0.1f)
            ->SetEase(platform::Ease::Linear)
            ->SetLoops(-1, platform::LoopType::Yoyo);
    }
    co_await platform::WaitForSeconds{timeInit};
    if (GameObject* t = target.Get()) ResetPulse(*t);
    if (onComplete) onComplete();
}

void SpawnMoveCoin::Launch(Vec3 initial, Vec3 end) {
    GameObject* coin = platform::Instantiate(CoinPrefab, initial, platform::Quat::Identity(), &gameObject());
    coin->transform().SetPosition(initial);
    // The hop goes up to 0.5 units sideways and 0.3 to 0.5 down, and takes its depth from this
    // component, not from `initial`.
    Vec3 hop{initial.x + platform::Random::Range(-0.5f, 0.5f), initial.y + platform::Random::Range(-0.5f, -0.3f),
             transform().position().z};
    Ref<GameObject> flying(coin);
    const float half = _timeMoveCoin * 0.5f;
    platform::tween::DOMove(coin->transform(), hop, _timeMoveCoin)
        ->SetEase(platform::Ease::OutBack)
        ->OnComplete([flying, end, half] {
            GameObject* c = flying.Get();
            if (!c) return;
            // The move ends 0.1 s before the shrink that destroys the coin: with _timeMoveCoin
            // 0.6, half is 0.3 and the move takes 0.2. The max keeps the duration from going
            // negative when _timeMoveCoin is under 0.2.
            platform::tween::DOMove(c->transform(), end, std::max(0.f, half - 0.1f));
            platform::tween::DOScale(c->transform(), 0.5f, half)->OnComplete([flying] {
                if (GameObject* gone = flying.Get()) platform::Destroy(gone);
            });
        });
}

}  // namespace EndlessRun::UiManager
