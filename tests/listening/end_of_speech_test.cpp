// When the learner's word starts and ends, on recordings made up here: silence, a steady noise,
// tones standing for speech, with the pauses and lengths that matter.

#include "listening/end_of_speech.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace quorvella {
namespace {

constexpr int kMs = EndOfSpeech::kRate / 1000;

// A recording built piece by piece: quiet (a noise at a level, or silence) and "speech" (a
// 300 Hz tone at a level, which is what the detector needs of speech: loud, and longer than a
// click).
class Recording {
public:
    explicit Recording(double noiseDbfs = -200) : m_noise(std::pow(10.0, noiseDbfs / 20) * 32768) {}
    Recording& quiet(int ms) { return add(ms, 0); }
    Recording& speech(int ms, double dbfs = -20) {
        return add(ms, std::pow(10.0, dbfs / 20) * 32768 * std::numbers::sqrt2);
    }
    const std::vector<std::int16_t>& samples() const { return m_samples; }

private:
    Recording& add(int ms, double amplitude) {
        for (int i = 0; i < ms * kMs; ++i) {
            const double t = double(m_samples.size()) / EndOfSpeech::kRate;
            const double tone = amplitude * std::sin(2 * std::numbers::pi * 300 * t);
            const double noise = m_noise * m_gauss(m_random);
            m_samples.push_back(std::int16_t(std::clamp(tone + noise, -32768.0, 32767.0)));
        }
        return *this;
    }
    double m_noise;
    std::mt19937 m_random{7};
    std::normal_distribution<double> m_gauss{0.0, 1.0};
    std::vector<std::int16_t> m_samples;
};

struct Heard {
    EndOfSpeech::State state;
    double endedAtMs = -1; // where in the recording the detector said so, or -1
    double startMs = 0;
    double endMs = 0;
};

// Feeds the recording in pieces of 37 ms, as a sound source hands them over, and tells where
// the detector ended.
Heard listen(const Recording& recording) {
    EndOfSpeech detector;
    const std::vector<std::int16_t>& samples = recording.samples();
    Heard heard{EndOfSpeech::State::Waiting};
    for (std::size_t at = 0; at < samples.size(); at += 37 * kMs) {
        const std::size_t count = std::min<std::size_t>(37 * kMs, samples.size() - at);
        heard.state = detector.take(samples.data() + at, count);
        if (heard.endedAtMs < 0 && (heard.state == EndOfSpeech::State::Ended ||
                                    heard.state == EndOfSpeech::State::NothingHeard)) {
            heard.endedAtMs = double(at + count) / kMs;
        }
    }
    heard.startMs = double(detector.speechStart()) / kMs;
    heard.endMs = double(detector.speechEnd()) / kMs;
    return heard;
}

using State = EndOfSpeech::State;

TEST(EndOfSpeech, AWordEndsAfterItsQuietAndItsSpanIsKept) {
    struct Case {
        const char* what;
        Recording recording;
        State state;
        double startMs, endMs; // of the speech found
        double endedByMs;      // the detector has said so by then
    };
    const Case cases[] = {
        {"a word in silence", Recording().quiet(300).speech(500).quiet(1000), State::Ended, 300,
         800, 800 + EndOfSpeech::kEndQuietMs + 40},
        {"a word over a -40 dBFS noise floor", Recording(-40).quiet(300).speech(500).quiet(1000),
         State::Ended, 300, 800, 800 + EndOfSpeech::kEndQuietMs + 40},
        {"a quiet word", Recording(-60).quiet(300).speech(400, -38).quiet(1000), State::Ended, 300,
         700, 700 + EndOfSpeech::kEndQuietMs + 40},
        {"a pause inside the word does not end it",
         Recording().quiet(200).speech(300).quiet(200).speech(300).quiet(1000), State::Ended, 200,
         1000, 1000 + EndOfSpeech::kEndQuietMs + 40},
        {"a word longer than a recording may be", Recording().quiet(200).speech(4000), State::Ended,
         200, 3000, 3000 + 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Heard heard = listen(c.recording);
        EXPECT_EQ(heard.state, c.state);
        EXPECT_NEAR(heard.startMs, c.startMs, 20);
        EXPECT_NEAR(heard.endMs, c.endMs, 20);
        EXPECT_GE(heard.endedAtMs, 0);
        EXPECT_LE(heard.endedAtMs, c.endedByMs);
    }
}

TEST(EndOfSpeech, SilenceNoiseAndClicksAreNothingHeard) {
    struct Case {
        const char* what;
        Recording recording;
    };
    Recording clicks(-60);
    for (int i = 0; i < 10; ++i) {
        clicks.quiet(280).speech(20, -6); // a knock on the desk every 300 ms
    }
    const Case cases[] = {
        {"silence", Recording().quiet(3500)},
        {"a steady noise at -40 dBFS", Recording(-40).quiet(3500)},
        {"a loud steady noise", Recording(-15).quiet(3500)},
        {"clicks", std::move(clicks.quiet(500))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Heard heard = listen(c.recording);
        EXPECT_EQ(heard.state, State::NothingHeard);
        EXPECT_NEAR(heard.endedAtMs, EndOfSpeech::kLongestMs, 40);
    }
}

TEST(EndOfSpeech, TheLevelFollowsTheLast10Ms) {
    EndOfSpeech detector;
    const std::vector<std::int16_t> loud = Recording().speech(50, -20).samples();
    detector.take(loud.data(), loud.size());
    EXPECT_NEAR(detector.level(), -20, 0.5);
    const std::vector<std::int16_t> silent(10 * kMs, 0);
    detector.take(silent.data(), silent.size());
    EXPECT_EQ(detector.level(), -100);
}

} // namespace
} // namespace quorvella
