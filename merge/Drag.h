#pragma once
// Picks a player unit up, carries it over the grid and drops it: move, settle, merge or return.
// Driven by the pointer events on the unit's own collider, so a finger, the mouse, the bot and the
// tests all carry units the same way. The round events switch it on for the merge phase and off
// for the battle.
#include <optional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/math/Color.h"

class GridFriendly;

class Drag : public platform::Component {
  public:
    // The carry follows the finger's position only: a held finger needs no hit test per frame.
    using PointerTargetUnread = Drag;
    // The unit rises this far when picked up, over this long.
    static constexpr float kLift = 0.5f;
    static constexpr float kLiftSeconds = 0.1f;
    // Moving onto a tile or back to the start tile.
    static constexpr float kDropSeconds = 0.1f;
    static constexpr float kBubbleShrinkSeconds = 1.0f;
    static constexpr int kMaxLevel = 10;
    static constexpr platform::Color kHighlight{0, 1, 0, 1};
    static constexpr platform::Color kPlain{1, 1, 1, 1};

    platform::Vec3 startPos;
    platform::Vec3 firstImpactPoint;
    platform::Vec3 currentImpactPoint;
    platform::Ref<GridFriendly> startGrid;
    platform::Ref<GridFriendly> currentGrid;
    platform::Ref<platform::Camera> cam;

    void Start() override;

    void OnPointerDown(const platform::PointerEventData& e) override;
    void OnDrag(const platform::PointerEventData& e) override;
    void OnPointerUp(const platform::PointerEventData& e) override;
    // A unit that goes (or stops taking the finger) while pressed lets go of the held flag: its
    // release will never come, and the flag would keep the support flyers from taking taps.
    void OnDisable() override { LetGo(); }
    void OnDestroy() override { LetGo(); }

    // Replaces `carried` and `target` with one unit made from list[carried's level] (the next
    // level up) on the tile under the carried unit.
    void FusionCharacter(const std::vector<platform::Template>& list, platform::GameObject& carried,
                         platform::GameObject& target);

  private:
    static void Paint(GridFriendly* tile, platform::Color color);
    std::optional<platform::Vec3> DragPlanePoint(platform::Vec2 screen);
    void TakeStartTile();
    // Moves onto `tile` (an empty one, or its own); the tutorial's move step counts a new tile.
    void Settle(GridFriendly& tile);
    void ReturnToStart();
    void AfterDrop();

    void LetGo();

    // The press that began this hold was taken; drags after an ignored press do nothing.
    bool carrying_ = false;
    // This unit has set MoveMerge's held flag and not cleared it yet.
    bool holding_ = false;
};
