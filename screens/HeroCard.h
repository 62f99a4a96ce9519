#pragma once
// A hero's card on the hero-card screen: level, health and damage, and an unlocked or locked face
// from the hero's unlock flag. Card_Melee shows a melee hero, Card_Range a ranged one; the
// starting heroes ("pd0" and "pm1" on melee cards, "pr1" on ranged ones) are kept unlocked.
//
// The three lines sit on children carrying txt_LevelCard, txt_HealthCard and txt_DamageCard; the
// faces are the card's first child (unlocked) and second child (locked). LoadComponent finds them.
#include <string>

#include "merge/SO_Character.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"

namespace Quarrytide::Ui_Manager {

// The label components on a card's three lines: each takes the text widget of its own object.
class txt_LevelCard : public platform::Component {
  public:
    platform::Ref<platform::Text> txt_levelcard;
    void load() { txt_levelcard = GetComponent<platform::Text>(); }
};
class txt_HealthCard : public platform::Component {
  public:
    platform::Ref<platform::Text> txt_healcard;
    void load() { txt_healcard = GetComponent<platform::Text>(); }
};
class txt_DamageCard : public platform::Component {
  public:
    platform::Ref<platform::Text> txt_damagecard;
    void load() { txt_damagecard = GetComponent<platform::Text>(); }
};

class HeroCard : public platform::Component {
  public:
    // Copy of the card's hero, taken at each refresh.
    Quarrytide::Character::SO_CharacterPtr SO_Character_Default;
    platform::Ref<platform::GameObject> img_card_unlocked;
    platform::Ref<platform::GameObject> img_card_locked;
    platform::Ref<platform::Text> txt_level;
    platform::Ref<platform::Text> txt_health;
    platform::Ref<platform::Text> txt_Damage;
    std::string ID;
    int Level = 0;
    bool isCheckLock = false;

    void OnEnable() override { Refresh(); }
    void LoadComponent();

  protected:
    // The hero the card shows (set in the scene).
    virtual const Quarrytide::Character::SO_CharacterPtr& Hero() const = 0;
    virtual bool Melee() const = 0;
    void Refresh();

  private:
    void ShowFace();
};

class Card_Melee : public HeroCard {
  public:
    Quarrytide::Character::SO_CharacterPtr SO_Character_Melee;

    void Set_Data_Melee() { Refresh(); }
    // The same, after a language change.
    void Set_data_Melee_Languae() { Refresh(); }

  protected:
    const Quarrytide::Character::SO_CharacterPtr& Hero() const override { return SO_Character_Melee; }
    bool Melee() const override { return true; }
};

class Card_Range : public HeroCard {
  public:
    Quarrytide::Character::SO_CharacterPtr SO_Character_Range;

    void Set_Data_Range() { Refresh(); }

  protected:
    const Quarrytide::Character::SO_CharacterPtr& Hero() const override { return SO_Character_Range; }
    bool Melee() const override { return false; }
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Card_Melee;
using Quarrytide::Ui_Manager::Card_Range;
