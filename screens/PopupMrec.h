#pragma once
// Holder of the medium-rectangle ad: while it is shown the MREC is on screen, and closing it
// hides the MREC and loads the next one. IsMrec is true while it is shown. The entries of
// lstMrec are scene-supplied placeholders (a picture, a store link and a name) for the holder's
// own download button.
#include <string>
#include <vector>

#include "core/SharedInstance.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

struct Mrect {
    std::string sprFakeMoreGame;
    std::string strLinkGame;
    std::string strNameGame;
};

class PopupMrec : public PopUpBase {
  public:
    static inline platform::Ref<PopupMrec> instance;

    bool IsMrec = false;
    std::vector<Mrect> lstMrec;
    int index = 0;
    platform::Ref<platform::Text> txtNameGame;
    platform::Ref<platform::Image> imgFakeMoreGame;
    // Other screens look at it to know whether the victory screen is up.
    platform::Ref<PopUpBase> popupVictory;

    void Awake() override { SharedInstance::Register(instance, this); }
    void Open() override;
    void Close() override;
    void OnEnable() override { IsMrec = true; }
    void OnDisable() override { IsMrec = false; }
    // Opens the store link of lstMrec[index]; nothing when there is no such entry.
    void _OnclickDownLoad();
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::PopupMrec;
