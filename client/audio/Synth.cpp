/*
 * Synthesises the game's sounds as mono float samples: looping tunes, a looping drone, and short
 * effects layered from tones and filtered noise. MakeClip picks the recipe by name, Synth::Get
 * keeps each result for later calls, and RegisterClipLengths makes the listed clips in advance and
 * reports the lengths of those that have samples. The noise starts from fixed seeds, so a name
 * gives the same samples each time.
 */
#include "client/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

#include "platform/audio/AudioBackend.h"

namespace client {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(Synth::kRate);

// Noise of its own, so sounds never draw from the game's random source.
struct Noise {
    // Must not be zero: the shifts and xors map 0 to 0, and the output would stay at -1.
    uint32_t state = 0x12345678u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2^31 brings the 32-bit state to 0..2, and the subtraction moves that to
        // -1..1.
        return static_cast<float>(state) / 2147483648.f - 1;
    }
};

// Note 69 is 440 Hz and twelve notes double the frequency, so 81 gives 880 and 57 gives 220.
float Midi(float note) {
    return 440.f * std::pow(2.f, (note - 69) / 12);
}

// The three waves take the phase in cycles, not radians, and use its fraction: 2.25 reads as 0.25.
// The phase must not be negative, since fmod keeps the sign.
float Square(float phase) {
    return std::fmod(phase, 1.f) < 0.5f ? 1.f : -1.f;
}
float Triangle(float phase) {
    float p = std::fmod(phase, 1.f);
    // Starts at 1, reaches -1 at half a cycle and climbs back.
    return 4 * std::fabs(p - 0.5f) - 1;
}
float Saw(float phase) {
    return 2 * std::fmod(phase, 1.f) - 1;
}

size_t Frames(float seconds) {
    return static_cast<size_t>(seconds * kRate);
}

// A tone whose frequency and loudness follow the given functions of time.
void Tone(std::vector<float>& out, float seconds, const std::function<float(float)>& freq,
          const std::function<float(float)>& env, float (*wave)(float), float level) {
    // Grows the buffer but does not shrink it, and the samples are added to what is there, so
    // several calls on one vector layer their sounds from time zero.
    out.resize(std::max(out.size(), Frames(seconds)), 0.f);
    float phase = 0;
    for (size_t i = 0; i < Frames(seconds); ++i) {
        float t = static_cast<float>(i) / kRate;
        // The phase is summed sample by sample rather than taken as freq * t, so a changing
        // frequency bends the pitch without jumps in the wave.
        phase += freq(t) / kRate;
        out[i] += wave(phase) * env(t) * level;
    }
}

void Burst(std::vector<float>& out, float seconds, float smoothing, float level, uint32_t seed) {
    out.resize(std::max(out.size(), Frames(seconds)), 0.f);
    Noise n{seed};
    float y = 0;
    for (size_t i = 0; i < Frames(seconds); ++i) {
        float t = static_cast<float>(i) / kRate;
        y += (n.Next() - y) * smoothing;  // one-pole low-pass: smaller is duller
        // Falls to e^-6, about 0.25 %, by the end of the burst, whatever its length.
        out[i] += y * level * std::exp(-t * 6 / seconds);
    }
}

std::function<float(float)> Decay(float seconds) {
    // Rises over the first 5 ms, where t * 200 reaches 1, to avoid a click, then falls to e^-5,
    // about 0.7 %, at the given time. The length is captured by value because the function
    // outlives this call.
    return [seconds](float t) { return std::min(1.f, t * 200) * std::exp(-t * 5 / seconds); };
}

// A looping tune: a melody over a bass line, one note per step, notes as MIDI numbers (0 = rest).
Clip Tune(const std::vector<int>& melody, const std::vector<int>& bass, float stepSeconds,
          float (*lead)(float)) {
    Clip c;
    c.loops = true;
    const size_t step = Frames(stepSeconds);
    // One whole step per melody note, so the beat holds when the loop wraps: 16 notes of 0.25 s
    // make 4 s.
    c.samples.assign(step * melody.size(), 0.f);
    auto play = [&](const std::vector<int>& notes, float (*wave)(float), float level, float length) {
        for (size_t k = 0; k < notes.size(); ++k) {
            if (!notes[k]) continue;
            const float f = Midi(static_cast<float>(notes[k]));
            // A note may ring into later steps but is cut at the end of the clip. The unsigned
            // subtraction needs k * step to stay within the clip, which holds because both lists
            // played have one entry per melody step.
            const size_t n = std::min(Frames(stepSeconds * length), c.samples.size() - k * step);
            for (size_t i = 0; i < n; ++i) {
                float t = static_cast<float>(i) / kRate;
                // Rises in about 7 ms, decays, and fades to nothing over the last 400 samples, so
                // cutting a note off makes no click.
                float env = std::min(1.f, t * 150) * std::exp(-t * 3.5f) *
                            std::min(1.f, static_cast<float>(n - i) / 400.f);
                c.samples[k * step + i] += wave(f * t) * env * level;
            }
        }
    };
    play(melody, lead, 0.16f, 0.9f);
    std::vector<int> bassSteps;
    // Bass notes fall on the even steps and the list repeats: with four of them, steps 0, 2, 4 and
    // 6 play each in turn and step 8 begins again. The odd steps are rests that the 1.8-step notes
    // ring through. bass must not be empty, as its size is the divisor.
    for (size_t k = 0; k < melody.size(); ++k)
        bassSteps.push_back(k % 2 == 0 ? bass[(k / 2) % bass.size()] : 0);
    play(bassSteps, Triangle, 0.22f, 1.8f);
    return c;
}

