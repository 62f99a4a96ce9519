#pragma once
// The flying support robot over the arena, sent after three lost fights in a row. It carries a
// sword or a gun (the kind of reinforcement the pre-battle screen drew); tapped, it offers that
// reinforcement unit and leaves, or shows its bubble when the grid has no free cell.
#include "merge/SupportFlyer.h"

class FlyGunDam : public SupportFlyer {
  public:
    static inline platform::Ref<FlyGunDam> instance;
    static constexpr int kLayer = 11;

    // The ranged and the melee look.
    platform::Ref<platform::GameObject> Gun;
    platform::Ref<platform::GameObject> Sword;
    // The full-grid bubble.
    platform::Ref<platform::GameObject> Popup_Buble;

    void Awake() override;
    int TapLayer() const override { return kLayer; }
    // A press on the robot's own collider counts at once.
    void OnPointerDown(const platform::PointerEventData&) override { GuardedTap(); }

    // The reinforcement offer, or the bubble on a full grid.
    void _Onclick_Aid() override;
    void _OnclickGunDam() { GuardedTap(); }

  protected:
    void Shown() override;
};
