/*
 * Turns the command line into an Options value or a single error message. ParseOptions walks the
 * arguments once, left to right, and returns at the first bad one, so a caller gets either
 * complete options or an error, not a half-filled mix. Rules that tie several options together are
 * checked after the walk, when all of them are known. The usage text is written by hand and has to
 * be changed along with the options and their defaults.
 */
#include "app/Options.h"

#include "app/AdPreset.h"

#include <charconv>
#include <limits>

namespace app {
namespace {

// "" when `text` is a whole number that fits T, else what is wrong with it.
template <class T>
std::string ParseNumber(const std::string& text, T& out) {
    auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character that doesn't belong, so "12x" leaves ptr short of
    // the end and is refused. Blanks in front and a leading "+" are refused as well. Out of range
    // is let through here because the text is a proper number and gets its own message below.
    if (ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range) || text.empty())
        return "needs a whole number";
    // With a 32-bit int, "3000000000" is reported as more than 2147483647. A minus sign can get
    // here only for a signed T, since from_chars doesn't accept one for unsigned types.
    if (ec == std::errc::result_out_of_range)
        return text[0] == '-' ? "needs a whole number of 0 or more"
                              : "is " + text + ", more than the largest allowed, " +
                                    std::to_string(std::numeric_limits<T>::max());
    return {};
}

}  // namespace

std::string UsageText() {
    return "usage: quarrytide [options]\n"
           "  --headless        play without a window (the default where there is no display)\n"
           "  --levels N        levels to play (0 = until stopped; default 10)\n"
           "  --seed S          seed of the random source (default 1)\n"
           "  --fast            run as fast as the CPU allows (default: real time)\n"
           "  --data-dir DIR    where the preference store lives\n"
           "  --fresh           start from an empty store\n"
           "  --json FILE       write a machine-readable report\n"
           "  --gallery DIR     photograph every screen (English and Japanese) into DIR and quit\n"
           "  --quiet           no progress bar\n"
           "  --trace           a line per road of the run (crowd size, gates passed) and per ad SDK call\n"
           "  --ads LIST        the simulated ad networks: grant, refuse, none, slow, fill=0.5 or\n"
           "                    any ad simulator setting KEY=VALUE, comma-separated (default: settings)\n"
           "  --content DIR     play the content data in DIR instead of the shipped one\n"
           "  --record FILE     write the run's inputs to FILE (needs --fresh)\n"
           "  --replay FILE     play a recorded run again from an empty store in --data-dir\n"
           "  --help            this text\n"
           "\n"
           "       quarrytide report --runs R --levels L --out DIR [--seed S] [--content DIR] [--compare "
           "FILE]\n"
           "                    the designer's balance report (quarrytide report --help)\n";
}

// `args` must not contain the program's name, as it would be taken for an unknown option. When an
// option is repeated, the last value wins.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so "--json --fast" names the file
        // "--fast". Moving `i` on keeps the loop from reading the value as an option; `a` is a
        // reference bound earlier and still names the option itself.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fast") {
            o.fast = true;
        } else if (a == "--fresh") {
            o.fresh = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after the flag is set, so a bad option elsewhere still yields an
            // error instead of the help.
            o.help = true;
        } else if (a == "--levels") {
            if (!value(v)) return {std::nullopt, "--levels needs a whole number of 0 or more"};
            std::string why = ParseNumber(v, o.levels);
            // levels is signed, so "-3" parses without complaint and has to be refused here.
            if (why.empty() && o.levels < 0) why = "needs a whole number of 0 or more";
            if (!why.empty()) return {std::nullopt, "--levels " + why};
        } else if (a == "--seed") {
            if (!value(v)) return {std::nullopt, "--seed needs a whole number"};
            if (std::string why = ParseNumber(v, o.seed); !why.empty())
                return {std::nullopt, "--seed " + why};
        } else if (a == "--data-dir") {
            // An empty dataDir stands for the user's data directory, so an explicit "" is refused
            // rather than quietly taken as that default.
            if (!value(o.dataDir) || o.dataDir.empty()) return {std::nullopt, "--data-dir needs a directory"};
        } else if (a == "--content") {
            if (!value(o.contentDir) || o.contentDir.empty())
                return {std::nullopt, "--content needs a directory"};
        } else if (a == "--record") {
            if (!value(o.recordFile) || o.recordFile.empty())
                return {std::nullopt, "--record needs a file name"};
        } else if (a == "--replay") {
            if (!value(o.replayFile) || o.replayFile.empty())
                return {std::nullopt, "--replay needs a file name"};
        } else if (a == "--gallery") {
            if (!value(o.galleryDir) || o.galleryDir.empty()) return {std::nullopt, "--gallery needs a directory"};
        } else if (a == "--json") {
            if (!value(o.jsonFile) || o.jsonFile.empty()) return {std::nullopt, "--json needs a file name"};
        } else if (a == "--ads") {
            if (!value(o.adAnswer)) return {std::nullopt, "--ads needs a preset or KEY=VALUE"};
            std::string error;
            // Only checks the text here; adAnswer keeps it as typed, and the error is passed on
            // without an "--ads" prefix.
            if (!ParseAdPreset(o.adAnswer, error)) return {std::nullopt, error};
        } else {
            return {std::nullopt, "unknown option: " + a};
        }
    }
    // Checked after the loop so that "--record F --fresh" and "--fresh --record F" are treated
    // alike.
    if (!o.recordFile.empty() && !o.fresh)
        return {std::nullopt, "--record needs --fresh: a replay starts from an empty store"};
    if (!o.replayFile.empty() && o.dataDir.empty())
        return {std::nullopt, "--replay needs --data-dir: the replay plays from an empty store there"};
    if (!o.replayFile.empty() && !o.recordFile.empty())
        return {std::nullopt, "--replay and --record do not go together"};
    return {o, {}};
}

}  // namespace app
