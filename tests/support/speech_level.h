#pragma once
// How loud a text sounds: the mean power of the 20 ms frames that carry its speech, in dBFS (a
// full-scale square wave is 0 dBFS). A frame carries speech when it is louder than -60 dBFS and
// no more than 15 dB below the mean of those frames, so that pauses and the faint edges of words
// count as little as a listener gives them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace quorvella {

inline double toDbfs(double power) {
    return 10.0 * std::log10(std::max(power, 1e-12));
}

// mono: samples of one channel at rate.
inline double speechLevelDbfs(const std::vector<std::int16_t>& mono, int rate) {
    const std::size_t frame = std::size_t(rate) / 50;
    std::vector<double> powers;
    for (std::size_t start = 0; start + frame <= mono.size(); start += frame) {
        double sum = 0;
        for (std::size_t i = start; i < start + frame; ++i) {
            const double x = mono[i] / 32768.0;
            sum += x * x;
        }
        powers.push_back(sum / double(frame));
    }
    const auto meanAbove = [&](double gate) {
        double sum = 0;
        std::size_t count = 0;
        for (const double p : powers) {
            if (p > gate) {
                sum += p;
                ++count;
            }
        }
        return count > 0 ? sum / double(count) : 0.0;
    };
    const double absolute = meanAbove(1e-6); // -60 dBFS
    return toDbfs(meanAbove(absolute * std::pow(10.0, -1.5)));
}

// The largest magnitude among count samples from first, in dBFS.
inline double peakDbfs(const std::int16_t* first, std::size_t count) {
    int peak = 0;
    for (std::size_t i = 0; i < count; ++i) {
        peak = std::max(peak, std::abs(int(first[i])));
    }
    return 20.0 * std::log10(std::max(peak, 1) / 32768.0);
}

} // namespace quorvella
