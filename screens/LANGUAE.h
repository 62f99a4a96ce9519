#pragma once
// The language selector of the settings screen. Its twelve items map to the names the
// localization service is given; on a change it also refreshes the texts that are built from
// several pieces (hero cards, the new-hero card, the level line) and so do not follow by
// themselves. The choice is remembered in the preference store.
#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Controls.h"

namespace Quarrytide::Ui_Manager {
class Card_Melee;
class Card_Range;
class DoTween_Popup;
class Popup_Ingame;
}  // namespace Quarrytide::Ui_Manager

class LANGUAE : public platform::Component {
  public:
    // Preference key of the chosen language (the localization service's own memory).
    static constexpr std::string_view kLanguageKey = "Language";
    // Per drop-down index: the name matched at start, and the name set on a change.
    static constexpr std::array<std::string_view, 12> kShownNames{
        "English", "Vietnamese", "Japanese", "Portuguese", "Spanish",    "Chinese",
        "Korean",  "Russian",    "German",   "French",     "Indonesian", "Italian"};
    static constexpr std::array<std::string_view, 12> kSetNames{
        "English", "VIETNAMESE", "Japanese", "PORTUGUESE", "SPANISH",    "CHINESE",
        "KOREAN",  "RUSSIAN",    "GERMANY",  "FRENCH",     "Indonesian", "ITALIAN"};

    platform::Ref<platform::Dropdown> Dropdown;
    // The hero-card screen's cards, rewritten after a change whether the screen is up or not.
    std::vector<platform::Ref<Quarrytide::Ui_Manager::Card_Melee>> card_Melee;
    std::vector<platform::Ref<Quarrytide::Ui_Manager::Card_Range>> card_Range;
    platform::Ref<Quarrytide::Ui_Manager::DoTween_Popup> DotNewHero;
    platform::Ref<Quarrytide::Ui_Manager::Popup_Ingame> popup_Ingame;

    void Start() override;
    void OnDestroy() override;

    void DropdownValueChanged(platform::Dropdown& dropdown);
    void updateTextWithoutLocalize();

    // The index whose start name equals `current` exactly, or -1.
    static int IndexOfShownName(std::string_view current);
    // At scene start: the remembered language, else the device's.
    static void ApplyStoredLanguage();

  private:
    platform::ListenerId listener_ = 0;
};
