#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace platform {
namespace {

// Sections: keys and axes | registration | step | broadphase | delivery | queries

constexpr int kEnter = 0, kStay = 1, kExit = 2;
// How many colliders ahead the step's and the ray casts' walks ask for memory.
constexpr size_t kAhead = 8;

// The lower serial goes in the high half, so sorting keys sorts pairs by their first collider.
uint64_t PairKey(uint32_t s, uint32_t t) {
    uint32_t lo = std::min(s, t), hi = std::max(s, t);
    return (uint64_t{lo} << 32) | hi;
}
uint32_t LowSerial(uint64_t key) {
    return static_cast<uint32_t>(key >> 32);
}

float Lo(const Aabb& b, int axis) {
    return axis == 0 ? b.min.x : (axis == 1 ? b.min.y : b.min.z);
}
float Hi(const Aabb& b, int axis) {
    return axis == 0 ? b.max.x : (axis == 1 ? b.max.y : b.max.z);
}

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A shape placed by a broken transform (NaN, infinity) takes part in nothing.
bool Usable(const Aabb& b) {
    return Finite(b.min) && Finite(b.max);
}

}  // namespace

GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.Get();
    return c ? &c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    Collider* c = collider.Get();
    return c ? &c->transform() : nullptr;
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders_) {
        c->physics_ = nullptr;
        c->slot_ = -1;
    }
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Add(Collider& c) {
    if (c.physics_) return;
    c.physics_ = this;
    c.slot_ = static_cast<int>(colliders_.size());
    c.serial_ = ++nextSerial_;
    c.contactKeys_.clear();
    c.receiversFresh_ = false;
    colliders_.push_back(&c);
    layers_.push_back(static_cast<uint8_t>(c.gameObject().layer()));
    shapes_.Add(c);
    Proxy& p = proxies_.emplace_back();
    p.collider = &c;
    p.object = &c.gameObject();
    p.serial = c.serial_;
    orderDirty_ = true;
}

void PhysicsWorld::Remove(Collider& c, bool notify) {
    if (c.physics_ != this) return;
    notify = notify && !tearingDown_;
    auto slot = static_cast<size_t>(c.slot_);
    colliders_[slot] = colliders_.back();
    colliders_[slot]->slot_ = c.slot_;
    colliders_.pop_back();
    layers_[slot] = layers_.back();
    layers_.pop_back();
    shapes_.Remove(slot);
    proxies_[slot] = proxies_.back();
    proxies_.pop_back();
    c.physics_ = nullptr;
    c.slot_ = -1;
    orderDirty_ = true;
    if (c.contactKeys_.empty()) return;
    // Key order: the survivors hear in the order they registered.
    leaving_.assign(c.contactKeys_.begin(), c.contactKeys_.end());
    c.contactKeys_.clear();
    std::sort(leaving_.begin(), leaving_.end());
    for (uint64_t key : leaving_) {
        Contact& k = *contacts_.find(key);
        const bool leavingIsA = LowSerial(key) == c.serial_;
        if (leavingIsA)
            Unlink(*k.cb, k.atB);
        else
            Unlink(*k.ca, k.atA);
        if (notify && (leavingIsA ? k.enteredB : k.enteredA))
            events_.push_back({EventKind::Exit, key, k.a, k.b, !leavingIsA, leavingIsA, false});
        contacts_.erase(key);
    }
    // Outside a step the survivor hears now, while the leaving collider can still be named.
    if (notify) Deliver();
}

void PhysicsWorld::Link(Contact& k, uint64_t key) {
    k.atA = static_cast<uint32_t>(k.ca->contactKeys_.size());
    k.ca->contactKeys_.push_back(key);
    k.atB = static_cast<uint32_t>(k.cb->contactKeys_.size());
    k.cb->contactKeys_.push_back(key);
}

// Takes the key at `at` out of c's list; the last key fills the gap, and its contact learns so.
void PhysicsWorld::Unlink(Collider& c, uint32_t at) {
    auto& keys = c.contactKeys_;
    const uint64_t moved = keys.back();
    keys[at] = moved;
    keys.pop_back();
    if (at == keys.size()) return;
    Contact& m = *contacts_.find(moved);
    (LowSerial(moved) == c.serial_ ? m.atA : m.atB) = at;
}

