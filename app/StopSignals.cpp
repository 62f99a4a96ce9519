/*
 * Turns stop signals into a flag: the handler only sets it, so the real shutdown work happens
 * outside the handler.
 */
#include "app/StopSignals.h"

#include <csignal>

#include "app/GameSession.h"

namespace app {
namespace {

void OnSignal(int) {
    GameSession::StopRequested() = true;
}

}  // namespace

void HandleStopSignals() {
    struct sigaction stop {};
    stop.sa_handler = OnSignal;
    sigemptyset(&stop.sa_mask);
    // Restores the default action as the handler is entered, which lets a second Ctrl-C end the
    // program.
    stop.sa_flags = SA_RESETHAND;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &stop, nullptr);
    struct sigaction pipe = stop;
    pipe.sa_flags = 0;  // every write to the closed pipe raises it again
    sigaction(SIGPIPE, &pipe, nullptr);
}

void RestoreDefaultSignals() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(sig, SIG_DFL);
}

}  // namespace app
