/*
 * Describes the running game as one JSON object for a reader outside it. ProbeJson copies the
 * host's frame figures and the saved progress, collects the distinct colours of the crowd and the
 * track, and asks NextTap which control comes next. It only reads, and presses nothing. Keys for
 * things not found in the scene, such as "crowd", "road" or "next", are left out, so a reader has
 * to test for them.
 */
#include "client/web/PageProbe.h"

#include <nlohmann/json.hpp>

#include "app/Finger.h"
#include "app/ScreenView.h"
#include "client/web/WebHost.h"
#include "core/VariableSystem.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/sim/AdScreens.h"
#include "runner/CharacterNumberControl.h"
#include "screens/Popup_HomeLevel.h"
#include "screens/Popup_HomeStartMerge.h"
#include "screens/Popup_LoseMerge.h"
#include "screens/Popup_LoseRun.h"
#include "screens/Popup_RateUs.h"
#include "screens/Popup_Victory.h"
#include "track/Platform.h"

namespace client {
namespace {

using nlohmann::json;
using platform::GameObject;

struct Next {
    std::string what;
    const GameObject* control = nullptr;
};

// Lets callers pass a reference that may be empty: no component gives no object, and the probe
// then has no "next".
const GameObject* ObjectOf(const platform::Component* c) {
    return c ? &c->gameObject() : nullptr;
}

// The first control a player would press now, in the order the screens stack up.
Next NextTap() {
    // The order of these tests matters, since the first match wins: an ad or overlay has to be
    // dealt with before the popup beneath it. An ad that has no close control yet does not match,
    // and the search goes on.
    if (auto* ad = platform::FindObjectOfType<platform::sdk::FullScreenAdView>(); ad && ad->close)
        return {"close the ad", ObjectOf(ad->close.Get())};
    if (Popup_RateUs* rate = Popup_RateUs::instance.Get();
        rate && app::Shown(rate) && !rate->imageStar.empty())
        return {"rate", ObjectOf(rate->imageStar.back().Get())};
    // A blocking overlay ends the search even when none of the named buttons can be reached; the
    // control is then null and no tap is reported.
    if (const platform::Component* overlay = app::BlockingOverlay())
        return {"close " + overlay->gameObject().name(),
                app::ReachableControl(
                    overlay, {"btn_close", "btn_Later", "btn_nothank", "btn_Accept", "btn_Continue"})};
    if (const Popup_HomeLevel* home = Popup_HomeLevel::instance.Get();
        home && app::Shown(home) && home->isTaptostart)
        return {"tap to start", app::ReachableControl(home, {"btn_TapToStart"})};
    if (app::Shown<Popup_Victory>())
        return {"no thanks", ObjectOf(Popup_Victory::instance->btn_nothank.Get())};
    if (app::Shown<Popup_LoseMerge>())
        return {"no thanks", ObjectOf(Popup_LoseMerge::instance->btn_nothank.Get())};
    if (app::Shown<Popup_LoseRun>())
        return {"continue", app::ReachableControl(Popup_LoseRun::instance.Get(), {"btn_Continue"})};
    // Without a start button this falls through to the empty result.
    if (const Popup_HomeStartMerge* merge = Popup_HomeStartMerge::instance.Get(); merge && app::Shown(merge))
        if (const platform::Button* start = merge->StartButton()) return {"start the fight", ObjectOf(start)};
    return {};
}

json Rgb(const platform::Color& c) {
    // Alpha is left out, so two visuals that differ only in alpha count as one colour.
    return json::array({c.r, c.g, c.b});
}

}  // namespace

std::string ProbeJson(const WebHost& host) {
    json j;
    j["frames"] = host.presented();
    j["fps"] = host.fps();
    j["gameMs"] = host.gameMs();
    j["drawMs"] = host.drawMs();
    j["level"] = VariableSystem::currentLevel();
    // Reads 0 both for an empty purse and when no balance is to be had.
    j["coins"] = VariableSystem::CoinBalance().value_or(0);
    const Popup_HomeLevel* home = Popup_HomeLevel::instance.Get();
    // The same test NextTap makes for "tap to start", so "home" is false once isTaptostart is off,
    // even with the popup shown.
    j["home"] = home && app::Shown(home) && home->isTaptostart;
    j["merge"] = app::Shown<Popup_HomeStartMerge>();
    if (auto* crowd = platform::FindObjectOfType<CharacterNumberControl>()) {
        j["soldiers"] = crowd->SoldierCount();
        json colors = json::array();
        for (auto* v : crowd->gameObject().GetComponentsInChildren<platform::Visual>()) {
            json c = Rgb(v->color);
            // Compares the components exactly: 0.5 and 0.5001 are two colours. The list keeps the
            // order in which they were first met.
            if (std::find(colors.begin(), colors.end(), c) == colors.end()) colors.push_back(c);
        }
        j["crowd"] = colors;
    }
    // Every colour the track's pieces are drawn in (the road, its sides, what stands on it), as the
    // frame view takes it: the first material's "_Color", else the visual's own.
    if (auto* track = platform::FindObjectOfType<Platform>()) {
        json colors = json::array();
        for (auto* v : track->gameObject().GetComponentsInChildren<platform::Visual>()) {
            // Stays the visual's own colour if there is no renderer, the material list is empty,
            // its first slot is null or it has no "_Color".
            platform::Color drawn = v->color;
            if (auto* r = v->gameObject().GetComponent<platform::MeshRenderer>();
                r && !r->sharedMaterials().empty())
                if (const auto& m = r->sharedMaterials().front())
                    m->ForEachColor([&](std::string_view name, platform::Color value) {
                        if (name == "_Color") drawn = value;
                    });
            json c = Rgb(drawn);
            if (std::find(colors.begin(), colors.end(), c) == colors.end()) colors.push_back(c);
        }
        j["road"] = colors;
    }
    const Next next = NextTap();
    if (next.control)
        if (auto point = app::TapPointOf(next.control))
            j["next"] = {{"what", next.what}, {"x", point->x}, {"y", point->y}};
    return j.dump();
}

}  // namespace client