void PhysicsWorld::Reparenting(const GameObject& go, const GameObject* newParent) {
    // Any body counts, even one switched off: it might come back on without another move.
    auto bodyFrom = [](const GameObject* g) {
        for (; g; g = g->parent())
            for (const auto& c : g->components())
                if (ComponentCast<Rigidbody>(c.get())) return true;
        return false;
    };
    if (bodyFrom(go.parent()) || bodyFrom(newParent)) BodiesChanged();
}

void PhysicsWorld::ComponentsChanged(const GameObject& go) {
    for (const auto& component : go.components())
        if (auto* c = ComponentCast<Collider>(component.get()); c && c->physics_ == this) {
            c->receiversFresh_ = false;
            proxies_[static_cast<size_t>(c->slot_)].callsKnown = false;
            ++receiversVersion_;
        }
}

void PhysicsWorld::LayerChanged(const GameObject& go) {
    for (const auto& component : go.components())
        if (auto* c = ComponentCast<Collider>(component.get()); c && c->physics_ == this)
            layers_[static_cast<size_t>(c->slot_)] = static_cast<uint8_t>(go.layer());
}

Rigidbody::~Rigidbody() {
    // A collider may have found it before its OnEnable ran (an Awake asking): forget it either way.
    gameObject().world().physics().BodiesChanged();
}

void Rigidbody::OnEnable() {
    physics_ = &gameObject().world().physics();
    ++physics_->bodies_;
    physics_->BodiesChanged();
}

void Rigidbody::OnDisable() {
    if (physics_) {
        --physics_->bodies_;
        physics_->BodiesChanged();
    }
    physics_ = nullptr;
}

// ---------------------------------------------------------------- step

void PhysicsWorld::Step() {
    ++step_;
    BuildProxies();
    found_.clear();
    if (broadphase_ == Broadphase::AllPairs)
        AllPairs();
    else
        SortAndSweep();
    std::sort(found_.begin(), found_.end(), [](const Found& x, const Found& y) { return x.key < y.key; });

    touches_.clear();
    quietVersion_ = receiversVersion_;
    for (const Found& f : found_) {
        auto [made, inserted] = contacts_.try_emplace(f.key);
        Contact& k = *made;
        if (inserted) {
            Collider* ci = proxies_[static_cast<size_t>(f.i)].collider;
            Collider* cj = proxies_[static_cast<size_t>(f.j)].collider;
            if (ci->serial_ > cj->serial_) std::swap(ci, cj);
            k.a = ci;
            k.b = cj;
            k.ca = ci;
            k.cb = cj;
            Link(k, f.key);
        }
        k.seenStep = step_;
        Proxy& pi = proxies_[static_cast<size_t>(f.i)];
        Proxy& pj = proxies_[static_cast<size_t>(f.j)];
        const bool quiet =
            k.enteredA && k.enteredB && !((CallsOf(pi) | CallsOf(pj)) & kCallsTriggerStay);
        touches_.push_back({EventKind::Touch, f.key, k.a, k.b, false, false, quiet});
    }

    stale_.clear();
    for (size_t n = 0; n < contacts_.size(); ++n)
        if (contacts_.valueAt(n).seenStep != step_) stale_.push_back(contacts_.keyAt(n));
    std::sort(stale_.begin(), stale_.end());
    for (uint64_t key : stale_) {
        Contact& k = *contacts_.find(key);
        Unlink(*k.ca, k.atA);
        Unlink(*k.cb, k.atB);
        if (k.enteredA || k.enteredB)
            events_.push_back({EventKind::Exit, key, k.a, k.b, k.enteredA, k.enteredB, false});
        contacts_.erase(key);
    }
    events_.insert(events_.end(), touches_.begin(), touches_.end());
    Deliver();
}

