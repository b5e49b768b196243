/*
 * Builds speech engines that all share the process's one synthesis worker, each with its own audio
 * output whose device is opened only when audio first plays, falling back to a silent output.
 * Calling startLoadingSynthesisers early lets the loading overlap start-up.
 */
#include "speech/speech_engine_factory.h"

#include "speech/device_audio_output.h"
#include "speech/first_play_audio_output.h"
#include "speech/local_speech_engine.h"

namespace quorvella {

std::unique_ptr<AudioOutput> createAudioOutput() {
    return std::make_unique<FirstPlayAudioOutput>([]() -> std::unique_ptr<AudioOutput> {
        if (auto device = DeviceAudioOutput::open()) {
            return device;
        }
        return std::make_unique<NullAudioOutput>();
    });
}

std::unique_ptr<AudioOutput> holdSoundDevice() {
    return DeviceAudioOutput::open(); // an output that never plays keeps its spare stream
}

void startLoadingSynthesisers() {
    SynthesisWorker::instance();
}

void readyFirstVoice() {
    // Blocks the caller until the synthesisers have loaded, because warmUp first waits on the
    // voice list.
    SynthesisWorker::instance().warmUp(0);
}

std::unique_ptr<SpeechEngine> createSpeechEngine(QObject* parent) {
    return std::make_unique<LocalSpeechEngine>(createAudioOutput(), SynthesisWorker::instance(),
                                               parent);
}

} // namespace quorvella
