/*
 * Turns a grid of tokens into text and back: splitting cuts the text into pieces, dealing spreads
 * them over the cells, and a token is read on its own for class and level.
 */
#include "merge/FriendlyGridString.h"

#include <charconv>

std::string WriteFriendlyGridString(const FriendlyTokenGrid& tokens) {
    std::string out;
    for (const auto& row : tokens) {
        for (const auto& token : row) {
            out += token;
            out += ' ';
        }
        out += '\n';
    }
    return out;
}

std::vector<std::string> SplitFriendlyGridString(std::string_view text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // The loop runs one step past the end so that a last piece without a separator is kept;
        // the size test comes first, so text[i] is not read there.
        if (i == text.size() || text[i] == ' ' || text[i] == '\n') {
            if (i > start) pieces.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

size_t DealFriendlyGridPieces(const std::vector<std::string>& pieces, FriendlyTokenGrid& tokens) {
    size_t next = 0;
    for (auto& row : tokens)
        for (auto& cell : row) cell = next < pieces.size() ? pieces[next++] : std::string(kEmptyGridToken);
    // Never more than the number of cells: surplus pieces are left undealt.
    return next;
}

FriendlyGridToken ReadFriendlyGridToken(std::string_view token) {
    FriendlyGridToken result;
    if (token.size() < 2) {
        result.kind = FriendlyGridToken::Kind::Malformed;
        return result;
    }
    // The first letter is not looked at, so "em3" reads as melee level 3 just as "pm3" does.
    if (token[1] != 'm' && token[1] != 'r') return result;
    std::string_view digits = token.substr(2);
    // A leading plus is still a whole number.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int level = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    // The number must use up the whole rest: "pm10" gives level 10, while "pm" and "pm1x" are
    // malformed. The level's range is left to the caller, since "pm-1" passes with -1.
    if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size()) {
        result.kind = FriendlyGridToken::Kind::Malformed;
        return result;
    }
    result.kind = token[1] == 'm' ? FriendlyGridToken::Kind::Melee : FriendlyGridToken::Kind::Ranged;
    result.level = level;
    return result;
}
