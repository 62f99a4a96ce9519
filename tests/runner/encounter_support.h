#pragma once
// A small scene for encounter and trap tests: the player rig with its crowd, the screen, sound and
// vibration services that encounters report to, and helpers to step time and watch counts change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/runner/RunnerTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "runner/CharacterNumberControl.h"
#include "runner/MotionController.h"
#include "runner/PlayerMoveController.h"
#include "runner/PlayerMoveForward.h"
#include "screens/Music.h"
#include "screens/UiManager.h"
#include "screens/Vibrationsoft.h"
#include "tests/runner/RunnerTestSupport.h"
#include "tests/support/world_fixture.h"

namespace encounter_test {

constexpr double kDt = test_support::kFixedFrame;
// Sequences count frame times down, so an event lands on the first frame at or after its time
// (and float sums can add one more).
constexpr double kSlack = 0.045;

// An animated body: enough for run, attack and die flags to be read back.
inline void Animated(platform::GameObject& g) {
    auto* anim = g.AddComponent<platform::Animator>();
    g.AddComponent<MotionController>()->animator = anim;
}

inline platform::Template EnemyTemplate(const char* name = "Enemy") {
    return platform::Template(name, [](platform::GameObject& g) {
        g.SetTag("Enemy");
        Animated(g);
    });
}

inline platform::BoxCollider* Trigger(platform::GameObject& g, platform::Vec3 size,
                                      platform::Vec3 center = {}) {
    auto* box = g.AddComponent<platform::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    box->center = center;
    return box;
}

inline bool Flag(const platform::GameObject& g, const char* name) {
    const auto* anim = g.GetComponent<platform::Animator>();
    return anim && anim->GetBool(name);
}

class EncounterTest : public test_support::WorldTest {
  protected:
    void SetUp() override {
        platform::Random::InitState(11);
        ui = platform::GameObject::Create("UiManager")->AddComponent<UiManager>();
        alert = platform::GameObject::Create("AlertFilter");
        alert->SetActive(false);
        ui->AlertFilter = alert;
        music = platform::GameObject::Create("Music")->AddComponent<Music>();
        vibration = platform::GameObject::Create("Vibration")->AddComponent<Vibrationsoft>();
        content::RunnerTemplates soldiers{
            content::SoldierTemplate("Melee", runner_test::Definition(MyClass::Melee)),
            content::SoldierTemplate("Melee", runner_test::Definition(MyClass::Melee)),
            content::SoldierTemplate("Ranged", runner_test::Definition(MyClass::Range))};
        rig = content::BuildPlayerRig(soldiers);
        Step();  // the crowd makes its first soldier
    }

    CharacterNumberControl& crowd() const { return *rig.crowd; }
    int CrowdSize() const { return rig.crowd->transform().childCount(); }
    platform::GameObject& Member(int i) const { return rig.crowd->transform().GetChild(i)->gameObject(); }
    void GrowCrowd(int n) { rig.crowd->PlusChacracterRandom(n - CrowdSize()); }
    void SetCrowd(int n) {
        if (CrowdSize() > n) rig.crowd->MinusCharacterRandom(CrowdSize() - n);
        GrowCrowd(n);
    }
    int Calls(std::string_view name) const {
        int n = 0;
        for (const auto& c : ui->calls) n += c == name;
        return n;
    }

    // Times (world time) at which a count dropped, one entry per unit lost.
    struct Losses {
        std::vector<double> at;
        int last = -1;
        void Sample(int now, double time) {
            if (last >= 0)
                for (int i = now; i < last; ++i) at.push_back(time);
            last = now;
        }
    };

    UiManager* ui = nullptr;
    platform::GameObject* alert = nullptr;
    Music* music = nullptr;
    Vibrationsoft* vibration = nullptr;
    content::PlayerRig rig;
    platform::LogCapture log;
};

}  // namespace encounter_test
