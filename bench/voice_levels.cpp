// Each voice as the learner hears it at full volume, over sentences and words that test its
// extremes: its speech level (tests/support/speech_level.h), its peak, its clipped samples, and
// the loudest sample in the first and last millisecond of a text. The levels are what the voices'
// loudness gains are measured from.

#include "speech/local_speech_engine.h"
#include "tests/support/event_loop.h"
#include "tests/support/speech_level.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <cstdio>

namespace {

using namespace quorvella;

// Every voice speaks each of these five sentences and eight single words in turn. Their
// left-channel samples are pooled into one row per voice.
const char* const kTexts[] = {
    "Reading aloud helps learners remember new words.",
    "The library opens at eight in the morning, and students come in quietly.",
    "Five pounds for a fashion magazine is far too much, she said.",
    "Our resources are limited, but the divorce rate keeps rising.",
    "Every evening after supper, an old man walks along the river.",
    "apple",
    "open",
    "every",
    "after",
    "island",
    "under",
    "pounds",
    "fashion",
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    auto capture = std::make_unique<CaptureAudioOutput>(25.0);
    CaptureAudioOutput* output = capture.get();
    LocalSpeechEngine engine(std::move(capture));
    std::printf("%-48s %9s %9s %8s %9s %9s\n", "voice", "level", "peak", "clipped", "first_ms",
                "last_ms");
    for (int voice = 1; voice <= engine.VoiceCount(); ++voice) {
        engine.SelectVoice(voice);
        std::vector<std::int16_t> all;
        // These start at -200 so that any measured peak replaces them through std::max. A voice
        // whose texts are all shorter than a millisecond keeps -200 in both edge columns.
        double peak = -200;
        double edges[2] = {-200, -200};
        int clipped = 0;
        for (const char* text : kTexts) {
            output->frames.clear();
            // A new spy is made for each text, before SpeakText, so a TextDataDone from the
            // previous text cannot end this wait early.
            QSignalSpy done(&engine, &SpeechEngine::TextDataDone);
            engine.SpeakText(QString::fromLatin1(text));
            // If a voice does not finish a text, the program stops with code 1 instead of printing
            // a row built from partial audio.
            if (!runUntil([&] { return done.count() > 0; })) {
                std::fprintf(stderr, "voice %d did not finish \"%s\"\n", voice, text);
                return 1;
            }
            std::vector<std::int16_t> left;
            // The step of 2 keeps the first of each pair of samples. A sample at either end of the
            // int16 range counts as clipped, and clipped accumulates over all of the voice's
            // texts.
            for (std::size_t i = 0; i < output->frames.size(); i += 2) {
                left.push_back(output->frames[i]);
                clipped += output->frames[i] >= 32767 || output->frames[i] <= -32768;
            }
            peak = std::max(peak, peakDbfs(left.data(), left.size()));
            // This is the number of samples in one millisecond, by integer division: at 48000 Hz,
            // 48. The edge peaks are taken only when the text yields at least that many.
            const std::size_t ms = AudioOutput::kSampleRate / 1000;
            if (left.size() >= ms) {
                edges[0] = std::max(edges[0], peakDbfs(left.data(), ms));
                edges[1] = std::max(edges[1], peakDbfs(left.data() + left.size() - ms, ms));
            }
            // all pools every text's samples, so speechLevelDbfs measures the voice over the whole
            // set rather than averaging per-text levels.
            all.insert(all.end(), left.begin(), left.end());
        }
        std::printf(
            "%-48s %9.1f %9.1f %8d %9.1f %9.1f\n", engine.VoiceName(voice).toUtf8().constData(),
            speechLevelDbfs(all, AudioOutput::kSampleRate), peak, clipped, edges[0], edges[1]);
    }
    return 0;
}
