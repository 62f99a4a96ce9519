#pragma once
// What a test (or a curious player with the browser's console) can read of the running game
// through `Module.qtProbe()`: frames and frames per second, level and coins, the crowd's size and
// colours, the road's colour, and the control a player would tap next to get on with a level
// (closing an ad or a gift, tap to start, start the fight, no thanks). The test taps it itself,
// through the browser, as a finger would; the page never presses anything on its own.
#include <string>

namespace client {

class WebHost;

// The probe as a JSON object. Points are in the game's screen space (720 x 1280, origin
// bottom-left).
std::string ProbeJson(const WebHost& host);

}  // namespace client
