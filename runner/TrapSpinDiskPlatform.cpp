/*
 * Clears its children at Start and puts in the one platform that type selects, so nothing left in
 * the template overlaps it.
 */
#include "runner/TrapSpinDiskPlatform.h"

using namespace platform;

void TrapSpinDiskPlatform::Start() {
    Transform& root = transform();
    while (root.childCount() > 0) DestroyImmediate(&root.GetChild(root.childCount() - 1)->gameObject());
    // Never null when dereferenced below: each size sets it, and the default case returns.
    const Template* chosen = nullptr;
    switch (type) {
        case 0:
            chosen = &spinDiskPlatform4m;
            break;
        case 1:
            chosen = &spinDiskPlatform6m;
            break;
        case 2:
            chosen = &spinDiskPlatform8m;
            break;
        default:
            return;  // an unknown size leaves the trap empty
    }
    if (chosen->Valid()) Instantiate(*chosen, &gameObject());
}
