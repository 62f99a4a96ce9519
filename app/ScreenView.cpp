/*
 * Answers what is up on the screen and which control a tap could press. Lookups by name walk the
 * object tree through FirstUnder, with SameNormalized deciding whether a name matches;
 * ReachableControl also asks TapPointOf whether the object can be tapped. BlockingOverlay checks a
 * fixed list of popups through Shown, which accepts null. The pointers returned refer to objects
 * in the tree or to screen instances, and the caller does not own them.
 */
#include "app/ScreenView.h"

#include <cctype>

#include "app/Finger.h"
#include "platform/ui/Ui.h"
#include "screens/DailyGift.h"
#include "screens/PopupNoInternet.h"
#include "screens/PopupPushGame.h"
#include "screens/Popup_BonusLevel.h"
#include "screens/Popup_CardScreen.h"
#include "screens/Popup_ExtraCoin.h"
#include "screens/Popup_NewHero.h"
#include "screens/Popup_RateUs.h"
#include "screens/Popup_Reinforcements.h"
#include "screens/Popup_Setting.h"

using platform::GameObject;

namespace app {

bool Shown(const platform::Component* screen) {
    return screen && platform::Ui::IsShown(screen->gameObject());
}

std::string NormalizedName(std::string_view name) {
    std::string out;
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold.
    for (char c : name)
        if (c != '_' && c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

namespace {

// NormalizedName(a) == NormalizedName(b), without building either (this runs for every object
// under a screen the bot looks at, every frame it waits).
bool SameNormalized(std::string_view a, std::string_view b) {
    auto skip = [](std::string_view s, size_t i) {
        while (i < s.size() && (s[i] == '_' || s[i] == ' ')) ++i;
        return i;
    };
    auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    size_t i = skip(a, 0), j = skip(b, 0);
    for (; i < a.size() && j < b.size(); i = skip(a, i + 1), j = skip(b, j + 1))
        if (lower(a[i]) != lower(b[j])) return false;
    // Separators at the end were already skipped, so "btn_" equals "btn", while "btn" and "btn2"
    // differ because one name still has a character left.
    return i == a.size() && j == b.size();
}

bool NamedLike(const GameObject& go, std::initializer_list<std::string_view> names) {
    // The order of the names gives no priority: the object met first in the tree wins, whichever
    // name it matches.
    for (std::string_view n : names)
        if (SameNormalized(go.name(), n)) return true;
    return false;
}

template <class Fn>
GameObject* FirstUnder(GameObject* root, const Fn& accept) {  // depth first, root included
    if (!root) return nullptr;
    if (accept(*root)) return root;
    for (const auto& child : root->children())
        if (GameObject* found = FirstUnder(child.get(), accept)) return found;
    return nullptr;
}

}  // namespace

GameObject* FindNamed(GameObject* root, std::initializer_list<std::string_view> names) {
    return FirstUnder(root, [&](const GameObject& go) { return NamedLike(go, names); });
}

GameObject* ReachableControl(GameObject* root, std::initializer_list<std::string_view> names) {
    GameObject* found = nullptr;
    // A named object without a control of its own stands for the first control inside it.
    FirstUnder(root, [&](GameObject& named) {
        // Returning false for a named object with nothing to tap lets the walk go on to its
        // children and later namesakes. The result travels through found, since the outer walk
        // would return the named object rather than the control inside it.
        if (!NamedLike(named, names)) return false;
        found = FirstUnder(&named, [](GameObject& go) { return TapPointOf(&go).has_value(); });
        return found != nullptr;
    });
    return found;
}

GameObject* ReachableControl(const platform::Component* screen,
                             std::initializer_list<std::string_view> names) {
    return screen ? ReachableControl(&screen->gameObject(), names) : nullptr;
}

const platform::Component* BlockingOverlay() {
    using namespace Quarrytide::Ui_Manager;
    // Topmost first: the network notice lies over everything.
    const platform::Component* overlays[] = {
        PopupNoInternet::instance.Get(),  Popup_NewHero::instance.Get(),
        DailyGift::instance.Get(),        Popup_RateUs::instance.Get(),
        PopupPushGame::instance.Get(),    Popup_Setting::instance.Get(),
        Popup_CardScreen::instance.Get(), Popup_Reinforcements::instance.Get(),
        Popup_ExtraCoin::instance.Get(),  Popup_BonusLevel::instance.Get(),
    };
    // Returns the first one shown, so the order of the list decides when several are up.
    for (const platform::Component* o : overlays)
        if (Shown(o)) return o;
    return nullptr;
}

}  // namespace app
