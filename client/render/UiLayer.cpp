/*
 * Supplies no widget renderer: MakeUiLayer returns null, so callers must check the result.
 */
#include "client/render/UiLayer.h"

namespace client {

std::unique_ptr<UiLayer> MakeUiLayer() {
    return nullptr;
}

}  // namespace client
