#pragma once
// The last touch to a text's audio before it is queued, at the output rate: its voice's loudness
// gain, a peak limiter that keeps every sample within kCeiling whatever the gain and whatever
// overshoot the resampler rebuilt between the voice's samples, and a short fade at the start and
// at the end of the text, so that no text starts or stops with a click.
//
// The envelope delays nothing (frame n out is frame n in) but holds back the last kHoldFrames it
// was given: the limiter looks ahead at them, and the fade at the end needs to know where the end
// is. Mono floats in and out, full scale 1.0.

#include <cstddef>
#include <deque>
#include <vector>

namespace quorvella {

class TextEnvelope {
public:
    static constexpr float kCeiling = 0.891F; // -1 dBFS
    static constexpr double kLookAheadSeconds = 0.0015;
    static constexpr double kFadeSeconds = 0.006;
    static constexpr double kReleaseSeconds = 0.05; // the limiter's gain comes back this slowly

    explicit TextEnvelope(int rate);

    // Starts a text whose samples are to be scaled by gain; what was held of another is dropped.
    void start(float gain);
    bool started() const { return m_started; }
    // Drops the text: the next one starts afresh.
    void reset();

    // Takes count frames of the text and appends those that can be played to out.
    void process(const float* frames, std::size_t count, std::vector<float>& out);
    // The text has ended: appends the frames held back, faded out, and readies for the next.
    void finish(std::vector<float>& out);

    // Frames given and not yet returned.
    std::size_t held() const { return m_pending.size() - m_hidden; }

private:
    void returnFrames(std::size_t count, bool atEnd, std::vector<float>& out);
    float fadeGain(std::size_t index) const;

    std::size_t m_lookAhead;
    std::size_t m_fade;
    double m_releaseKeep; // what is kept of the limiter's reduction from one frame to the next
    float m_gain = 1.0F;
    bool m_started = false;
    // Frames not yet returned, the voice's gain applied. A text starts with m_lookAhead frames of
    // silence that are never returned (m_hidden counts those left), so that the limiter's gain
    // before the first frame is worked out as for any other.
    std::vector<float> m_pending;
    std::size_t m_hidden = 0;
    std::size_t m_returned = 0;  // frames of the text returned so far
    double m_release = 1.0;      // the limiter's gain after its slow return
    std::deque<double> m_recent; // the last m_lookAhead + 1 of those gains
    double m_recentSum = 0;
};

} // namespace quorvella
