/*
 * Makes 16-bit samples from a name and a length: the hash of the name seeds a generator whose
 * draws choose the settings of an effect or the notes of a tune. Samples are computed at a free
 * level, faded at the end by fadeOut and brought to a fixed peak by toPcm. The order of the draws
 * is part of the sound, so adding, removing or moving one changes what later draws give and thus
 * the sounds of existing names.
 */
#include "contentgen/SoundSynth.h"

#include "contentgen/Wav.h"

#include <algorithm>
#include <cmath>

namespace contentgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kEffectPeak = 0.6;  // of full scale; six voices mix into one buffer
constexpr double kMusicPeak = 0.45;
constexpr int kFadeOutMs = 4;         // no click at the end of a sound
constexpr int kMusicStepMs = 125;     // eighth notes at 120 beats per minute
constexpr int kPhraseSteps = 16;      // two bars

// FNV-1a: a stable hash of the name, the same on every machine.
std::uint32_t hashName(const std::string& name)
{
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

// xorshift32: the standard library's distributions differ between libraries,
// and the sounds must not.
class Random
{
public:
    // A state of 0 would stay 0 for good, so a zero seed is replaced.
    explicit Random(std::uint32_t seed) : State(seed ? seed : 0x9E3779B9u) {}

    std::uint32_t next()
    {
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        return State;
    }

    // The upper 24 bits divided by 2^24 give 0 up to, but not including, 1.
    double unit() { return (next() >> 8) / 16777216.0; }
    double range(double low, double high) { return low + (high - low) * unit(); }
    // Gives 0 to count - 1; count must be above 0.
    int below(int count) { return static_cast<int>(next() % static_cast<std::uint32_t>(count)); }

private:
    std::uint32_t State;
};

// Note 69 is 440 Hz and 12 notes double the pitch, so 81 gives 880 Hz and 57 gives 220 Hz.
double noteHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

// Scales the wave so that its loudest sample reaches peak, quiet waves included; levels inside a
// wave therefore matter only relative to each other. With a peak of 0.6 the loudest sample becomes
// 19660. Silence gets a gain of 0, which avoids dividing by zero.
std::vector<std::int16_t> toPcm(const std::vector<double>& wave, double peak)
{
    double loudest = 0.0;
    for (double v : wave)
        loudest = std::max(loudest, std::fabs(v));
    const double gain = loudest > 0.0 ? peak / loudest : 0.0;
    std::vector<std::int16_t> pcm(wave.size());
    for (std::size_t i = 0; i < wave.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(wave[i] * gain, -1.0, 1.0) * 32767.0));
    return pcm;
}

void fadeOut(std::vector<double>& wave)
{
    // A sound shorter than the fade is faded over its whole length.
    const std::size_t fade = std::min<std::size_t>(wave.size(), kFadeOutMs * kSamplesPerMs);
    // Counts back from the end, so the very last sample is multiplied by 0.
    for (std::size_t i = 0; i < fade; ++i)
        wave[wave.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
}

// effectRecipe draws a number below 5 and casts it to this type, so that number must follow the
// count of shapes.
enum class EffectShape { Sweep, SquareSweep, Warble, Blips, Noise };

struct EffectRecipe
{
    EffectShape shape;
    double startHz;
    double endHz;
    double attackMs;
    double decayPower;   // 0.5 holds the sound, 3 makes it a quick pluck
    double vibratoHz;
    double vibratoDepth; // fraction of the pitch
    double noiseMix;
    double noiseSmoothing;
    int blipCount;
};

EffectRecipe effectRecipe(Random& random)
{
    EffectRecipe recipe;
    recipe.shape = static_cast<EffectShape>(random.below(5));
    // Up to 3.4 octaves above 150 Hz, about 1583 Hz; the end pitch lies within an octave and a
    // half of the start, either way.
    recipe.startHz = 150.0 * std::pow(2.0, random.range(0.0, 3.4));
    recipe.endHz = recipe.startHz * std::pow(2.0, random.range(-1.5, 1.5));
    recipe.attackMs = random.range(1.0, 15.0);
    recipe.decayPower = random.range(0.5, 3.0);
    recipe.vibratoHz = random.range(0.0, 14.0);
    recipe.vibratoDepth = recipe.shape == EffectShape::Warble ? random.range(0.08, 0.3) : random.range(0.0, 0.04);
    recipe.noiseMix = recipe.shape == EffectShape::Noise ? 1.0 : random.range(0.0, 0.25);
    recipe.noiseSmoothing = random.range(0.05, 0.9);
    // Gives 2 to 4. It must not be 1, because synthesiseEffect divides by blipCount - 1.
    recipe.blipCount = 2 + random.below(3);
    return recipe;
}

// Rises in a straight line during the attack, then falls from 1 to 0 over the rest of the sound.
// Halfway down, a decayPower of 0.5 still gives 0.71 and one of 3 gives 0.125. The lower bound on
// rest avoids a division by zero when the sound is no longer than its attack.
double envelope(double t, double length, const EffectRecipe& recipe)
{
    const double attack = recipe.attackMs / 1000.0;
    if (t < attack)
        return t / attack;
    const double rest = std::max(length - attack, 1e-6);
    return std::pow(std::max(0.0, 1.0 - (t - attack) / rest), recipe.decayPower);
}

} // namespace

