/*
 * Connects the language drop-down to the localization service and the preference store. Start
 * selects the item of the current language and listens for changes; a change sets the language,
 * stores it and rewrites the composed texts.
 */
#include "screens/LANGUAE.h"

#include <string>

#include "platform/locale/Localization.h"
#include "platform/prefs/PlayerPrefs.h"
#include "screens/DoTween_Popup.h"
#include "screens/HeroCard.h"
#include "screens/Popup_Ingame.h"

int LANGUAE::IndexOfShownName(std::string_view current) {
    for (size_t i = 0; i < kShownNames.size(); ++i)
        if (kShownNames[i] == current) return static_cast<int>(i);
    return -1;
}

void LANGUAE::ApplyStoredLanguage() {
    auto& localization = platform::Localization::Shared();
    std::string stored = platform::PlayerPrefs::GetString(kLanguageKey, "");
    // An empty preference or a name the service refuses both end in the device's language.
    if (stored.empty() || !localization.SetCurrentLanguage(stored)) localization.UseSystemLanguage();
}

void LANGUAE::Start() {
    platform::Dropdown* dropdown = Dropdown.Get();
    if (!dropdown) return;
    listener_ = dropdown->onValueChanged.AddListener(*this, [this](int) {
        if (platform::Dropdown* d = Dropdown.Get()) DropdownValueChanged(*d);
    });
    int index = IndexOfShownName(platform::Localization::Shared().CurrentLanguage());
    // A language outside kShownNames gives -1 and leaves the selection alone. Setting it without
    // notifying keeps this restore from running DropdownValueChanged.
    if (index >= 0) dropdown->SetValueWithoutNotify(index);
}

void LANGUAE::OnDestroy() {
    if (platform::Dropdown* d = Dropdown.Get(); d && listener_) d->onValueChanged.RemoveListener(listener_);
    listener_ = 0;
}

void LANGUAE::DropdownValueChanged(platform::Dropdown& dropdown) {
    int index = dropdown.value();
    // The index is used directly on kSetNames, so its order must match the drop-down's items.
    if (index < 0 || index >= static_cast<int>(kSetNames.size())) return;
    auto& localization = platform::Localization::Shared();
    // Only an accepted language is stored, and under the name the service reports, which
    // ApplyStoredLanguage later passes back to it.
    if (localization.SetCurrentLanguage(kSetNames[static_cast<size_t>(index)]))
        platform::PlayerPrefs::SetString(kLanguageKey, localization.CurrentLanguage());
    updateTextWithoutLocalize();
}

void LANGUAE::updateTextWithoutLocalize() {
    for (const auto& card : card_Melee)
        if (Quarrytide::Ui_Manager::Card_Melee* c = card.Get()) c->Set_data_Melee_Languae();
    for (const auto& card : card_Range)
        if (Quarrytide::Ui_Manager::Card_Range* c = card.Get()) c->Set_Data_Range();
    if (auto* card = DotNewHero.Get()) card->Set_Data_Melee_Languae();
    if (auto* ingame = popup_Ingame.Get()) ingame->SetTextLevel();
}
