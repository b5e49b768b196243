/*
 * Cuts incoming samples into 10 ms frames, whatever size each call brings, and runs each frame's
 * dBFS level through a state machine: Waiting, then Speaking, then Ended, or NothingHeard at the
 * time limit. A noise floor learned from quiet frames while waiting decides which frames are loud.
 */
#include "listening/end_of_speech.h"

#include <algorithm>
#include <cmath>

namespace quorvella {

namespace {

// While no one speaks, the noise floor follows a quieter frame at once and a louder one slowly
// (5 dB a second), so that a steady noise is learned and a word is not.
constexpr double kNoiseRisePerFrameDb = 0.05;

} // namespace

double powerOf(const std::int16_t* samples, std::size_t count) {
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = samples[i] / 32768.0;
        sum += x * x;
    }
    return count > 0 ? sum / double(count) : 0.0;
}

double levelDbfs(const std::int16_t* samples, std::size_t count) {
    const double power = powerOf(samples, count);
    // A power of 1e-10 gives exactly -100; anything quieter, silence included, is held at -100.
    return power > 0 ? std::max(10.0 * std::log10(power), -100.0) : -100.0;
}

EndOfSpeech::State EndOfSpeech::take(const std::int16_t* samples, std::size_t count) {
    // Once a final state is reached, the rest of the samples is ignored. A part frame waits in
    // m_partial, so calls of 100 and then 60 samples make one frame.
    while (count > 0 && (m_state == State::Waiting || m_state == State::Speaking)) {
        const std::size_t taken = std::min(count, std::size_t(kFrameSamples) - m_partialCount);
        std::copy(samples, samples + taken, m_partial + m_partialCount);
        m_partialCount += taken;
        samples += taken;
        count -= taken;
        if (m_partialCount == std::size_t(kFrameSamples)) {
            m_partialCount = 0;
            m_level = levelDbfs(m_partial, std::size_t(kFrameSamples));
            takeFrame(m_level);
        }
    }
    return m_state;
}

void EndOfSpeech::takeFrame(double level) {
    ++m_frames;
    // The first frame sets the floor to its own level, so that frame is never loud.
    const double noise = m_noise.value_or(level);
    const bool loud = level > std::max(noise + kSpeechAboveNoiseDb, kSpeechFloorDbfs);
    const std::size_t frameMs = 1000 / (kRate / kFrameSamples);
    switch (m_state) {
    case State::Waiting:
        if (loud) {
            ++m_loudRun;
            if (m_loudRun * frameMs >= std::size_t(kStartMs)) {
                m_state = State::Speaking;
                // Six loud frames ending with frame 20 start at (20 - 6) * 160 = 2240 samples.
                m_speechStart = (m_frames - m_loudRun) * std::size_t(kFrameSamples);
                m_speechEnd = m_frames * std::size_t(kFrameSamples);
                m_quietRun = 0;
            }
        } else {
            m_loudRun = 0;
            // The floor drops to a quieter frame at once but rises by at most 0.05 dB per quiet
            // frame.
            m_noise = std::min(level, noise + kNoiseRisePerFrameDb);
        }
        break;
    case State::Speaking:
        if (loud) {
            m_quietRun = 0;
            m_speechEnd = m_frames * std::size_t(kFrameSamples);
        } else if (++m_quietRun * frameMs >= std::size_t(kEndQuietMs)) {
            m_state = State::Ended;
        }
        break;
    case State::Ended:
    case State::NothingHeard:
        return;
    }
    // At 300 frames (3000 ms), speech still going is cut off as Ended, and a recording with no
    // speech becomes NothingHeard.
    if (m_frames * frameMs >= std::size_t(kLongestMs)) {
        if (m_state == State::Speaking) {
            m_state = State::Ended;
        } else if (m_state == State::Waiting) {
            m_state = State::NothingHeard;
        }
    }
}

} // namespace quorvella