void PhysicsWorld::BuildProxies() {
    for (int a = 0; a < 3; ++a) centreSum_[a] = centreSqSum_[a] = 0;
    const size_t n = colliders_.size();
    boxes_.resize(n);
    triggerFlag_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // Colliders and their objects lie all over the heap, and each read leads to the next:
        // ask for those a few places ahead early, so the waits overlap.
        if (i + kAhead < n) {
            const auto* next = reinterpret_cast<const char*>(colliders_[i + kAhead]);
            const auto* pose = reinterpret_cast<const char*>(&proxies_[i + kAhead].object->transform());
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
            __builtin_prefetch(pose);
            __builtin_prefetch(pose + 64);
        }
        Collider* c = colliders_[i];
        Proxy& p = proxies_[i];
        p.shape = c->ToWorld(p.object->transform().worldPose());
        Aabb& box = boxes_[i];
        box = BoundsOf(p.shape);
        triggerFlag_[i] = c->isTrigger;
        if (!Usable(box)) {
            // An empty box sorts last and overlaps nothing; NaN would break the sort.
            constexpr float inf = std::numeric_limits<float>::infinity();
            box = {{inf, inf, inf}, {-inf, -inf, -inf}};
            continue;
        }
        for (int a = 0; a < 3; ++a) {
            double mid = 0.5 * (static_cast<double>(Lo(box, a)) + Hi(box, a));
            centreSum_[a] += mid;
            centreSqSum_[a] += mid * mid;
        }
    }
}

// ---------------------------------------------------------------- broadphase

void PhysicsWorld::SortAndSweep() {
    const size_t n = proxies_.size();
    if (n < 2) return;

    // Sweep along the axis with the widest spread of centres; switch only on a clear winner so
    // the order is not rebuilt from scratch every step.
    double var[3];
    for (int a = 0; a < 3; ++a) {
        double mean = centreSum_[a] / static_cast<double>(n);
        var[a] = centreSqSum_[a] / static_cast<double>(n) - mean * mean;
    }
    int best = static_cast<int>(std::max_element(var, var + 3) - var);
    if (best != axis_ && var[best] > 1.5 * var[axis_]) {
        axis_ = best;
        orderDirty_ = true;
    }
    const int axis = axis_;
    lo_.resize(n);
    for (size_t i = 0; i < n; ++i) lo_[i] = Lo(boxes_[i], axis);

    auto key = [&](int idx) { return lo_[static_cast<size_t>(idx)]; };
    auto fullSort = [&] {
        std::sort(order_.begin(), order_.end(), [&](int x, int y) { return key(x) < key(y); });
    };
    if (orderDirty_ || order_.size() != n) {
        order_.resize(n);
        std::iota(order_.begin(), order_.end(), 0);
        fullSort();
        orderDirty_ = false;
    } else {
        // Frame-to-frame motion keeps the order nearly sorted: insertion sort is linear then.
        // A teleport (a level restart) would make it quadratic, so give up past a budget.
        size_t budget = 8 * n + 64, moves = 0;
        bool overBudget = false;
        for (size_t i = 1; i < n && !overBudget; ++i) {
            int v = order_[i];
            float kv = key(v);
            size_t j = i;
            while (j > 0 && key(order_[j - 1]) > kv) {
                order_[j] = order_[j - 1];
                --j;
                if (++moves > budget) {
                    overBudget = true;
                    break;
                }
            }
            order_[j] = v;
        }
        if (overBudget) fullSort();
    }

    // Two open lists: every collider meets the open triggers, only triggers meet the open solids,
    // so solid-solid pairs are never looked at. Solids that ended are dropped when a trigger walks
    // the list, which touches each of them at most once more.
    activeTriggers_.clear();
    activeSolids_.clear();
    auto walk = [&](std::vector<Open>& open, int idx, const Aabb& box, float lo) {
        for (size_t k = 0; k < open.size();) {
            const Open& other = open[k];
            if (other.hi < lo) {
                open[k] = open.back();
                open.pop_back();
                continue;
            }
            if (other.box.Overlaps(box)) ConsiderOverlapping(other.idx, idx);
            ++k;
        }
    };
    for (int idx : order_) {
        const Aabb& box = boxes_[static_cast<size_t>(idx)];
        const float lo = lo_[static_cast<size_t>(idx)];
        walk(activeTriggers_, idx, box, lo);
        const Open entry{box, Hi(box, axis), idx};
        if (triggerFlag_[static_cast<size_t>(idx)]) {
            walk(activeSolids_, idx, box, lo);
            activeTriggers_.push_back(entry);
        } else {
            activeSolids_.push_back(entry);
        }
    }
}

void PhysicsWorld::AllPairs() {
    const int n = static_cast<int>(proxies_.size());
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (triggerFlag_[static_cast<size_t>(i)] || triggerFlag_[static_cast<size_t>(j)]) Consider(i, j);
}

bool PhysicsWorld::BodyKnown(const Proxy& p) const {
    return p.bodyEpoch == bodyEpoch_ && (p.bodyEnabled || p.bodyStep == step_);
}

