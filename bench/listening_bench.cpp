// 跟读 end to end, through a virtual microphone: words of the sample course, said by two of the
// program's own voices, are played into a PulseAudio null sink whose monitor the default input
// passes on, recorded through the audio module's microphone and checked by ReadAfterMe, as the
// learner's attempts would be. Each word is said right, and another word of its list is said in
// its place; silence, a steady noise and a burst of noise are offered with no word at all. All of
// it in quiet, and again over a steady white-noise floor mixed into the microphone.
//
// Prints, per voice and condition, the right word accepted, the other word rejected (and rejected
// when checked again with no competitors, by the goodness alone), what silence and noise were
// answered, the delay from the end of the speech to the answer, how far the words' goodness lay
// from the threshold each needed, how thresholds moved up or down would have answered, and the
// words that went wrong.
//
// bench/listening_bench.sh starts the sound server and runs this; by hand:
//   PULSE_SERVER=... listening_bench [--words N] [--voices 1,5] [--conditions quiet,floor]

#include "listening/end_of_speech.h"
#include "listening/pronunciation_check.h"
#include "listening/read_after_me.h"
#include "speech/audio_module_loader.h"
#include "speech/local_speech_engine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <soxr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using quorvella::AudioOutput;
using quorvella::CaptureAudioOutput;
using quorvella::HeardWord;
using quorvella::levelDbfs;
using quorvella::LocalSpeechEngine;
using quorvella::Microphone;
using quorvella::NullAudioOutput;
using quorvella::PronunciationCheck;
using quorvella::ReadAfterMe;
using quorvella::SpeechEngine;
using quorvella::WordChecker;
using Stage = ReadAfterMe::Stage;
using Samples = std::vector<std::int16_t>;

// Every sample count and clip in the bench is at the microphone's rate, so kRate samples are one
// second of audio.
constexpr int kRate = Microphone::kRate;
// The steady floor of the second condition, and the noises offered in place of a word.
constexpr double kFloorDbfs = -40.0;
// Ten decibels above the floor, so a steady noise still stands out of the second condition's
// background.
constexpr double kSteadyNoiseDbfs = -30.0;
// Twenty decibels above the floor, for kBurstMs: a loud, short sound with no word in it.
constexpr double kBurstDbfs = -20.0;
constexpr int kBurstMs = 800;
// Targets.
constexpr double kLeastAccepted = 90.0;
constexpr double kLeastRejected = 90.0;
constexpr double kMostDelayMs = 300.0;

// Messages go to stderr and are flushed at once, so progress shows during a long run while the
// tables go to stdout.
[[gnu::format(printf, 1, 2)]] void say(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fflush(stderr);
}

// Runs the event loop until done() or timeoutMs has passed; returns done().
bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    // Checking first returns at once when the condition already holds, without a loop or a 5 ms
    // wait.
    if (done()) {
        return true;
    }
    QEventLoop loop;
    QTimer check;
    // The condition is polled every 5 ms, so a wait ends up to about 5 ms after the condition
    // becomes true.
    check.setTimerType(Qt::PreciseTimer);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    check.start(5);
    // The timeout only ends the loop; the result is done() read afterwards, so a condition met
    // just as time ran out still counts.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

// Lets events run (pacat starting, the microphone delivering) for ms milliseconds, since the
// condition never ends the wait early.
void settle(int ms) {
    waitUntil([] { return false; }, ms);
}

std::mt19937& randomness() {
    // A fixed seed and one shared generator make every run draw the same noise in the same order.
    static std::mt19937 generator(20240607);
    return generator;
}

Samples whiteNoise(std::size_t count, double dbfs) {
    // The standard deviation is full scale times 10^(dbfs/20), which for zero-mean noise is its
    // RMS: -40 dBFS gives 32768 × 0.01 ≈ 328, so clamping to the 16-bit range practically never
    // acts.
    std::normal_distribution<double> gauss(0.0, 32768.0 * std::pow(10.0, dbfs / 20.0));
    Samples noise(count);
    for (std::int16_t& sample : noise) {
        sample = std::int16_t(std::clamp(std::lround(gauss(randomness())), -32768L, 32767L));
    }
    return noise;
}

// The samples' bytes are passed as they lie in memory, two per sample.
QByteArray bytesOf(const Samples& samples) {
    return {reinterpret_cast<const char*>(samples.data()),
            qsizetype(samples.size() * sizeof(std::int16_t))};
}

// ---- the words

struct Course {
    // Parallel to lists: names[i] is the file that lists[i] came from.
    std::vector<QStringList> lists; // each list's words, row by row
    std::vector<QString> names;
};

// The words of a file of "word@..." lines, UTF-8.
QStringList wordsOf(const QString& path) {
    // A file that cannot be opened gives an empty list, which pickWords simply passes over.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList words;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The text before the first '@', trimmed: "apple@..." gives "apple", a line with no '@' is
        // taken whole, and blank lines are skipped.
        const QString word = QString::fromUtf8(line).section(QLatin1Char('@'), 0, 0).trimmed();
        if (!word.isEmpty()) {
            words.append(word);
        }
    }
    return words;
}

Course loadCourse(const QString& sample) {
    Course course;
    // Only files named by two digits and ".txt", sorted by name, so "01.txt" comes before
    // "02.txt"; the bank is appended as the last list.
    const QDir lessons(sample + QStringLiteral("/words"));
    for (const QString& name :
         lessons.entryList({QStringLiteral("[0-9][0-9].txt")}, QDir::Files, QDir::Name)) {
        course.lists.push_back(wordsOf(lessons.filePath(name)));
        course.names.push_back(name);
    }
    course.lists.push_back(wordsOf(sample + QStringLiteral("/banks/zsks.txt")));
    course.names.push_back(QStringLiteral("banks/zsks.txt"));
    return course;
}

struct Item {
    std::size_t list = 0;
    int row = 0;
};

// Only a space marks a phrase; any other text counts as one word.
bool isOneWord(const QString& word) {
    return !word.contains(QLatin1Char(' '));
}

