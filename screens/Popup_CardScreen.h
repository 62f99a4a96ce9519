#pragma once
// The hero-card screen opened from the pre-battle screen: every player hero's card in two tabs,
// melee and ranged. Choosing a tab refreshes its cards; after a language change the language
// selector rewrites them (LANGUAE). Modal while up.
#include <vector>

#include "platform/engine/Engine.h"
#include "screens/HeroCard.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

class Popup_CardScreen : public PopUpBase {
  public:
    static inline platform::Ref<Popup_CardScreen> instance;

    // Tab buttons: first child the unselected face, second the selected one.
    platform::Ref<platform::GameObject> btn_Melee;
    platform::Ref<platform::GameObject> btn_Range;
    platform::Ref<platform::GameObject> Grid_img_Melee;
    platform::Ref<platform::GameObject> Grid_img_Range;
    std::vector<platform::Ref<Card_Melee>> Lst_Card_melee;
    std::vector<platform::Ref<Card_Range>> Lst_Card_range;
    // The screen is up; the support flyers ignore taps meanwhile.
    bool isCardScreen = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void _Onclick_btn_Melee();
    void _Onclick_btn_Range();

  private:
    void ChooseTab(bool melee);
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Popup_CardScreen;
