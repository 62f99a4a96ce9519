#pragma once
// A material: a name and named float, colour and texture properties that the client's shaders
// read (the world bend "_Turn" is one). Materials are shared between renderers through
// shared_ptr; a renderer that needs its own copy asks for its `material()` instance.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Color.h"

namespace platform {

class Material {
  public:
    explicit Material(std::string name = "Material") : name_(std::move(name)) {}
    static std::shared_ptr<Material> Create(std::string name) {
        return std::make_shared<Material>(std::move(name));
    }
    // A copy with every property, named "<name> (Instance)".
    std::shared_ptr<Material> Instantiate() const;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    bool HasProperty(std::string_view property) const;

    // Reading a property that was never set gives 0, transparent black or an empty name.
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property) const;
    void SetTexture(std::string_view property, std::string textureName);
    std::string GetTexture(std::string_view property) const;
    // The stored name itself (empty when unset); valid until the property changes.
    std::string_view TextureRef(std::string_view property) const;

    // The main colour and texture ("_Color", "_MainTex").
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    std::string mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::string textureName) { SetTexture("_MainTex", std::move(textureName)); }

    // Visits every float / colour property in name order (no copies: the frame view reads them).
    template <class Fn>
    void ForEachFloat(Fn&& fn) const {
        for (const auto& [name, value] : floats_) fn(std::string_view(name), value);
    }
    template <class Fn>
    void ForEachColor(Fn&& fn) const {
        for (const auto& [name, value] : colors_) fn(std::string_view(name), value);
    }

    // Grows with every change, so a renderer can tell its cached state is stale.
    uint64_t version() const { return version_; }

  private:
    template <class V>
    using Table = std::map<std::string, V, std::less<>>;
    std::string name_;
    Table<float> floats_;
    Table<Color> colors_;
    Table<std::string> textures_;
    uint64_t version_ = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace platform
