#pragma once
// The game's sounds, made by the program: the background tunes and the airplane drone as loops,
// every effect as a short tone, sweep or noise burst. Made once per name, mono floats in -1..1.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace client {

struct Clip {
    std::vector<float> samples;
    bool loops = false;  // made to repeat seamlessly
    float seconds() const;
};

class Synth {
  public:
    static constexpr int kRate = 44100;

    // The clip of a sound name, or nullptr for a name the game never plays (it stays silent).
    std::shared_ptr<const Clip> Get(std::string_view name);
    // Every name this synthesiser knows, in a fixed order.
    static const std::vector<std::string>& Names();

  private:
    std::map<std::string, std::shared_ptr<const Clip>, std::less<>> made_;
};

// Makes the clip of `name` (empty samples for an unknown name).
Clip MakeClip(std::string_view name);

// Registers the synthesised clips' lengths with the game's audio sources, so a sound ends in the
// game when it ends in the speaker.
void RegisterClipLengths(Synth& synth);

}  // namespace client
