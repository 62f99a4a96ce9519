/*
 * Fills a card from the hero its subclass supplies through Hero() and Melee(). Refresh copies the
 * hero's values into the card and its texts, settles the unlock flag and ends in ShowFace, which
 * picks the face. LoadComponent finds the widgets that Refresh writes to.
 */
#include "screens/HeroCard.h"

#include "platform/locale/Localization.h"
#include "platform/log/Debug.h"
#include "screens/HeroStats.h"
#include "screens/TextCase.h"

namespace Quarrytide::Ui_Manager {

void HeroCard::Refresh() {
    SO_Character_Default = Hero();
    const Quarrytide::Character::SO_Character* hero = SO_Character_Default.get();
    if (!hero) {
        // A card without a hero of the roster stays locked rather than show someone else's lines.
        platform::Debug::LogError(gameObject().name() + ": no hero of the roster on this card");
        // Despite its name, true means unlocked, so false here brings up the locked face.
        isCheckLock = false;
        ShowFace();
        return;
    }
    ID = hero->ID;
    Level = hero->Level;
    if (platform::Text* t = txt_level.Get())
        t->text = TextCase::ToUpper(platform::Localization::Shared().Translate("LEVEL")) + " " +
                  std::to_string(Level);
    if (platform::Text* t = txt_health.Get()) t->text = HeroStats::Decimal(hero->Health);
    if (platform::Text* t = txt_Damage.Get()) t->text = HeroStats::Decimal(hero->Attack);
    isCheckLock = Melee() ? hero->isCheckLock_Melee() : hero->isCheckLock_Range();
    // The test depends on the card's kind: "pr1" on a melee card is not a starting hero.
    const bool starting = Melee() ? (ID == "pd0" || ID == "pm1") : ID == "pr1";
    if (starting) {
        // The unlock is written to the hero as well as to the card; the card's copy was read
        // before this, so it has to be set separately.
        Melee() ? hero->isCheckLock_Melee(true) : hero->isCheckLock_Range(true);
        isCheckLock = true;
    }
    ShowFace();
}

void HeroCard::ShowFace() {
    if (platform::GameObject* face = img_card_unlocked.Get()) face->SetActive(isCheckLock);
    if (platform::GameObject* face = img_card_locked.Get()) face->SetActive(!isCheckLock);
}

void HeroCard::LoadComponent() {
    // load() must run first, because it fills the reference copied on the next line. With several
    // matches the last one wins.
    for (auto* line : gameObject().GetComponentsInChildren<txt_LevelCard>(true)) {
        line->load();
        txt_level = line->txt_levelcard;
    }
    for (auto* line : gameObject().GetComponentsInChildren<txt_HealthCard>(true)) {
        line->load();
        txt_health = line->txt_healcard;
    }
    for (auto* line : gameObject().GetComponentsInChildren<txt_DamageCard>(true)) {
        line->load();
        txt_Damage = line->txt_damagecard;
    }
    platform::Transform& t = transform();
    if (t.childCount() > 0) img_card_unlocked = &t.GetChild(0)->gameObject();
    if (t.childCount() > 1) img_card_locked = &t.GetChild(1)->gameObject();
}

}  // namespace Quarrytide::Ui_Manager
