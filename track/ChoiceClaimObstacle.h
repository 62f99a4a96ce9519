#pragma once
// A gate pair across the road: two gates side by side, each an operation and a number. The crowd
// passes through the one on its side of the road, once, and changes by that gate's operation.
// The track assembly (or a hand-made level) fills the options before the pair starts and then
// calls DisplayInformation.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"
#include "track/KindOfChoice.h"
#include "track/KindOfClass.h"

class ChoiceClaimObstacle : public platform::Component {
  public:
    bool isRandomUnit = true;
    bool isOneOptionOnly = false;
    KindOfChoice Option1Choice = KindOfChoice::plus;
    int option1Value = 0;
    KindOfClass Option1Unit = KindOfClass::Meelee;
    KindOfChoice Option2Choice = KindOfChoice::plus;
    int option2Value = 0;
    KindOfClass Option2Unit = KindOfClass::Meelee;

    platform::Ref<platform::Text> option1Text, option2Text;
    platform::Ref<platform::GameObject> option1Portal, option2Portal;
    platform::Ref<platform::Renderer> Option1WallRenderer, Option2WallRenderer;
    platform::Ref<platform::Renderer> Option1LightRenderer, Option2LightRenderer;
    platform::Ref<platform::Renderer> Option1ParticleRenderer, Option2ParticleRenderer;
    platform::Ref<platform::SpriteRenderer> Option1SpriteRenderer, Option2SpriteRenderer;
    platform::MaterialPtr goodMaterial, badMaterial;
    platform::MaterialPtr goodLightMaterial, badLightMaterial;
    platform::MaterialPtr goodParticleMaterial, badParticleMaterial;
    platform::Ref<platform::BoxCollider> boxCollider;
    std::string swordIcon, bowIcon;
    bool isTriggered = false;

    void DisplayInformation();
    void ChangeCharacterNumber(KindOfChoice kindOfChoice, int number, KindOfClass kindOfClass);
    void OnTriggerEnter(platform::Collider& other) override;

    // "+7", "x3", "-4", "÷2"; empty for a kind outside the four.
    static std::string Label(KindOfChoice kind, int value);

  private:
    struct Gate {
        KindOfChoice choice;
        int value;
        KindOfClass unit;
        platform::Ref<platform::Text>& text;
        platform::Ref<platform::Renderer>& wall;
        platform::Ref<platform::Renderer>& light;
        platform::Ref<platform::Renderer>& particle;
        platform::Ref<platform::SpriteRenderer>& icon;
    };
    Gate First();
    Gate Second();
    void ShowGate(const Gate& gate);
};