// A name shorter than the prefix is compared as it is and does not match.
bool isMusicName(const std::string& name) { return name.compare(0, 6, "MUSIC/") == 0; }

std::vector<std::int16_t> synthesiseEffect(const std::string& name, int lengthMs)
{
    Random random(hashName(name));
    const EffectRecipe recipe = effectRecipe(random);
    const std::size_t count = static_cast<std::size_t>(std::max(lengthMs, 0)) * kSamplesPerMs;
    const double length = count / static_cast<double>(kSampleRate);
    std::vector<double> wave(count);
    double phase = 0.0;
    double noise = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = i / static_cast<double>(kSampleRate);
        const double progress = length > 0.0 ? t / length : 0.0;
        // The pitch moves by equal ratios in equal times: from 200 to 800 Hz it passes 400 Hz
        // halfway.
        double hz = recipe.startHz * std::pow(recipe.endHz / recipe.startHz, progress);
        double env = envelope(t, length, recipe);
        if (recipe.shape == EffectShape::Blips) {
            // A run of short notes stepping from the start pitch to the end pitch.
            const int blip = std::min(recipe.blipCount - 1, static_cast<int>(progress * recipe.blipCount));
            // Position inside the current blip, from 0 to 1: with 3 blips and progress 0.5, blip
            // is 1 and within is 0.5.
            const double within = progress * recipe.blipCount - blip;
            hz = recipe.startHz * std::pow(recipe.endHz / recipe.startHz, blip / double(recipe.blipCount - 1));
            // The last fifth of each blip falls to silence, which separates the notes.
            env *= within < 0.8 ? 1.0 : (1.0 - within) / 0.2;
        }
        hz *= 1.0 + recipe.vibratoDepth * std::sin(kTwoPi * recipe.vibratoHz * t);
        // The phase is added up sample by sample because the pitch keeps changing; working it out
        // from t and the current pitch would make the wave jump.
        phase = std::fmod(phase + kTwoPi * hz / kSampleRate, kTwoPi);
        double tone = std::sin(phase);
        // Flattens the tops of the sine into a nearly square wave with soft edges.
        if (recipe.shape == EffectShape::SquareSweep)
            tone = std::tanh(4.0 * tone);
        // Moves part of the way towards a new random value, so a small noiseSmoothing gives a dull
        // rumble and a large one a bright hiss.
        noise += recipe.noiseSmoothing * (random.range(-1.0, 1.0) - noise);
        wave[i] = env * ((1.0 - recipe.noiseMix) * tone + recipe.noiseMix * noise);
    }
    fadeOut(wave);
    return toPcm(wave, kEffectPeak);
}

