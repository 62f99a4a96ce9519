/*
 * Keeps material properties in three separate tables, for floats, colours and textures, that share
 * the Lookup and Store helpers. Each property setter also raises the version, even when the value
 * is unchanged.
 */
#include "platform/render/Material.h"

namespace platform {

namespace {
template <class Table, class V>
V Lookup(const Table& t, std::string_view key, V fallback) {
    // The tables compare with std::less<>, so a string_view key is searched without building a
    // std::string.
    auto it = t.find(key);
    return it == t.end() ? fallback : it->second;
}
template <class Table, class V>
void Store(Table& t, std::string_view key, V value) {
    // Overwrites in place when the key exists; a key string is allocated only for a new property.
    if (auto it = t.find(key); it != t.end())
        it->second = std::move(value);
    else
        t.emplace(std::string(key), std::move(value));
}
}  // namespace

// The copy also takes over the current version count, and instantiating an instance appends the
// suffix again.
std::shared_ptr<Material> Material::Instantiate() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name_ = name_ + " (Instance)";
    return copy;
}

bool Material::HasProperty(std::string_view property) const {
    return floats_.contains(property) || colors_.contains(property) || textures_.contains(property);
}

void Material::SetFloat(std::string_view property, float value) {
    Store(floats_, property, value);
    ++version_;
}

float Material::GetFloat(std::string_view property) const {
    return Lookup(floats_, property, 0.f);
}

void Material::SetColor(std::string_view property, Color value) {
    Store(colors_, property, value);
    ++version_;
}

Color Material::GetColor(std::string_view property) const {
    return Lookup(colors_, property, Color::Clear());
}

void Material::SetTexture(std::string_view property, std::string textureName) {
    Store(textures_, property, std::move(textureName));
    ++version_;
}

std::string Material::GetTexture(std::string_view property) const {
    return Lookup(textures_, property, std::string());
}

// Map nodes don't move, so adding other properties leaves the view valid.
std::string_view Material::TextureRef(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? std::string_view() : std::string_view(it->second);
}

}  // namespace platform
