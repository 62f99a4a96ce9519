#pragma once
// The player grid's save string: one line per row, each cell's token followed by one blank, each
// line ended by "\n". A token is a unit's id, or "null" for an empty cell. Reading ignores the line
// breaks: the pieces between blanks and newlines are dealt to the cells in row-major order.
#include <string>
#include <string_view>
#include <vector>

using FriendlyTokenGrid = std::vector<std::vector<std::string>>;

inline constexpr std::string_view kEmptyGridToken = "null";

std::string WriteFriendlyGridString(const FriendlyTokenGrid& tokens);

// Pieces between blanks and newlines, empty pieces dropped.
std::vector<std::string> SplitFriendlyGridString(std::string_view text);

// Deals `pieces` to the cells in row-major order. Cells left over when the pieces run out are set to
// "null". Returns the number of cells that received a piece.
size_t DealFriendlyGridPieces(const std::vector<std::string>& pieces, FriendlyTokenGrid& tokens);

// What a token rebuilds: the second letter picks the class ("m" melee, "r" ranged) and the rest
// after the first two letters is the level.
struct FriendlyGridToken {
    enum class Kind { Empty, Melee, Ranged, Malformed };
    Kind kind = Kind::Empty;
    int level = 0;
};
// "null", "pd0" and any other token without "m" or "r" as its second letter are Empty. A melee or
// ranged token whose level is not a whole number, and a token too short to have a second letter,
// are Malformed.
FriendlyGridToken ReadFriendlyGridToken(std::string_view token);