std::vector<std::int16_t> synthesiseMusic(const std::string& name, int lengthMs)
{
    // Semitones above the root for the five notes of an octave.
    static const int kMajor[] = {0, 2, 4, 7, 9};
    static const int kMinor[] = {0, 3, 5, 7, 10};
    Random random(hashName(name));
    const int root = 45 + random.below(12);
    const int* scale = random.below(2) ? kMajor : kMinor;
    const int stepSamples = kMusicStepMs * kSamplesPerMs;

    // The phrase: scale degrees wandering by small steps, -1 for a rest.
    int phrase[kPhraseSteps];
    int degree = random.below(5);
    for (int step = 0; step < kPhraseSteps; ++step) {
        // Moves by -2 to +2 within ten degrees, which are two octaves of the five-note scale.
        degree = std::clamp(degree + random.below(5) - 2, 0, 9);
        // Steps 0, 4, 8 and 12 always sound; the others rest one time in four. degree has moved on
        // even when the step is a rest.
        phrase[step] = (step % 4 != 0 && random.below(4) == 0) ? -1 : degree;
    }
    phrase[kPhraseSteps - 1] = 0; // home again before the loop starts over

    const std::size_t count = static_cast<std::size_t>(std::max(lengthMs, 0)) * kSamplesPerMs;
    std::vector<double> wave(count);
    double leadPhase = 0.0;
    double bassPhase = 0.0;
    double noise = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        // The phrase repeats after 16 * 125 = 2000 ms, so a length that is no multiple of this
        // ends in the middle of it.
        const int step = static_cast<int>(i / stepSamples);
        const double inStep = (i % stepSamples) / static_cast<double>(stepSamples);
        const double stepTime = inStep * kMusicStepMs / 1000.0;

        double sample = 0.0;
        const int note = phrase[step % kPhraseSteps];
        if (note >= 0) {
            // Degree 7 in the major scale is note 2 of the second octave: root + 12 + 12 + 4.
            const double pitch = root + 12 + 12 * (note / 5) + scale[note % 5];
            leadPhase = std::fmod(leadPhase + kTwoPi * noteHz(pitch) / kSampleRate, kTwoPi);
            const double triangle = 2.0 / 3.14159265 * std::asin(std::sin(leadPhase));
            // Rises over 5 ms to avoid a click and falls to nothing by the end of the step.
            sample += 0.5 * std::min(1.0, stepTime / 0.005) * (1.0 - inStep) * triangle;
        }

        const int bar = step / 8;
        const double bassPitch = root - 12 + ((step / 4) % 2 ? 7 : 0) + (bar % 2 ? scale[3] - 7 : 0);
        bassPhase = std::fmod(bassPhase + kTwoPi * noteHz(bassPitch) / kSampleRate, kTwoPi);
        // Runs from 0 to 1 over four steps, letting the bass sink from full level to about 0.3
        // before it is struck again.
        const double bassInBeat = ((i % (4 * stepSamples)) / static_cast<double>(4 * stepSamples));
        sample += 0.3 * std::tanh(2.0 * std::sin(bassPhase)) * (1.0 - 0.7 * bassInBeat);

        // Updated on every sample, heard or not, so the hiss on odd steps does not start from a
        // stale value.
        noise += 0.9 * (random.range(-1.0, 1.0) - noise);
        if (step % 2 == 1)
            sample += 0.12 * noise * std::exp(-stepTime * 60.0);
        // A low thump at the start of each bar of eight steps, beginning sharper and dying away
        // quickly.
        if (step % 8 == 0)
            sample += 0.5 * std::sin(kTwoPi * 60.0 * stepTime * (1.0 + 2.0 * std::exp(-stepTime * 30.0)))
                * std::exp(-stepTime * 12.0);
        wave[i] = sample;
    }
    fadeOut(wave);
    return toPcm(wave, kMusicPeak);
}

std::vector<std::int16_t> synthesiseSound(const std::string& name, int lengthMs)
{
    return isMusicName(name) ? synthesiseMusic(name, lengthMs) : synthesiseEffect(name, lengthMs);
}

} // namespace contentgen
