/*
 * Translates its term on waking and again on each language change, until destruction removes the
 * subscription.
 */
#include "screens/LocalizedText.h"

#include "platform/locale/Localization.h"
#include "screens/TextCase.h"

void LocalizedText::Awake() {
    // The callback holds a reference it checks at each call instead of a bare pointer.
    platform::Ref<LocalizedText> self(this);
    subscription_ = platform::Localization::Shared().AddLanguageChanged([self] {
        if (LocalizedText* text = self.Get()) text->Refresh();
    });
    Refresh();
}

void LocalizedText::OnDestroy() {
    if (subscription_) platform::Localization::Shared().RemoveLanguageChanged(subscription_);
    subscription_ = 0;
}

void LocalizedText::Refresh() {
    auto* text = GetComponent<platform::Text>();
    // An empty term leaves the widget's existing text untouched.
    if (!text || term.empty()) return;
    std::string shown = platform::Localization::Shared().Translate(term);
    text->text = upperCase ? TextCase::ToUpper(shown) : shown;
}
