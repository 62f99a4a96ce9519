/*
 * Picks the data directory from the environment, falling back to the user database and then to a
 * relative path; nothing is created here.
 */
#include "platform/prefs/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace platform {
namespace {

const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

std::filesystem::path HomeDir() {
    if (const char* home = Env("HOME")) return home;
    // sysconf may return -1 when there is no fixed limit, hence the 16384-byte fallback.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buf(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
    passwd pw{};
    passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir &&
        *result->pw_dir)
        return result->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path DefaultDataDir() {
    if (const char* dir = Env("QT_DATA_DIR")) return dir;
    if (const char* xdg = Env("XDG_DATA_HOME")) {
        std::filesystem::path p(xdg);
        // A relative value is skipped and the search goes on with the home directory.
        if (p.is_absolute()) return p / "quarrytide";
    }
    std::filesystem::path home = HomeDir();
    if (!home.empty()) return home / ".local" / "share" / "quarrytide";
    return std::filesystem::path("quarrytide-data");
}

}  // namespace platform
