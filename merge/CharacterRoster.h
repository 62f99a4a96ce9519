#pragma once
// The roster of character definitions and the reinforcement lists, loaded from data files.
//
// Roster file: {"characters": [ {"ID": "pm3", "MyType": "Player", "MyClass": "Melee", "Level": 3,
//   "Name": "Captain America", "Health": 224, "Attack": 34, "Sprt_So": "card_pm3"}, ... ]}
// MyType is "Enemy" or "Player", MyClass "Default", "Melee" or "Range"; Sprt_So is optional.
// Every roster id must appear exactly once and agree with its side, class and level.
//
// Reinforcement file: {"Lst_SO_Melee": ["pm1", ...], "Lst_SO_Range": ["pr1", ...]}: roster ids,
// indexed from 0 by the reinforcement level - 1, at least nine of the right class each.
//
// Loading never throws: a failure returns nothing and an error naming the file and the entry.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "merge/SO_Character.h"

namespace Quarrytide::Character {

class CharacterRoster {
  public:
    static std::optional<CharacterRoster> Load(const std::filesystem::path& file, std::string& error);
    // `fileName` only names the source in error messages.
    static std::optional<CharacterRoster> Parse(std::string_view jsonText, std::string_view fileName,
                                                std::string& error);

    // Nothing for an id that is not in the roster.
    SO_CharacterPtr Find(std::string_view id) const;
    // In file order; editable until the definitions are handed to units.
    const std::vector<std::shared_ptr<SO_Character>>& All() const { return definitions_; }

  private:
    std::vector<std::shared_ptr<SO_Character>> definitions_;
};

struct ReinforcementLists {
    std::vector<SO_CharacterPtr> Lst_SO_Melee;
    std::vector<SO_CharacterPtr> Lst_SO_Range;

    // Reinforcement levels run from 1 to this (the reinforcement screen keeps within 1 to 9).
    static constexpr size_t kMinimumEntries = 9;

    static std::optional<ReinforcementLists> Load(const std::filesystem::path& file,
                                                  const CharacterRoster& roster, std::string& error);
    static std::optional<ReinforcementLists> Parse(std::string_view jsonText, std::string_view fileName,
                                                   const CharacterRoster& roster, std::string& error);
};

// Reads a whole text file; false (and an error naming the file) when it can't be read.
bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error);

}  // namespace Quarrytide::Character
