/*
 * Turns requests to move, rotate, scale or hop a transform into a getter and setter pair run by a
 * Tweener. The public functions pick the space, axis or mode, and the helpers build the lambdas.
 * These hold a bare Transform pointer, so the target set in Make and JumpTween::Create is what
 * keeps them from running once the object is gone.
 */
#include "platform/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/tween/Tweener.h"

namespace platform::tween {
namespace {

enum class Space { World, Local };

// T has to be named at the call, as in Make<Vec3>, because it cannot be deduced from a lambda.
template <class T>
TweenHandle Make(Transform& t, std::function<T()> get, std::function<void(T)> set, T to, float duration) {
    return Tweener<T>::Create(std::move(get), std::move(set), to, duration)->SetTarget(&t.gameObject());
}

TweenHandle Move(Transform& t, Space space, Vec3 to, float duration) {
    Transform* p = &t;
    if (space == Space::World)
        return Make<Vec3>(
            t, [p] { return p->position(); }, [p](Vec3 v) { p->SetPosition(v); }, to, duration);
    return Make<Vec3>(
        t, [p] { return p->localPosition(); }, [p](Vec3 v) { p->SetLocalPosition(v); }, to, duration);
}

// One axis moves; the other two keep whatever they are each frame.
TweenHandle MoveAxis(Transform& t, Space space, float Vec3::*axis, float to, float duration) {
    Transform* p = &t;
    bool world = space == Space::World;
    auto read = [p, world] { return world ? p->position() : p->localPosition(); };
    auto get = [read, axis] { return read().*axis; };
    // Reads the whole vector again at each step and replaces one part: at (1, 2, 3), setting y to
    // 5 writes (1, 5, 3). A DOMoveX and a DOMoveZ can therefore run on one transform together.
    auto set = [p, world, read, axis](float v) {
        Vec3 cur = read();
        cur.*axis = v;
        world ? p->SetPosition(cur) : p->SetLocalPosition(cur);
    };
    return Make<float>(t, get, set, to, duration);
}

TweenHandle Rotate(Transform& t, Space space, Vec3 euler, float duration, RotateMode mode) {
    Transform* p = &t;
    bool world = space == Space::World;
    // Euler angles are blended as plain numbers here, so 350 to 10 about y turns back through 340
    // degrees, where the quaternion path below goes forward 20. A quaternion cannot express the
    // 720 degree spin, since that is the same orientation as 0.
    if (mode == RotateMode::FastBeyond360) {
        auto get = [p, world] { return world ? p->eulerAngles() : p->localEulerAngles(); };
        auto set = [p, world](Vec3 e) { world ? p->SetEulerAngles(e) : p->SetLocalEulerAngles(e); };
        return Make<Vec3>(t, get, set, euler, duration);
    }
    auto get = [p, world] { return world ? p->rotation() : p->localRotation(); };
    auto set = [p, world](Quat q) { world ? p->SetRotation(q) : p->SetLocalRotation(q); };
    return Make<Quat>(t, get, set, Quat::Euler(euler), duration);
}

// Hops ride on top of the straight move: a parabola per hop over the eased progress.
class JumpTween final : public Tweener<Vec3> {
  public:
    JumpTween(Key k, Getter g, Setter s, Vec3 end, float duration, float power, int jumps)
        : Tweener<Vec3>(k, std::move(g), std::move(s), end, duration),
          power_(power),
          jumps_(jumps < 1 ? 1 : jumps) {}

    // Builds the object itself instead of calling Make, which creates a plain Tweener without the
    // hops.
    static TweenHandle Create(Transform& t, Space space, Vec3 end, float power, int jumps, float duration) {
        Transform* p = &t;
        bool world = space == Space::World;
        auto get = [p, world] { return world ? p->position() : p->localPosition(); };
        auto set = [p, world](Vec3 v) { world ? p->SetPosition(v) : p->SetLocalPosition(v); };
        auto tw = std::make_shared<JumpTween>(Key{}, get, set, end, duration, power, jumps);
        return Register(std::move(tw))->SetTarget(&t.gameObject());
    }

  protected:
    // Two jumps at eased 0.25 give phase 0.5 and hop 0.5, so 4 * 0.5 * 0.5 = 1 adds the full
    // power. At eased 0.5 and 1 the hop is 0 and the object is back on the line.
    void Apply(const Sample& s) override {
        Vec3 v = ValueAt(s);
        // Clamped so that an ease overshooting 1 adds no extra hop: phase stays at jumps_, a whole
        // number, and the rise is 0.
        double phase = std::clamp(static_cast<double>(s.eased), 0.0, 1.0) * jumps_;
        double hop = phase - std::floor(phase);
        v.y += power_ * static_cast<float>(4 * hop * (1 - hop));
        setter_(v);
    }

  private:
    float power_;
    int jumps_;
};

}  // namespace

TweenHandle DOMove(Transform& t, Vec3 to, float duration) {
    return Move(t, Space::World, to, duration);
}
TweenHandle DOMoveX(Transform& t, float to, float duration) {
    return MoveAxis(t, Space::World, &Vec3::x, to, duration);
}
TweenHandle DOMoveY(Transform& t, float to, float duration) {
    return MoveAxis(t, Space::World, &Vec3::y, to, duration);
}
TweenHandle DOMoveZ(Transform& t, float to, float duration) {
    return MoveAxis(t, Space::World, &Vec3::z, to, duration);
}
TweenHandle DOLocalMove(Transform& t, Vec3 to, float duration) {
    return Move(t, Space::Local, to, duration);
}
TweenHandle DOLocalMoveX(Transform& t, float to, float duration) {
    return MoveAxis(t, Space::Local, &Vec3::x, to, duration);
}
TweenHandle DOLocalMoveY(Transform& t, float to, float duration) {
    return MoveAxis(t, Space::Local, &Vec3::y, to, duration);
}
TweenHandle DOLocalMoveZ(Transform& t, float to, float duration) {
    return MoveAxis(t, Space::Local, &Vec3::z, to, duration);
}

TweenHandle DORotate(Transform& t, Vec3 eulerDegrees, float duration, RotateMode mode) {
    return Rotate(t, Space::World, eulerDegrees, duration, mode);
}
TweenHandle DOLocalRotate(Transform& t, Vec3 eulerDegrees, float duration, RotateMode mode) {
    return Rotate(t, Space::Local, eulerDegrees, duration, mode);
}

TweenHandle DOScale(Transform& t, Vec3 to, float duration) {
    Transform* p = &t;
    return Make<Vec3>(
        t, [p] { return p->localScale(); }, [p](Vec3 v) { p->SetLocalScale(v); }, to, duration);
}
// The axes end equal even from an uneven start: going from (1, 2, 1) to 2, y holds still while x
// and z grow.
TweenHandle DOScale(Transform& t, float to, float duration) {
    return DOScale(t, Vec3{to, to, to}, duration);
}

TweenHandle DOJump(Transform& t, Vec3 endPosition, float jumpPower, int numJumps, float duration) {
    return JumpTween::Create(t, Space::World, endPosition, jumpPower, numJumps, duration);
}
// Height is added to the local y, so under a tilted parent the hops lean with it.
TweenHandle DOLocalJump(Transform& t, Vec3 endPosition, float jumpPower, int numJumps, float duration) {
    return JumpTween::Create(t, Space::Local, endPosition, jumpPower, numJumps, duration);
}

}  // namespace platform::tween
