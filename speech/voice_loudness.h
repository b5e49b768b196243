#pragma once
// How loud each voice speaks, so that every voice is heard at one loudness: a learner who changes
// voice hears the same level at the same volume setting.

#include <QString>

namespace quorvella {

// The speech level every voice is brought to at full volume, in dBFS.
inline constexpr double kSpeechLevelDbfs = -20.0;

// The gain that brings the voice of this name (as the synthesiser backends name their voices) to
// kSpeechLevelDbfs. A voice not measured is taken to speak at the middle of those that were.
float loudnessGain(const QString& voiceName);

} // namespace quorvella
