/*
 * Keeps a bounded, ordered list of SDK calls, counts entries in it and formats an entry as a line
 * of text with its unit id masked.
 */
#include "platform/sdk/SdkCallLog.h"

#include <algorithm>
#include <cstdio>

namespace platform::sdk {

void SdkCallLog::Record(SdkCall call) {
    // Dropping in halves keeps each record O(1) on average.
    if (entries_.size() >= 2 * kKept) {
        // The 1025th record finds 1024 entries, erases the oldest 512 and leaves 513, so Count no
        // longer sees the erased ones.
        entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(kKept));
        dropped_ += kKept;
    }
    entries_.push_back(std::move(call));
    // The listener gets a reference into the vector, good only until the next Record or Clear.
    if (onRecord) onRecord(entries_.back());
}

int SdkCallLog::Count(std::string_view op, std::string_view unit) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const SdkCall& c) {
        return c.op == op && (unit.empty() || c.unit == unit);
    }));
}

std::string MaskId(std::string_view id) {
    if (id.empty()) return {};
    constexpr size_t kShown = 4;
    // Eight characters or fewer become asterisks entirely; from nine on, the first four show.
    if (id.size() <= kShown * 2) return std::string(id.size(), '*');
    return std::string(id.substr(0, kShown)) + "…";
}

std::string FormatCall(const SdkCall& call) {
    char time[32];
    std::snprintf(time, sizeof time, "%8.2f s", call.time);
    std::string line = std::string(time) + "  " + call.sdk + (call.callback ? " <- " : " -> ") + call.op;
    if (!call.unit.empty()) line += "  " + MaskId(call.unit);
    if (!call.detail.empty()) line += "  " + call.detail;
    return line;
}

}  // namespace platform::sdk
