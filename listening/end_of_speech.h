#pragma once
// Listens to a recording as it comes (16 kHz mono) and tells when the learner has said their
// word: speech starts when the sound rises well above the room's noise, and ends after a stretch
// of quiet, or at the longest a word may take. Recording, and what is done with the word, are
// left to others.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace quorvella {

// The mean power of samples against full scale (a full-scale square wave has 1); 0 for none.
double powerOf(const std::int16_t* samples, std::size_t count);
// The same in dBFS, and -100 for silence.
double levelDbfs(const std::int16_t* samples, std::size_t count);

class EndOfSpeech final {
public:
    static constexpr int kRate = 16000;
    static constexpr int kFrameSamples = kRate / 100; // 10 ms frames
    // Speech is sound this far above the noise floor, and above an absolute floor.
    static constexpr double kSpeechAboveNoiseDb = 12.0;
    static constexpr double kSpeechFloorDbfs = -50.0;
    // Speech starts after this much of it, so that a click is no word, and ends after this much
    // quiet, so that the pause inside a word ("f-ootball") does not end it.
    static constexpr int kStartMs = 60;
    static constexpr int kEndQuietMs = 250;
    // The longest a recording runs; with no speech by then, nothing was heard.
    static constexpr int kLongestMs = 3000;

    enum class State { Waiting, Speaking, Ended, NothingHeard };

    // Takes the next samples of the recording; returns the state after them. Once ended (or
    // nothing heard), later samples change nothing.
    State take(const std::int16_t* samples, std::size_t count);
    State state() const { return m_state; }

    // The level of the last 10 ms, in dBFS (-100 for silence): for a level meter.
    double level() const { return m_level; }
    // Where the speech lies, in samples from the start of the recording, once it has ended: from
    // its first loud frame to the end of its last.
    std::size_t speechStart() const { return m_speechStart; }
    std::size_t speechEnd() const { return m_speechEnd; }
    // While speaking: how long it has been quiet since the last loud frame, in milliseconds.
    int quietMs() const { return int(m_quietRun) * 1000 / (kRate / kFrameSamples); }

private:
    void takeFrame(double level);

    State m_state = State::Waiting;
    double m_level = -100.0;
    std::optional<double> m_noise; // the noise floor, dBFS: the quietest frames so far, slowly
    std::int16_t m_partial[kFrameSamples] = {};
    std::size_t m_partialCount = 0;
    std::size_t m_frames = 0;      // frames taken
    std::size_t m_loudRun = 0;     // loud frames in a row
    std::size_t m_quietRun = 0;    // quiet frames in a row while speaking
    std::size_t m_speechStart = 0; // samples
    std::size_t m_speechEnd = 0;
};

} // namespace quorvella
