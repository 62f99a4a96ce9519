/*
 * Records a game as text and plays it back, checking that it stays the same game. ReplayRecorder
 * gathers touches, window events and state hashes by frame number, WriteReplay sorts them into
 * lines, and ParseReplay reads them back strictly. ReplayPlayer queues the touches in their
 * recorded frames and compares StateHash wherever a hash was recorded, giving up at the first
 * mismatch. Recorder and player are called before the frame steps, and both take the hash before
 * that frame's touches. Frame numbers must never go backwards, since the player's cursors and
 * searches depend on it.
 */
#include "app/Replay.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/VariableSystem.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/host/HeadlessHost.h"
#include "runner/CharacterNumberControl.h"

namespace app {
namespace {

using Kind = platform::InputSystem::Kind;

constexpr const char* kMagic = "quarrytide-replay";

// These words are the file format: KindNamed compares against them, so renaming one makes existing
// recordings unreadable.
const char* KindName(Kind k) {
    switch (k) {
        case Kind::Press:
            return "press";
        case Kind::Move:
            return "move";
        case Kind::Release:
            return "release";
        case Kind::Cancel:
            return "cancel";
    }
    return "?";
}

std::optional<Kind> KindNamed(const std::string& name) {
    // A new kind must be added to this list as well, or it would be written but refused when read.
    for (Kind k : {Kind::Press, Kind::Move, Kind::Release, Kind::Cancel})
        if (name == KindName(k)) return k;
    return std::nullopt;
}

using WindowKind = ReplayWindowEvent::Kind;

const char* WindowKindName(WindowKind k) {
    switch (k) {
        case WindowKind::Pause:
            return "pause";
        case WindowKind::Resume:
            return "resume";
        case WindowKind::Blur:
            return "blur";
        case WindowKind::Focus:
            return "focus";
    }
    return "?";
}

std::optional<WindowKind> WindowKindNamed(const std::string& name) {
    for (WindowKind k : {WindowKind::Pause, WindowKind::Resume, WindowKind::Blur, WindowKind::Focus})
        if (name == WindowKindName(k)) return k;
    return std::nullopt;
}

// FNV-1a, 64 bits.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
    // The closing zero byte keeps neighbouring texts apart: "ab" then "c" hashes differently from
    // "a" then "bc".
    void Text(const std::string& s) {
        Bytes(s.data(), s.size());
        Bytes("\0", 1);
    }
    // Hashes the exact bits, so the smallest difference in a position counts, and 0 and -0 differ
    // as well.
    void Float(float f) {
        const uint32_t bits = std::bit_cast<uint32_t>(f);
        Bytes(&bits, sizeof bits);
    }
    void Int(int64_t v) { Bytes(&v, sizeof v); }
};

// Goes parent first, then the children in their order, so moving a child among its siblings
// changes the hash. Inactive objects are not skipped; their flag and subtree count too.
void HashTree(const platform::Transform& t, Fnv& fnv) {
    const platform::GameObject& go = t.gameObject();
    fnv.Text(go.name());
    fnv.Int(go.activeSelf());
    const platform::Vec3 p = t.position();
    fnv.Float(p.x);
    fnv.Float(p.y);
    fnv.Float(p.z);
    const platform::Quat q = t.rotation();
    fnv.Float(q.x);
    fnv.Float(q.y);
    fnv.Float(q.z);
    fnv.Float(q.w);
    for (int i = 0; i < t.childCount(); ++i) HashTree(*t.GetChild(i), fnv);
}

bool ParseLong(const std::string& s, long& out) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number. Text such as "12x" is refused through `end`, and `out` is
    // written only on success.
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end || errno) return false;
    out = v;
    return true;
}

}  // namespace

