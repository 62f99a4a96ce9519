// quarrytide-server: serves the telemetry and configuration endpoints on a loopback port over TLS
// until SIGINT or SIGTERM. Settings come from $QT_SETTINGS_FILE and QT_ variables (scripts/server
// writes both the file and a certificate on first run).
#include <csignal>
#include <cstdio>
#include <string>

#include "platform/log/Debug.h"
#include "platform/settings/Settings.h"
#include "server/QuarrytideServer.h"

int main(int argc, char** argv) {
    if (argc > 1) {
        std::printf("usage: quarrytide-server   (settings from $QT_SETTINGS_FILE and QT_* variables)\n");
        return std::string(argv[1]) == "--help" ? 0 : 2;
    }
    // Block the stop signals before any thread starts, so only sigwait below receives them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    platform::Settings& settings = platform::Settings::Shared();
    if (!settings.LoadFile(platform::Settings::DefaultFile())) {
        std::fprintf(stderr, "quarrytide-server: %s\n", settings.LastError().c_str());
        return 1;
    }
    qtserver::QuarrytideServer server(qtserver::ServerConfig::FromSettings(settings));
    std::string error;
    if (!server.Start(error)) {
        std::fprintf(stderr, "quarrytide-server: %s\n", error.c_str());
        return 1;
    }
    std::printf("quarrytide-server: listening on https://%s:%d\n",
                settings.Get("server.address", "127.0.0.1").c_str(), server.port());
    std::fflush(stdout);
    int sig = 0;
    sigwait(&stop, &sig);
    std::printf("quarrytide-server: stopping\n");
    server.Stop();
    return 0;
}
