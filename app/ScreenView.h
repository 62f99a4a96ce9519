#pragma once
// What the bot sees of the screens: whether a screen is up and which of its controls a finger can
// reach. Controls are found by their object names under the screen (the names of the fields they
// fill, like "btn_nothank"), compared without case and underscores.
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace app {

// The screen's object is up and drawn.
bool Shown(const platform::Component* screen);
template <class Screen>
bool Shown() {
    return Shown(Screen::instance.Get());
}

// "btn_NoThank" → "btnnothank".
std::string NormalizedName(std::string_view name);

// The first object under `root` (itself included, depth first) named like one of `names` that a
// tap can press now, or the first such control inside a named object that has none of its own (a
// button group); nullptr when none is.
platform::GameObject* ReachableControl(platform::GameObject* root,
                                       std::initializer_list<std::string_view> names);
platform::GameObject* ReachableControl(const platform::Component* screen,
                                       std::initializer_list<std::string_view> names);

// The first object under `root` named like one of `names`, reachable or not.
platform::GameObject* FindNamed(platform::GameObject* root, std::initializer_list<std::string_view> names);

// A modal screen other than the home screen and the result screens is up (a gift, a new hero,
// the rating prompt, the network notice ...): it has to go before anything else can be done.
const platform::Component* BlockingOverlay();

}  // namespace app
