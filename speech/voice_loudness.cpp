#include "speech/voice_loudness.h"

#include <cmath>
#include <iterator>

namespace quorvella {

namespace {

struct VoiceLevel {
    const char* name;
    double dbfs; // its speech level at full volume, without a gain
};

// Measured with bench/voice_levels over its sentences and words, at the default speed and pitch
// (the speech level of tests/support/speech_level.h). A voice's level hardly changes with its
// speed or pitch; measure again when a voice is added or a synthesiser changes.
const VoiceLevel kLevels[] = {
    {"flite rms, American English, male", -19.8},
    {"flite slt, American English, female", -14.0},
    {"flite kal16, American English, male", -26.6},
    {"flite awb, Scottish English, male", -18.6},
    {"espeak-ng English (America), male", -20.2},
    {"espeak-ng English (Received Pronunciation), male", -19.4},
    {"espeak-ng English (America, New York City), male", -19.8},
    {"espeak-ng English (Caribbean), male", -18.6},
    {"espeak-ng English (Great Britain), male", -19.2},
    {"espeak-ng English (Lancaster), male", -18.6},
    {"espeak-ng English (Scotland), male", -18.6},
    {"espeak-ng English (West Midlands), male", -19.1},
};

constexpr double kUnmeasuredDbfs = -19.4;

} // namespace

float loudnessGain(const QString& voiceName) {
    double level = kUnmeasuredDbfs;
    for (const VoiceLevel& known : kLevels) {
        if (voiceName == QLatin1String(known.name)) {
            level = known.dbfs;
            break;
        }
    }
    return float(std::pow(10.0, (kSpeechLevelDbfs - level) / 20.0));
}

} // namespace quorvella
