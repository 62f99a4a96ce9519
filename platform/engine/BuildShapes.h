#pragma once
// The objects a template's recipe makes while it builds, so the next build of the same template
// can reserve each object's child and component lists at once instead of growing them one by one
// (a crowd of thousands is built in one frame). Nested builds keep their own records.
#include <cstddef>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Template.h"

namespace platform {

class GameObject;

class BuildShapes {
  public:
    // A build of `t` begins on `root`; End(mark) closes it.
    size_t Begin(const Template& t, GameObject& root);
    // An object made while a build runs (any build: the innermost records it).
    void Made(GameObject& go) {
        if (!frames_.empty()) Record(go);
    }
    // Keeps what the build's objects hold now as the template's shape.
    void End(size_t mark);

  private:
    void Record(GameObject& go);
    struct Frame {
        std::vector<Template::ObjectShape>* shapes;
        size_t first;  // the build's first object in made_
    };
    std::vector<Frame> frames_;
    std::vector<Ref<GameObject>> made_;
};

}  // namespace platform
