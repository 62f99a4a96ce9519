/*
 * Reads a gate's text as an operation and a number, predicts the crowd after passing it, and picks
 * the side that leaves more soldiers. ChooseSide runs CrowdAfter on each labelled gate and
 * compares totals only, so the melee and ranged split never decides. The functions keep no state
 * and change none of their inputs.
 */
#include "app/GateChoice.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace app {
namespace {

constexpr std::string_view kDivideSign = "\xC3\xB7";  // ÷
constexpr std::string_view kTimesSign = "\xC3\x97";   // ×

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Saturating, so a huge crowd never wraps into a small one.
int Clamp(long long v) {
    return static_cast<int>(std::clamp<long long>(v, 0, INT_MAX));
}

}  // namespace

// Strips one sign, then needs a whole number up to the end: "x 3" gives Multiply with 3, while
// "3", "+" and "+5a" give nothing.
std::optional<GateLabel> ParseGateLabel(std::string_view text) {
    text = Trim(text);
    GateLabel label;
    auto take = [&](std::string_view sign, GateOp op) {
        if (!text.starts_with(sign)) return false;
        text.remove_prefix(sign.size());
        label.op = op;
        return true;
    };
    if (!(take("+", GateOp::Add) || take("-", GateOp::Subtract) || take("x", GateOp::Multiply) ||
          take("X", GateOp::Multiply) || take(kTimesSign, GateOp::Multiply) ||
          take(kDivideSign, GateOp::Divide) || take("/", GateOp::Divide)))
        return std::nullopt;
    text = Trim(text);
    // from_chars would accept a minus for a signed value, so this check is what refuses "+-5".
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), label.value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return label;
}

CrowdMakeup CrowdAfter(const GateLabel& gate, GateClass cls, const CrowdMakeup& crowd) {
    CrowdMakeup out = crowd;
    const long long n = gate.value;
    if (cls == GateClass::Any) {
        // Added soldiers alternate melee, ranged, melee...; removals take the last ones, of either class.
        long long total = crowd.total;
        switch (gate.op) {
            case GateOp::Add:
                total += n;
                break;
            case GateOp::Subtract:
                total -= n;
                break;
            case GateOp::Multiply:
                total *= n;
                break;
            case GateOp::Divide:
                // Dividing by zero leaves the crowd as it was.
                total = n > 0 ? total / n : total;
                break;
        }
        out.total = Clamp(total);
        // Measured after clamping, so the split shares out only soldiers that fit in the total.
        const long long added = static_cast<long long>(out.total) - crowd.total;
        if (added > 0) {
            // The odd soldier goes to melee: adding 5 gives 3 melee and 2 ranged.
            out.melee = Clamp(crowd.melee + (added + 1) / 2);
            out.ranged = Clamp(crowd.ranged + added / 2);
        } else {
            // Ranged shrinks first: 4 melee and 3 ranged less 5 leaves a total of 2, all melee.
            out.melee = std::min(out.melee, out.total);
            out.ranged = std::min(out.ranged, out.total - out.melee);
        }
        return out;
    }
    // A reference into the result, so writing it changes one class and leaves the other alone.
    int& listed = cls == GateClass::Melee ? out.melee : out.ranged;
    const long long before = listed;
    long long after = before;
    switch (gate.op) {
        case GateOp::Add:
            after = before + n;
            break;
        case GateOp::Subtract:
            after = before - std::min(n, before);
            break;
        case GateOp::Multiply:
            after = before + (n - 1) * before;
            break;
        case GateOp::Divide:
            after = n > 0 ? before / n : before;
            break;
    }
    after = std::max(after, 0LL);
    listed = Clamp(after);
    // The total moves by the same change as the class: 10 soldiers with 4 melee, tripled for
    // melee, become 12 melee and 18 in all.
    out.total = Clamp(crowd.total + (after - before));
    return out;
}

// A lone gate is always Left, and a gate without a label counts as leaving the crowd unchanged.
// With 10 soldiers, 4 of them melee, "+5" for any class gives 15 and "x3" for melee gives 18, so
// the second wins; equal totals go to the preferred side.
GateSide ChooseSide(const GateOffer& left, const std::optional<GateOffer>& right, const CrowdMakeup& crowd,
                    GateSide preferred) {
    if (!right) return GateSide::Left;
    auto result = [&](const GateOffer& g) {
        return g.label ? CrowdAfter(*g.label, g.cls, crowd).total : crowd.total;
    };
    const int l = result(left), r = result(*right);
    if (l == r) return preferred;
    return l > r ? GateSide::Left : GateSide::Right;
}

}  // namespace app
