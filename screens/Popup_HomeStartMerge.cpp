// Minimal: the owning area completes this.
#include "screens/Popup_HomeStartMerge.h"

namespace Quarrytide::Ui_Manager {

void Popup_HomeStartMerge::Awake() {
    instance = this;
}

}  // namespace Quarrytide::Ui_Manager
