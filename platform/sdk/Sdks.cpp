/*
 * Ties one set of SDKs to the current world through a process-wide slot. Install hooks the set's
 * queue into that world's Completions phase, and Current installs simulators first when the slot
 * has no live set or belongs to another world. The slot holds only a weak pointer, so the hook's
 * capture decides how long the set lives. Reset unhooks the set, while ReloadSettings changes the
 * simulators in place.
 */
#include "platform/sdk/Sdks.h"

#include "platform/engine/World.h"
#include "platform/sdk/sim/BackupAdSimulator.h"
#include "platform/sdk/sim/ConsentSimulator.h"
#include "platform/sdk/sim/MediationSimulator.h"
#include "platform/sdk/sim/ReviewSimulator.h"

namespace platform::sdk {
namespace {

struct Slot {
    // The world's frame loop owns the set; this only finds it again.
    std::weak_ptr<SdkSet> set;
    // Only compared with the current world's address and never dereferenced, so it may outlast the
    // world it names.
    const World* world = nullptr;
    HookToken hook;
};

Slot& Shared() {
    static Slot slot;
    return slot;
}

}  // namespace

std::shared_ptr<SdkSet> Sdks::MakeSimulators() {
    auto set = std::make_shared<SdkSet>();
    SimSettings settings = ReadSimSettings();
    set->mediation = std::make_unique<MediationSimulator>(settings, set->queue, set->log);
    set->backup = std::make_unique<BackupAdSimulator>(settings, set->queue, set->log);
    set->consent = std::make_unique<ConsentSimulator>(settings, set->queue, set->log);
    set->review = std::make_unique<ReviewSimulator>(settings, set->queue, set->log);
    // The opener keeps a plain pointer to the log inside the set, so it must not outlive the set.
    set->urls = std::make_unique<RecordingUrlOpener>(&set->log);
    return set;
}

void Sdks::Install(std::shared_ptr<SdkSet> set) {
    World& world = World::Current();
    Slot& slot = Shared();
    if (auto old = slot.set.lock()) {
        // Answers still waiting in the old set are dropped here. Its hook is removed only when it
        // was added to this same world, since the token means nothing to another world's phases.
        old->queue->Clear();
        if (slot.world == &world) world.phases().Remove(slot.hook);
    }
    // Must come before the capture below moves `set` away, or the weak pointer would be empty.
    slot.set = set;
    slot.world = &world;
    // SDK answers enter the game where work from other threads does. The hook keeps the set
    // alive for as long as the world has it.
    slot.hook = world.phases().AddUnowned(
        FramePhase::Completions, [set = std::move(set)] { set->queue->Deliver(CallbackQueue::Now()); });
}

SdkSet& Sdks::Current() {
    Slot& slot = Shared();
    auto set = slot.set.lock();
    if (!set || slot.world != &World::Current()) {
        Install(MakeSimulators());
        // The lock succeeds now because the new hook owns the set, which also keeps the returned
        // reference valid after this local pointer is gone.
        set = slot.set.lock();
    }
    return *set;
}

void Sdks::ReloadSettings() {
    auto set = Shared().set.lock();
    if (!set || !World::HasCurrent() || Shared().world != &World::Current()) return;
    const SimSettings settings = ReadSimSettings();
    // The cast gives null for an SDK that is no simulator, such as one a test installed, and that
    // one is left as it is.
    if (auto* s = dynamic_cast<SimulatorBase*>(set->mediation.get())) s->settings() = settings;
    if (auto* s = dynamic_cast<SimulatorBase*>(set->backup.get())) s->settings() = settings;
    if (auto* s = dynamic_cast<SimulatorBase*>(set->consent.get())) s->settings() = settings;
    if (auto* s = dynamic_cast<SimulatorBase*>(set->review.get())) s->settings() = settings;
}

void Sdks::Reset() {
    Slot& slot = Shared();
    if (auto old = slot.set.lock()) {
        old->queue->Clear();
        if (World::HasCurrent() && slot.world == &World::Current())
            World::Current().phases().Remove(slot.hook);
    }
    slot.set.reset();
}

}  // namespace platform::sdk
