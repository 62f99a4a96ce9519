#pragma once
// The window client's frame loop. The player plays with the mouse or a finger, in real time; with
// --bot the bot plays through the same screens as headless, and the window shows it. Either way
// the store is flushed when the window closes.
#include "client/ClientOptions.h"

namespace client {

// Runs the client; falls back to the headless runner when there is no display or GL. Returns the
// exit code.
int RunClient(const ClientOptions& options);

}  // namespace client
