#pragma once
// Picks one of five backgrounds with a matching fog tint for each level.
//
// The background objects and fog colours are listed Default, Galaxy, Lava, Rain, Rainbow, which is
// not the order of BackGround (Rain 2, Rainbow 3, Lava 4): ListIndex maps one to the other.
#include <vector>

#include "core/SharedInstance.h"
#include "platform/engine/Engine.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"
#include "track/BackGround.h"

class EnviromentManager : public platform::Component {
  public:
    inline static platform::Ref<EnviromentManager> instance;

    BackGround backGround = BackGround::Default;
    platform::Ref<platform::Image> fogMask;
    std::vector<platform::Ref<platform::GameObject>> backGroudPrefabs;
    std::vector<platform::Color> fogColor;

    void Awake() override { SharedInstance::Register(instance, this); }
    void Start() override;

    void SpawnRandomBackGround();
    // Shows the background of `kind`; SpawnRandomBackGround draws the kind and calls this.
    void ShowBackGround(BackGround kind);
    // Position of a kind in backGroudPrefabs and fogColor.
    static int ListIndex(BackGround kind);
};
