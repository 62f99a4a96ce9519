#pragma once
// The round event hub: the phases of a level are announced here, and a finished level is torn
// down and the next one built through RestartRound. Its object is also the level container: a
// hand-made level is created under it and every child of it goes when a level is loaded.
//
// Components subscribe when enabled and unsubscribe when disabled:
//   void OnEnable() override { sub_ = EventManager::OnRestartRound.Subscribe([this] { Rearm(); }); }
//   void OnDisable() override { EventManager::OnRestartRound.Unsubscribe(sub_); }
#include <functional>
#include "core/SharedInstance.h"

#include "core/RoundEvent.h"
#include "platform/engine/Engine.h"

class EventManager : public platform::Component {
  public:
    using StartRoundAction = std::function<void()>;
    using RestartRoundAction = std::function<void()>;
    using StartEngageBossAction = std::function<void()>;
    using FinishEngageBossAction = std::function<void()>;
    using StartAutoBattleAction = std::function<void()>;

    static inline platform::Ref<EventManager> instance;

    // Shared by the whole program, whichever EventManager raises them.
    static inline RoundEvent<StartRoundAction> OnStartRound;
    static inline RoundEvent<RestartRoundAction> OnRestartRound;
    static inline RoundEvent<StartEngageBossAction> OnStartEngageMergeBattleZone;
    static inline RoundEvent<FinishEngageBossAction> OnFinishEngageMergeBattleZone;
    static inline RoundEvent<StartAutoBattleAction> OnStartAutoBattle;

    void Awake() override { SharedInstance::Register(instance, this); }

    // Raises OnStartRound and resets the forward speed.
    void StarRound();
    // The crowd reached the grid: raise, empty the crowd's class lists, soldiers' animation back to
    // normal speed.
    void StartEngageMergeBattleZone();
    // The crowd has settled on the grid: pre-battle screen, units tagged "Player" and standing,
    // grid saved and read back when it holds any unit, then raise.
    void FinishEngageMergeBattleZone();
    // Only raises OnStartAutoBattle.
    void StartAutoBattle();
    // After a result screen: new background, raise OnRestartRound, rig and crowd back to the start,
    // one new soldier, grid reset, bounds after 0.2 s, camera back to its start pose (smoothing
    // after 0.2 s), the current level built, home screen, default speed, steering on.
    void RestartRound();
};
