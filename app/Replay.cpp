#include "app/Replay.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/VariableSystem.h"
#include "platform/engine/Engine.h"
#include "runner/CharacterNumberControl.h"

namespace app {
namespace {

using Kind = platform::InputSystem::Kind;

constexpr const char* kMagic = "quarrytide-replay";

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
    for (Kind k : {Kind::Press, Kind::Move, Kind::Release, Kind::Cancel})
        if (name == KindName(k)) return k;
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
    void Text(const std::string& s) {
        Bytes(s.data(), s.size());
        Bytes("\0", 1);
    }
    void Float(float f) {
        const uint32_t bits = std::bit_cast<uint32_t>(f);
        Bytes(&bits, sizeof bits);
    }
    void Int(int64_t v) { Bytes(&v, sizeof v); }
};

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
    std::snprintf(line, sizeof line,
                  "%s %d\nseed %" PRIu64 "\ncontent %s\nlevels %d\ndriver %s\nhash-every %ld\nclock %" PRId64
                  "\n",
                  kMagic, ReplayFile::kVersion, f.seed, f.content.c_str(), f.levels, f.driver.c_str(),
                  f.hashEvery, f.clock);
    out += line;
    // Events and hashes in frame order, events first within a frame.
    size_t e = 0, h = 0;
    while (e < f.events.size() || h < f.hashes.size()) {
        const bool event =
            e < f.events.size() && (h >= f.hashes.size() || f.events[e].frame <= f.hashes[h].first);
        if (event) {
            const ReplayEvent& ev = f.events[e++];
            // %.9g gives a float back bit for bit.
            std::snprintf(line, sizeof line, "e %ld %s %.9g %.9g %d\n", ev.frame, KindName(ev.kind),
                          static_cast<double>(ev.position.x), static_cast<double>(ev.position.y), ev.finger);
        } else {
            std::snprintf(line, sizeof line, "h %ld %016" PRIx64 "\n", f.hashes[h].first, f.hashes[h].second);
            ++h;
        }
        out += line;
    }
    std::snprintf(line, sizeof line, "end %ld\n", f.endFrame);
    return out + line;
}

std::optional<ReplayFile> ParseReplay(const std::string& text, std::string& error) {
    ReplayFile f;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::string raw;
    int number = 0;
    long lastFrame = 0;
    bool ended = false;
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
        for (std::string w; line >> w;) words.push_back(w);
        if (number == 1) {
            if (key != kMagic || words.size() != 1 || words[0] != std::to_string(ReplayFile::kVersion))
                return fail(std::string("not a replay file (it starts with \"") + kMagic + " 1\")");
            continue;
        }
        long value = 0;
        if (key == "seed" && words.size() == 1) {
            char* end = nullptr;
            f.seed = std::strtoull(words[0].c_str(), &end, 10);
            if (*end || words[0][0] == '-') return fail("the seed is not a whole number");
        } else if (key == "content" && words.size() == 1) {
            f.content = words[0];
        } else if (key == "levels" && words.size() == 1 && ParseLong(words[0], value) && value >= 0 &&
                   value < 1'000'000) {
            f.levels = static_cast<int>(value);
        } else if (key == "driver" && words.size() == 1 && (words[0] == "bot" || words[0] == "person")) {
            f.driver = words[0];
        } else if (key == "hash-every" && words.size() == 1 && ParseLong(words[0], value) && value > 0) {
            f.hashEvery = value;
        } else if (key == "clock" && words.size() == 1 && ParseLong(words[0], value) && value >= 0) {
            f.clock = value;
        } else if (key == "e" || key == "h" || key == "end") {
            long frame = 0;
            if (words.empty() || !ParseLong(words[0], frame) || frame < 0)
                return fail("bad frame number \"" + (words.empty() ? std::string() : words[0]) + "\"");
            if (frame < lastFrame)
                return fail("frame " + words[0] + " comes after frame " + std::to_string(lastFrame));
            lastFrame = frame;
            if (key == "end") {
                if (words.size() != 1) return fail("the end line holds only the frame count");
                f.endFrame = frame;
                ended = true;
            } else if (key == "h") {
                char* end = nullptr;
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
    if (!ended) return fail("the file ends before its end line (cut short?)");
    if (f.content.empty()) return fail("no content line");
    error.clear();
    return f;
}

std::string ContentVersion(const std::filesystem::path& contentDir) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(contentDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    Fnv fnv;
    for (const fs::path& p : files) {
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
    input_.onQueued = [this](Kind kind, platform::Vec2 position, int finger) {
        file_.events.push_back({frames_(), kind, position, finger});
    };
}

ReplayRecorder::~ReplayRecorder() {
    input_.onQueued = nullptr;
}

void ReplayRecorder::BeforeFrame(long frame, platform::World& world) {
    if (frame % file_.hashEvery == 0 && (file_.hashes.empty() || file_.hashes.back().first != frame))
        file_.hashes.emplace_back(frame, StateHash(world));
}

ReplayFile ReplayRecorder::Finish(long frames) {
    file_.endFrame = frames;
    input_.onQueued = nullptr;
    return file_;
}

bool ReplayPlayer::BeforeFrame(long frame, platform::InputSystem& input, platform::World& world) {
    if (diverged()) return false;
    while (nextHash_ < file_.hashes.size() && file_.hashes[nextHash_].first < frame) ++nextHash_;
    if (nextHash_ < file_.hashes.size() && file_.hashes[nextHash_].first == frame) {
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
    }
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
