#pragma once
// The cross-promotion popup: the featured game's icon and name, and a download button that opens
// its store page and pays kDownloadReward coins. The medium-rectangle ad stands beside it.
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

class PopupPushGame : public PopUpBase {
  public:
    static inline platform::Ref<PopupPushGame> instance;

    static constexpr float kCloseSeconds = 2.5f;

    platform::Ref<platform::Text> txtNameGame;
    platform::Ref<platform::Image> imgIconPush;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void _Init();
    void _OnClickDownloadGame();

  private:
    platform::Coroutine CloseLater();
    bool paid_ = false;  // this showing's download reward was paid
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::PopupPushGame;
