/*
 * Shows hammer1, hammer2 or both at Start, as type selects.
 */
#include "runner/TrapHammer.h"

void TrapHammer::Start() {
    if (hammer1) hammer1->SetActive(type == Type::left || type == Type::bothSize);
    if (hammer2) hammer2->SetActive(type == Type::right || type == Type::bothSize);
}
