#pragma once
// The no-network notice, the only failure the game shows. When shown it checks the network at once
// and closes itself when it is reachable; otherwise it stays up until its accept button finds the
// network reachable.
#include "platform/engine/Engine.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

class PopupNoInternet : public PopUpBase {
  public:
    static inline platform::Ref<PopupNoInternet> instance;

    void Awake() override;
    void OnEnable() override;
    // The accept button.
    void _Onclick_btn_Accept();

    static bool IsReachable();

  private:
    void CloseWhenReachable();
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::PopupNoInternet;
