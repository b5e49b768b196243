// What the learner hears of each voice through the engine, against the voice run directly: a
// word starts at once, and at the default speed and pitch each voice keeps its own pace and pitch.

#include "speech/local_speech_engine.h"
#include "speech/shared_library.h"
#include "speech/voice_loudness.h"
#include "tests/support/event_loop.h"
#include "tests/support/speech_level.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <flite/flite.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quorvella {
namespace {

constexpr double kFast = 25.0; // the capturing clock runs this many times real time
constexpr int kAudible = 328;  // -40 dBFS
constexpr int kDirectRate = 16000;

// The left channel of what the engine played for text, at the output's rate.
std::vector<std::int16_t> spoken(LocalSpeechEngine& engine, CaptureAudioOutput& output,
                                 const QString& text) {
    output.frames.clear();
    QSignalSpy done(&engine, &SpeechEngine::TextDataDone);
    engine.SpeakText(text);
    EXPECT_TRUE(runUntil([&] { return done.count() > 0; })) << text.toStdString();
    std::vector<std::int16_t> left;
    for (std::size_t i = 0; i < output.frames.size(); i += 2) {
        left.push_back(output.frames[i]);
    }
    return left;
}

// The first and one past the last sample above threshold (-40 dBFS); {0, 0} when there is none.
std::pair<std::size_t, std::size_t> audibleSpan(const std::vector<std::int16_t>& samples,
                                                double threshold = kAudible) {
    const auto audible = [threshold](std::int16_t s) { return std::abs(int(s)) > threshold; };
    const auto first = std::find_if(samples.begin(), samples.end(), audible);
    if (first == samples.end()) {
        return {0, 0};
    }
    const auto last = std::find_if(samples.rbegin(), samples.rend(), audible);
    return {std::size_t(first - samples.begin()), std::size_t(samples.rend() - last)};
}

double audibleSeconds(const std::vector<std::int16_t>& samples, int rate,
                      double threshold = kAudible) {
    const auto [first, end] = audibleSpan(samples, threshold);
    return double(end - first) / rate;
}

// The output's 48 kHz brought down to 16 kHz (each three samples averaged: enough for a pitch
// estimate).
std::vector<std::int16_t> to16k(const std::vector<std::int16_t>& samples) {
    std::vector<std::int16_t> result;
    for (std::size_t i = 0; i + 2 < samples.size(); i += 3) {
        result.push_back(std::int16_t((samples[i] + samples[i + 1] + samples[i + 2]) / 3));
    }
    return result;
}

// The mean fundamental frequency over the voiced frames of 16 kHz speech, by normalised
// autocorrelation of 40 ms frames: a frame is voiced when it is loud enough and its best lag
// (60-400 Hz) repeats it closely.
double meanF0(const std::vector<std::int16_t>& samples) {
    constexpr int frame = 640;
    constexpr int hop = 160;
    constexpr int minLag = kDirectRate / 400;
    constexpr int maxLag = kDirectRate / 60;
    std::vector<double> estimates;
    for (std::size_t start = 0; start + frame + maxLag <= samples.size(); start += hop) {
        const std::int16_t* x = samples.data() + start;
        double energy = 0;
        for (int i = 0; i < frame; ++i) {
            energy += double(x[i]) * x[i];
        }
        if (std::sqrt(energy / frame) < 1000) { // below -30 dBFS
            continue;
        }
        double best = 0;
        int bestLag = 0;
        for (int lag = minLag; lag <= maxLag; ++lag) {
            double cross = 0;
            double shifted = 0;
            for (int i = 0; i < frame; ++i) {
                cross += double(x[i]) * x[i + lag];
                shifted += double(x[i + lag]) * x[i + lag];
            }
            if (shifted == 0) { // silence at this lag: no period here
                continue;
            }
            const double r = cross / std::sqrt(energy * shifted);
            if (r > best) {
                best = r;
                bestLag = lag;
            }
        }
        if (best > 0.7) {
            estimates.push_back(double(kDirectRate) / bestLag);
        }
    }
    if (estimates.empty()) {
        return 0;
    }
    return std::accumulate(estimates.begin(), estimates.end(), 0.0) / double(estimates.size());
}

// A flite voice run directly through flite's own calls, with its features as registered.
struct FliteVoice {
    const char* name; // as the engine's voice names start
    const char* library;
    const char* registration;
    bool followsPitch;
};

void PrintTo(const FliteVoice& voice, std::ostream* out) {
    *out << voice.name;
}

const FliteVoice kFliteVoices[] = {
    {"flite rms", "libflite_cmu_us_rms.so.1", "register_cmu_us_rms", false},
    {"flite slt", "libflite_cmu_us_slt.so.1", "register_cmu_us_slt", true},
    {"flite kal16", "libflite_cmu_us_kal16.so.1", "register_cmu_us_kal16", true},
    {"flite awb", "libflite_cmu_us_awb.so.1", "register_cmu_us_awb", true},
};

// Called only while no engine speaks: the engine's synthesis thread makes every other call.
std::vector<std::int16_t> fliteDirect(const FliteVoice& v, const char* text) {
    void* flite = dlopen("libflite.so.1", RTLD_NOW | RTLD_GLOBAL | RTLD_NOLOAD);
    void* library = dlopen(v.library, RTLD_NOW | RTLD_LOCAL);
    cst_voice* (*registration)(const char*) = nullptr;
    cst_utterance* (*synthText)(const char*, cst_voice*) = nullptr;
    cst_wave* (*utteranceWave)(cst_utterance*) = nullptr;
    void (*deleteUtterance)(cst_utterance*) = nullptr;
    if (flite == nullptr || library == nullptr || !resolve(library, v.registration, registration) ||
        !resolve(flite, "flite_synth_text", synthText) ||
        !resolve(flite, "utt_wave", utteranceWave) ||
        !resolve(flite, "delete_utterance", deleteUtterance)) {
        ADD_FAILURE() << "cannot load " << v.library;
        return {};
    }
    cst_utterance* utterance = synthText(text, registration(nullptr));
    const cst_wave* wave = utteranceWave(utterance);
    EXPECT_EQ(wave->sample_rate, kDirectRate);
    std::vector<std::int16_t> samples(wave->samples, wave->samples + wave->num_samples);
    deleteUtterance(utterance);
    return samples;
}

class EngineFixture {
protected:
    EngineFixture() {
        auto capture = std::make_unique<CaptureAudioOutput>(kFast);
        output = capture.get();
        engine = std::make_unique<LocalSpeechEngine>(std::move(capture));
    }
    int voiceNamed(const char* prefix) const {
        for (int voice = 1; voice <= engine->VoiceCount(); ++voice) {
            if (engine->VoiceName(voice).startsWith(QString::fromLatin1(prefix))) {
                return voice;
            }
        }
        return 0;
    }
    std::vector<std::int16_t> speak(const char* text) {
        return spoken(*engine, *output, QString::fromLatin1(text));
    }
    // -40 dBFS of the voice as the synthesiser made it, where the engine plays it: the engine
    // brings every voice to one loudness.
    double audibleThreshold() const {
        return kAudible * loudnessGain(engine->VoiceName(engine->Voice()));
    }

