// The merge grid's save string, as the store holds it: split, dealt to the 5 x 4 cells, each
// token read; whatever it holds, written back and read again it deals the same tokens.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "merge/FriendlyGridString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FriendlyTokenGrid grid(5, std::vector<std::string>(4));
    const size_t dealt = DealFriendlyGridPieces(SplitFriendlyGridString(text), grid);
    if (dealt > 20) std::abort();
    for (const auto& row : grid)
        for (const std::string& token : row) {
            const FriendlyGridToken t = ReadFriendlyGridToken(token);
            if (t.kind != FriendlyGridToken::Kind::Malformed && t.kind != FriendlyGridToken::Kind::Empty &&
                t.level < 0 && token.size() < 3)
                std::abort();
        }
    FriendlyTokenGrid again(5, std::vector<std::string>(4));
    DealFriendlyGridPieces(SplitFriendlyGridString(WriteFriendlyGridString(grid)), again);
    if (again != grid) std::abort();
    return 0;
}