std::string WriteReplay(const ReplayFile& f) {
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "%s %d\nseed %" PRIu64 "\ncontent %s\nlevels %d\ndriver %s\n", kMagic,
                  ReplayFile::kVersion, f.seed, f.content.c_str(), f.levels, f.driver.c_str());
    out += line;
    // Left out when empty, because the parser wants at least one word after the key. It is
    // appended directly, so the size of `line` does not limit it.
    if (!f.ads.empty()) out += "ads " + f.ads + "\n";
    std::snprintf(line, sizeof line, "hash-every %ld\nclock %" PRId64 "\n", f.hashEvery, f.clock);
    out += line;
    // Records in frame order; within a frame the finger events, then the window's, then the hash.
    struct Row {
        long frame;
        int rank;
        std::string text;
    };
    std::vector<Row> rows;
    rows.reserve(f.events.size() + f.window.size() + f.hashes.size());
    for (const ReplayEvent& ev : f.events) {
        // %.9g gives a float back bit for bit.
        std::snprintf(line, sizeof line, "e %ld %s %.9g %.9g %d\n", ev.frame, KindName(ev.kind),
                      static_cast<double>(ev.position.x), static_cast<double>(ev.position.y), ev.finger);
        rows.push_back({ev.frame, 0, line});
    }
    for (const ReplayWindowEvent& w : f.window) {
        std::snprintf(line, sizeof line, "w %ld %s\n", w.frame, WindowKindName(w.kind));
        rows.push_back({w.frame, 1, line});
    }
    for (const auto& [frame, hash] : f.hashes) {
        std::snprintf(line, sizeof line, "h %ld %016" PRIx64 "\n", frame, hash);
        rows.push_back({frame, 2, line});
    }
    // Stable because touches of one frame compare equal: a press and a release both queued in
    // frame 12 must stay in that order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) {
        return x.frame != y.frame ? x.frame < y.frame : x.rank < y.rank;
    });
    for (const Row& r : rows) out += r.text;
    std::snprintf(line, sizeof line, "end %ld\n", f.endFrame);
    return out + line;
}

// Accepts nothing it does not know: a blank line, an unknown key or a wrong word count fails with
// the line's number. Header lines after the first may come in any order, and a repeated one
// replaces the earlier value. Only the content line is required among them; the others leave the
// defaults of ReplayFile in place.
std::optional<ReplayFile> ParseReplay(const std::string& text, std::string& error) {
    ReplayFile f;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::string raw;
    int number = 0;
    long lastFrame = 0;
    bool ended = false;
    // The line number is the one being read. For an empty file that is 0, as no line was counted.
    auto fail = [&](const std::string& why) {
        error = "replay line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++number;
        if (ended) return fail("text after the end line");
        std::istringstream line(raw);
        line.imbue(std::locale::classic());
        std::string key;
        line >> key;
        std::vector<std::string> words;
        // Splitting on white space also drops a carriage return at the end of the line.
        for (std::string w; line >> w;) words.push_back(w);
        if (number == 1) {
            long version = 0;
            if (key != kMagic || words.size() != 1 || !ParseLong(words[0], version))
                return fail(std::string("not a replay file (it starts with \"") + kMagic + " " +
                            std::to_string(ReplayFile::kVersion) + "\")");
            if (version < 1 || version > ReplayFile::kVersion)
                return fail("replay version " + words[0] + " is not one this program reads (1 to " +
                            std::to_string(ReplayFile::kVersion) + ")");
            continue;
        }
        long value = 0;
        if (key == "seed" && words.size() == 1) {
            char* end = nullptr;
            f.seed = std::strtoull(words[0].c_str(), &end, 10);
            // strtoull accepts a minus sign and wraps the value, so "-1" would become the largest
            // seed if it were not refused here.
            if (*end || words[0][0] == '-') return fail("the seed is not a whole number");
        } else if (key == "content" && words.size() == 1) {
            f.content = words[0];
        } else if (key == "levels" && words.size() == 1 && ParseLong(words[0], value) && value >= 0 &&
                   value < 1'000'000) {
            // Below a million, so the cast to int loses nothing.
            f.levels = static_cast<int>(value);
        } else if (key == "driver" && words.size() == 1 && (words[0] == "bot" || words[0] == "person")) {
            f.driver = words[0];
        } else if (key == "ads" && !words.empty()) {
            // Takes the rest of the line as written, inner spaces included: "ads  a b" gives "a
            // b". There is at least one word, so a character to start from is found.
            f.ads = raw.substr(raw.find_first_not_of(' ', raw.find("ads") + 3));
        } else if (key == "hash-every" && words.size() == 1 && ParseLong(words[0], value) && value > 0) {
            // Must be above zero, since the recorder divides frame numbers by it.
            f.hashEvery = value;
        } else if (key == "clock" && words.size() == 1 && ParseLong(words[0], value) && value >= 0) {
            f.clock = value;
        } else if (key == "e" || key == "w" || key == "h" || key == "end") {
            long frame = 0;
            if (words.empty() || !ParseLong(words[0], frame) || frame < 0)
                return fail("bad frame number \"" + (words.empty() ? std::string() : words[0]) + "\"");
            // One order holds for touches, window events, hashes and the end line together. Equal
            // frames are fine: "h 12" may follow "e 12", but "e 11" after them is refused.
            if (frame < lastFrame)
                return fail("frame " + words[0] + " comes after frame " + std::to_string(lastFrame));
            lastFrame = frame;
            if (key == "end") {
                if (words.size() != 1) return fail("the end line holds only the frame count");
                f.endFrame = frame;
                ended = true;
            } else if (key == "w") {
                if (words.size() != 2) return fail("a window line is: w FRAME pause|resume|blur|focus");
                auto kind = WindowKindNamed(words[1]);
                if (!kind) return fail("unknown window event \"" + words[1] + "\"");
                f.window.push_back({frame, *kind});
            } else if (key == "h") {
                char* end = nullptr;
                // The writer pads with zeros to 16 digits, so a shorter hash means a damaged line.
                if (words.size() != 2 || words[1].size() != 16) return fail("a hash line is: h FRAME HEX16");
                const uint64_t hash = std::strtoull(words[1].c_str(), &end, 16);
                if (*end) return fail("the hash is not hexadecimal");
                f.hashes.emplace_back(frame, hash);
            } else {
                if (words.size() != 5) return fail("an event line is: e FRAME PHASE X Y FINGER");
                auto kind = KindNamed(words[1]);
                if (!kind) return fail("unknown touch phase \"" + words[1] + "\"");
                char* endX = nullptr;
                char* endY = nullptr;
                const float x = std::strtof(words[2].c_str(), &endX);
                const float y = std::strtof(words[3].c_str(), &endY);
                long finger = 0;
                // strtof reads "nan" and "inf" as numbers and turns 1e99 into infinity, so a
                // finite value has to be asked for separately.
                if (*endX || *endY || !std::isfinite(x) || !std::isfinite(y))
                    return fail("the position is not two numbers");
                if (!ParseLong(words[4], finger) || finger < 0 || finger > 9)
                    return fail("the finger id is not 0 to 9");
                f.events.push_back({frame, *kind, {x, y}, static_cast<int>(finger)});
            }
        } else {
            return fail("unknown or malformed line \"" + raw.substr(0, 40) + "\"");
        }
    }
    if (number == 0) return fail("the file is empty");
    // The end line is the last one written, so a recording cut off at an earlier line is noticed
    // here.
    if (!ended) return fail("the file ends before its end line (cut short?)");
    if (f.content.empty()) return fail("no content line");
    error.clear();
    return f;
}

