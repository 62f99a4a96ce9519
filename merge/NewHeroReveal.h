#pragma once
// The first time a merge produces a hero, the new-hero screen shows its card; later merges to the
// same hero only play the merge sound. The hero's unlock flag remembers the reveal between runs.
namespace Quarrytide::Character {
class Class_Character;
}

class NewHeroReveal {
  public:
    // Reveals the hero of a freshly merged player unit when it is still locked. True when the
    // new-hero screen was opened.
    static bool RevealIfNew(const Quarrytide::Character::Class_Character& unit);
};
