#pragma once
// Reading a gate pair the way a player does: the label on each gate ("+7", "x3", "-4", "÷2") and
// its class icon, and picking the side that leaves the bigger crowd.
#include <optional>
#include <string_view>

namespace app {

enum class GateOp { Add, Subtract, Multiply, Divide };

struct GateLabel {
    GateOp op = GateOp::Add;
    int value = 0;
};

// "+7", "-4", "x3" (also "X3" and "×3"), "÷2" (also "/2"); blanks around the sign and the number
// are allowed. Nothing for any other text, a missing number or one that does not fit an int.
std::optional<GateLabel> ParseGateLabel(std::string_view text);

// Which soldiers a gate acts on, from its icon: none shown means any soldier.
enum class GateClass { Any, Melee, Ranged };

// The crowd as a gate sees it: every soldier, and the ones listed per class (the starting soldier
// belongs to neither list, so melee + ranged may be below total).
struct CrowdMakeup {
    int total = 0;
    int melee = 0;
    int ranged = 0;
};

// The crowd after passing one gate.
CrowdMakeup CrowdAfter(const GateLabel& gate, GateClass cls, const CrowdMakeup& crowd);

struct GateOffer {
    std::optional<GateLabel> label;  // empty: the gate shows nothing readable, treated as no change
    GateClass cls = GateClass::Any;
};

enum class GateSide { Left, Right };

// The side whose gate leaves more soldiers; on a tie `preferred`, so the crowd need not move.
// A pair with only its left gate is passed on the left whatever the crowd does.
GateSide ChooseSide(const GateOffer& left, const std::optional<GateOffer>& right, const CrowdMakeup& crowd,
                    GateSide preferred);

}  // namespace app