const Rigidbody* PhysicsWorld::BodyOf(Proxy& p) {
    // What attachedRigidbody answers, without a look at the collider or the body: nothing changes
    // it until bodies change (BodiesChanged), since a body that had its OnEnable goes through
    // OnDisable before it stops counting. One found before its OnEnable is asked about each step.
    if (BodyKnown(p)) return p.body;
    p.body = p.collider->attachedRigidbody();
    p.bodyEpoch = bodyEpoch_;
    p.bodyStep = step_;
    p.bodyEnabled = !p.body || p.body->physics_;
    return p.body;
}

uint8_t PhysicsWorld::CallsOf(Proxy& p) {
    if (!p.callsKnown) {
        p.collider->TriggerReceivers();
        p.calls = p.collider->receiverCalls_;
        p.callsKnown = true;
    }
    return p.calls;
}

void PhysicsWorld::Consider(int i, int j) {
    if (boxes_[static_cast<size_t>(i)].Overlaps(boxes_[static_cast<size_t>(j)])) ConsiderOverlapping(i, j);
}

// Boxes known to overlap.
void PhysicsWorld::ConsiderOverlapping(int i, int j) {
    Proxy& a = proxies_[static_cast<size_t>(i)];
    Proxy& b = proxies_[static_cast<size_t>(j)];
    if (a.object == b.object) return;
    // One body before the exact test: a soldier's own striking volume always overlaps its body.
    if (bodies_ > 0) {
        // Ask the side already looked at first (a trigger meets many in a step): when it has no
        // body, the other need not be looked at.
        Proxy& first = BodyKnown(a) || !BodyKnown(b) ? a : b;
        Proxy& second = &first == &a ? b : a;
        const Rigidbody* body = BodyOf(first);
        if (body && body == BodyOf(second)) return;
    }
    if (!Overlap(a.shape, b.shape)) return;
    found_.push_back({PairKey(a.serial, b.serial), i, j});
}

// ---------------------------------------------------------------- delivery

void PhysicsWorld::Deliver() {
    if (delivering_) return;  // the running loop below picks up what callbacks add
    World::WalkScope walk(world_);
    delivering_ = true;
    struct Reset {
        PhysicsWorld& w;
        ~Reset() {
            w.events_.clear();
            w.delivering_ = false;
        }
    } reset{*this};
    for (size_t i = 0; i < events_.size(); ++i) {
        if (events_[i].quiet && receiversVersion_ == quietVersion_) continue;
        Event e = events_[i];  // callbacks may grow the list
        Dispatch(e);
    }
}

void PhysicsWorld::Dispatch(const Event& e) {
    if (e.kind == EventKind::Exit) {
        if (e.toA) Send(e.a, e.b, kExit);
        if (e.toB) Send(e.b, e.a, kExit);
        return;
    }
    // Look the pair up before each side: the first side's callbacks may have ended it.
    for (int side = 0; side < 2; ++side) {
        Contact* k = contacts_.find(e.key);
        if (!k) return;
        bool& entered = side == 0 ? k->enteredA : k->enteredB;
        int what = entered ? kStay : kEnter;
        entered = true;
        if (side == 0)
            Send(e.a, e.b, what);
        else
            Send(e.b, e.a, what);
    }
}

void PhysicsWorld::Send(const Ref<Collider>& selfRef, const Ref<Collider>& otherRef, int what) {
    Collider* self = selfRef.Get();
    if (!self || !otherRef) return;
    const uint8_t call = what == kEnter ? kCallsTriggerEnter : (what == kStay ? kCallsTriggerStay : kCallsTriggerExit);
    // Most stays reach nobody: the collider alone can tell, without a look at its object.
    const auto& listening = self->TriggerReceivers();
    if (!(self->receiverCalls_ & call)) return;
    GameObject& go = self->gameObject();
    if (!go.activeInHierarchy()) return;
    receivers_.clear();
    for (const auto& r : listening)
        if ((r.calls & call) && !r.component->isDestroyed()) receivers_.emplace_back(r.component);
    if (receivers_.empty()) return;
    Ref<GameObject> object(&go);
    // Delivery never nests (see Deliver), so one receiver list serves every call.
    for (size_t i = 0; i < receivers_.size(); ++i) {
        Component* c = receivers_[i].Get();
        Collider* other = otherRef.Get();
        if (!other || !object || !object->activeInHierarchy()) return;
        if (!c) continue;
        if (what == kEnter)
            c->OnTriggerEnter(*other);
        else if (what == kStay)
            c->OnTriggerStay(*other);
        else
            c->OnTriggerExit(*other);
    }
}

