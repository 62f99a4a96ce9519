/*
 * Runs a pair of gates that changes the crowd once. DisplayInformation copies the option fields to
 * labels, materials, icons and the trigger box, so it has to run again after those fields change.
 * OnTriggerEnter then picks a side from the crowd's local x and hands that option to
 * ChangeCharacterNumber, which calls the matching crowd operation. isRandomUnit cuts across both
 * halves: it hides the class icons and selects the crowd calls that take no class.
 */
#include "track/ChoiceClaimObstacle.h"

#include "screens/Music.h"
#include "screens/Vibrationsoft.h"
#include "track/Crowd.h"

using platform::Vec3;

namespace {

// A kind is a plain int underneath, so a value outside 0 to 3 can be stored; ShowGate then leaves
// the label and materials as they were.
bool IsKnown(KindOfChoice kind) {
    int k = static_cast<int>(kind);
    return k >= 0 && k <= 3;
}

bool IsGood(KindOfChoice kind) {
    return kind == KindOfChoice::plus || kind == KindOfChoice::multi;
}

void SetMaterial(platform::Renderer* renderer, const platform::MaterialPtr& material) {
    if (renderer) renderer->SetSharedMaterial(material);
}

void SetLabelX(platform::Text* text, float x) {
    if (!text) return;
    auto& t = text->transform();
    Vec3 p = t.localPosition();
    t.SetLocalPosition({x, p.y, p.z});
}

void PlaySound(const char* name) {
    if (Music::instance) Music::instance->CallbackMusic(name);
}

}  // namespace

std::string ChoiceClaimObstacle::Label(KindOfChoice kind, int value) {
    const char* sign = nullptr;
    switch (kind) {
        case KindOfChoice::plus:
            sign = "+";
            break;
        case KindOfChoice::minus:
            sign = "-";
            break;
        case KindOfChoice::multi:
            sign = "x";
            break;
        case KindOfChoice::divine:
            sign = "\xC3\xB7";  // ÷
            break;
    }
    return sign ? sign + std::to_string(value) : std::string();
}

// The choice, value and unit are copied while the scene references are bound by reference, so a
// Gate is built fresh for each use and not kept.
ChoiceClaimObstacle::Gate ChoiceClaimObstacle::First() {
    return {Option1Choice,
            option1Value,
            Option1Unit,
            option1Text,
            Option1WallRenderer,
            Option1LightRenderer,
            Option1ParticleRenderer,
            Option1SpriteRenderer};
}

ChoiceClaimObstacle::Gate ChoiceClaimObstacle::Second() {
    return {Option2Choice,
            option2Value,
            Option2Unit,
            option2Text,
            Option2WallRenderer,
            Option2LightRenderer,
            Option2ParticleRenderer,
            Option2SpriteRenderer};
}

void ChoiceClaimObstacle::ShowGate(const Gate& gate) {
    if (IsKnown(gate.choice)) {
        if (gate.text) gate.text->text = Label(gate.choice, gate.value);
        bool good = IsGood(gate.choice);
        SetMaterial(gate.wall.Get(), good ? goodMaterial : badMaterial);
        SetMaterial(gate.light.Get(), good ? goodLightMaterial : badLightMaterial);
        SetMaterial(gate.particle.Get(), good ? goodParticleMaterial : badParticleMaterial);
    }
    if (auto* icon = gate.icon.Get()) {
        icon->gameObject().SetActive(!isRandomUnit);
        // Ranged shows the bow; any other class value falls back to the sword.
        if (!isRandomUnit) icon->sprite = gate.unit == KindOfClass::Ranged ? bowIcon : swordIcon;
    }
    // The class icon sits to the right of the label.
    SetLabelX(gate.text.Get(), isRandomUnit ? 0.f : -0.7f);
}

void ChoiceClaimObstacle::DisplayInformation() {
    ShowGate(First());
    ShowGate(Second());
    if (option2Portal) option2Portal->SetActive(!isOneOptionOnly);
    if (boxCollider) {
        // The whole 10-unit road, or only its left half when there is one gate.
        boxCollider->center = isOneOptionOnly ? Vec3{-2.5f, 1.25f, 0} : Vec3{0, 1.25f, 0};
        // Along x the box covers -5 to 5 for two gates and -5 to 0 for one; both reach from y 0 to
        // 2.5.
        boxCollider->size = isOneOptionOnly ? Vec3{5, 2.5f, 0.5f} : Vec3{10, 2.5f, 0.5f};
    }
}

void ChoiceClaimObstacle::OnTriggerEnter(platform::Collider& other) {
    if (isTriggered || !other.gameObject().CompareTag("Player")) return;
    // Set before any effect, so further player colliders entering the same pair, on either side,
    // change nothing.
    isTriggered = true;
    CharacterNumberControl* crowd = FindCrowd();
    // Read the side before anything changes the crowd; the centre line takes the first gate.
    bool first = isOneOptionOnly || !crowd || crowd->transform().localPosition().x <= 0;
    // With no crowd found the first gate is still switched off, but ChangeCharacterNumber returns
    // without doing anything.
    if (first) {
        ChangeCharacterNumber(Option1Choice, option1Value, Option1Unit);
        if (option1Portal) option1Portal->SetActive(false);
    } else {
        ChangeCharacterNumber(Option2Choice, option2Value, Option2Unit);
        if (option2Portal) option2Portal->SetActive(false);
    }
    if (Vibrationsoft::instance) Vibrationsoft::instance->CallbackVibration();
    // Started last, so ResetPos begins with the crowd already changed by the gate.
    if (crowd) StartCoroutine(crowd->ResetPos(0.2f));
}

// Looks the crowd up itself, so it can be called without a trigger. A kind outside the four
// matches no case and leaves the crowd alone.
void ChoiceClaimObstacle::ChangeCharacterNumber(KindOfChoice kindOfChoice, int number,
                                                KindOfClass kindOfClass) {
    CharacterNumberControl* crowd = FindCrowd();
    if (!crowd) return;
    switch (kindOfChoice) {
        case KindOfChoice::plus:
            if (isRandomUnit) {
                crowd->PlusChacracterRandom(number);
                PlaySound("bonus_soldier_Merge");
            } else {
                PlaySound("bonus_soldier_Merge");
                crowd->PlusChacracter(number, kindOfClass);
            }
            break;
        case KindOfChoice::minus:
            if (isRandomUnit)
                crowd->MinusCharacterRandom(number);
            else
                crowd->MinusCharacter(number, kindOfClass);
            break;
        case KindOfChoice::multi:
            if (isRandomUnit)
                crowd->MultiCharacterRandom(number);
            else
                crowd->MultiCharacter(number, kindOfClass);
            PlaySound("bonus_soldier_Merge");
            break;
        case KindOfChoice::divine:
            if (isRandomUnit)
                crowd->DivideCharacterRandom(number);
            else
                crowd->DivideCharacter(number, kindOfClass);
            break;
    }
}
