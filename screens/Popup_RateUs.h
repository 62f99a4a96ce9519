#pragma once
// The rating prompt: five stars. Five opens the store's review flow; any answer closes the prompt
// 0.3 s later. The medium-rectangle ad stands beside it.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Controls.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

class Popup_RateUs : public PopUpBase {
  public:
    static inline platform::Ref<Popup_RateUs> instance;

    static constexpr float kCloseSeconds = 0.3f;
    static constexpr float kFiveStarCloseSeconds = 0.4f;

    // Left to right; the button's own image is the lit star, its first child's the unlit one.
    std::vector<platform::Ref<platform::Button>> imageStar;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // `index` is the star's number, 1 to 5.
    void btnclickStar(int index);

  private:
    void SetLit(size_t star, bool lit);
    void UnlightAll();
    platform::Coroutine timePopupStar();
    platform::Coroutine Rateinapp();
};

// The settings screen's rate button.
class RateUs : public platform::Component {
  public:
    platform::Ref<platform::Button> btn_rateUs;

    void Awake() override;
    void rateUs();
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Popup_RateUs;
using Quarrytide::Ui_Manager::RateUs;