// The first count single words of the lessons, in order; then of the bank, when the lessons have
// too few.
std::vector<Item> pickWords(const Course& course, int count) {
    // taken keeps each word once across all lists, so a word repeated in a later lesson or the
    // bank is skipped; the outer loop goes on over the remaining lists but adds nothing once count
    // is reached, and fewer items than count is left to main to report.
    std::vector<Item> items;
    QStringList taken;
    for (std::size_t list = 0; list < course.lists.size(); ++list) {
        for (int row = 0; row < course.lists[list].size() && int(items.size()) < count; ++row) {
            const QString& word = course.lists[list].at(row);
            if (isOneWord(word) && !taken.contains(word)) {
                items.push_back({list, row});
                taken.append(word);
            }
        }
    }
    return items;
}

// The other words of the list, nearest rows first (the row after before the row before), as the
// word list window gives them.
QStringList competitorsOf(const QStringList& list, int row) {
    // Example, were kMostCompetitors 3: row 1 of a five-word list gives rows 2, 0, 3, since the
    // row before runs out after step 1 and the limit ends the loop at step 2.
    QStringList competitors;
    const int most = int(WordChecker::kMostCompetitors);
    // The loop goes on while either side still has a row and the limit is not reached.
    for (int step = 1; competitors.size() < most && (row + step < list.size() || row >= step);
         ++step) {
        if (row + step < list.size()) {
            competitors.append(list.at(row + step));
        }
        if (row >= step && competitors.size() < most) {
            competitors.append(list.at(row - step));
        }
    }
    return competitors;
}

// The word said in place of the list's word at row: the next word of the list, the first after
// the last.
int otherRow(const QStringList& list, int row) {
    // Example: in a list of 10, row 3 gives 4 and row 9 gives 0; a one-word list gives its own row
    // back. The other word is not checked to be a single word.
    return (row + 1) % int(list.size());
}

// ---- the voices

// A voice of the program's engine, its words made as the learner hears them (48 kHz stereo, at
// the engine's evened loudness), then made 16 kHz mono, as the microphone records.
class Voice {
public:
    // m_output is declared before m_engine, so its initialiser runs first and makeOutput, called
    // while m_engine is built, then sets it; declared after, it would be reset to null.
    explicit Voice(int voice) : m_engine(makeOutput()) {
        m_engine.SelectVoice(voice);
        // The engine keeps its own voice when it has no voice of that number, so ok() tells
        // whether the selection took.
        m_ok = m_engine.Voice() == voice;
        QObject::connect(&m_engine, &SpeechEngine::TextDataDone, [this] { m_done = true; });
    }
    bool ok() const { return m_ok; }
    QString name() const { return m_engine.VoiceName(m_engine.Voice()); }

    // Each word is spoken once per voice; references stay valid because std::map never moves its
    // elements on insertion.
    const Samples& clip(const QString& word) {
        auto found = m_clips.find(word);
        if (found == m_clips.end()) {
            found = m_clips.emplace(word, make(word)).first;
        }
        return found->second;
    }

private:
    std::unique_ptr<AudioOutput> makeOutput() {
        auto output = std::make_unique<CaptureAudioOutput>(1000.0);
        m_output = output.get();
        return output;
    }

    // The capture is cleared and m_done reset before speaking, so a clip holds only this word and
    // the wait ends on this word's TextDataDone, with 30 s allowed.
    Samples make(const QString& word) {
        m_output->frames.clear();
        m_done = false;
        m_engine.SpeakText(word);
        if (!waitUntil([this] { return m_done; }, 30000)) {
            say("the voice did not finish \"%s\"\n", qPrintable(word));
            m_engine.StopSpeech();
            return {};
        }
        // Interleaved stereo, left then right; each mono sample is their average, summed in int so
        // that 30000 and 20000 give 25000 without overflow.
        const std::vector<std::int16_t>& stereo = m_output->frames;
        Samples mono(stereo.size() / 2);
        for (std::size_t i = 0; i < mono.size(); ++i) {
            mono[i] = std::int16_t((int(stereo[2 * i]) + int(stereo[2 * i + 1])) / 2);
        }
        // The output room is the input length scaled by the rate ratio plus 64 spare samples; at
        // 48 kHz to 16 kHz, 48000 mono samples give room for 16064.
        Samples resampled(mono.size() * kRate / AudioOutput::kSampleRate + 64);
        std::size_t made = 0;
        const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        // One channel of interleaved 16-bit samples in and out, at high quality; made receives the
        // number of samples written and the clip is cut to it.
        const soxr_error_t error =
            soxr_oneshot(AudioOutput::kSampleRate, kRate, 1, mono.data(), mono.size(), nullptr,
                         resampled.data(), resampled.size(), &made, &io, &quality, nullptr);
        if (error != nullptr) {
            say("resampling \"%s\" failed: %s\n", qPrintable(word), error);
            return {};
        }
        resampled.resize(made);
        return resampled;
    }

    CaptureAudioOutput* m_output = nullptr; // the engine's, set before the engine is made
    LocalSpeechEngine m_engine;
    bool m_ok = false;
    bool m_done = false;
    std::map<QString, Samples> m_clips;
};

// ---- the virtual microphone

// How much pacat asks the server to hold ahead. A sink runs at the lowest latency asked of it, and
// its monitor hands on audio in blocks of that length: asking for more than the recording does
// leaves the recording's own request (Qt's buffer size) to say how often the microphone delivers,
// as it does with a real input. --player-latency-ms 20 has the players drive it at 10 ms blocks.
int g_playerLatencyMs = 500;
// Whether the learner speaks the moment the stage is Listening, rather than once the microphone
// has delivered its first audio (as a learner who waits for the cue does).
bool g_speakAtOnce = false;

// pacat playing 16 kHz mono into the sink that the microphone hears.
class Playback {
public:
    // sink is the device name given to pacat for every stream of this player.
    explicit Playback(QString sink) : m_sink(std::move(sink)) {}
    ~Playback() { stop(); }

