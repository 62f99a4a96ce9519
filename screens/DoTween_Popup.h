#pragma once
// The animated hero card inside the new-hero screen: it scales in each time it is shown, shows a
// character's level, health and damage with its 3D model, and flies away when the screen is
// dismissed (the screen hides when the flight ends).
#include <string>

#include "merge/SO_Character.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"

namespace Quarrytide::Ui_Manager {

class DoTween_Popup : public platform::Component {
  public:
    static inline platform::Ref<DoTween_Popup> instance;

    static constexpr float kScaleInSeconds = 0.5f;
    static constexpr float kFlySeconds = 0.2f;

    // Set by the merge code before Set_Data_Melee.
    Quarrytide::Character::SO_CharacterPtr SO_Character;
    platform::Ref<platform::Text> txt_level;
    platform::Ref<platform::Text> txt_health;
    platform::Ref<platform::Text> txt_Damage;
    std::string ID;
    int Level = 0;
    bool isCheckLock = false;
    // Where the card flies when dismissed, and where the model stands.
    platform::Ref<platform::GameObject> TargetPos;
    platform::Ref<platform::GameObject> ParentHeroPos;
    platform::Ref<platform::GameObject> Objhero;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void DOScale_Popup();
    // Copies the character's data onto the card and puts its model in place of the last one.
    void Set_Data_Melee();
    // The same without touching the model, after a language change.
    void Set_Data_Melee_Languae();
    void _onlick_Close_DOMove_Popup();
    // Takes the three lines from the children named txt_level, txt_health and txt_Damage.
    void LoadComponent();

  private:
    void DestroyModel();
    void CloseNewHeroScreen();
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::DoTween_Popup;
