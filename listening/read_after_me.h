#pragma once
// 跟读: the word is spoken, the learner says it after the voice, and the program tells whether it
// heard that word. The word is spoken by the window's engine; then the microphone records until
// the learner has said it (or three seconds have passed), and the recording is checked on a
// thread of its own while the window goes on. The recording stays in memory, for the learner to
// hear again, until the next one. The recogniser is loaded when 跟读 is first asked for.

#include "listening/end_of_speech.h"
#include "listening/word_checker.h"
#include "speech/audio_device.h"
#include "speech/speech_engine.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace quorvella {

class ReadAfterMe final : public QObject {
    Q_OBJECT

public:
    enum class Stage {
        Idle,
        Speaking,     // the voice says the word
        Listening,    // recording the learner
        Deciding,     // the recording is being checked
        Answered,     // answer() says what was heard
        NothingHeard, // no speech in the recording: silence or noise
        NoMicrophone, // there is no sound input, or it was refused or went away
        CannotCheck,  // the recogniser cannot be loaded, or cannot say this word
    };

    using MicrophoneFactory = std::function<std::unique_ptr<Microphone>()>;
    using CheckFactory = std::function<std::unique_ptr<WordChecker>()>;

    // microphone is asked for a microphone each time one is needed (nullptr: none); the
    // recogniser is made, on the checking thread, when first needed (by default from the
    // listening module), and throws std::runtime_error when it cannot be.
    ReadAfterMe(SpeechEngine& engine, MicrophoneFactory microphone,
                CheckFactory check = defaultCheck(), QObject* parent = nullptr);
    ~ReadAfterMe() override;

    static CheckFactory defaultCheck();

    // Says word, then listens for it. competitors are the words the learner might say instead
    // (the list's other words), nearest first. Whatever was going on is cancelled first.
    void start(const QString& word, const QStringList& competitors);
    // Listens for word at once, without saying it first.
    void listen(const QString& word, const QStringList& competitors);
    // Stops speaking, recording or checking; the stage goes back to Idle.
    void cancel();

    Stage stage() const { return m_stage; }
    const QString& word() const { return m_word; }
    // While listening: the input's level of the last 10 ms, dBFS (-100 for silence).
    double level() const { return m_endOfSpeech.level(); }
    // Once answered: what was heard.
    const HeardWord& answer() const { return m_answer; }
    // Why the stage is CannotCheck, in English, for the log.
    const std::string& problem() const { return m_problem; }
    // The learner's last attempt, 16 kHz mono: the speech with a little around it; empty
    // before the first.
    const std::vector<std::int16_t>& attempt() const { return m_attempt; }
    // Milliseconds from the moment the end of the learner's speech was recorded to the answer.
    double answerDelayMs() const { return m_answerDelayMs; }

signals:
    // The stage or the level changed.
    void changed();

private:
    class Checker;

    void beginListening();
    void poll();
    void finishRecording();
    // The speech heard so far with a little of the recording before and after it.
    std::vector<std::int16_t> speechWithMargins() const;
    void checked(std::uint64_t generation, std::optional<HeardWord> heard, std::string problem);
    void setStage(Stage stage);
    double nowMs() const;
    void stopRecording();

    SpeechEngine& m_engine;
    MicrophoneFactory m_makeMicrophone;
    std::unique_ptr<Checker> m_checker;

    Stage m_stage = Stage::Idle;
    QString m_word;
    QStringList m_competitors;
    std::unique_ptr<Microphone> m_microphone;
    QTimer m_poll;
    EndOfSpeech m_endOfSpeech;
    std::vector<std::int16_t> m_recording;
    // When each taken piece of the recording arrived: its end, in samples, and the time.
    std::vector<std::pair<std::size_t, double>> m_arrivals;
    QElapsedTimer m_clock;
    std::uint64_t m_generation = 0;
    // The check that will answer, named by the end of the speech it covers: started when the
    // learner fell quiet, before the end was certain, it is the answer if they say no more.
    std::size_t m_earlyEnd = 0;
    std::optional<std::pair<std::optional<HeardWord>, std::string>> m_earlyResult;
    HeardWord m_answer;
    std::string m_problem;
    std::vector<std::int16_t> m_attempt;
    double m_answerDelayMs = 0;
};

} // namespace quorvella