    // Any earlier pacat is stopped first, so a Playback runs one stream at a time. QProcess
    // buffers the bytes and writes them as the event loop runs; closing the write channel lets
    // pacat end after the clip, while the room's stream stays open.
    void start(const QByteArray& bytes, bool closeAfter, const char* stream) {
        stop();
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process->start(QStringLiteral("pacat"),
                         {QStringLiteral("--playback"), QStringLiteral("--raw"),
                          QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRate),
                          QStringLiteral("--channels=1"),
                          QStringLiteral("--latency-msec=%1").arg(g_playerLatencyMs),
                          QStringLiteral("--device=") + m_sink,
                          QStringLiteral("--client-name=listening_bench"),
                          QStringLiteral("--stream-name=") + QLatin1String(stream)});
        m_process->write(bytes);
        if (closeAfter) {
            m_process->closeWriteChannel();
        }
    }
    void play(const Samples& samples, const char* stream = "the learner") {
        start(bytesOf(samples), true, stream);
    }
    // True as well before any start and after stop, since both leave no process.
    bool finished() const { return !m_process || m_process->state() == QProcess::NotRunning; }
    // Only a process that has ended can fail: a crash or a nonzero exit code; stop() resets the
    // process, so a stopped player no longer reports failure.
    bool failed() const {
        return m_process && m_process->state() == QProcess::NotRunning &&
               (m_process->exitStatus() != QProcess::NormalExit || m_process->exitCode() != 0);
    }
    QProcess* process() const { return m_process.get(); }
    void stop() {
        // Killed and waited for, up to 2 s, so the old stream is gone from the sink before the
        // next one starts.
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(2000);
        }
        m_process.reset();
    }

private:
    QString m_sink;
    std::unique_ptr<QProcess> m_process;
};

// The room: a stream played into the microphone without end, kept a second or two ahead: white
// noise at a level, or digital silence. Even in quiet a stream plays, so that the microphone
// delivers as steadily as a real one: an idle null sink hands its monitor audio late, in blocks of
// up to two seconds, after a stream on it ends.
class Room {
public:
    Room(const QString& sink, std::optional<double> noiseDbfs)
        : m_playback(sink), m_noiseDbfs(noiseDbfs) {
        // Two seconds are queued at the start; every 50 ms a quarter second is added while fewer
        // than kRate × 2 bytes wait to be written, i.e. under one second of 16-bit mono: at 16
        // kHz, under 32000 bytes adds 4000 samples.
        m_playback.start(next(std::size_t(kRate) * 2), false, "the room");
        m_topUp.setInterval(50);
        QObject::connect(&m_topUp, &QTimer::timeout, [this] {
            QProcess* process = m_playback.process();
            if (process != nullptr && process->bytesToWrite() < kRate * 2) {
                process->write(next(kRate / 4));
            }
        });
        m_topUp.start();
    }
    // False once pacat has exited; main checks it after each group.
    bool running() const { return !m_playback.finished(); }

private:
    QByteArray next(std::size_t count) const {
        // With no level, digital zeros of the same length.
        return bytesOf(m_noiseDbfs ? whiteNoise(count, *m_noiseDbfs) : Samples(count, 0));
    }

    Playback m_playback;
    std::optional<double> m_noiseDbfs;
    QTimer m_topUp;
};

// The level the microphone hears when nothing is said, over half a second.
std::optional<double> microphoneLevel() {
    // A microphone of its own, opened and stopped here, apart from the one ReadAfterMe opens.
    std::unique_ptr<Microphone> microphone(quorvella::openMicrophone());
    if (!microphone) {
        say("the audio module has no microphone\n");
        return std::nullopt;
    }
    if (!microphone->start()) {
        say("the microphone cannot be started\n");
        return std::nullopt;
    }
    Samples recorded;
    bool stopped = false;
    waitUntil(
        [&] {
            // take appends what has arrived and returns false once the microphone has stopped; the
            // wait ends at one second of audio, on a stop, or after 5 s.
            stopped = !microphone->take(recorded);
            return stopped || recorded.size() >= kRate;
        },
        5000);
    microphone->stop();
    if (recorded.size() < kRate) {
        say("the microphone recorded %zu samples in 5 s%s\n", recorded.size(),
            stopped ? ", then stopped" : "");
        return std::nullopt;
    }
    // Only the second half second is measured, leaving out the start of the recording: at 16 kHz,
    // samples 8000 to 15999.
    return levelDbfs(recorded.data() + kRate / 2, kRate / 2);
}

// ---- trials

enum class Offered { Right, Other, Silence, SteadyNoise, NoiseBurst };
// The names appear in the failure list and the trials file.
const char* nameOf(Offered offered) {
    switch (offered) {
    case Offered::Right:
        return "right";
    case Offered::Other:
        return "other";
    case Offered::Silence:
        return "silence";
    case Offered::SteadyNoise:
        return "steady noise";
    case Offered::NoiseBurst:
        return "noise burst";
    }
    return "";
}

const char* nameOf(Stage stage) {
    switch (stage) {
    case Stage::Idle:
        return "Idle";
    case Stage::Speaking:
        return "Speaking";
    case Stage::Listening:
        return "Listening";
    case Stage::Deciding:
        return "Deciding";
    case Stage::Answered:
        return "Answered";
    case Stage::NothingHeard:
        return "NothingHeard";
    case Stage::NoMicrophone:
        return "NoMicrophone";
    case Stage::CannotCheck:
        return "CannotCheck";
    }
    return "";
}

// Trials wait for one of these four stages; Idle, Speaking, Listening and Deciding are waited
// through.
bool isFinal(Stage stage) {
    return stage == Stage::Answered || stage == Stage::NothingHeard ||
           stage == Stage::NoMicrophone || stage == Stage::CannotCheck;
}

struct Trial {
    Offered offered = Offered::Right;
    QString target;
    // Empty for silence and noise trials, so describe starts those with the arrow.
    QString said; // the word played, for Right and Other
    // Left Idle until the trial reads the stage after its wait.
    Stage stage = Stage::Idle;
    bool timedOut = false;
    HeardWord answer;
    // For another word said: the same recording checked with no competitors, so that only the
    // goodness can tell it from the target.
    std::optional<HeardWord> unlisted;
    std::string problem;
    double delayMs = 0;
    // Also about 5000 when the wait for the first audio timed out.
    double firstAudioMs = 0; // from listen() to the microphone's first audio
    // -100 unless an answer came and its recording was measured.
    double attemptDbfs = -100;
    std::vector<double> arrivalGapMs; // between the pieces of audio taken while listening

    bool answered() const { return stage == Stage::Answered; }
    // The heard word is compared with the target in lower case: whether the choice fell on the
    // target, accepted or not.
    bool choseTarget() const {
        return answered() && QString::fromStdString(answer.heard) == target.toLower();
    }
    // Accepted needs an answer whose right flag is set, whatever word was heard.
    bool accepted() const { return answered() && answer.right; }
};

