// Minimal: the owning area completes this.
#include "merge/MoveMerge.h"

void MoveMerge::Awake() {
    instance = this;
}