    CaptureAudioOutput* output = nullptr;
    std::unique_ptr<LocalSpeechEngine> engine;
};

const char* const kSentence = "Reading aloud helps learners remember new words.";

class EspeakVoice : public EngineFixture, public testing::Test {
protected:
    void SetUp() override {
        const int voice = voiceNamed("espeak-ng English (America)");
        ASSERT_GT(voice, 0);
        engine->SelectVoice(voice);
    }
};

class EachVoice : public EngineFixture, public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const int voice = voiceNamed(GetParam());
        ASSERT_GT(voice, 0) << "no voice " << GetParam();
        engine->SelectVoice(voice);
    }
};

TEST_P(EachVoice, AWordIsAudibleWithin20MsOfItsFirstFrame) {
    for (const char* word : {"apple", "seven", "house", "father", "library", "the"}) {
        const std::vector<std::int16_t> left = speak(word);
        const auto [first, end] = audibleSpan(left, audibleThreshold());
        ASSERT_GT(end, first) << word;
        EXPECT_LE(double(first) / AudioOutput::kSampleRate, 0.020) << word;
    }
}

class EachFliteVoice : public EngineFixture, public testing::TestWithParam<FliteVoice> {
protected:
    void SetUp() override {
        const int voice = voiceNamed(GetParam().name);
        ASSERT_GT(voice, 0) << "no voice " << GetParam().name;
        engine->SelectVoice(voice);
        // The engine's synthesis thread readies a voice chosen before it speaks a text asked for
        // after: once a text has been spoken, flite is free for the test's own calls.
        speak("a");
    }
};

TEST_P(EachFliteVoice, AtTheDefaultSpeedSpeaksAtItsOwnPaceAndOtherSpeedsScaleFromIt) {
    ASSERT_EQ(engine->Speed(), 170);
    const double own = audibleSeconds(fliteDirect(GetParam(), kSentence), kDirectRate);
    const double threshold = audibleThreshold();
    EXPECT_NEAR(audibleSeconds(speak(kSentence), AudioOutput::kSampleRate, threshold), own,
                0.02 * own);
    engine->SetSpeed(150); // the lesson window's
    EXPECT_NEAR(audibleSeconds(speak(kSentence), AudioOutput::kSampleRate, threshold),
                own * 170 / 150, 0.02 * own);
}

TEST_P(EachFliteVoice, AtTheDefaultPitchSpeaksAtItsOwnPitchAndOtherPitchesScaleFromIt) {
    ASSERT_EQ(engine->Pitch(), 169);
    const double own = meanF0(fliteDirect(GetParam(), kSentence));
    EXPECT_NEAR(meanF0(to16k(speak(kSentence))), own, 0.05 * own);
    engine->SetPitch(220);
    // rms keeps its own pitch whatever is asked.
    const double expected = GetParam().followsPitch ? own * 220 / 169 : own;
    EXPECT_NEAR(meanF0(to16k(speak(kSentence))), expected, 0.05 * expected);
}