class Trials {
public:
    Trials(ReadAfterMe& readAfterMe, WordChecker& unlistedCheck, const QString& sink)
        : m_readAfterMe(readAfterMe), m_unlistedCheck(unlistedCheck), m_sink(sink), m_player(sink) {
        // Only changes made while Listening are counted and timed, in milliseconds from the
        // trial's clock.
        QObject::connect(&m_readAfterMe, &ReadAfterMe::changed, [this] {
            if (m_readAfterMe.stage() == Stage::Listening) {
                ++m_listeningChanges;
                m_changeTimes.push_back(double(m_clock.nsecsElapsed()) / 1e6);
            }
        });
    }

    Trial run(Offered offered, const QString& target, const QStringList& competitors,
              const Samples* clip = nullptr, const QString& said = {}) {
        Trial trial;
        trial.offered = offered;
        trial.target = target;
        trial.said = said;
        // A steady noise is there before the microphone opens, as a fan is.
        Playback background(m_sink);
        if (offered == Offered::SteadyNoise) {
            background.play(whiteNoise(std::size_t(kRate) * 5, kSteadyNoiseDbfs), "a fan");
            settle(500);
        }
        Samples burst;
        if (offered == Offered::NoiseBurst) {
            // 800 ms at 16 kHz is 12800 samples; clip points at burst, which lives until the trial
            // returns.
            burst = whiteNoise(std::size_t(kRate) * kBurstMs / 1000, kBurstDbfs);
            clip = &burst;
        }
        // Restarted before listen so that the change times and firstAudioMs count from listen.
        m_clock.start();
        m_listeningChanges = 0;
        m_changeTimes.clear();
        m_readAfterMe.listen(target, competitors);
        // Played only if listen actually reached Listening; a stage that went straight to
        // NoMicrophone or CannotCheck plays nothing.
        if (g_speakAtOnce && clip != nullptr && m_readAfterMe.stage() == Stage::Listening) {
            m_player.play(*clip);
        }
        // The first change while listening is the stage's own; the next comes with the first
        // audio taken from the microphone. The learner speaks once it records.
        waitUntil(
            [this] { return m_listeningChanges >= 2 || m_readAfterMe.stage() != Stage::Listening; },
            5000);
        trial.firstAudioMs = double(m_clock.nsecsElapsed()) / 1e6;
        if (!g_speakAtOnce && clip != nullptr && m_readAfterMe.stage() == Stage::Listening) {
            m_player.play(*clip);
        }
        // Up to 15 s for a final stage; a trial that times out keeps whatever stage it reached.
        trial.timedOut = !waitUntil([this] { return isFinal(m_readAfterMe.stage()); }, 15000);
        trial.stage = m_readAfterMe.stage();
        if (trial.stage == Stage::Answered) {
            trial.answer = m_readAfterMe.answer();
            trial.delayMs = m_readAfterMe.answerDelayMs();
        }
        trial.problem = m_readAfterMe.problem();
        if (trial.stage == Stage::Answered) {
            // The recording ReadAfterMe checked; for another word said, the same samples go to the
            // bench's own recogniser with an empty competitor list.
            const Samples& attempt = m_readAfterMe.attempt();
            trial.attemptDbfs = levelDbfs(attempt.data(), attempt.size());
            if (offered == Offered::Other) {
                trial.unlisted =
                    m_unlistedCheck.check(target.toStdString(), {}, attempt.data(), attempt.size());
            }
        }
        // After the stage's own change, each change while listening is audio taken.
        std::vector<double> gaps;
        // Index 0 is the stage's own change and index 1 the first audio, so gaps start between the
        // first and second audio: times 0.2, 100, 200, 300 give gaps of 100 and 100.
        for (std::size_t i = 2; i < m_changeTimes.size(); ++i) {
            gaps.push_back(m_changeTimes[i] - m_changeTimes[i - 1]);
        }
        trial.arrivalGapMs = gaps;
        // Cancelled before the player is waited for, so ReadAfterMe no longer listens while the
        // rest of the clip plays out.
        m_readAfterMe.cancel();
        // What is left of the clip is played out before the next trial listens.
        waitUntil([this] { return m_player.finished(); }, 5000);
        if (m_player.failed()) {
            say("pacat failed playing into %s\n", qPrintable(m_sink));
        }
        // Resets the player's process even after a normal end, so the next trial starts with none.
        m_player.stop();
        background.stop();
        return trial;
    }

private:
    ReadAfterMe& m_readAfterMe;
    WordChecker& m_unlistedCheck;
    QString m_sink;
    Playback m_player;
    int m_listeningChanges = 0;
    QElapsedTimer m_clock;
    std::vector<double> m_changeTimes;
};

// ---- figures

