/*
 * Turns the command line into ClientOptions in one pass from left to right. Window options are
 * consumed here, and what remains is collected in order for app::ParseOptions, whose result
 * becomes the game part. Rules that join several options are checked after the pass, so the order
 * of --bot among the arguments does not matter. The first problem ends parsing with a message and
 * no options.
 */
#include "client/ClientOptions.h"

#include <charconv>
#include <cmath>

namespace client {
namespace {

// The whole text must be a number: "450px" stops at the p and fails, as do an empty text and a
// value too large for int. Since "450px" still stores 450 in out, callers must not use out after a
// false.
bool ParseInt(const std::string& text, int& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Splits at the first x, so "450x800" gives 450 and 800, while "4x5x6" fails because "5x6" is not
// a number. Each side must lie in 1 to 16384.
bool ParseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseInt(text.substr(0, x), w) && ParseInt(text.substr(x + 1), h) && w >= 1 && h >= 1 &&
           w <= 16384 && h <= 16384;
}

// A delay after a phase starts that lets the picture settle (soldiers land on the grid).
constexpr double kPhaseSettle = 2.5;

}  // namespace

std::optional<ShotMoment> ParseMoment(const std::string& text) {
    using K = ShotMoment::Kind;
    if (text == "run") return ShotMoment{K::Run, kPhaseSettle};
    if (text == "merge") return ShotMoment{K::Merge, kPhaseSettle};
    if (text == "battle") return ShotMoment{K::Battle, kPhaseSettle};
    if (text == "result") return ShotMoment{K::Result, 1.5};
    double s = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), s);
    // from_chars also accepts "inf" and "nan" for a double, so the finite check is what keeps out
    // a moment that could never come.
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(s) || s < 0)
        return std::nullopt;
    return ShotMoment{K::Seconds, s};
}

std::string ClientUsageText() {
    return "window options:\n"
           "  --bot             the bot plays in the window (a demo)\n"
           "  --screenshot F    write a PNG of the window to F at the moment of the next --at, then quit\n"
           "  --at WHEN         game seconds, or run, merge, battle, result (where the bot is)\n"
           "                    (several --screenshot F --at WHEN pairs: quits after the last one)\n"
           "  --window WxH      window size (default 450x800)\n"
           "  --fullscreen      start full screen (F11 or Alt+Enter switches)\n"
           "  --no-vsync        do not wait for the display between frames\n"
           "  --record FILE     (with --fresh) write your play to FILE; quarrytide --replay FILE\n"
           "                    --data-dir DIR plays it again headless to the same game\n";
}

ClientParse ParseClientOptions(const std::vector<std::string>& args) {
    ClientOptions o;
    std::vector<std::string> rest;
    std::optional<std::string> pendingFile;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advancing i makes the loop step over the value, so it is not read again as an option. An
        // option that stands last gets nullopt.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--bot") {
            o.bot = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--no-vsync") {
            o.vsync = false;
        } else if (a == "--window") {
            auto v = value();
            if (!v || !ParseSize(*v, o.width, o.height))
                return {std::nullopt, "--window needs a size like 450x800"};
        } else if (a == "--screenshot") {
            auto v = value();
            if (!v || v->empty()) return {std::nullopt, "--screenshot needs a file name"};
            // Only one file can wait for its moment; a second --screenshot before the --at would
            // otherwise silently replace the first.
            if (pendingFile) return {std::nullopt, "--screenshot " + *pendingFile + " has no --at"};
            pendingFile = *v;
        } else if (a == "--at") {
            auto v = value();
            auto moment = v ? ParseMoment(*v) : std::nullopt;
            if (!moment) return {std::nullopt, "--at needs game seconds or run, merge, battle, result"};
            if (!pendingFile) return {std::nullopt, "--at needs a --screenshot before it"};
            // "--screenshot a.png --at 20" stores a.png with Seconds and 20, then frees the slot
            // for the next pair.
            o.screenshots.push_back({*pendingFile, *moment});
            pendingFile.reset();
        } else {
            // Noted here for RunClient and still passed on, so the runner's parser sees --headless
            // as well.
            if (a == "--headless") o.headless = true;
            rest.push_back(a);
        }
    }
    if (pendingFile) return {std::nullopt, "--screenshot " + *pendingFile + " has no --at"};
    // Phases come from the bot's play alone, so without --bot such a shot would never fall due.
    for (const Screenshot& s : o.screenshots)
        if (s.at.kind != ShotMoment::Kind::Seconds && !o.bot)
            return {std::nullopt, "--at run/merge/battle/result needs --bot"};
    auto game = app::ParseOptions(rest);
    if (!game.options) return {std::nullopt, game.error};
    o.game = *game.options;
    o.help = o.game.help;
    if (o.bot && !o.game.recordFile.empty())
        return {std::nullopt,
                "--record in the window records a person's play; the bot's runs record headless"};
    return {o, {}};
}

}  // namespace client
