#pragma once
// The world runs the frame loop and owns every scene, object, timed sequence and subsystem.
//
// Step(dt) runs one frame, in this order (phase hooks, FramePhases.h, in capitals):
//   scene loads -> FRAMESTART -> input -> AFTERINPUT -> completions from other threads, COMPLETIONS
//   -> fixed steps (FixedUpdate, triggers; at most maxFixedStepsPerFrame) -> AFTERPHYSICS -> Start
//   -> Update -> timed sequences -> tweens -> AFTERUPDATE -> LateUpdate -> delayed and deferred
//   destruction -> scene switch -> ENDOFFRAME
// Fixed steps: kFixedStep seconds of game time each. A frame longer than the cap allows (a stall)
// runs the cap's worth and drops the rest of the physics time; droppedFixedTime() counts it.
//
// One World is "current" at a time; the static helpers (Time, Instantiate, Destroy, Find...)
// talk to it. Tests make their own World, which becomes current for its lifetime. Using those
// helpers with no World is a programming error: Current() throws std::logic_error.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/BuildShapes.h"
#include "platform/engine/Completions.h"
#include "platform/engine/FramePhases.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Template.h"
#include "platform/math/Quat.h"
#include "platform/sequence/Coroutine.h"

namespace platform {

class PhysicsWorld;
class TweenManager;
class InputSystem;

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The one fixed step of physics and FixedUpdate.
    static constexpr double kFixedStep = 0.02;
    // Fixed steps one frame may run (0.2 s of game time); the rest of a longer frame is dropped.
    static constexpr int kDefaultMaxFixedSteps = 10;

    // Throws std::logic_error when no World exists.
    static World& Current();
    static bool HasCurrent();

    // dt in seconds of real time; headless runs pass a fixed step.
    void Step(double dt);

