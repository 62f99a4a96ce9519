/*
 * Drives a game world frame by frame and carries components through waking, enabling, starting,
 * per-frame calls and destruction. Components sit in several lists addressed by stored index; one
 * that leaves only blanks its places, so walks by index stay valid, and ProcessDestroys closes the
 * gaps once enough have built up. Callbacks may create, move or destroy objects, so flags are set
 * before a callback runs and lists are read again after it. A destroyed object loses its handles
 * at once, while its memory waits in the graveyard until the outermost WalkScope ends.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/input/InputSystem.h"
#include "platform/log/Debug.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/TweenManager.h"

namespace platform {

namespace {
// Worlds nest like a stack: the constructor saves the value found here in previous_ and the
// destructor puts it back, so they must go in reverse order of creation.
World* g_current = nullptr;
}  // namespace

// One started routine. It lives behind a unique_ptr so its address holds while coroutines_ grows,
// which happens when a routine starts another from inside its own Step.
struct World::Running {
    CoroutineId id;
    Ref<Component> owner;
    Coroutine routine;
    bool executing = false;
    bool stopRequested = false;
    bool dead = false;

    // Drops the routine without resuming it.
    void Finish() {
        // Finish can be reached more than once; the guard keeps the owner's runningCoroutines_
        // from being lowered twice, which would make StopAllCoroutines skip routines that still
        // run.
        if (dead) return;
        dead = true;
        routine = Coroutine{};
        if (Component* c = owner.Get()) --c->runningCoroutines_;
    }
    // Runs the routine up to its next unfinished wait.
    void Step() {
        executing = true;
        bool done = routine.Advance();
        executing = false;
        if (done || stopRequested) Finish();
    }
    // A routine stopped from inside its own step ends once that step returns.
    void Stop() {
        // The routine must not be destroyed while its own code is on the call stack, so the
        // request is only noted here and Step acts on it.
        if (executing)
            stopRequested = true;
        else
            Finish();
    }
};

World::World()
    : previous_(g_current),
      activeScene_(std::make_unique<Scene>("Untitled", -1)),
      persistentScene_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      sceneManager_(std::make_unique<SceneManager>(*this)) {
    // Set before the subsystems below are built, so code run by their constructors can already use
    // Current().
    g_current = this;
    physics_ = std::make_unique<PhysicsWorld>(this);
    tweens_ = std::make_unique<TweenManager>();
    input_ = std::make_unique<InputSystem>(this);
}

World::~World() {
    // Tear down while still current so components' OnDestroy can reach the world.
    g_current = this;
    // The queue is shared, so another holder may keep it longer than the world lives; it is closed
    // before any object goes.
    completions_->Close();
    physics_->BeginTeardown();
    for (auto* scene : {activeScene_.get(), persistentScene_.get()}) {
        while (!scene->roots_.empty()) DestroyImmediate(scene->roots_.back().get());
    }
    // Whatever the remaining routines hold is released while tweens, input and physics still
    // exist.
    coroutines_.clear();
    tweens_.reset();
    input_.reset();
    physics_.reset();
    g_current = previous_;
}

World& World::Current() {
    // A hidden fallback world would outlive the handle table and hide the missing setup.
    if (!g_current) throw std::logic_error("no World exists: create a platform::World before making objects");
    return *g_current;
}
bool World::HasCurrent() {
    return g_current != nullptr;
}

// ---------------------------------------------------------------- frame loop

void World::Step(double dt) {
    // Written as a negated test so that NaN becomes 0 too, along with negative values.
    if (!(dt > 0)) dt = 0;
    unscaledDeltaTime_ = static_cast<float>(dt);
    // With dt 0.05 and a time scale of 0.5, deltaTime_ is 0.025 while unscaledDeltaTime_ stays
    // 0.05. At scale 0 game time stands still and no new fixed time builds up.
    deltaTime_ = static_cast<float>(dt * timeScale_);
    unscaledTime_ += dt;
    time_ += dt * timeScale_;
    ++frameCount_;

    sceneManager_->AdvanceLoads();
    phases_.Run(FramePhase::FrameStart);
    input_->BeginFrame();
    phases_.Run(FramePhase::AfterInput);
    completions_->Drain();
    phases_.Run(FramePhase::Completions);

    // Game time is saved up and spent in steps of 0.02. A frame of 0.05 runs two steps and leaves
    // 0.01; the next such frame starts from 0.06 and runs three.
    fixedAccumulator_ += dt * timeScale_;
    // A small slack keeps 0.02 + 0.02 + ... from dropping a step to rounding.
    for (int steps = 0; fixedAccumulator_ + 1e-9 >= kFixedStep; ++steps) {
        // With a cap of 10, a frame of 0.51 runs ten steps and has 0.31 left. That holds 15 whole
        // steps, so 0.30 is dropped and 0.01 stays for the next frame.
        if (steps >= maxFixedStepsPerFrame) {
            // Whole steps beyond the cap are dropped; the fraction still carries over.
            const double whole = std::floor((fixedAccumulator_ + 1e-9) / kFixedStep) * kFixedStep;
            droppedFixedTime_ += whole;
            fixedAccumulator_ -= whole;
            break;
        }
        fixedAccumulator_ -= kFixedStep;
        // While this is set, deltaTime() answers with the fixed step, both in FixedUpdate and in
        // callbacks that run inside the physics step.
        inFixedStep_ = true;
        ForEachLive(kFixedList, [](Component& c) { c.FixedUpdate(); });
        physics_->Step();
        inFixedStep_ = false;
    }
    phases_.Run(FramePhase::AfterPhysics);

    // Comes after the fixed steps, so a component started here gets its Update in this frame but
    // its first FixedUpdate in the next frame at the earliest.
    RunStarts();
    ForEachLive(kUpdateList, [](Component& c) { c.Update(); });
    TickCoroutines();
    tweens_->Update(deltaTime_, unscaledDeltaTime_);
    phases_.Run(FramePhase::AfterUpdate);
    ForEachLive(kLateList, [](Component& c) { c.LateUpdate(); });
    // Objects destroyed during Update or LateUpdate go here, before a scene switch. A Destroy
    // called from an EndOfFrame hook waits for the next frame.
    ProcessDestroys();
    sceneManager_->ApplyPendingSwitch();
    phases_.Run(FramePhase::EndOfFrame);
}

// The size is read anew on each turn because a callback may append. Unregister marks a blanked
// place kAsleep, so the null pointer there is never dereferenced.
template <class Fn>
void World::ForEachLive(CallList list, Fn&& fn) {
    // Index loop: components added during the walk are seen, but they have not started yet.
    // The flags beside the list say which entries to pass, so the walk touches only the
    // components it calls.
    const auto& items = calls_[list].items;
    const auto& skip = calls_[list].skip;
    for (size_t i = 0; i < items.size(); ++i) {
        if (skip[i]) continue;
        fn(*items[i]);
    }
}

void World::RunStarts() {
    // Start may create components that must also start before their first Update; they join the
    // end of the list. One switched on again during the walk goes back to its place, which the
    // walk may have passed already (then it starts next frame).
    runningStarts_ = true;
    for (startCursor_ = 0; startCursor_ < pendingStarts_.size(); ++startCursor_) {
        Component* c = pendingStarts_[startCursor_].component;
        if (!c || c->started_ || c->destroyed_) continue;
        // An inactive component keeps its entry for now; the sweep after the walk decides whether
        // it stays.
        if (!c->isActiveAndEnabled()) continue;
        // Set before Start runs, so a nested enable does not queue the component again.
        // RefreshCalls then opens its per-frame lists, which lets Update follow in the same frame.
        c->started_ = true;
        RefreshCalls(*c);
        c->pendingStart_ = false;
        // Its entry is done: the sweep below passes it without reading the component again.
        pendingStarts_[startCursor_].component = nullptr;
        // With no slot left, Unregister will not touch this entry if Start destroys the component.
        // The entry keeps its order number, so the list stays sorted for QueueStart's binary
        // search.
        c->startSlot_ = -1;
        c->Start();
    }
    runningStarts_ = false;
    // What is left waits for OnEnable: it comes back through QueueStart then.
    std::erase_if(pendingStarts_, [](const PendingStart& p) {
        Component* c = p.component;
        if (!c) return true;
        // Still enabled but not started: typically an entry inserted behind the cursor during the
        // walk. It stays for the next frame.
        if (!c->started_ && !c->destroyed_ && c->enabledCalled_) return false;
        // Clearing the flag lets EnableCallbacks queue the component again; its startOrder_ is
        // kept and leads it back to its old place.
        if (!c->started_ && !c->destroyed_) c->pendingStart_ = false;
        c->startSlot_ = -1;
        return true;
    });
    // The sweep moved entries down, so the slots stored in the components must be renumbered
    // before Unregister uses one.
    IndexPendingStarts(0);
}

void World::IndexPendingStarts(size_t from) {
    for (size_t i = from; i < pendingStarts_.size(); ++i)
        if (Component* c = pendingStarts_[i].component) c->startSlot_ = static_cast<int>(i);
}

void World::QueueStart(Component& c) {
    c.pendingStart_ = true;
    // Zero means never queued, since numbering starts at 1. A first-timer gets the highest number
    // so far, so appending keeps the list sorted.
    if (c.startOrder_ == 0) {
        c.startOrder_ = ++nextStartOrder_;
        c.startSlot_ = static_cast<int>(pendingStarts_.size());
        pendingStarts_.push_back({&c, c.startOrder_});
        return;
    }
    // A returning component is placed by its old number. With orders 1, 3, 4 waiting, number 2
    // goes in at index 1, and the entries for 3 and 4 move to slots 2 and 3.
    auto at = std::upper_bound(pendingStarts_.begin(), pendingStarts_.end(), c.startOrder_,
                               [](uint64_t order, const PendingStart& p) { return order < p.order; });
    const auto index = static_cast<size_t>(at - pendingStarts_.begin());
    pendingStarts_.insert(at, {&c, c.startOrder_});
    IndexPendingStarts(index);
    // An insertion at or before the cursor pushes the entry being processed up by one; the cursor
    // follows it.
    if (runningStarts_ && index <= startCursor_) ++startCursor_;
}

// ---------------------------------------------------------------- lifecycle

void World::Register(Component& c) {
    c.registryIndex_ = static_cast<int>(components_.size());
    components_.push_back(&c);
    if (c.pointerCallbacks_ & kCallsPointerHover) ++pointerHoverListeners_;
    // Lists are addressed directly by class id: id 7 with three lists present grows the table to
    // eight, some of them perhaps empty.
    if (c.typeId_ >= byType_.size()) byType_.resize(c.typeId_ + 1);
    TypeList& byType = byType_[c.typeId_];
    c.typeIndex_ = static_cast<int>(byType.items.size());
    byType.items.push_back(&c);
    for (int k = 0; k < kCallLists; ++k)
        if (c.callbacks_ & (1 << k)) {
            c.callIndex_[k] = static_cast<int>(calls_[k].items.size());
            calls_[k].items.push_back(&c);
            calls_[k].skip.push_back(kAsleep);  // not started yet
        }
}

// Blanks the component's places instead of erasing them, because erasing would shift the indices
// stored in other components and upset a walk in progress. The hole counts tell the compaction
// code when closing up pays off.
void World::Unregister(Component& c) {
    if (c.startSlot_ >= 0) {
        pendingStarts_[static_cast<size_t>(c.startSlot_)].component = nullptr;
        c.startSlot_ = -1;
    }
    if (c.registryIndex_ < 0) return;
    components_[static_cast<size_t>(c.registryIndex_)] = nullptr;
    c.registryIndex_ = -1;
    ++nullComponents_;
    if (c.pointerCallbacks_ & kCallsPointerHover) --pointerHoverListeners_;
    TypeList& byType = byType_[c.typeId_];
    byType.items[static_cast<size_t>(c.typeIndex_)] = nullptr;
    c.typeIndex_ = -1;
    ++byType.holes;
    if (NeedsCompacting(byType)) typeListsToCompact_ = true;
    for (int k = 0; k < kCallLists; ++k)
        if (c.callIndex_[k] >= 0) {
            calls_[k].items[static_cast<size_t>(c.callIndex_[k])] = nullptr;
            calls_[k].skip[static_cast<size_t>(c.callIndex_[k])] = kAsleep;
            c.callIndex_[k] = -1;
            ++calls_[k].holes;
        }
}

// Resting and asleep are separate bits. A component with both (3) that is enabled again drops to 1
// and is still passed until it wakes itself. Without a place in the Update list the call does
// nothing.
void World::RestFromUpdate(Component& c, bool resting) {
    const int at = c.callIndex_[kUpdateList];
    if (at < 0) return;
    uint8_t& skip = calls_[kUpdateList].skip[static_cast<size_t>(at)];
    skip = resting ? skip | kResting : skip & ~kResting;
}

// Recomputes the asleep bit from the component's flags, so it must be called after each change to
// started_, enabledCalled_ or destroyed_.
void World::RefreshCalls(const Component& c) {
    const bool asleep = !c.started_ || !c.enabledCalled_ || c.destroyed_;
    for (int k = 0; k < kCallLists; ++k)
        if (c.callIndex_[k] >= 0) {
            uint8_t& skip = calls_[k].skip[static_cast<size_t>(c.callIndex_[k])];
            skip = asleep ? skip | kAsleep : skip & ~kAsleep;
        }
}

void World::Wake(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    // Set before Awake so that an activation triggered from inside it cannot call Awake a second
    // time.
    c.awoken_ = true;
    c.Awake();
    // Checked after Awake, which may have disabled or destroyed the component or switched its
    // object off.
    if (c.enabled_ && !c.destroyed_ && c.owner_->activeInHierarchy()) EnableCallbacks(c);
}

// enabledCalled_ pairs the callbacks: OnEnable cannot run twice without an OnDisable between, and
// OnDisable runs only after an OnEnable.
void World::EnableCallbacks(Component& c) {
    if (c.enabledCalled_ || c.destroyed_) return;
    c.enabledCalled_ = true;
    RefreshCalls(c);
    if (!c.started_ && !c.pendingStart_) {
        // Without a Start of its own and off every per-frame list, nothing can tell whether it
        // started: it skips the wait (most of a soldier's parts are like that).
        constexpr uint8_t kWaitsForStart = kCallsStart | kCallsFixedUpdate | kCallsUpdate | kCallsLateUpdate;
        if (c.callbacks_ & kWaitsForStart)
            QueueStart(c);
        else
            c.started_ = true;
    }
    // Called after queuing, so components that OnEnable creates line up for Start behind this one.
    c.OnEnable();
}

void World::DisableCallbacks(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    RefreshCalls(c);
    c.OnDisable();
}

void World::OnActivated(GameObject& go) {
    // Index loop: Awake may add components to its own object.
    for (size_t i = 0; i < go.components_.size() && go.activeInHierarchy_; ++i) {
        Component& c = *go.components_[i];
        if (!c.awoken_)
            Wake(c);
        else if (c.enabled_)
            EnableCallbacks(c);
    }
}

void World::OnDeactivated(GameObject& go) {
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        // Deactivation ends the routines for good; switching the object on again does not resume
        // them.
        StopAllCoroutines(c);
        DisableCallbacks(c);
    }
}

CoroutineId World::StartCoroutine(Component& owner, Coroutine routine) {
    // Ids begin at 1, so 0 tells the caller that nothing was started.
    if (!routine.Valid()) return 0;
    if (!owner.gameObject().activeInHierarchy() || owner.destroyed_) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + owner.name() +
                        "' is inactive!");
        return 0;
    }
    auto r = std::make_unique<Running>();
    r->id = nextCoroutineId_++;
    r->owner = &owner;
    r->routine = std::move(routine);
    ++owner.runningCoroutines_;
    Running* raw = r.get();
    coroutines_.push_back(std::move(r));
    // The first stretch runs inside this call, up to the first unfinished wait. The routine may
    // already be over when the id is returned; stopping it then has no effect.
    raw->Step();
    return raw->id;
}

void World::StopCoroutine(CoroutineId id) {
    for (auto& r : coroutines_)
        if (r->id == id && !r->dead) r->Stop();
}

void World::StopAllCoroutines(const Component& owner) {
    // Switching off or destroying a tree asks this of every component; most own none.
    if (owner.runningCoroutines_ == 0) return;
    for (auto& r : coroutines_)
        if (!r->dead && r->owner.Get() == &owner) r->Stop();
}

size_t World::RunningCoroutineCount() const {
    size_t n = 0;
    for (auto& r : coroutines_) n += !r->dead;
    return n;
}

void World::TickCoroutines() {
    // New routines are only appended and nothing is erased before the walk ends, so the first
    // `count` places stay valid.
    size_t count = coroutines_.size();  // routines started during this walk wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        Running* r = coroutines_[i].get();
        if (r->dead) continue;
        Component* owner = r->owner.Get();
        // Only the object's activity is tested, not enabled_, so this check does not end the
        // routines of a component that is merely disabled.
        if (!owner || owner->destroyed_ || !owner->gameObject().activeInHierarchy()) {
            r->Finish();
            continue;
        }
        r->Step();
    }
    std::erase_if(coroutines_, [](const std::unique_ptr<Running>& r) { return r->dead && !r->executing; });
}

// ---------------------------------------------------------------- objects

GameObject* World::Attach(std::unique_ptr<GameObject> owned, GameObject* parent) {
    GameObject* go = owned.get();
    if (parent) {
        go->parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        // Only this branch records a scene; for a child, DontDestroyOnLoad climbs to the root and
        // reads it there.
        go->scene_ = activeScene_.get();
        activeScene_->roots_.push_back(std::move(owned));
    }
    return go;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    GameObject* go = Attach(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))), parent);
    buildShapes_.Made(*go);
    go->RefreshActiveInHierarchy();
    return go;
}

GameObject* World::Instantiate(const Template& t, GameObject* parent) {
    return Instantiate(t, Vec3{}, Quat{}, parent);
}

GameObject* World::Instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, t.name()));
    owned->constructing_ = true;
    GameObject* go = Attach(std::move(owned), parent);
    // The recipe and the activation below can run code that destroys the object, so the raw
    // pointer is trusted only after asking this handle.
    Ref<GameObject> alive(go);
    {
        // Our own copy: the recipe may reassign the variable `t` refers to.
        const Template recipe = t;
        // Its destructor ends the shaping even when the recipe throws.
        struct Shaping {
            BuildShapes& shapes;
            size_t mark;
            ~Shaping() { shapes.End(mark); }
        } shaping{buildShapes_, buildShapes_.Begin(recipe, *go)};
        recipe.Build(*go);
    }
    if (!alive) return nullptr;  // the recipe destroyed its own root
    // Position and rotation are world values, applied after the recipe like a placed copy.
    if (!(position == Vec3{})) go->transform().SetPosition(position);
    // A rotation equal to Quat{}, like a position equal to Vec3{}, counts as not given and leaves
    // what the recipe set. The overload without a placement relies on this.
    if (!(rotation == Quat{})) go->transform().SetRotation(rotation);
    go->constructing_ = false;
    go->RefreshActiveInHierarchy();
    // Activation may have destroyed the object; the handle then gives null instead of a stale
    // pointer.
    return alive.Get();
}

void World::Destroy(Object* o, float delay) {
    if (!o) return;
    if (delay > 0) {
        // Due in game time, so a time scale of 0 holds it back. destroyRequested_ stays clear, so
        // a plain Destroy can still remove the object sooner.
        timedDestroys_.push_back({Ref<Object>(o), time_ + delay});
        return;
    }
    if (o->destroyRequested_) return;
    o->destroyRequested_ = true;
    endOfFrameDestroys_.emplace_back(o);
}

// The order is fixed: routines stop, OnDisable runs, then destroyed_ is set and OnDestroy follows.
// Setting the flag first keeps a Destroy made inside OnDestroy from notifying again. A component
// that never woke gets no OnDestroy.
void World::NotifyDestroyComponent(Component& c) {
    if (c.destroyed_) return;
    StopAllCoroutines(c);
    DisableCallbacks(c);
    bool woke = c.awoken_;
    c.destroyed_ = true;
    RefreshCalls(c);
    if (woke) c.OnDestroy();
}

void World::NotifyDestroyTree(GameObject& go) {
    if (go.destroying_) return;
    WalkScope walk(*this);
    go.destroying_ = true;
    go.destroyRequested_ = true;
    for (size_t i = 0; i < go.components_.size(); ++i) NotifyDestroyComponent(*go.components_[i]);
    // A callback may move or destroy siblings: look at the same index again when the list changed
    // there (notifying is idempotent).
    for (size_t i = 0; i < go.children_.size();) {
        GameObject* child = go.children_[i].get();
        NotifyDestroyTree(*child);
        // With children A, B, C, if A's callback destroys B, A is still at index 0 and the walk
        // goes on to C. If A itself is moved away, B now sits at index 0 and is visited next.
        if (i < go.children_.size() && go.children_[i].get() == child) ++i;
    }
}

// Takes the owning pointer out of the parent's list or a scene's roots and hands it to the caller,
// or returns null when no list holds the object.
std::unique_ptr<GameObject> World::Detach(GameObject& go) {
    // From the back: crowds lose their newest members first, so a bulk removal stays linear.
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& v) -> std::unique_ptr<GameObject> {
        for (auto it = v.end(); it != v.begin();) {
            --it;
            if (it->get() == &go) {
                auto owned = std::move(*it);
                v.erase(it);
                return owned;
            }
        }
        return nullptr;
    };
    if (go.parent_) return take(go.parent_->children_);
    for (auto* s : {activeScene_.get(), persistentScene_.get()})
        if (auto owned = take(s->roots_)) return owned;
    return nullptr;
}

// Covers the whole subtree, so Refs to its parts read empty even though the memory may live on
// until the walk ends.
void World::ReleaseHandles(GameObject& go) {
    HandleTable::Remove(go.handle_);
    for (auto& c : go.components_) HandleTable::Remove(c->handle_);
    for (auto& child : go.children_) ReleaseHandles(*child);
}

void World::DestroyImmediate(Object* o) {
    if (!o) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        if (go->destroying_) return;
        WalkScope walk(*this);
        Ref<GameObject> alive(go);
        NotifyDestroyTree(*go);
        // Happens when a callback destroys a parent: releasing the parent's handles reaches this
        // object too, and it travels to the graveyard inside the parent.
        if (!alive) return;  // an OnDestroy already removed it
        auto owned = Detach(*go);
        ReleaseHandles(*go);
        if (owned) graveyard_.push_back(std::move(owned));  // freed as this walk ends
        return;
    }
    if (auto* c = dynamic_cast<Component*>(o)) {
        if (c->destroyed_ && c->registryIndex_ < 0) return;
        Ref<Component> alive(c);
        {
            // This scope closes before walking() is asked below, so that test sees only walks
            // begun by a caller.
            WalkScope walk(*this);
            NotifyDestroyComponent(*c);
        }
        if (!alive) return;
        GameObject* owner = c->owner_;
        if (owner->destroying_) return;  // goes with its object
        HandleTable::Remove(c->handle_);
        if (walking()) {
            removedComponents_.push_back(c);
            return;
        }
        auto& v = owner->components_;
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->get() == c) {
                // Moved out first, so the component's destructor runs after the list is consistent
                // again and physics has been told.
                auto owned = std::move(*it);
                v.erase(it);
                physics_->ComponentsChanged(*owner);
                break;
            }
    }
}

void World::EndWalk() {
    // Nothing was freed during the walk, so every owner here still exists; objects that went
    // afterwards take their components with them.
    while (!removedComponents_.empty() || !graveyard_.empty()) {
        // Freeing can run destructors that queue more, so each round works on its own copy and the
        // loop repeats until both lists are empty. Components go before objects because their
        // owner, possibly in the graveyard, is still read.
        auto removed = std::move(removedComponents_);
        removedComponents_.clear();
        for (Component* c : removed) {
            GameObject* owner = c->owner_;
            if (owner->destroying_) continue;
            auto& v = owner->components_;
            for (auto it = v.begin(); it != v.end(); ++it)
                if (it->get() == c) {
                    auto owned = std::move(*it);
                    v.erase(it);
                    physics_->ComponentsChanged(*owner);
                    break;
                }
        }
        auto dead = std::move(graveyard_);
        graveyard_.clear();
        dead.clear();
    }
}

void World::ProcessDestroys() {
    if (!timedDestroys_.empty()) {
        std::vector<Timed> due;
        std::erase_if(timedDestroys_, [&](const Timed& t) {
            if (!t.target) return true;
            // The slack lets rounding in time_ not delay a removal by a frame: Destroy(o, 2) at
            // time 10 goes in the first frame that reaches 12, within a millionth of a second.
            if (t.due <= time_ + 1e-6) {
                due.push_back(t);
                return true;
            }
            return false;
        });
        for (auto& t : due) Destroy(t.target.Get());
    }
    // Destroying may queue more (OnDestroy destroying others); those go in the same frame.
    while (!endOfFrameDestroys_.empty()) {
        // DestroyImmediate can append to the queue through OnDestroy, so the batch is walked apart
        // from it. An entry whose target is already gone gives null, which is ignored.
        auto batch = std::move(endOfFrameDestroys_);
        endOfFrameDestroys_.clear();
        for (auto& r : batch) DestroyImmediate(r.Get());
    }
    // Compacting waits for more than 256 holes that also make up over half the list: of 600
    // places, 300 holes are left alone and 301 are closed up.
    if (nullComponents_ > 256 && nullComponents_ * 2 > components_.size()) {
        std::erase(components_, nullptr);
        // The order of adding is kept, because the lookups by class compare registryIndex_ to tell
        // which component came first.
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = static_cast<int>(i);
        nullComponents_ = 0;
    }
    CompactCallLists();
    CompactTypeLists();
}

void World::CompactTypeLists() {
    // Only a removal can make a list worth compacting: the hundreds of class lists are looked at
    // in the frames after one did.
    if (!typeListsToCompact_) return;
    typeListsToCompact_ = false;
    for (TypeList& list : byType_) {
        if (!NeedsCompacting(list)) continue;
        std::erase(list.items, nullptr);
        for (size_t i = 0; i < list.items.size(); ++i) list.items[i]->typeIndex_ = static_cast<int>(i);
        list.holes = 0;
    }
}

void World::CompactCallLists() {
    for (int k = 0; k < kCallLists; ++k) {
        Calls& list = calls_[k];
        if (list.holes <= 256 || list.holes * 2 <= list.items.size()) continue;
        size_t kept = 0;
        for (size_t i = 0; i < list.items.size(); ++i) {
            if (!list.items[i]) continue;
            // Entry and flags move down together; kept never exceeds i, so nothing unread is
            // overwritten.
            list.items[kept] = list.items[i];
            list.skip[kept] = list.skip[i];
            list.items[kept]->callIndex_[k] = static_cast<int>(kept);
            ++kept;
        }
        list.items.resize(kept);
        list.skip.resize(kept);
        list.holes = 0;
    }
}

// Works on the whole tree: given a child, it moves the topmost ancestor. Ownership of the root
// passes between the two lists without any callback.
void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    GameObject* root = go;
    while (root->parent_) root = root->parent_;
    if (root->scene_ == persistentScene_.get()) return;
    auto& v = activeScene_->roots_;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == root) {
            root->scene_ = persistentScene_.get();
            persistentScene_->roots_.push_back(std::move(*it));
            v.erase(it);
            return;
        }
}

std::vector<GameObject*> World::AllRoots() const {
    std::vector<GameObject*> out;
    for (auto& r : activeScene_->roots_) out.push_back(r.get());
    for (auto& r : persistentScene_->roots_) out.push_back(r.get());
    return out;
}

void World::SwitchScene(std::unique_ptr<Scene> next) {
    while (!activeScene_->roots_.empty()) DestroyImmediate(activeScene_->roots_.back().get());
    // The old scene stays active until it is empty, so a root created by an OnDestroy during the
    // switch lands there and is destroyed as well.
    activeScene_ = std::move(next);
    sceneLoadTime_ = time_;
}

// ---------------------------------------------------------------- application events

void World::SetApplicationFocus(bool hasFocus) {
    // Walks by index because a handler may add components, which are then told too; places left by
    // removed ones are null.
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->awoken_ && c->gameObject().activeInHierarchy())
            c->OnApplicationFocus(hasFocus);
}

void World::SetApplicationPause(bool paused) {
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->awoken_ && c->gameObject().activeInHierarchy())
            c->OnApplicationPause(paused);
    phases_.Run(paused ? FramePhase::ApplicationPause : FramePhase::ApplicationResume);
}

void World::ApplicationQuit() {
    // Unlike focus and pause, this also reaches woken components on inactive objects.
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->awoken_) c->OnApplicationQuit();
    phases_.Run(FramePhase::ApplicationQuit);
}

// ---------------------------------------------------------------- free helpers

GameObject* Instantiate(const Template& t, GameObject* parent) {
    return World::Current().Instantiate(t, parent);
}
GameObject* Instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent) {
    return World::Current().Instantiate(t, position, rotation, parent);
}
void Destroy(Object* o, float delay) {
    // Current() is called before the pointer is looked at, so with no World even a null argument
    // throws.
    World::Current().Destroy(o, delay);
}
void DestroyImmediate(Object* o) {
    World::Current().DestroyImmediate(o);
}
void DontDestroyOnLoad(GameObject* go) {
    World::Current().DontDestroyOnLoad(go);
}

}  // namespace platform
