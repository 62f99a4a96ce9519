/*
 * Holds the material slots and, in owned_, a flag per slot telling whether its material already
 * belongs to this renderer. The two vectors must stay the same length. Shared setters clear the
 * flags, own setters raise them, and OwnCopy clones on demand.
 */
#include "platform/render/Renderer.h"

namespace platform {

MaterialPtr Renderer::sharedMaterial() const {
    return slots_.empty() ? nullptr : slots_.front();
}

void Renderer::SetSharedMaterial(MaterialPtr m) {
    if (slots_.empty()) {
        slots_.push_back(std::move(m));
        owned_.push_back(false);
        return;
    }
    slots_.front() = std::move(m);
    owned_.front() = false;
}

MaterialPtr Renderer::material() {
    return slots_.empty() ? nullptr : OwnCopy(0);
}

void Renderer::SetMaterial(MaterialPtr m) {
    SetSharedMaterial(std::move(m));
    // SetSharedMaterial has just made sure that slot 0 exists, and cleared its flag.
    owned_.front() = true;
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> ms) {
    slots_ = std::move(ms);
    owned_.assign(slots_.size(), false);
}

std::vector<MaterialPtr> Renderer::materials() {
    for (size_t i = 0; i < slots_.size(); ++i) OwnCopy(i);
    return slots_;
}

void Renderer::SetMaterials(std::vector<MaterialPtr> ms) {
    slots_ = std::move(ms);
    owned_.assign(slots_.size(), true);
}

MaterialPtr Renderer::OwnCopy(size_t slot) {
    // An empty slot is returned as null and stays unowned.
    if (!owned_[slot] && slots_[slot]) {
        slots_[slot] = slots_[slot]->Instantiate();
        owned_[slot] = true;
    }
    return slots_[slot];
}

}  // namespace platform