// Hashes each file's path and bytes, so renaming a file changes the version as much as editing it.
// A folder that cannot be opened is no error: it gives the hash of no files, which will not match
// a real recording's.
std::string ContentVersion(const std::filesystem::path& contentDir) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(contentDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory iteration has no fixed order; without sorting, the same files could give different
    // versions.
    std::sort(files.begin(), files.end());
    Fnv fnv;
    for (const fs::path& p : files) {
        // Relative to the folder and with forward slashes, so the same content in another place
        // has the same version.
        fnv.Text(fs::relative(p, contentDir, ec).generic_string());
        std::ifstream in(p, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        fnv.Text(bytes.str());
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, fnv.h);
    return hex;
}

// Only what is fed in here can reveal a divergence. Adding, dropping or reordering a value changes
// the result, so existing recordings would no longer match at their first hash.
uint64_t StateHash(platform::World& world) {
    Fnv fnv;
    for (platform::GameObject* root : world.AllRoots()) HashTree(root->transform(), fnv);
    if (const auto* crowd = platform::FindObjectOfType<CharacterNumberControl>())
        fnv.Int(crowd->SoldierCount());
    fnv.Text(VariableSystem::friendlyGridCharaterString());
    fnv.Text(VariableSystem::currentCoin());
    fnv.Int(VariableSystem::currentLevel());
    return fnv.h;
}

ReplayRecorder::ReplayRecorder(platform::InputSystem& input, ReplayFile header, std::function<long()> frames)
    : input_(input), file_(std::move(header)), frames_(std::move(frames)) {
    // The hook holds `this` and replaces one set earlier, so an input serves one recorder at a
    // time and must outlive it.
    input_.onQueued = [this](Kind kind, platform::Vec2 position, int finger) {
        file_.events.push_back({frames_(), kind, position, finger});
    };
}

ReplayRecorder::~ReplayRecorder() {
    // Without this the next touch would call into a destroyed recorder.
    input_.onQueued = nullptr;
}

// With hashEvery 60 the state is hashed at frames 0, 60, 120 and so on; a second call for the same
// frame adds nothing.
void ReplayRecorder::BeforeFrame(long frame, platform::World& world) {
    if (frame % file_.hashEvery == 0 && (file_.hashes.empty() || file_.hashes.back().first != frame))
        file_.hashes.emplace_back(frame, StateHash(world));
}

// An unset field means no change in this frame and writes nothing. If both are set, the pause or
// resume comes before the focus change.
void ReplayRecorder::Window(const platform::HostEvents& events) {
    const long frame = frames_();
    if (events.paused)
        file_.window.push_back({frame, *events.paused ? WindowKind::Pause : WindowKind::Resume});
    if (events.focused)
        file_.window.push_back({frame, *events.focused ? WindowKind::Focus : WindowKind::Blur});
}

ReplayFile ReplayRecorder::Finish(long frames, platform::World& world) {
    file_.endFrame = frames;
    // The last frame gets a hash even when it is no multiple of hashEvery, so the stretch after
    // the last regular one is checked too.
    if (file_.hashes.empty() || file_.hashes.back().first != frames)
        file_.hashes.emplace_back(frames, StateHash(world));
    // Touches queued after this, such as while the session shuts down, stay out of the recording.
    input_.onQueued = nullptr;
    return file_;
}

// Worked out from the frame count each time, not added up, so rounding errors do not gather and
// setting the same frame twice gives the same time. With a step of 1/60 s, frame 90 would be
// 1,500,000 microseconds after the start.
void ReplayClock::Set(long frames) const {
    platform::Device::SetUtcNow(std::chrono::system_clock::time_point(std::chrono::seconds(start_)) +
                                std::chrono::microseconds(std::llround(
                                    static_cast<double>(frames) * platform::HeadlessHost::kFrameStep * 1e6)));
}

int64_t ReplayClock::Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Moves a cursor through the hashes and passes over those of earlier frames. A frame without a
// recorded hash counts as matching and costs no hashing. On a mismatch error_ keeps the frame and
// both hashes.
bool ReplayPlayer::CheckHash(long frame, platform::World& world) {
    while (nextHash_ < file_.hashes.size() && file_.hashes[nextHash_].first < frame) ++nextHash_;
    if (nextHash_ >= file_.hashes.size() || file_.hashes[nextHash_].first != frame) return true;
    const uint64_t now = StateHash(world);
    if (now != file_.hashes[nextHash_].second) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "the replay diverged at frame %ld (state %016" PRIx64 ", recorded %016" PRIx64 ")",
                      frame, now, file_.hashes[nextHash_].second);
        error_ = text;
        return false;
    }
    ++nextHash_;
    return true;
}

