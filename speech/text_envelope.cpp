#include "speech/text_envelope.h"

#include <algorithm>
#include <cmath>

namespace quorvella {

// The limiter: frame n needs a gain of at most need(n) = kCeiling / |x(n)| to stay within the
// ceiling. Each frame's target is the least need of the frames from it to m_lookAhead frames
// ahead, coming back towards 1 no faster than the release allows; the gain applied to a frame is
// the mean of the targets of the m_lookAhead + 1 frames up to it. Every one of those frames has
// the frame within its look-ahead, so the mean is within its need: no frame exceeds the ceiling,
// and the gain moves smoothly over the look-ahead instead of jumping at the peak.

TextEnvelope::TextEnvelope(int rate)
    : m_lookAhead(std::size_t(std::lround(kLookAheadSeconds * rate))),
      m_fade(std::size_t(std::lround(kFadeSeconds * rate))),
      m_releaseKeep(std::exp(-1.0 / (kReleaseSeconds * rate))) {}

void TextEnvelope::start(float gain) {
    reset();
    m_gain = gain;
    m_started = true;
    m_pending.assign(m_lookAhead, 0.0F);
    m_hidden = m_lookAhead;
}

void TextEnvelope::reset() {
    m_started = false;
    m_pending.clear();
    m_hidden = 0;
    m_returned = 0;
    m_release = 1.0;
    m_recent.clear();
    m_recentSum = 0;
}

void TextEnvelope::process(const float* frames, std::size_t count, std::vector<float>& out) {
    if (count == 0) {
        return;
    }
    if (!m_started) {
        start(m_gain);
    }
    const std::size_t at = m_pending.size();
    m_pending.resize(at + count);
    std::transform(frames, frames + count, m_pending.begin() + std::ptrdiff_t(at),
                   [this](float x) { return x * m_gain; });
    // The fade at the end may reach back m_fade frames, the limiter looks m_lookAhead ahead.
    const std::size_t hold = std::max(m_fade, m_lookAhead);
    if (m_pending.size() > hold) {
        returnFrames(m_pending.size() - hold, false, out);
    }
}

void TextEnvelope::finish(std::vector<float>& out) {
    if (m_started) {
        returnFrames(m_pending.size(), true, out);
    }
    reset();
}

// The fade's gain: a cubic curve, so that the first and last millisecond are all but silent and
// the rest of the fade rises smoothly. index counts frames from the edge.
float TextEnvelope::fadeGain(std::size_t index) const {
    if (index >= m_fade) {
        return 1.0F;
    }
    const double u = double(index + 1) / double(m_fade + 1);
    return float(u * u * u);
}

// Returns the first count pending frames; atEnd: they are the last of the text.
void TextEnvelope::returnFrames(std::size_t count, bool atEnd, std::vector<float>& out) {
    const std::size_t size = m_pending.size();
    const auto need = [](float x) {
        const float magnitude = std::abs(x);
        return magnitude > kCeiling ? double(kCeiling / magnitude) : 1.0;
    };
    out.reserve(out.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        double target = 1.0;
        const std::size_t last = std::min(i + m_lookAhead, size - 1); // beyond the end: silence
        for (std::size_t k = i; k <= last; ++k) {
            target = std::min(target, need(m_pending[k]));
        }
        m_release = std::min(target, 1.0 - (1.0 - m_release) * m_releaseKeep);
        m_recent.push_back(m_release);
        m_recentSum += m_release;
        if (m_recent.size() > m_lookAhead + 1) {
            m_recentSum -= m_recent.front();
            m_recent.pop_front();
        }
        if (m_hidden > 0) {
            --m_hidden;
            continue;
        }
        // The mean, never above its smallest term's bound through rounding.
        double gain = m_recentSum / double(m_recent.size());
        gain = std::min(gain, need(m_pending[i]));
        double faded = gain * fadeGain(m_returned);
        if (atEnd) {
            faded *= fadeGain(size - 1 - i);
        }
        out.push_back(float(m_pending[i] * faded));
        ++m_returned;
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(count));
}

} // namespace quorvella