// ---------------------------------------------------------------- queries

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask mask,
                                                bool includeTriggers) const {
    Vec3 dir = ray.direction.Normalized();
    if (dir.SqrLength() == 0 || !(maxDistance >= 0) || !Finite(ray.origin)) return std::nullopt;
    const RayCull cull(ray.origin, dir, maxDistance);
    std::optional<RaycastHit> best;
    float bestDistance = maxDistance;
    const size_t n = colliders_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) shapes_.Prefetch(i + kAhead, colliders_[i + kAhead]);
        if (!mask.Contains(layers_[i])) continue;
        Collider* c = colliders_[i];
        if (!includeTriggers && c->isTrigger) continue;
        const ColliderShapes::Entry* e = shapes_.ForRay(i, *c, cull);
        if (!e) continue;
        auto h = RaycastShape(e->shape, ray.origin, dir, bestDistance);
        if (!h || (best && h->distance >= best->distance)) continue;
        bestDistance = h->distance;
        best = RaycastHit{c, ray.origin + dir * h->distance, h->normal, h->distance};
    }
    return best;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                                 bool includeTriggers) const {
    std::vector<RaycastHit> out;
    Vec3 dir = ray.direction.Normalized();
    if (dir.SqrLength() == 0 || !(maxDistance >= 0) || !Finite(ray.origin)) return out;
    const RayCull cull(ray.origin, dir, maxDistance);
    std::vector<uint32_t> serials;
    const size_t n = colliders_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) shapes_.Prefetch(i + kAhead, colliders_[i + kAhead]);
        if (!mask.Contains(layers_[i])) continue;
        Collider* c = colliders_[i];
        if (!includeTriggers && c->isTrigger) continue;
        const ColliderShapes::Entry* e = shapes_.ForRay(i, *c, cull);
        if (!e) continue;
        if (auto h = RaycastShape(e->shape, ray.origin, dir, maxDistance)) {
            out.push_back(RaycastHit{c, ray.origin + dir * h->distance, h->normal, h->distance});
            serials.push_back(c->serial_);
        }
    }
    // Ties go to the collider registered first, so equal distances keep a fixed order.
    std::vector<size_t> idx(out.size());
    std::iota(idx.begin(), idx.end(), 0);
    std::sort(idx.begin(), idx.end(), [&](size_t x, size_t y) {
        if (out[x].distance != out[y].distance) return out[x].distance < out[y].distance;
        return serials[x] < serials[y];
    });
    std::vector<RaycastHit> sorted;
    sorted.reserve(out.size());
    for (size_t k : idx) sorted.push_back(out[k]);
    return sorted;
}

std::vector<Collider*> PhysicsWorld::Overlapping(const WorldShape& probe, LayerMask mask,
                                                 bool includeTriggers) const {
    std::vector<Collider*> out;
    Aabb box = BoundsOf(probe);
    for (size_t i = 0; i < colliders_.size(); ++i) {
        if (!mask.Contains(layers_[i])) continue;
        Collider* c = colliders_[i];
        if (!includeTriggers && c->isTrigger) continue;
        const ColliderShapes::Entry& e = shapes_.Get(i, *c);
        if (e.usable && e.box.Overlaps(box) && Overlap(e.shape, probe)) out.push_back(c);
    }
    std::sort(out.begin(), out.end(),
              [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; });
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                                   bool includeTriggers) const {
    if (!Finite(center) || !(radius >= 0)) return {};
    WorldShape probe;
    probe.kind = ShapeKind::Sphere;
    probe.center = center;
    probe.radius = radius;
    return Overlapping(probe, mask, includeTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation,
                                                LayerMask mask, bool includeTriggers) const {
    if (!Finite(center) || !Finite(halfExtents)) return {};
    WorldShape probe;
    probe.kind = ShapeKind::Box;
    probe.center = center;
    Quat q = orientation.Normalized();
    probe.axis[0] = q * Vec3{1, 0, 0};
    probe.axis[1] = q * Vec3{0, 1, 0};
    probe.axis[2] = q * Vec3{0, 0, 1};
    probe.half = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    return Overlapping(probe, mask, includeTriggers);
}

}  // namespace platform