// Keeps no cursor, so it may be asked about a frame more than once. Fields without an event stay
// as the caller set them; when one frame holds a blur and then a focus, the later one wins.
void ReplayPlayer::WindowEvents(long frame, platform::HostEvents& events) const {
    // Frames only grow in a file, so the frame's events lie together.
    auto w = std::lower_bound(file_.window.begin(), file_.window.end(), frame,
                              [](const ReplayWindowEvent& e, long f) { return e.frame < f; });
    for (; w != file_.window.end() && w->frame == frame; ++w) {
        if (w->kind == WindowKind::Pause || w->kind == WindowKind::Resume)
            events.paused = w->kind == WindowKind::Pause;
        if (w->kind == WindowKind::Blur || w->kind == WindowKind::Focus)
            events.focused = w->kind == WindowKind::Focus;
    }
}

// Checks the hash that Finish added for the last frame. If the replay ended on another frame there
// may be none to compare and this passes, so the caller must compare the end frame itself.
bool ReplayPlayer::AtEnd(long frames, platform::World& world) {
    return !diverged() && CheckHash(frames, world);
}

bool ReplayPlayer::BeforeFrame(long frame, platform::InputSystem& input, platform::World& world) {
    if (diverged() || !CheckHash(frame, world)) return false;
    // Takes earlier frames too, so touches of a frame that was never asked for are still
    // delivered, late and in order.
    for (; nextEvent_ < file_.events.size() && file_.events[nextEvent_].frame <= frame; ++nextEvent_) {
        const ReplayEvent& e = file_.events[nextEvent_];
        switch (e.kind) {
            case Kind::Press:
                input.Press(e.position, e.finger);
                break;
            case Kind::Move:
                input.Move(e.position, e.finger);
                break;
            case Kind::Release:
                input.Release(e.position, e.finger);
                break;
            case Kind::Cancel:
                input.Cancel(e.finger);
                break;
        }
    }
    return true;
}

}  // namespace app
