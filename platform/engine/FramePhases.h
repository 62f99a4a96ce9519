#pragma once
// Named points of World::Step where code that is not a component runs: the preference store's
// periodic flush, a front end's bookkeeping, a network manager reacting to finished requests.
// They replace public listener lists, so nobody walks or edits another's callbacks.
//
// One frame, in order (see World.h for what runs between them):
//   FrameStart    scene loads advanced, before input is read
//   AfterInput    this frame's touches are built and pointer events routed
//   Completions   work finished on other threads is delivered (Completions.h), then these hooks
//   AfterPhysics  every fixed step of the frame has run (FixedUpdate, trigger events)
//   AfterUpdate   Update, timed sequences and tweens have run; LateUpdate comes next
//   EndOfFrame    LateUpdate, destruction and the scene switch are done
// Outside the frame's order: SceneLoaded (a scene was built and is the active one; the scene
// switch at the end of a frame, or Boot), ApplicationPause / ApplicationResume (after the
// components' OnApplicationPause) and ApplicationQuit (after OnApplicationQuit).
//
// Ownership: Add ties a hook to an owner's Ref; once the owner is destroyed the hook no longer
// runs and is dropped. AddUnowned is for services that outlive every scene object (the runtime's
// store flush); it lives until Remove. Every Add returns a token; Remove(token) ends the hook.
//
// What a hook may do: anything a component callback may, including adding hooks (they first run
// the next time their phase comes round) and removing any hook, itself too (a removed hook is not
// called again; its function object is released after the walk). Main thread only.
// A steady frame allocates nothing here.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Object.h"

namespace platform {

enum class FramePhase : uint8_t {
    FrameStart,
    AfterInput,
    Completions,
    AfterPhysics,
    AfterUpdate,
    EndOfFrame,
    SceneLoaded,
    ApplicationPause,
    ApplicationResume,
    ApplicationQuit,
};
inline constexpr int kFramePhaseCount = 10;
const char* ToString(FramePhase phase);

// Names one hook; the default token names none.
struct HookToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const HookToken&) const = default;
};

class FramePhases {
  public:
    using Hook = std::function<void()>;

    FramePhases() = default;
    FramePhases(const FramePhases&) = delete;
    FramePhases& operator=(const FramePhases&) = delete;

    // Runs `hook` each time `phase` comes round while `owner` exists. An empty owner or hook adds
    // nothing and returns an empty token.
    HookToken Add(FramePhase phase, Ref<Object> owner, Hook hook);
    HookToken AddUnowned(FramePhase phase, Hook hook);
    // False when the token names no live hook (already removed, owner gone, or never added).
    bool Remove(HookToken token);
    // Hooks that would run now (owners alive, not removed).
    size_t Count(FramePhase phase) const;

    // Called by World at each phase.
    void Run(FramePhase phase);

  private:
    struct Entry {
        uint64_t id;
        bool owned;
        Handle owner;
        Hook hook;
        bool removed = false;
    };
    struct List {
        std::vector<Entry> entries;
        std::vector<Entry> added;  // while this list is being walked
        int walking = 0;
        bool dirty = false;
    };
    HookToken Insert(FramePhase phase, bool owned, Handle owner, Hook hook);
    bool Alive(const Entry& e) const;
    static void Settle(List& list);

    List lists_[kFramePhaseCount];
    uint64_t nextId_ = 1;
};

}  // namespace platform
