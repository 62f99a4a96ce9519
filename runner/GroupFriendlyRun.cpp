/*
 * Fills a friendly group at start with one of three layouts, chosen by kind: counted rows, a list
 * of preset places, or a fixed diagonal of three. Old children are cleared first, then soldiers
 * are created as children and placed in the group's local space. Only the counted rows use the
 * soldier count, the spacing and the side of the road.
 */
#include "runner/GroupFriendlyRun.h"

#include <algorithm>

#include "runner/EncounterRig.h"
#include "runner/RowFormation.h"

using namespace platform;

void GroupFriendlyRun::Start() {
    SpawnFriendly();
}

Vec3 GroupFriendlyRun::CharacterPosition(int posNumber) const {
    return RowFormationPosition(posNumber, destinyPopulation);
}

void GroupFriendlyRun::Spawn(const Template& prefab, Vec3 localPos) {
    if (!prefab.Valid()) return;
    if (GameObject* soldier = Instantiate(prefab, &gameObject()))
        soldier->transform().SetLocalPosition(localPos);
}

void GroupFriendlyRun::SpawnFriendly() {
    // Removed at once, because the parity test below counts children and must see just the new
    // soldiers.
    encounter::DestroyChildrenNow(gameObject());
    switch (kindOfFriendly) {
        case KindOfFriendly::Type1:
        case KindOfFriendly::Type2: {
            const Template& prefab =
                kindOfFriendly == KindOfFriendly::Type1 ? enemyMeleePrefab : enemyRangedPrefab;
            for (int i = 0; i < numberFriendly; ++i) Spawn(prefab, CharacterPosition(i));
            // Four soldiers at spacing 1 all move 0.5 along x, while five stay where they are.
            if (transform().childCount() % 2 == 0)
                encounter::ShiftChildrenX(gameObject(), destinyPopulation / 2);
            Vec3 p = transform().position();
            p.x = position == Position::left ? -2.5f : position == Position::right ? 2.5f : 0.f;
            transform().SetPosition(p);
            break;
        }
        case KindOfFriendly::Type3:
        case KindOfFriendly::Type4:
        case KindOfFriendly::Type5: {
            // A layout shorter than ten places only fills the places it has.
            const int n = std::min<int>(10, static_cast<int>(tenPos.size()));
            for (int i = 0; i < n; ++i) {
                // Type3 is all melee, Type4 all ranged, and Type5 alternates starting with melee,
                // so ten places hold five of each.
                bool melee = kindOfFriendly == KindOfFriendly::Type3 ||
                             (kindOfFriendly == KindOfFriendly::Type5 && i % 2 == 0);
                Spawn(melee ? enemyMeleePrefab : enemyRangedPrefab, tenPos[static_cast<size_t>(i)]);
            }
            break;
        }
        case KindOfFriendly::Type6:
        case KindOfFriendly::Type7: {
            const Template& prefab =
                kindOfFriendly == KindOfFriendly::Type6 ? enemyMeleePrefab : enemyRangedPrefab;
            for (Vec3 p : {Vec3{-4.5f, 0, 3}, Vec3{0, 0, 0}, Vec3{4.5f, 0, -3}}) Spawn(prefab, p);
            break;
        }
    }
}
