/*
 * Fills a DeviceFacts from the environment, the C library and a few system files. One locale
 * string gives both the language and the region, and a region, zone name or memory size that
 * cannot be read leaves the struct's default in place. The identifier is hashed from the machine
 * id, or from the host name when there is none.
 */
#include "platform/device/DeviceProbe.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string_view>

namespace platform {
namespace {

std::string_view LocaleFromEnv() {
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        // LANGUAGE is a colon-separated priority list: "vi:en" gives "vi". A leading colon makes
        // the first entry empty and falls through to the other variables.
        std::string_view first(list);
        first = first.substr(0, first.find(':'));
        if (!first.empty()) return first;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return {};
}

std::string RegionFromLocale(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    const size_t sep = locale.find_first_of("_-");
    if (sep == std::string_view::npos) return {};
    std::string_view rest = locale.substr(sep + 1);
    // Skip a script subtag ("zh-Hant-TW").
    if (rest.size() == 4 && rest.find_first_of("_-") == std::string_view::npos) return {};
    // "zh-Hant-TW" has become "Hant-TW" here; skipping five characters leaves "TW".
    if (rest.size() > 4 && (rest[4] == '-' || rest[4] == '_')) rest = rest.substr(5);
    if (rest.size() < 2) return {};
    std::string region(rest.substr(0, 2));
    for (char& c : region)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Refuses numeric areas such as "es-419", so the caller keeps its default region.
    for (char c : region)
        if (c < 'A' || c > 'Z') return {};
    return region;
}

uint64_t Fnv1a(std::string_view s, uint64_t seed) {
    uint64_t h = seed;
    for (char c : s) {
        // Without the cast, a byte above 127 in a signed char would sign-extend and change the
        // hash.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

std::string UniqueId() {
    std::string source;
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        if (in && std::getline(in, source) && !source.empty()) break;
    }
    if (source.empty()) {
        char host[256] = {};
        if (::gethostname(host, sizeof host - 1) == 0) source = host;
    }
    // Derived, so the raw machine id never leaves the machine.
    source += "/quarrytide";
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    // Two seeds give two 64-bit hashes; each yields 16 digits, highest four bits first, for 32 in
    // all.
    for (uint64_t h : {Fnv1a(source, 14695981039346656037ull), Fnv1a(source, 1469598103934665603ull)})
        for (int shift = 60; shift >= 0; shift -= 4) out.push_back(digits[(h >> shift) & 0xF]);
    return out;
}

}  // namespace

DeviceFacts ProbeDevice() {
    DeviceFacts f;
    const std::string_view locale = LocaleFromEnv();
    f.language = SystemLanguageFromLocale(locale);
    if (std::string region = RegionFromLocale(locale); !region.empty()) f.region = region;

    ::tzset();
    // Index 0 is the standard name, so it stays "CET" in summer.
    if (::tzname[0] && *::tzname[0]) f.timeZoneName = ::tzname[0];

    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf gives -1 when it cannot tell. Widening first keeps the product from overflowing a
    // 32-bit long: 2097152 pages of 4096 bytes give 8192 MB.
    if (pages > 0 && pageSize > 0)
        f.systemMemoryMB = static_cast<int>(static_cast<int64_t>(pages) * pageSize / (1024 * 1024));

    f.uniqueIdentifier = UniqueId();
    return f;
}

}  // namespace platform