double quantile(std::vector<double> values, double q) {
    if (values.empty()) {
        return std::nan("");
    }
    std::sort(values.begin(), values.end());
    // Nearest rank.
    const auto rank = std::size_t(std::ceil(q * double(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return std::nan("");
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // An even count averages the two middle values: {1, 2, 3, 4} gives 2.5.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double percent(int part, int whole) {
    // A whole of zero gives NaN rather than a division by zero.
    return whole > 0 ? 100.0 * part / whole : std::nan("");
}

struct Group {
    int voice = 0;
    QString voiceName;
    QString condition;
    std::vector<Trial> trials;
    double seconds = 0;

    // The pointers point into trials and stay valid only while trials is not changed.
    std::vector<const Trial*> of(Offered offered) const {
        std::vector<const Trial*> found;
        for (const Trial& trial : trials) {
            if (trial.offered == offered) {
                found.push_back(&trial);
            }
        }
        return found;
    }
    int count(Offered offered, const std::function<bool(const Trial&)>& test) const {
        int n = 0;
        for (const Trial* trial : of(offered)) {
            n += test(*trial) ? 1 : 0;
        }
        return n;
    }
    // Only answered trials with a word said; silence, noise and NothingHeard trials have no delay.
    std::vector<double> delays() const {
        std::vector<double> found;
        for (const Trial& trial : trials) {
            if (trial.answered() &&
                (trial.offered == Offered::Right || trial.offered == Offered::Other)) {
                found.push_back(trial.delayMs);
            }
        }
        return found;
    }
    // How far the goodness of the words on which the choice fell lay above the threshold each
    // needed.
    std::vector<double> margins(Offered offered) const {
        // Only trials whose choice fell on the target; for other words a positive margin means the
        // wrong word's recording scored above the target's threshold.
        std::vector<double> found;
        for (const Trial* trial : of(offered)) {
            if (trial->choseTarget()) {
                found.push_back(trial->answer.goodness - trial->answer.threshold);
            }
        }
        return found;
    }
    // Other words checked with no competitors, rejected.
    int unlistedRejected() const {
        return count(Offered::Other,
                     [](const Trial& t) { return t.unlisted && !t.unlisted->right; });
    }
    // With every threshold moved by shift: the right words accepted, the others rejected and the
    // others rejected with no competitors, percent.
    std::array<double, 3> at(double shift) const {
        // A positive shift makes every check stricter: goodness 62 against threshold 60 is
        // accepted at shifts 0 and +2, rejected at +5.
        const auto accepts = [shift](const HeardWord& answer) {
            return answer.goodness >= answer.threshold + shift;
        };
        // All percentages are over every Right or every Other trial, answered or not.
        const int right = int(of(Offered::Right).size());
        const int other = int(of(Offered::Other).size());
        return {percent(count(Offered::Right,
                              [&](const Trial& t) { return t.choseTarget() && accepts(t.answer); }),
                        right),
                percent(count(Offered::Other,
                              [&](const Trial& t) {
                                  // An unanswered Other counts as neither rejected nor accepted
                                  // here, lowering the percentage.
                                  return t.answered() && !(t.choseTarget() && accepts(t.answer));
                              }),
                        other),
                percent(count(Offered::Other,
                              [&](const Trial& t) {
                                  // Only trials that were checked again count as rejected: a word
                                  // other than the target heard, or the target below the shifted
                                  // threshold.
                                  return t.unlisted &&
                                         !(t.unlisted->heard == t.target.toLower().toStdString() &&
                                           accepts(*t.unlisted));
                              }),
                        other)};
    }
    // The signal-to-noise of answered right words only.
    std::vector<double> signalToNoise() const {
        std::vector<double> found;
        for (const Trial* trial : of(Offered::Right)) {
            if (trial->answered()) {
                found.push_back(trial->answer.signalToNoiseDb);
            }
        }
        return found;
    }
};

QString fixed(double value, int decimals = 1) {
    // NaN, from an empty set or a zero whole, prints as a dash.
    return std::isnan(value) ? QStringLiteral("–") : QString::number(value, 'f', decimals);
}

QString counted(int part, int whole) {
    return QStringLiteral("%1/%2").arg(part).arg(whole);
}

QString minimum(const std::vector<double>& values) {
    return fixed(values.empty() ? std::nan("") : *std::min_element(values.begin(), values.end()));
}

QString maximum(const std::vector<double>& values) {
    return fixed(values.empty() ? std::nan("") : *std::max_element(values.begin(), values.end()));
}

// A Markdown table on stdout, one row per voice and condition; the burst column gives bursts not
// accepted that reached a final stage other than NoMicrophone, then in brackets those answered
// NothingHeard.
void printTable(const std::vector<Group>& groups) {
    std::printf(
        "\n| Voice | Condition | Right accepted | Other rejected | Other rejected with no "
        "competitors | Silence → NothingHeard | Steady noise → NothingHeard | Noise burst → not "
        "accepted (NothingHeard) | Delay median / p90 / max (ms) | Right: S/N median (dB) | "
        "Right: choice on target | Right margin min / p10 / median | Other: choice on target | "
        "Other-on-target margin max / median |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const Group& group : groups) {
        const int right = int(group.of(Offered::Right).size());
        const int other = int(group.of(Offered::Other).size());
        const int accepted =
            group.count(Offered::Right, [](const Trial& t) { return t.accepted(); });
        // Rejected here means answered with the right flag clear, while at() recomputes rejection
        // from goodness and the shifted threshold.
        const int rejected = group.count(
            Offered::Other, [](const Trial& t) { return t.answered() && !t.answer.right; });
        const auto nothing = [](const Trial& t) { return t.stage == Stage::NothingHeard; };
        const int bursts = int(group.of(Offered::NoiseBurst).size());
        const std::vector<double> delays = group.delays();
        const std::vector<double> rightMargins = group.margins(Offered::Right);
        const std::vector<double> otherMargins = group.margins(Offered::Other);
        std::printf(
            "| %d %s | %s | %s %% (%s) | %s %% (%s) | %s %% (%s) | %s | %s | %s (%s) | %s / %s / "
            "%s | %s | %s | %s / %s / %s | %s | %s / %s |\n",
            group.voice, qPrintable(group.voiceName), qPrintable(group.condition),
            qPrintable(fixed(percent(accepted, right))), qPrintable(counted(accepted, right)),
            qPrintable(fixed(percent(rejected, other))), qPrintable(counted(rejected, other)),
            qPrintable(fixed(percent(group.unlistedRejected(), other))),
            qPrintable(counted(group.unlistedRejected(), other)),
            qPrintable(counted(group.count(Offered::Silence, nothing),
                               int(group.of(Offered::Silence).size()))),
            qPrintable(counted(group.count(Offered::SteadyNoise, nothing),
                               int(group.of(Offered::SteadyNoise).size()))),
            qPrintable(counted(group.count(Offered::NoiseBurst,
                                           [](const Trial& t) {
                                               return !t.accepted() && isFinal(t.stage) &&
                                                      t.stage != Stage::NoMicrophone;
                                           }),
                               bursts)),
            qPrintable(counted(group.count(Offered::NoiseBurst, nothing), bursts)),
            qPrintable(fixed(median(delays), 0)), qPrintable(fixed(quantile(delays, 0.9), 0)),
            qPrintable(fixed(delays.empty() ? std::nan("")
                                            : *std::max_element(delays.begin(), delays.end()),
                             0)),
            qPrintable(fixed(median(group.signalToNoise()))),
            qPrintable(
                counted(group.count(Offered::Right, [](const Trial& t) { return t.choseTarget(); }),
                        right)),
            qPrintable(minimum(rightMargins)), qPrintable(fixed(quantile(rightMargins, 0.1))),
            qPrintable(fixed(median(rightMargins))),
            qPrintable(
                counted(group.count(Offered::Other, [](const Trial& t) { return t.choseTarget(); }),
                        other)),
            qPrintable(maximum(otherMargins)), qPrintable(fixed(median(otherMargins))));
    }
}

// Right accepted, other rejected and other rejected with no competitors with every threshold
// moved by a few shifts: none, and those below which 1, 5, 10 and 20 % of the right words' margins
// lie (all groups together).
void printThresholds(const std::vector<Group>& groups) {
    std::vector<double> right;
    for (const Group& group : groups) {
        for (double margin : group.margins(Offered::Right)) {
            right.push_back(margin);
        }
    }
    // With no right word chosen on target there are no margins to set shifts from, and no
    // threshold table is printed.
    if (right.empty()) {
        return;
    }
    // Fixed shifts of -10, -5, 0 and +5, plus the right words' 1, 5, 10 and 20 % margins rounded
    // down to a tenth: 3.47 becomes 3.4 and -2.31 becomes -2.4; sorting then removes duplicates.
    std::vector<double> shifts{0.0, -10.0, -5.0, 5.0};
    for (double q : {0.01, 0.05, 0.1, 0.2}) {
        shifts.push_back(std::floor(quantile(right, q) * 10) / 10);
    }
    std::sort(shifts.begin(), shifts.end());
    shifts.erase(std::unique(shifts.begin(), shifts.end()), shifts.end());

    std::printf("\nRight accepted %% / other rejected %% / other rejected with no competitors %% "
                "if every threshold were moved by:\n\n| Shift |");
    for (const Group& group : groups) {
        std::printf(" %d %s |", group.voice, qPrintable(group.condition));
    }
    std::printf("\n|---|");
    for (std::size_t i = 0; i < groups.size(); ++i) {
        std::printf("---|");
    }
    std::printf("\n");
    for (double shift : shifts) {
        // The sign is always printed, and the unshifted row is marked as the present thresholds.
        std::printf("| %+.1f%s |", shift, shift == 0.0 ? " (now)" : "");
        for (const Group& group : groups) {
            const auto [accepted, rejected, unlisted] = group.at(shift);
            std::printf(" %s / %s / %s |", qPrintable(fixed(accepted)), qPrintable(fixed(rejected)),
                        qPrintable(fixed(unlisted)));
        }
        std::printf("\n");
    }
}

// One line per failed trial: the word said, the final stage, the answer's figures when answered,
// the re-check when it accepted, and ReadAfterMe's problem text.
QString describe(const Trial& trial) {
    QString text = QStringLiteral("%1 → %2").arg(trial.said.isEmpty() ? QString() : trial.said,
                                                 QLatin1String(nameOf(trial.stage)));
    if (trial.timedOut) {
        text += QStringLiteral(" (timed out)");
    }
    if (trial.answered()) {
        text += QStringLiteral(" \"%1\" goodness %2 (needed %3, S/N %4 dB)")
                    .arg(QString::fromStdString(trial.answer.heard), fixed(trial.answer.goodness),
                         fixed(trial.answer.threshold), fixed(trial.answer.signalToNoiseDb));
    }
    if (trial.unlisted && trial.unlisted->right) {
        text += QStringLiteral("; with no competitors accepted, goodness %1 (needed %2)")
                    .arg(fixed(trial.unlisted->goodness), fixed(trial.unlisted->threshold));
    }
    if (!trial.problem.empty()) {
        text += QStringLiteral(" (%1)").arg(QString::fromStdString(trial.problem));
    }
    return text;
}

void printFailures(const std::vector<Group>& groups) {
    std::printf("\nWhat went wrong (target: said → answer):\n");
    for (const Group& group : groups) {
        std::printf("\n%d %s, %s:\n", group.voice, qPrintable(group.voiceName),
                    qPrintable(group.condition));
        int failures = 0;
        for (const Trial& trial : group.trials) {
            bool failed = false;
            switch (trial.offered) {
            case Offered::Right:
                failed = !trial.accepted();
                break;
            case Offered::Other:
                // Another word fails unless it was answered and not right, and also fails when the
                // re-check with no competitors accepted it.
                failed = !(trial.answered() && !trial.answer.right) ||
                         (trial.unlisted && trial.unlisted->right);
                break;
            case Offered::Silence:
            case Offered::SteadyNoise:
                // Silence and steady noise pass only as NothingHeard; any answer, timeout or
                // missing microphone fails.
                failed = trial.stage != Stage::NothingHeard;
                break;
            case Offered::NoiseBurst:
                // A burst fails when accepted or when no final stage was reached in time.
                failed = trial.accepted() || !isFinal(trial.stage);
                break;
            }
            if (failed) {
                ++failures;
                std::printf("  %-7s %s: %s\n", nameOf(trial.offered), qPrintable(trial.target),
                            qPrintable(describe(trial)));
            }
        }
        if (failures == 0) {
            std::printf("  nothing\n");
        }
    }
}

// One line per group for bench/run.sh.
void printSummary(const std::vector<Group>& groups) {
    // One "summary key=value" line per group; nothing_heard adds silence and steady noise
    // together, while bursts are left out.
    std::printf("\n");
    for (const Group& group : groups) {
        const int right = int(group.of(Offered::Right).size());
        const int other = int(group.of(Offered::Other).size());
        const int noises =
            int(group.of(Offered::Silence).size() + group.of(Offered::SteadyNoise).size());
        const auto nothing = [](const Trial& t) { return t.stage == Stage::NothingHeard; };
        const std::vector<double> delays = group.delays();
        std::printf(
            "summary voice=%d condition=%s right_accepted_pct=%s other_rejected_pct=%s "
            "unlisted_rejected_pct=%s nothing_heard=%d/%d delay_median_ms=%s delay_p90_ms=%s "
            "seconds=%.0f\n",
            group.voice, qPrintable(group.condition),
            qPrintable(fixed(percent(
                group.count(Offered::Right, [](const Trial& t) { return t.accepted(); }), right))),
            qPrintable(fixed(
                percent(group.count(Offered::Other,
                                    [](const Trial& t) { return t.answered() && !t.answer.right; }),
                        other))),
            qPrintable(fixed(percent(group.unlistedRejected(), other))),
            group.count(Offered::Silence, nothing) + group.count(Offered::SteadyNoise, nothing),
            noises, qPrintable(fixed(median(delays), 0)),
            qPrintable(fixed(quantile(delays, 0.9), 0)), group.seconds);
    }
}

void writeTrials(const QString& path, const std::vector<Group>& groups) {
    QFile file(path);
    // Truncates an existing file; a file that cannot be opened is reported and the run still ends
    // normally.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        say("cannot write %s\n", qPrintable(path));
        return;
    }
    // 18 tab-separated columns; each row is written in two parts, the first 14 and the last 4.
    file.write("voice\tcondition\toffered\ttarget\tsaid\tstage\theard\tright\tgoodness\t"
               "confidence\tdelay_ms\tfirst_audio_ms\tattempt_dbfs\tarrival_gaps_ms\tthreshold\t"
               "signal_to_noise_db\tunlisted_right\tunlisted_goodness\n");
    for (const Group& group : groups) {
        for (const Trial& t : group.trials) {
            QStringList gaps;
            for (double gap : t.arrivalGapMs) {
                gaps.append(QString::number(gap, 'f', 0));
            }
            // Each single arg fills the lowest placeholder left, so the chain keeps column order:
            // voice %1, the six strings %2 to %7, right %8, goodness %9, confidence %10, delay
            // %11, first audio %12, level %13, gaps %14.
            file.write(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\t%9\t%10\t%11\t%12\t%13\t%14")
                           .arg(group.voice)
                           .arg(group.condition, QLatin1String(nameOf(t.offered)), t.target, t.said,
                                QLatin1String(nameOf(t.stage)),
                                QString::fromStdString(t.answer.heard))
                           .arg(t.answer.right ? 1 : 0)
                           .arg(t.answer.goodness, 0, 'f', 2)
                           .arg(t.answer.confidence, 0, 'f', 3)
                           .arg(t.delayMs, 0, 'f', 1)
                           .arg(t.firstAudioMs, 0, 'f', 1)
                           .arg(t.attemptDbfs, 0, 'f', 1)
                           .arg(gaps.join(QLatin1Char(' ')))
                           .toUtf8());
            // The re-check's columns are empty for trials that were not checked again; unanswered
            // trials carry HeardWord's default values.
            file.write(
                QStringLiteral("\t%1\t%2\t%3\t%4\n")
                    .arg(t.answer.threshold, 0, 'f', 2)
                    .arg(t.answer.signalToNoiseDb, 0, 'f', 1)
                    .arg(t.unlisted ? QString::number(t.unlisted->right ? 1 : 0) : QString())
                    .arg(t.unlisted ? QString::number(t.unlisted->goodness, 'f', 2) : QString())
                    .toUtf8());
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // Needed for the event loops, timers and pacat processes.
    QCoreApplication application(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral(
        "跟读 through a virtual microphone: run by bench/listening_bench.sh, which starts the "
        "sound server."));
    options.addHelpOption();
    const QCommandLineOption wordsOption(QStringLiteral("words"), QStringLiteral("Words to say."),
                                         QStringLiteral("count"), QStringLiteral("200"));
    const QCommandLineOption voicesOption(QStringLiteral("voices"),
                                          QStringLiteral("The program's voice numbers."),
                                          QStringLiteral("list"), QStringLiteral("1,5"));
    const QCommandLineOption conditionsOption(
        QStringLiteral("conditions"), QStringLiteral("quiet, floor (a -40 dBFS white noise)."),
        QStringLiteral("list"), QStringLiteral("quiet,floor"));
    const QCommandLineOption noisesOption(
        QStringLiteral("noise-trials"),
        QStringLiteral("Trials of silence, of steady noise and of a noise burst, each."),
        QStringLiteral("count"), QStringLiteral("3"));
    const QCommandLineOption sinkOption(QStringLiteral("sink"),
                                        QStringLiteral("The sink whose monitor is the default "
                                                       "input."),
                                        QStringLiteral("name"), QStringLiteral("quorvella_mic"));
    const QCommandLineOption sampleOption(
        QStringLiteral("sample"), QStringLiteral("The sample course's sources."),
        QStringLiteral("folder"), QStringLiteral(QUORVELLA_SAMPLE_DIR));
    const QCommandLineOption trialsOption(QStringLiteral("trials"),
                                          QStringLiteral("Writes every trial to this TSV file."),
                                          QStringLiteral("file"));
    const QCommandLineOption latencyOption(
        QStringLiteral("player-latency-ms"),
        QStringLiteral("The latency pacat asks for: above the recording's own (100 ms), the "
                       "recording sets how often the microphone delivers."),
        QStringLiteral("ms"), QStringLiteral("500"));
    const QCommandLineOption atOnceOption(
        QStringLiteral("speak-at-once"),
        QStringLiteral("Plays each word as soon as the stage is Listening, not once the "
                       "microphone has delivered its first audio."));
    options.addOptions({wordsOption, voicesOption, conditionsOption, noisesOption, sinkOption,
                        sampleOption, trialsOption, latencyOption, atOnceOption});
    options.process(application);
    // toInt gives 0 for text that is not a number.
    g_playerLatencyMs = options.value(latencyOption).toInt();
    g_speakAtOnce = options.isSet(atOnceOption);

    const int wordCount = options.value(wordsOption).toInt();
    const int noiseTrials = options.value(noisesOption).toInt();
    const QString sink = options.value(sinkOption);
    std::vector<int> voices;
    // "1,5" gives voices 1 and 5, in that order.
    for (const QString& voice : options.value(voicesOption).split(QLatin1Char(','))) {
        voices.push_back(voice.toInt());
    }
    const QStringList conditions = options.value(conditionsOption).split(QLatin1Char(','));

    const Course course = loadCourse(options.value(sampleOption));
    const std::vector<Item> items = pickWords(course, wordCount);
    // Too few single words in the course stops the run before any audio is made.
    if (int(items.size()) < wordCount) {
        say("only %d single words in %s\n", int(items.size()),
            qPrintable(options.value(sampleOption)));
        return 1;
    }
    // Rows are printed counted from 1.
    say("%d words, from %s (row %d) to %s (row %d)\n", wordCount,
        qPrintable(course.names[items.front().list]), items.front().row + 1,
        qPrintable(course.names[items.back().list]), items.back().row + 1);

    QElapsedTimer runClock;
    runClock.start();

    // The learner's attempts, said by the program's voices.
    std::vector<std::unique_ptr<Voice>> speakers;
    // Every clip, right and other word, for every voice is made before any trial, so synthesis
    // time never falls inside a trial; an unknown voice or an empty clip ends the run.
    for (int number : voices) {
        auto voice = std::make_unique<Voice>(number);
        if (!voice->ok()) {
            say("the engine has no voice %d\n", number);
            return 1;
        }
        std::vector<double> levels;
        for (const Item& item : items) {
            const QStringList& list = course.lists[item.list];
            for (const QString& word : {list.at(item.row), list.at(otherRow(list, item.row))}) {
                const Samples& clip = voice->clip(word);
                if (clip.empty()) {
                    say("voice %d said nothing for \"%s\"\n", number, qPrintable(word));
                    return 1;
                }
                levels.push_back(levelDbfs(clip.data(), clip.size()));
            }
        }
        say("voice %d: %s; clips made, median level %.1f dBFS (%.0f s so far)\n", number,
            qPrintable(voice->name()), median(levels), double(runClock.elapsed()) / 1000);
        speakers.push_back(std::move(voice));
    }

    LocalSpeechEngine unused(std::make_unique<NullAudioOutput>());
    // The factory wraps the pointer openMicrophone returns in a unique_ptr.
    ReadAfterMe readAfterMe(
        unused, [] { return std::unique_ptr<Microphone>(quorvella::openMicrophone()); });
    // Another word said is checked again with no competitors by a recogniser of the bench's own.
    std::unique_ptr<PronunciationCheck> unlistedCheck;
    // The recogniser's constructor may throw; that is reported and the run ends with 1.
    try {
        unlistedCheck = std::make_unique<PronunciationCheck>();
    } catch (const std::exception& error) {
        say("the recogniser cannot be loaded: %s\n", error.what());
        return 1;
    }
    Trials trials(readAfterMe, *unlistedCheck, sink);

    std::vector<Group> groups;
    bool warmedUp = false;
    for (const QString& condition : conditions) {
        // An unknown condition ends the run only when reached, after earlier conditions have run.
        const bool noisy = condition == QLatin1String("floor");
        if (!noisy && condition != QLatin1String("quiet")) {
            say("no condition %s: quiet or floor\n", qPrintable(condition));
            return 1;
        }
        // The room plays for the whole condition, across all its voices, and its player stops
        // pacat when it goes out of scope.
        const Room room(sink, noisy ? std::optional<double>(kFloorDbfs) : std::nullopt);
        // Once the floor is heard (it starts when pacat has its buffer's worth).
        const double expected = noisy ? kFloorDbfs : -100.0;
        std::optional<double> level;
        for (int tries = 0; tries < 5; ++tries) {
            level = microphoneLevel();
            if (!level || std::abs(*level - expected) <= 1.5) {
                break;
            }
        }
        if (!level) {
            say("the microphone records nothing: is PULSE_SERVER set, and the default source a "
                "copy of %s.monitor?\n",
                qPrintable(sink));
            return 1;
        }
        say("%s: the microphone hears %.1f dBFS when nothing is said\n", qPrintable(condition),
            *level);
        if (std::abs(*level - expected) > 1.5) {
            say("it should hear %.0f dBFS\n", expected);
            return 1;
        }
        // Done once, with the first word and the first voice, before the first condition's groups;
        // only its stage is checked and the trial is not kept.
        if (!warmedUp) {
            // The first check loads the recogniser: not a learner's attempt to time.
            const QStringList& list = course.lists[items.front().list];
            const QString& word = list.at(items.front().row);
            const Trial warm =
                trials.run(Offered::Right, word, competitorsOf(list, items.front().row),
                           &speakers.front()->clip(word), word);
            if (warm.stage == Stage::NoMicrophone || warm.stage == Stage::CannotCheck) {
                say("warm-up: %s %s\n", nameOf(warm.stage), warm.problem.c_str());
                return 1;
            }
            warmedUp = true;
        }
        for (std::size_t v = 0; v < voices.size(); ++v) {
            Voice& voice = *speakers[v];
            // One group per voice and condition, conditions outside and voices inside, so the
            // tables list each condition's voices together.
            Group group{voices[v], voice.name(), condition, {}, 0};
            QElapsedTimer groupClock;
            groupClock.start();
            for (std::size_t i = 0; i < items.size(); ++i) {
                const QStringList& list = course.lists[items[i].list];
                const int row = items[i].row;
                const QString& word = list.at(row);
                const QString& other = list.at(otherRow(list, row));
                // Both trials share the target and its competitors; the other word is the next
                // row's, which heads the competitors unless the row is the list's last.
                const QStringList competitors = competitorsOf(list, row);
                group.trials.push_back(
                    trials.run(Offered::Right, word, competitors, &voice.clip(word), word));
                group.trials.push_back(
                    trials.run(Offered::Other, word, competitors, &voice.clip(other), other));
                // Progress every 25 words and after the last.
                if ((i + 1) % 25 == 0 || i + 1 == items.size()) {
                    say("voice %d, %s: %d/%d words, %.0f s\n", voices[v], qPrintable(condition),
                        int(i + 1), int(items.size()), double(groupClock.elapsed()) / 1000);
                }
            }
            for (int n = 0; n < noiseTrials; ++n) {
                // The noise trials take their target from the first items in turn, wrapping round:
                // n = 0, 1, 2 use items 0, 1, 2, each offering silence, steady noise and a burst
                // in that order.
                const Item& item = items[std::size_t(n) % items.size()];
                const QStringList& list = course.lists[item.list];
                const QStringList competitors = competitorsOf(list, item.row);
                for (Offered offered :
                     {Offered::Silence, Offered::SteadyNoise, Offered::NoiseBurst}) {
                    group.trials.push_back(trials.run(offered, list.at(item.row), competitors));
                }
            }
            // The room's stream is checked only after each group's trials.
            if (!room.running()) {
                say("the room's stream stopped playing\n");
                return 1;
            }
            group.seconds = double(groupClock.elapsed()) / 1000;
            groups.push_back(std::move(group));
        }
    }

    printTable(groups);
    printThresholds(groups);
    printFailures(groups);
    printSummary(groups);
    // The trials file is written only when --trials is given, after all tables.
    if (options.isSet(trialsOption)) {
        writeTrials(options.value(trialsOption), groups);
    }

    std::printf("\nTargets: right accepted ≥ %.0f %%, other rejected ≥ %.0f %%, silence and steady "
                "noise NothingHeard, delay median and p90 ≤ %.0f ms.\n",
                kLeastAccepted, kLeastRejected, kMostDelayMs);
    std::printf("Run time %.0f s.\n", double(runClock.elapsed()) / 1000);
    return 0;
}
