#pragma once
// Histories that components keep for tests and reports (sounds played, screens called): only
// the newest entries stay, so a session of thousands of levels does not grow without end.
#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

inline constexpr size_t kHistoryLength = 256;

// Appends `item`, dropping the oldest entries beyond `length`.
template <class T, class U>
void AppendBounded(std::vector<T>& history, U&& item, size_t length = kHistoryLength) {
    if (length == 0) return;
    if (history.size() >= length)
        history.erase(history.begin(), history.begin() + (history.size() - length + 1));
    history.emplace_back(std::forward<U>(item));
}

}  // namespace platform
