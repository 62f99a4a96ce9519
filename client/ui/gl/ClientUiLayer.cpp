// The window client's UI layer: the widget renderer drawn after its 3D pass.
#include "client/render/UiLayer.h"
#include "client/ui/gl/UiRenderer.h"

namespace client {

namespace {

class ClientUiLayer : public UiLayer {
  public:
    bool Init(std::string& error) override { return ui_.Init(clientui::DefaultUiContentDir(), error); }
    void Draw(const SceneFrame&, const Viewport& vp) override {
        ui_.Render({vp.x, vp.y, vp.width, vp.height});
    }
    void SetNotice(const clientui::NoticeBanner* notice) override { ui_.SetNotice(notice); }
    void SetShapePass(clientui::ShapePass pass) override { ui_.SetShapePass(std::move(pass)); }

  private:
    clientui::UiRenderer ui_;
};

}  // namespace

std::unique_ptr<UiLayer> MakeUiLayer() {
    return std::make_unique<ClientUiLayer>();
}

}  // namespace client
