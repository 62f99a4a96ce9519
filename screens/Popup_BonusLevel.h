#pragma once
// The bonus-box screen: a row of closed boxes, each hiding a coin amount. Opening a box shows its
// content at once and a second later takes the lid away and sends a burst of coins from it. The
// amounts are for show: the boxes credit nothing. Modal while up.
//
// A box has two children: the opened content first, the closed lid second. A box opens once per
// showing; the next showing closes every box again.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

// On a box: the amount it shows, written into the text among its children whenever it shows.
class img_boxicon : public platform::Component {
  public:
    int ValueCoin = 0;
    platform::Ref<platform::Text> txt_ValueCoin;

    void OnEnable() override;
};

class Popup_BonusLevel : public PopUpBase {
  public:
    static inline platform::Ref<Popup_BonusLevel> instance;

    static constexpr float kLidSeconds = 1.f;

    std::vector<platform::Ref<platform::GameObject>> Lst_box;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The box at `index` of Lst_box; an index outside the list or an opened box does nothing.
    void Onclick_Box(int index);
    bool Opened(int index) const;
    // Closes the screen and starts the next round, which the result screen left to it.
    void _Onclick_Continue();

  private:
    platform::Coroutine TakeLidOff(platform::Ref<platform::GameObject> box);

    std::vector<bool> opened_;
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::img_boxicon;
using Quarrytide::Ui_Manager::Popup_BonusLevel;
