/*
 * Copies the child transform pointers into a new list per call, empty without children.
 */
#include "merge/EnemyAttackCheck_Melee.h"

std::vector<platform::Transform*> EnemyAttackCheck_Melee::SendPos() const {
    std::vector<platform::Transform*> children;
    for (int i = 0; i < transform().childCount(); ++i) children.push_back(transform().GetChild(i));
    return children;
}