// A name that matches no branch gives an empty clip, which Synth::Get turns into a null pointer.
Clip Effect(std::string_view name) {
    Clip c;
    auto& s = c.samples;
    if (name == "bonus_soldier_Merge") {
        for (int k = 0; k < 3; ++k) {
            std::vector<float> part;
            Tone(
                part, 0.09f, [k](float) { return Midi(72.f + 4.f * static_cast<float>(k)); }, Decay(0.09f),
                Square, 0.18f);
            // The plain resize cuts nothing, since each part ends later than the one before: at
            // 0.09, 0.16 and 0.23 s. Starts are 0.07 s apart, so neighbouring notes overlap a
            // little.
            s.resize(Frames(0.07f * static_cast<float>(k)) + part.size(), 0.f);
            for (size_t i = 0; i < part.size(); ++i) s[Frames(0.07f * static_cast<float>(k)) + i] += part[i];
        }
    } else if (name == "Victory" || name == "Defeat") {
        const bool won = name == "Victory";
        const int notes[] = {60, 64, 67, 72};
        for (int k = 0; k < 4; ++k) {
            // Defeat plays the notes backwards and five semitones lower: 67, 62, 59, 55.
            const int note = won ? notes[k] : notes[3 - k] - 5;
            const float at = 0.18f * static_cast<float>(k), len = k == 3 ? 0.8f : 0.2f;
            std::vector<float> part;
            Tone(
                part, len, [note](float) { return Midi(static_cast<float>(note)); }, Decay(len),
                won ? Square : Triangle, 0.2f);
            s.resize(std::max(s.size(), Frames(at) + part.size()), 0.f);
            for (size_t i = 0; i < part.size(); ++i) s[Frames(at) + i] += part[i];
        }
    } else if (name == "Pain") {
        // The pitch falls in a straight line from 220 to 154 Hz. A much longer tone would need a
        // gentler slope, because the frequency would reach zero at about 0.73 s.
        Tone(
            s, 0.22f, [](float t) { return 220 - 300 * t; }, Decay(0.22f), Saw, 0.2f);
        Burst(s, 0.12f, 0.3f, 0.15f, 7);
    } else if (name == "MetalHeavy" || name == "MetalLight") {
        const bool heavy = name == "MetalHeavy";
        const float base = heavy ? 180.f : 520.f, len = heavy ? 0.5f : 0.3f;
        // Ratios that are not whole numbers sound like struck metal rather than a note. The decay
        // time is divided by the ratio, so high partials die first: for the heavy sound 0.75 s at
        // ratio 1 and about 0.08 s at 8.93.
        for (float ratio : {1.f, 2.76f, 5.4f, 8.93f})
            Tone(
                s, len, [base, ratio](float) { return base * ratio; }, Decay(len / ratio * 1.5f),
                [](float p) { return std::sin(kTau * p); }, 0.1f);
        Burst(s, 0.04f, 0.8f, 0.2f, 11);
    } else if (name == "Punch" || name == "Attack_Melle_Run") {
        Burst(s, name == "Punch" ? 0.12f : 0.2f, 0.15f, 0.5f, 3);
        Tone(
            s, 0.1f, [](float t) { return 120 - 400 * t; }, Decay(0.1f),
            [](float p) { return std::sin(kTau * p); }, 0.35f);
    } else if (name == "Arrow" || name == "Attack_Range_Run") {
        Burst(s, 0.18f, 0.6f, 0.25f, 5);
        Tone(
            s, 0.15f, [](float t) { return 1200 - 3000 * t; }, Decay(0.15f), Triangle, 0.06f);
    } else if (name == "Laser") {
        Tone(
            s, 0.25f, [](float t) { return 1800 * std::exp(-t * 9); }, Decay(0.25f), Square, 0.13f);
    } else if (name == "Bolt") {
        // The sine swings the pitch between 400 and 1400 Hz about 14 times a second.
        Tone(
            s, 0.3f, [](float t) { return 900 + 500 * std::sin(t * 90); }, Decay(0.3f), Saw, 0.12f);
        Burst(s, 0.2f, 0.9f, 0.1f, 9);
    } else if (name == "Energyspell" || name == "Rasengan" || name == "Goku") {
        const float base = name == "Goku" ? 160.f : name == "Rasengan" ? 300.f : 440.f;
        // The pitch climbs by 60 % over the 0.6 s, from 440 to 704 Hz for the highest base, with a
        // wobble of 60 Hz to either side.
        Tone(
            s, 0.6f, [base](float t) { return base * (1 + t) + 60 * std::sin(t * 40); }, Decay(0.6f), Saw,
            0.12f);
        Burst(s, 0.5f, 0.05f, 0.2f, 13);
    } else if (name == "AddCoin") {
        Tone(
            s, 0.08f, [](float) { return Midi(88); }, Decay(0.1f), Square, 0.12f);
        std::vector<float> high;
        Tone(
            high, 0.25f, [](float) { return Midi(95); }, Decay(0.25f), Square, 0.12f);
        // The second note starts 0.07 s in, under the tail of the first, and ends at 0.32 s, so
        // this resize only lengthens the clip.
        s.resize(Frames(0.07f) + high.size(), 0.f);
        for (size_t i = 0; i < high.size(); ++i) s[Frames(0.07f) + i] += high[i];
    } else if (name == "ExplosionGore") {
        Burst(s, 0.5f, 0.08f, 0.7f, 17);
        Tone(
            s, 0.3f, [](float t) { return 90 - 120 * t; }, Decay(0.3f),
            [](float p) { return std::sin(kTau * p); }, 0.3f);
    }
    return c;
}

}  // namespace

