// Minimal: the owning area completes this.
#include "screens/Music.h"

#include "core/VariableSystem.h"

void Music::CallbackMusic(const std::string& name) {
    if (VariableSystem::isMusic()) PlayerMusic(name);
}

void Music::PlayerMusic(const std::string& name) {
    if (!VariableSystem::isMusic()) return;
    // Asking for the click sound never plays anything.
    if (name == "Click_Clip") return;
    played.push_back(name);
}