// The longest stretch of inaudible samples between the first audible sample and the last.
std::size_t longestPause(const std::vector<std::int16_t>& samples, double threshold) {
    const auto [first, end] = audibleSpan(samples, threshold);
    std::size_t longest = 0;
    std::size_t run = 0;
    for (std::size_t i = first; i < end; ++i) {
        run = std::abs(int(samples[i])) > threshold ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

TEST_P(EachFliteVoice, ThePauseBetweenTwoSentencesStaysWhole) {
    // The engine makes a text sentence by sentence: the pause between them is what the voice
    // leaves after the first and before the second. flite's very first utterance in a process
    // comes out with shorter pauses (rms: 315 ms here against 335 ms ever after), so the
    // reference is taken once the voice has spoken.
    fliteDirect(GetParam(), "Good morning.");
    const std::vector<std::int16_t> one = fliteDirect(GetParam(), "Good morning.");
    const std::vector<std::int16_t> two = fliteDirect(GetParam(), "Sit down, please.");
    const double own =
        double(one.size() - audibleSpan(one).second + audibleSpan(two).first) / kDirectRate;
    const double heard =
        double(longestPause(speak("Good morning. Sit down, please."), audibleThreshold())) /
        AudioOutput::kSampleRate;
    // slt's and awb's pauses carry random noise near -40 dBFS, which moves their edges by up to
    // about 15 ms from one synthesis to the next; a pause cut by the trimming would lose far more.
    EXPECT_NEAR(heard, own, 0.030);
}

INSTANTIATE_TEST_SUITE_P(Voices, EachFliteVoice, testing::ValuesIn(kFliteVoices),
                         [](const auto& info) { return std::string(info.param.name + 6); });

TEST_F(EspeakVoice, OtherSpeedsAndPitchesScaleFromItsOwn) {
    const double ownLength = audibleSeconds(speak(kSentence), AudioOutput::kSampleRate);
    const double ownF0 = meanF0(to16k(speak(kSentence)));
    engine->SetSpeed(150);
    engine->SetPitch(220);
    const std::vector<std::int16_t> changed = speak(kSentence);
    EXPECT_NEAR(audibleSeconds(changed, AudioOutput::kSampleRate), ownLength * 170 / 150,
                0.03 * ownLength);
    EXPECT_NEAR(meanF0(to16k(changed)), ownF0 * 220 / 169, 0.05 * ownF0);
}

// Every voice as the learner hears it at full volume, on words that clipped or clicked before
// (flite awb's "pounds" and "fashion", espeak-ng Lancaster's "resources" and "divorce", words
// that start on a vowel) and a sentence: no frame clipped, the first and last millisecond of
// each text below -50 dBFS, and all voices at one speech level, within 1.5 dB of each other.
class AllVoices : public EngineFixture, public testing::Test {};

TEST_F(AllVoices, NoClippingNoClickAndOneLoudness) {
    const char* const texts[] = {"pounds",
                                 "fashion",
                                 "resources",
                                 "divorce",
                                 "apple",
                                 "every",
                                 "Open the window, please; it is warm in here."};
    const std::size_t ms = AudioOutput::kSampleRate / 1000;
    std::vector<std::pair<QString, double>> levels;
    for (int voice = 1; voice <= engine->VoiceCount(); ++voice) {
        const QString name = engine->VoiceName(voice);
        SCOPED_TRACE(name.toStdString());
        engine->SelectVoice(voice);
        std::vector<std::int16_t> all;
        for (const char* text : texts) {
            SCOPED_TRACE(text);
            const std::vector<std::int16_t> left = speak(text);
            ASSERT_GT(left.size(), 2 * ms);
            EXPECT_EQ(std::count_if(left.begin(), left.end(),
                                    [](std::int16_t s) { return s == 32767 || s == -32768; }),
                      0)
                << "clipped frames";
            EXPECT_LT(peakDbfs(left.data(), ms), -50.0) << "the first millisecond";
            EXPECT_LT(peakDbfs(left.data() + left.size() - ms, ms), -50.0)
                << "the last millisecond";
            all.insert(all.end(), left.begin(), left.end());
        }
        levels.emplace_back(name, speechLevelDbfs(all, AudioOutput::kSampleRate));
    }
    const auto [quietest, loudest] =
        std::minmax_element(levels.begin(), levels.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_LE(loudest->second - quietest->second, 1.5)
        << loudest->first.toStdString() << " at " << loudest->second << " dBFS, "
        << quietest->first.toStdString() << " at " << quietest->second << " dBFS";
    for (const auto& [name, level] : levels) {
        EXPECT_NEAR(level, kSpeechLevelDbfs, 1.5) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Voices, EachVoice,
                         testing::Values("flite rms", "flite slt", "flite kal16", "flite awb",
                                         "espeak-ng English (America)"));

} // namespace
} // namespace quorvella