    // --- time
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime() : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return static_cast<float>(kFixedStep); }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    uint64_t frameCount() const { return frameCount_; }
    double timeSinceLevelLoad() const { return time_ - sceneLoadTime_; }
    int maxFixedStepsPerFrame = kDefaultMaxFixedSteps;
    // Game seconds of physics skipped by the cap since the world started.
    double droppedFixedTime() const { return droppedFixedTime_; }
    int targetFrameRate = 60;
    // Graphics quality the settings chose: 1 high, 0 low.
    int qualityLevel = 1;
    bool quitRequested = false;

    // --- objects
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
    GameObject* Instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent = nullptr);
    // Removes the object or component at the end of the frame, or after `delay` seconds of game time.
    void Destroy(Object* o, float delay = 0);
    // Removes it now: OnDisable / OnDestroy run, the object leaves its parent (child counts drop)
    // and every Ref to it reads empty at once. Inside an engine walk (activation, deactivation,
    // destruction, trigger delivery, pointer routing) the memory, and a component's place in its
    // object's list, are released when the outermost walk ends, so the walk never touches freed
    // memory. See "What a callback may do" in Component.h.
    void DestroyImmediate(Object* o);
    void DontDestroyOnLoad(GameObject* go);
    // A component whose Update has nothing to do can rest: the Update walk passes its place without
    // touching it until it wakes, at the same place in the order. Nothing else changes (it stays
    // enabled); the component itself says when it wakes. Idle crowds have thousands of these.
    void RestFromUpdate(Component& c, bool resting);
    // Some component of the world (alive or about to go) has a class that overrides OnPointerEnter
    // or OnPointerExit: the input layer then follows what a held finger is over on every frame.
    bool HasPointerHoverListeners() const { return pointerHoverListeners_ > 0; }

    // Lookups by class read only the lists of the classes that are a T, and answer in the order
    // the components were added, as a walk over every component would.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* best = nullptr;
        int bestIndex = 0;
        ForEachListOf<T>([&](const std::vector<Component*>& items) {
            for (Component* c : items)
                if (Qualifies(c, includeInactive)) {
                    if (best && c->registryIndex_ > bestIndex) return;
                    if (auto* t = ComponentCast<T>(c)) {
                        best = t;
                        bestIndex = c->registryIndex_;
                        return;
                    }
                }
        });
        return best;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<std::pair<int, T*>> found;
        int lists = 0;
        ForEachListOf<T>([&](const std::vector<Component*>& items) {
            ++lists;
            for (Component* c : items)
                if (Qualifies(c, includeInactive))
                    if (auto* t = ComponentCast<T>(c)) found.emplace_back(c->registryIndex_, t);
        });
        // Each list is in the order of adding; several classes interleave.
        if (lists > 1)
            std::sort(found.begin(), found.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T*> out;
        out.reserve(found.size());
        for (auto& f : found) out.push_back(f.second);
        return out;
    }
    // Every root of every loaded scene, persistent scene last.
    std::vector<GameObject*> AllRoots() const;
    // The same walk without a list; `fn` must not add or remove roots.
    template <class Fn>
    void ForEachRoot(Fn&& fn) const {
        for (auto& r : activeScene_->roots_) fn(*r);
        for (auto& r : persistentScene_->roots_) fn(*r);
    }

    // --- timed sequences
    CoroutineId StartCoroutine(Component& owner, Coroutine routine);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines(const Component& owner);
    size_t RunningCoroutineCount() const;

    // --- application events
    void SetApplicationFocus(bool hasFocus);
    void SetApplicationPause(bool paused);
    void ApplicationQuit();

    // Marks an engine walk of the tree or of a component list (engine code only; nests).
    class WalkScope {
      public:
        explicit WalkScope(World& w) : WalkScope(&w) {}
        explicit WalkScope(World* w) : world_(w) {
            if (w) ++w->walkDepth_;
        }
        ~WalkScope() {
            if (world_ && --world_->walkDepth_ == 0) world_->EndWalk();
        }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;

      private:
        World* world_;
    };
    bool walking() const { return walkDepth_ > 0; }

    // --- hooks for code that is not a component, and completions from other threads
    FramePhases& phases() { return phases_; }
    const std::shared_ptr<CompletionQueue>& completions() const { return completions_; }

    // --- subsystems
    SceneManager& sceneManager() { return *sceneManager_; }
    PhysicsWorld& physics() { return *physics_; }
    TweenManager& tweens() { return *tweens_; }
    InputSystem& input() { return *input_; }

  private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class Transform;

    // Lifecycle plumbing.
    void Register(Component& c);
    void Unregister(Component& c);
    void Wake(Component& c);
    void EnableCallbacks(Component& c);
    void DisableCallbacks(Component& c);
    void OnActivated(GameObject& go);
    void OnDeactivated(GameObject& go);
    void NotifyDestroyTree(GameObject& go);
    void NotifyDestroyComponent(Component& c);
    // Hangs a new object under `parent`, or at the root of the active scene.
    GameObject* Attach(std::unique_ptr<GameObject> owned, GameObject* parent);
    std::unique_ptr<GameObject> Detach(GameObject& go);
    void RunStarts();
    void QueueStart(Component& c);
    enum CallList { kFixedList, kUpdateList, kLateList, kCallLists };
    template <class Fn>
    void ForEachLive(CallList list, Fn&& fn);
    void CompactCallLists();
    void CompactTypeLists();
    static bool Qualifies(const Component* c, bool includeInactive) {
        return c && !c->destroyed_ && (includeInactive || c->gameObject().activeInHierarchy());
    }
    // Calls fn(list) for the list of each class whose members may be a T (classes not made by
    // AddComponent always: their members are asked one by one).
    template <class T, class Fn>
    void ForEachListOf(Fn&& fn) const {
        using U = std::remove_cv_t<T>;
        if constexpr (std::is_same_v<U, Component>) {
            fn(components_);
        } else {
            const ComponentTypeId to = ComponentTypeOf<U>();
            for (ComponentTypeId id = 0; id < byType_.size(); ++id) {
                const TypeList& list = byType_[id];
                if (list.items.size() == list.holes) continue;
                if (id != kUnknownComponentType) {
                    int32_t offset = ComponentTypes::Offset(id, to);
                    if (offset == ComponentTypes::kUnasked) {
                        // Asked once through any member; ComponentCast remembers the answer.
                        for (Component* c : list.items)
                            if (c) {
                                ComponentCast<U>(c);
                                break;
                            }
                        offset = ComponentTypes::Offset(id, to);
                    }
                    if (offset == ComponentTypes::kNotA) continue;
                }
                fn(list.items);
            }
        }
    }
    void TickCoroutines();
    void ProcessDestroys();
    void SwitchScene(std::unique_ptr<Scene> next);
    void EndWalk();
    static void ReleaseHandles(GameObject& go);

    World* previous_;
    double time_ = 0, unscaledTime_ = 0, sceneLoadTime_ = 0, fixedAccumulator_ = 0;
    double droppedFixedTime_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
    bool inFixedStep_ = false;
    uint64_t frameCount_ = 0;

    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    std::vector<Component*> components_;
    size_t nullComponents_ = 0;
    size_t pointerHoverListeners_ = 0;
    // The same components by class id, in registration order (null where one left).
    struct TypeList {
        std::vector<Component*> items;
        size_t holes = 0;
    };
    std::vector<TypeList> byType_;
    static bool NeedsCompacting(const TypeList& list) {
        return list.holes > 256 && list.holes * 2 > list.items.size();
    }
    bool typeListsToCompact_ = false;  // some list of byType_ may need it
    // Components whose class overrides FixedUpdate / Update / LateUpdate, in registration order
    // (null where one left).
    struct Calls {
        std::vector<Component*> items;
        // Beside items, so the walk reads no component it passes: kResting, kAsleep (not
        // started, switched off or destroyed: RefreshCalls keeps it after each of those changes).
        std::vector<uint8_t> skip;
        size_t holes = 0;
    };
    Calls calls_[kCallLists];
    static constexpr uint8_t kResting = 1, kAsleep = 2;
    void RefreshCalls(const Component& c);
    // Components waiting for Start, in the order they first did. One switched off before its Start
    // leaves the list and comes back to the same place when it is switched on again. A component
    // knows its entry (startSlot_) and empties it as it goes, so the entries need no handles.
    struct PendingStart {
        Component* component;
        uint64_t order;
    };
    void IndexPendingStarts(size_t from);
    std::vector<PendingStart> pendingStarts_;
    uint64_t nextStartOrder_ = 0;
    size_t startCursor_ = 0;  // RunStarts' place in pendingStarts_
    bool runningStarts_ = false;

    struct Running;
    std::vector<std::unique_ptr<Running>> coroutines_;
    CoroutineId nextCoroutineId_ = 1;

    struct Timed {
        Ref<Object> target;
        double due;
    };
    std::vector<Timed> timedDestroys_;
    std::vector<Ref<Object>> endOfFrameDestroys_;

    // Destroyed inside a walk, freed when the outermost walk ends.
    int walkDepth_ = 0;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<Component*> removedComponents_;  // still in their object's list until then

    std::unique_ptr<SceneManager> sceneManager_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<InputSystem> input_;
    FramePhases phases_;
    BuildShapes buildShapes_;
    std::shared_ptr<CompletionQueue> completions_ = std::make_shared<CompletionQueue>();
};

// Engine-style free helpers on the current world.
GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
GameObject* Instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent = nullptr);
void Destroy(Object* o, float delay = 0);
void DestroyImmediate(Object* o);
void DontDestroyOnLoad(GameObject* go);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace platform