float Clip::seconds() const {
    return static_cast<float>(samples.size()) / kRate;
}

const std::vector<std::string>& Synth::Names() {
    // A name left out here can still be played through Get, but RegisterClipLengths does not
    // report its length.
    static const std::vector<std::string> names{"Music_BG_Clip",
                                                "Music_BG_Merge",
                                                "Music_BG_StartFight",
                                                "AirPlane",
                                                "bonus_soldier_Merge",
                                                "Victory",
                                                "Defeat",
                                                "Pain",
                                                "MetalHeavy",
                                                "MetalLight",
                                                "Punch",
                                                "Rasengan",
                                                "Attack_Melle_Run",
                                                "Attack_Range_Run",
                                                "Arrow",
                                                "Bolt",
                                                "Energyspell",
                                                "Goku",
                                                "Laser",
                                                "AddCoin",
                                                "ExplosionGore"};
    return names;
}

Clip MakeClip(std::string_view name) {
    if (name == "Music_BG_Clip")
        return Tune({72, 0, 76, 79, 77, 76, 74, 0, 72, 74, 76, 72, 74, 0, 67, 0}, {48, 53, 55, 48}, 0.25f,
                    Square);
    if (name == "Music_BG_Merge")
        return Tune({69, 72, 76, 72, 74, 77, 81, 77, 72, 76, 79, 76, 71, 74, 79, 0}, {45, 50, 48, 43}, 0.3f,
                    Triangle);
    if (name == "Music_BG_StartFight")
        return Tune({64, 64, 67, 64, 69, 67, 64, 62, 64, 64, 71, 69, 67, 69, 71, 72}, {40, 40, 43, 45}, 0.16f,
                    Saw);
    if (name == "AirPlane") {
        Clip c;
        c.loops = true;
        // Whole LFO cycles, so the loop joins without a click.
        const size_t n = Frames(2.f);
        c.samples.resize(n);
        float phase = 0;
        for (size_t i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / kRate;
            // The wave itself must also close: 95 Hz over 2 s is 190 whole cycles, and the 2 Hz
            // swing adds nothing over its four full periods. The loudness swing makes eight.
            phase += (95 + 6 * std::sin(kTau * 2 * t)) / kRate;
            c.samples[i] = Saw(phase) * 0.12f * (0.8f + 0.2f * std::sin(kTau * 4 * t));
        }
        return c;
    }
    return Effect(name);
}

std::shared_ptr<const Clip> Synth::Get(std::string_view name) {
    if (auto it = made_.find(name); it != made_.end()) return it->second;
    auto clip = std::make_shared<Clip>(MakeClip(name));
    // An empty clip is stored as null, so an unknown name is not synthesised again; callers must
    // expect null, as Mixer::Start does.
    std::shared_ptr<const Clip> out = clip->samples.empty() ? nullptr : std::shared_ptr<const Clip>(clip);
    made_.emplace(std::string(name), out);
    return out;
}

void RegisterClipLengths(Synth& synth) {
    // Get fills the cache on the way, so playing a listed clip later does not wait for its
    // synthesis.
    for (const std::string& name : Synth::Names())
        if (auto clip = synth.Get(name)) platform::Audio::SetClipLength(name, clip->seconds());
}

}  // namespace client
