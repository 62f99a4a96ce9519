#pragma once
// A fingerprint of game state for determinism checks (same seed, same game): FNV-1a over what is
// added, floats by their bit patterns, so any difference at all shows. AddPoses walks every
// object of the world in tree order: name, active flag, world position, rotation and scale.
#include <cstdint>
#include <string_view>

namespace platform {

class World;
class GameObject;
struct Vec3;
struct Quat;

class StateHash {
  public:
    void Add(uint64_t v);
    void Add(float v);
    void Add(std::string_view text);
    void Add(const Vec3& v);
    void Add(const Quat& q);
    void AddPoses(const World& world);
    void AddPoses(const GameObject& go);
    uint64_t value() const { return hash_; }

  private:
    void Bytes(const void* data, size_t size);
    uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace platform
