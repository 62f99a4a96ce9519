#pragma once
// The merge tutorial's pointing hand over the grid. Stage 0 shows a merge (from one unit to an
// identical one), stage 1 a move (from a unit to the tile it should stand on); from stage 2 on the
// hand stays hidden. The drag code moves the stage on; every refresh also brings the tiles' merge
// hints up to date, whatever the stage.
//
// The hand glides from the start tile to the end tile (plus handOffset) every 2 s, fading in as it
// goes, then jumps back and starts again.
#include "core/EventManager.h"
#include "platform/engine/Engine.h"
#include "platform/math/Vec.h"

class GridFriendly;

class TutorialManager : public platform::Component {
  public:
    static inline platform::Ref<TutorialManager> instance;

    static constexpr float kGlideSeconds = 2.f;

    // The hand; its renderer's material fades in on every glide.
    platform::Ref<platform::GameObject> guideHandGameObject;
    // The last duplicate search found a pair.
    bool isFitToShowHand1 = false;
    platform::Vec3 handOffset{0, 3, -2.5f};
    // The cells (row, column) the hand glides between while it is shown.
    platform::Vec2 handStartCell{};
    platform::Vec2 handEndCell{};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Refreshes the hand for the current stage and the merge hints on the tiles. Does nothing at all
    // before the player has placed the first free unit.
    void ShowGuideHandStage1();
    void HideGuideHand();
    bool HandShown() const;

  private:
    void Glide(const GridFriendly& from, const GridFriendly& to);

    RoundEvent<EventManager::FinishEngageBossAction>::Subscription engageFinish_ = 0;
};
