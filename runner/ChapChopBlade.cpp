#include "runner/ChapChopBlade.h"

using namespace platform;

void ChapChopBlade::Start() {
    // The template reaches in from the right; turning it round puts it on the left.
    Vec3 e = transform().localEulerAngles();
    e.y = position == Position::left ? 180.f : 0.f;
    transform().SetLocalEulerAngles(e);
}
