/*
 * Unveils a player's melee or ranged hero once. The checks come first, then the screen, the stored
 * flag, the card and the tutorial state.
 */
#include "merge/NewHeroReveal.h"

#include "core/VariableSystem.h"
#include "merge/Class_Character.h"
#include "merge/TutorialManager.h"
#include "screens/DoTween_Popup.h"
#include "screens/UiManager.h"

bool NewHeroReveal::RevealIfNew(const Class_Character& unit) {
    const Quarrytide::Character::SO_CharacterPtr& hero = unit.SO_Character;
    if (!hero || unit.myType != MyType::Player) return false;
    const bool melee = unit.myClass == MyClass::Melee;
    if (!melee && unit.myClass != MyClass::Range) return false;
    // Despite the name, a true flag means the hero has already been revealed.
    if (melee ? hero->isCheckLock_Melee() : hero->isCheckLock_Range()) return false;

    if (UiManager* ui = UiManager::instance.Get()) ui->Open_NewHerro();
    if (melee)
        hero->isCheckLock_Melee(true);
    else
        hero->isCheckLock_Range(true);
    if (DoTween_Popup* card = DoTween_Popup::instance.Get()) {
        // The hero must be set before the card is filled. The same fill call serves ranged heroes
        // too.
        card->SO_Character = hero;
        card->Set_Data_Melee();
    }
    // The first hero ends the merge lesson; the move lesson comes next.
    if (VariableSystem::currentTutorialStage() <= 0) {
        VariableSystem::currentTutorialStage(1);
        if (TutorialManager* tutorial = TutorialManager::instance.Get()) tutorial->HideGuideHand();
    }
    VariableSystem::isCheckFirstNewhero(true);
    return true;
}
