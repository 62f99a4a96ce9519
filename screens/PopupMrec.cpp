/*
 * Switches the medium-rectangle ad on every Open and Close call, even one that leaves the screen
 * object's state unchanged.
 */
#include "screens/PopupMrec.h"

#include "ads/SX_Ads.h"
#include "platform/sdk/Sdks.h"

namespace Quarrytide::Ui_Manager {

void PopupMrec::Open() {
    PopUpBase::Open();
    platform::Debug::Log("ShowMrec");
    if (SX_Ads* ads = SX_Ads::Current.Get()) ads->ShowMRec();
}

void PopupMrec::Close() {
    PopUpBase::Close();
    if (SX_Ads* ads = SX_Ads::Current.Get()) ads->DestroyMREC();
}

void PopupMrec::_OnclickDownLoad() {
    // With an empty list even the default index 0 stops here.
    if (index < 0 || static_cast<size_t>(index) >= lstMrec.size()) return;
    platform::sdk::Sdks::Urls().OpenURL(lstMrec[static_cast<size_t>(index)].strLinkGame);
}

}  // namespace Quarrytide::Ui_Manager
