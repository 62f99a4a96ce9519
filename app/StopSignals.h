#pragma once
// The signals that end a headless run cleanly: the run stops at the next frame and flushes the
// store, so none of them loses the last second of play.
namespace app {

// Interrupt, terminate and hang-up request a stop; a second one of them ends the program at once
// (the store's atomic writes make that safe too). A closed output pipe (`quarrytide | head`)
// requests a stop instead of killing the program before the flush.
void HandleStopSignals();
// Back to the default actions (tests).
void RestoreDefaultSignals();

}  // namespace app
