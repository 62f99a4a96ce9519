/*
 * Folds values byte by byte into one running 64-bit hash, with each overload ending in Bytes. The
 * order of calls counts, so runs to be compared must add the same things in the same order.
 */
#include "platform/engine/StateHash.h"

#include <cstring>

#include "platform/engine/World.h"

namespace platform {

void StateHash::Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash_ ^= p[i];
        hash_ *= 1099511628211ull;
    }
}

void StateHash::Add(uint64_t v) {
    Bytes(&v, sizeof v);
}

void StateHash::Add(float v) {
    if (v == 0) v = 0;  // -0 and +0 are the same pose
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    Bytes(&bits, sizeof bits);
}

void StateHash::Add(std::string_view text) {
    // The length goes first so that "ab" then "c" feeds different bytes from "a" then "bc".
    Add(static_cast<uint64_t>(text.size()));
    Bytes(text.data(), text.size());
}

void StateHash::Add(const Vec3& v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
}

void StateHash::Add(const Quat& q) {
    Add(q.x);
    Add(q.y);
    Add(q.z);
    Add(q.w);
}

void StateHash::AddPoses(const GameObject& go) {
    Add(go.name());
    Add(static_cast<uint64_t>(go.activeInHierarchy()));
    const Transform& t = go.transform();
    Add(t.position());
    Add(t.rotation());
    Add(t.lossyScale());
    // The child count marks where a subtree ends; without it, a child and a following sibling
    // could feed the same bytes.
    Add(static_cast<uint64_t>(go.children().size()));
    for (const auto& child : go.children()) AddPoses(*child);
}

void StateHash::AddPoses(const World& world) {
    world.ForEachRoot([&](GameObject& root) { AddPoses(root); });
}

}  // namespace platform
