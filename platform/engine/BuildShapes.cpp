/*
 * Remembers how many children and components each object of a template ended up with, by creation
 * order, and reserves that much in the next build. Begin opens a frame, Record adds objects to it
 * and End stores the counts.
 */
#include "platform/engine/BuildShapes.h"

#include "platform/engine/GameObject.h"

namespace platform {

size_t BuildShapes::Begin(const Template& t, GameObject& root) {
    frames_.push_back({t.shapes(), made_.size()});
    Record(root);
    return frames_.size() - 1;
}

void BuildShapes::Record(GameObject& go) {
    const Frame& f = frames_.back();
    // Position within this build; a nested build that has ended already took its own objects off
    // made_.
    const size_t k = made_.size() - f.first;
    if (f.shapes && k < f.shapes->size()) {
        const Template::ObjectShape& s = (*f.shapes)[k];
        go.children_.reserve(s.children);
        go.components_.reserve(s.components);
    }
    made_.emplace_back(&go);
}

void BuildShapes::End(size_t mark) {
    // Inner builds that ended without End (a recipe threw) go with this one.
    const Frame f = frames_[mark];
    frames_.resize(mark);
    if (f.shapes) {
        f.shapes->resize(made_.size() - f.first);
        for (size_t i = f.first; i < made_.size(); ++i) {
            Template::ObjectShape& s = (*f.shapes)[i - f.first];
            // A destroyed object keeps its place with zero counts, so later positions still match.
            if (const GameObject* go = made_[i].Get())
                s = {static_cast<uint32_t>(go->children().size()), static_cast<uint32_t>(go->components().size())};
            else
                s = {};
        }
    }
    made_.resize(f.first);
}

}  // namespace platform
