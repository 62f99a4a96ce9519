/*
 * Runs the bonus boxes from closed to opened. OnEnable resets a flag per box and puts the lids
 * back, Onclick_Box sets the flag and shows the content, and TakeLidOff finishes the opening after
 * the wait with the coin burst. Continue closes the screen before it restarts the round.
 */
#include "screens/Popup_BonusLevel.h"

#include <string>

#include "core/SharedInstance.h"
#include "platform/log/Debug.h"
#include "screens/ResultScreenFlow.h"
#include "screens/UiManager.h"

namespace Quarrytide::Ui_Manager {

namespace flow = ResultScreenFlow;

namespace {

// Child 0 the content, child 1 the lid; a box without them has nothing to show.
void SetChildShown(platform::GameObject& box, int child, bool on) {
    platform::Transform& t = box.transform();
    if (t.childCount() > child) t.GetChild(child)->gameObject().SetActive(on);
}

}  // namespace

void img_boxicon::OnEnable() {
    // The text is searched for once, inactive children included, and then kept for later showings.
    if (!txt_ValueCoin) txt_ValueCoin = gameObject().GetComponentInChildren<platform::Text>(true);
    if (platform::Text* text = txt_ValueCoin.Get()) text->text = flow::CoinText(ValueCoin);
}

void Popup_BonusLevel::Awake() {
    SharedInstance::Register(instance, this);
}

void Popup_BonusLevel::OnEnable() {
    UiManager::SetIsUI(true);
    opened_.assign(Lst_box.size(), false);
    for (const auto& ref : Lst_box) {
        platform::GameObject* box = ref.Get();
        if (!box) continue;
        SetChildShown(*box, 0, false);
        SetChildShown(*box, 1, true);
    }
}

void Popup_BonusLevel::OnDisable() {
    UiManager::SetIsUI(false);
}

bool Popup_BonusLevel::Opened(int index) const {
    return index >= 0 && index < static_cast<int>(opened_.size()) && opened_[static_cast<size_t>(index)];
}

void Popup_BonusLevel::Onclick_Box(int index) {
    if (index < 0 || index >= static_cast<int>(Lst_box.size())) {
        platform::Debug::LogError("bonus boxes: no box " + std::to_string(index));
        return;
    }
    platform::GameObject* box = Lst_box[static_cast<size_t>(index)].Get();
    if (!box || Opened(index)) return;
    // The flags were sized when the screen showed; if the list has grown since, the new boxes get
    // false and the set flags stay.
    if (opened_.size() < Lst_box.size()) opened_.resize(Lst_box.size(), false);
    // Set before the wait, so a second tap during it cannot start another burst.
    opened_[static_cast<size_t>(index)] = true;
    SetChildShown(*box, 0, true);
    StartCoroutine(TakeLidOff(box));
}

void Popup_BonusLevel::_Onclick_Continue() {
    if (UiManager* ui = UiManager::instance.Get())
        ui->Close_BonusLevel();
    else
        Close();
    flow::RestartRound();
}

// The box is held as a Ref across the wait and resolved afterwards, because it may be gone by
// then.
platform::Coroutine Popup_BonusLevel::TakeLidOff(platform::Ref<platform::GameObject> box) {
    co_await platform::WaitForSeconds{kLidSeconds};
    platform::GameObject* b = box.Get();
    if (!b) co_return;
    SetChildShown(*b, 1, false);
    flow::SetCoinOrigin(box);
    flow::SpawnCoins();
}

}  // namespace Quarrytide::Ui_Manager
