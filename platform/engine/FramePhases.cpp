/*
 * Stores hooks per frame phase and calls them in the order they were added. An entry is marked
 * when it is removed or its owner is found gone, and the erasing waits until no walk of that list
 * is running. Hooks added during a walk collect in a second list, which Settle then merges into
 * the main one. One id counter serves all phases, so a token needs no phase to find its entry.
 */
#include "platform/engine/FramePhases.h"

#include <utility>

namespace platform {

const char* ToString(FramePhase phase) {
    switch (phase) {
        case FramePhase::FrameStart:
            return "FrameStart";
        case FramePhase::AfterInput:
            return "AfterInput";
        case FramePhase::Completions:
            return "Completions";
        case FramePhase::AfterPhysics:
            return "AfterPhysics";
        case FramePhase::AfterUpdate:
            return "AfterUpdate";
        case FramePhase::EndOfFrame:
            return "EndOfFrame";
        case FramePhase::SceneLoaded:
            return "SceneLoaded";
        case FramePhase::ApplicationPause:
            return "ApplicationPause";
        case FramePhase::ApplicationResume:
            return "ApplicationResume";
        case FramePhase::ApplicationQuit:
            return "ApplicationQuit";
    }
    return "?";
}

HookToken FramePhases::Add(FramePhase phase, Ref<Object> owner, Hook hook) {
    if (!owner) return {};
    return Insert(phase, true, owner.GetHandle(), std::move(hook));
}

HookToken FramePhases::AddUnowned(FramePhase phase, Hook hook) {
    return Insert(phase, false, Handle{}, std::move(hook));
}

HookToken FramePhases::Insert(FramePhase phase, bool owned, Handle owner, Hook hook) {
    if (!hook) return {};
    List& list = lists_[static_cast<int>(phase)];
    Entry e{nextId_++, owned, owner, std::move(hook)};
    const HookToken token{e.id};
    // A walk in progress holds a reference into `entries`; new hooks wait beside it.
    (list.walking ? list.added : list.entries).push_back(std::move(e));
    return token;
}

bool FramePhases::Alive(const Entry& e) const {
    return !e.removed && (!e.owned || HandleTable::Get(e.owner) != nullptr);
}

bool FramePhases::Remove(HookToken token) {
    if (!token) return false;
    for (List& list : lists_)
        for (auto* v : {&list.entries, &list.added})
            for (Entry& e : *v)
                if (e.id == token.id) {
                    // Read before marking, so a second Remove, or one after the owner died,
                    // returns false.
                    const bool was = Alive(e);
                    e.removed = true;
                    list.dirty = true;
                    // During a walk this entry may be the hook now running; erasing it would
                    // destroy the function under its own call.
                    if (!list.walking) Settle(list);
                    return was;
                }
    return false;
}

size_t FramePhases::Count(FramePhase phase) const {
    const List& list = lists_[static_cast<int>(phase)];
    size_t n = 0;
    for (auto* v : {&list.entries, &list.added})
        for (const Entry& e : *v) n += Alive(e);
    return n;
}

void FramePhases::Run(FramePhase phase) {
    List& list = lists_[static_cast<int>(phase)];
    // A depth rather than a flag: if a hook runs the same phase again, the count goes 1, 2, 1, and
    // the inner walk leaves settling to the outer.
    ++list.walking;
    // Index loop over the entries present at the start; added ones wait in `added`.
    const size_t count = list.entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = list.entries[i];
        if (e.removed) continue;
        if (e.owned && !HandleTable::Get(e.owner)) {
            e.removed = true;
            list.dirty = true;
            continue;
        }
        e.hook();
    }
    if (--list.walking == 0) Settle(list);
}

void FramePhases::Settle(List& list) {
    if (list.dirty) {
        // Removed entries go before the merge, so a hook added and removed within one walk never
        // reaches entries.
        std::erase_if(list.entries, [](const Entry& e) { return e.removed; });
        std::erase_if(list.added, [](const Entry& e) { return e.removed; });
        list.dirty = false;
    }
    for (Entry& e : list.added) list.entries.push_back(std::move(e));
    list.added.clear();
}

}  // namespace platform
