#pragma once
// Friendly soldiers waiting on the track; each one joins the crowd when the crowd touches it.
#include <vector>

#include "platform/engine/Engine.h"

class GroupFriendlyRun : public platform::Component {
  public:
    enum class KindOfFriendly : int { Type1 = 0, Type2, Type3, Type4, Type5, Type6, Type7 };
    enum class Position : int { left = 0, middle = 1, right = 2 };

    int numberFriendly = 0;
    float destinyPopulation = 1;
    platform::Template enemyMeleePrefab;
    platform::Template enemyRangedPrefab;
    KindOfFriendly kindOfFriendly = KindOfFriendly::Type1;
    Position position = Position::middle;
    // Two staggered rows of five across the road, for the ten-soldier kinds.
    std::vector<platform::Vec3> tenPos{{-4, 0, 1.5f}, {-2, 0, 1.5f},  {0, 0, 1.5f},   {2, 0, 1.5f},
                                       {4, 0, 1.5f},  {-3, 0, -1.5f}, {-1, 0, -1.5f}, {1, 0, -1.5f},
                                       {3, 0, -1.5f}, {0, 0, -3}};

    void Start() override;

    void SpawnFriendly();
    platform::Vec3 CharacterPosition(int posNumber) const;

  private:
    void Spawn(const platform::Template& prefab, platform::Vec3 localPos);
};
