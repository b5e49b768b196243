/*
 * Runs one 跟读 attempt: the engine says the word, TextDataDone starts the microphone, and a 10 ms
 * timer feeds each new piece of the recording to EndOfSpeech until it reports an end, silence or
 * failure. Recordings go to a Checker thread as jobs tagged with m_generation and with the sample
 * where the speech ends. Answers come back through a queued call, and are dropped once cancel()
 * has moved m_generation on. A check begins as soon as the learner has been quiet for 100 ms; if
 * the end that is later confirmed is the same, that answer is used instead of a new check.
 */
#include "listening/read_after_me.h"

#include "listening/listening_module.h"

#include <QMetaObject>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace quorvella {

namespace {

constexpr int kPollMs = 10;
// At 16 kHz this is 16, so the lead is 4000 samples and the trail 1600.
constexpr std::size_t kSamplesPerMs = EndOfSpeech::kRate / 1000;
// What is kept of the recording around the speech: before it, and after its last loud frame.
constexpr std::size_t kLeadSamples = 250 * kSamplesPerMs;
constexpr std::size_t kTrailSamples = 100 * kSamplesPerMs;
// Once the learner has been quiet this long, their word is checked while the end is awaited.
constexpr int kEarlyCheckQuietMs = 100;

// Copies the Qt strings into UTF-8 std::strings, so the job the checking thread gets holds no Qt
// strings.
std::vector<std::string> utf8(const QStringList& words) {
    std::vector<std::string> converted;
    converted.reserve(std::size_t(words.size()));
    for (const QString& word : words) {
        converted.push_back(word.toStdString());
    }
    return converted;
}

} // namespace

// The checking thread: loads the recogniser on its first job, and checks the latest recording
// given; a job given while another waits replaces it.
class ReadAfterMe::Checker final {
public:
    // session is the owner's m_generation when the job was given; id is the speech end the check
    // covers, which checked() matches against m_earlyEnd. A loadOnly job only loads the recogniser
    // and reports nothing.
    struct Job {
        std::uint64_t session = 0;
        std::uint64_t id = 0;
        std::string word;
        std::vector<std::string> competitors;
        std::vector<std::int16_t> speech;
        bool loadOnly = false;
    };
    using Done =
        std::function<void(const Job& job, std::optional<HeardWord> heard, std::string problem)>;

    // The thread starts in the initialiser list, so run() can use the other members only because
    // m_thread is declared after all of them.
    Checker(CheckFactory makeCheck, Done done)
        : m_makeCheck(std::move(makeCheck)), m_done(std::move(done)), m_thread([this] { run(); }) {}
    // A job still waiting is dropped; a check already running finishes before join() returns.
    ~Checker() {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    // Only one job waits at a time: a job given before the thread took the last one replaces it.
    void give(Job job) {
        {
            const std::lock_guard lock(m_mutex);
            m_next = std::move(job);
        }
        m_wake.notify_one();
    }

private:
    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(m_mutex);
                // The predicate guards against spurious wakeups. Stopping is tested before any
                // waiting job is taken.
                m_wake.wait(lock, [this] { return m_stopping || m_next.has_value(); });
                if (m_stopping) {
                    return;
                }
                job = std::move(*m_next);
                m_next.reset();
            }
            std::optional<HeardWord> heard;
            std::string problem;
            try {
                // Loading is tried once: after any throw, m_loadProblem stays non-empty, and no
                // later job tries to load again while m_check is null.
                if (!m_check && m_loadProblem.empty()) {
                    m_check = m_makeCheck();
                }
                if (!m_check) {
                    // A factory that returns null without throwing gets this generic reason.
                    problem = m_loadProblem.empty() ? "no recogniser" : m_loadProblem;
                } else if (!job.loadOnly) {
                    heard = m_check->check(job.word, job.competitors, job.speech.data(),
                                           job.speech.size());
                    // A check that returns no answer means the target has no pronunciation the
                    // recogniser can use.
                    if (!heard) {
                        problem = "the word \"" + job.word + "\" cannot be said by the recogniser";
                    }
                }
            } catch (const std::exception& error) {
                m_loadProblem = error.what();
                problem = m_loadProblem;
            }
            // A failed load on a loadOnly job is reported only at the next real job, through
            // m_loadProblem.
            if (!job.loadOnly) {
                // m_done runs on the checking thread, not on the owner's.
                m_done(job, std::move(heard), std::move(problem));
            }
        }
    }

    CheckFactory m_makeCheck;
    Done m_done;
    std::unique_ptr<WordChecker> m_check; // the thread's own
    std::string m_loadProblem;            // why the recogniser could not be loaded
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Job> m_next;
    bool m_stopping = false;
    std::thread m_thread; // last: started once the rest is made
};

// The factory is only wrapped here; makeWordChecker() runs later, on the checking thread.
ReadAfterMe::CheckFactory ReadAfterMe::defaultCheck() {
    return [] { return makeWordChecker(); };
}

ReadAfterMe::ReadAfterMe(SpeechEngine& engine, MicrophoneFactory microphone, CheckFactory check,
                         QObject* parent)
    : QObject(parent), m_engine(engine), m_makeMicrophone(std::move(microphone)) {
    // This callback runs on the checking thread. The queued invokeMethod moves the answer to this
    // object's thread. There the session test drops answers to jobs given before the last
    // cancel().
    m_checker = std::make_unique<Checker>(
        std::move(check),
        [this](const Checker::Job& job, std::optional<HeardWord> heard, std::string problem) {
            QMetaObject::invokeMethod(
                this,
                [this, session = job.session, id = job.id, heard = std::move(heard),
                 problem = std::move(problem)]() mutable {
                    if (session == m_generation) {
                        checked(id, std::move(heard), std::move(problem));
                    }
                },
                Qt::QueuedConnection);
        });
    m_poll.setInterval(kPollMs);
    m_poll.setTimerType(Qt::PreciseTimer);
    connect(&m_poll, &QTimer::timeout, this, &ReadAfterMe::poll);
    // The end of speech starts listening only while the stage is still Speaking. Other speech from
    // the engine ending leaves the stage alone.
    connect(&m_engine, &SpeechEngine::TextDataDone, this, [this] {
        if (m_stage == Stage::Speaking) {
            beginListening();
        }
    });
    m_clock.start();
}

ReadAfterMe::~ReadAfterMe() {
    stopRecording();
    // The thread has to be joined while this object still exists, because its callback posts calls
    // to it.
    m_checker.reset(); // joins the thread before the rest goes
}

void ReadAfterMe::start(const QString& word, const QStringList& competitors) {
    cancel();
    m_word = word;
    m_competitors = competitors;
    // The recogniser loads while the word is spoken.
    m_checker->give({m_generation, 0, {}, {}, {}, true});
    setStage(Stage::Speaking);
    m_engine.StopSpeech();
    m_engine.SpeakText(word);
}

void ReadAfterMe::listen(const QString& word, const QStringList& competitors) {
    cancel();
    m_word = word;
    m_competitors = competitors;
    beginListening();
}

void ReadAfterMe::cancel() {
    // Any answer still queued for an earlier job now fails the session test and is dropped.
    ++m_generation;
    stopRecording();
    if (m_stage == Stage::Speaking) {
        m_engine.StopSpeech();
    }
    m_earlyResult.reset();
    setStage(Stage::Idle);
}

// Every attempt starts with an empty recording, a fresh EndOfSpeech and no early check.
void ReadAfterMe::beginListening() {
    m_recording.clear();
    m_arrivals.clear();
    m_endOfSpeech = EndOfSpeech();
    m_earlyEnd = 0;
    m_earlyResult.reset();
    // A missing factory or a null microphone leads to NoMicrophone, the same as a start() that
    // fails.
    m_microphone = m_makeMicrophone ? m_makeMicrophone() : nullptr;
    if (!m_microphone || !m_microphone->start()) {
        m_microphone.reset();
        setStage(Stage::NoMicrophone);
        return;
    }
    m_poll.start();
    setStage(Stage::Listening);
}

void ReadAfterMe::poll() {
    if (m_stage != Stage::Listening || !m_microphone) {
        return;
    }
    // take() appends to m_recording and returns false when the input fails. Only the samples after
    // before are new.
    const std::size_t before = m_recording.size();
    if (!m_microphone->take(m_recording)) {
        stopRecording();
        setStage(Stage::NoMicrophone);
        return;
    }
    if (m_recording.size() == before) {
        return;
    }
    // Each piece's end sample and arrival time are kept for answerDelayMs.
    m_arrivals.emplace_back(m_recording.size(), nowMs());
    const EndOfSpeech::State state =
        m_endOfSpeech.take(m_recording.data() + before, m_recording.size() - before);
    if (state == EndOfSpeech::State::NothingHeard) {
        stopRecording();
        setStage(Stage::NothingHeard);
        return;
    }
    if (state == EndOfSpeech::State::Ended) {
        finishRecording();
        return;
    }
    // An early check is given once for each speech end. If the learner speaks again and falls
    // quiet later, speechEnd moves and a new check is given; its id replaces m_earlyEnd, so the
    // older answer is ignored.
    if (state == EndOfSpeech::State::Speaking && m_endOfSpeech.quietMs() >= kEarlyCheckQuietMs &&
        m_earlyEnd != m_endOfSpeech.speechEnd()) {
        // The learner may have finished: check what they said while the end is awaited.
        m_earlyEnd = m_endOfSpeech.speechEnd();
        m_earlyResult.reset();
        m_checker->give({m_generation, m_earlyEnd, m_word.toStdString(), utf8(m_competitors),
                         speechWithMargins(), false});
    }
    // Emitted on every poll that brought samples, so the panel's level meter follows the input.
    emit changed();
}

// If the confirmed end equals the early check's end, that check covered this speech. Its stored
// answer is used at once; if it has not come back yet, checked() gives it later, once the stage is
// Deciding.
void ReadAfterMe::finishRecording() {
    stopRecording();
    m_attempt = speechWithMargins();
    setStage(Stage::Deciding);
    if (m_earlyEnd == m_endOfSpeech.speechEnd()) {
        if (m_earlyResult) {
            auto [heard, problem] = std::move(*m_earlyResult);
            m_earlyResult.reset();
            checked(m_earlyEnd, std::move(heard), std::move(problem));
        }
        return; // the early check's answer is awaited
    }
    m_earlyEnd = m_endOfSpeech.speechEnd();
    m_checker->give(
        {m_generation, m_earlyEnd, m_word.toStdString(), utf8(m_competitors), m_attempt, false});
}

// For example, with speech from sample 10000 to 20000 in a 30000-sample recording, the copy is
// samples 6000 to 21600. A start earlier than the lead clamps to 0, and the end never passes the
// recording.
std::vector<std::int16_t> ReadAfterMe::speechWithMargins() const {
    const std::size_t start =
        m_endOfSpeech.speechStart() > kLeadSamples ? m_endOfSpeech.speechStart() - kLeadSamples : 0;
    const std::size_t end = std::min(m_recording.size(), m_endOfSpeech.speechEnd() + kTrailSamples);
    return {m_recording.begin() + std::ptrdiff_t(start), m_recording.begin() + std::ptrdiff_t(end)};
}

// Only the check named by m_earlyEnd counts. While still listening, its answer is kept for
// finishRecording(). In any stage other than Listening or Deciding it is dropped.
void ReadAfterMe::checked(std::uint64_t id, std::optional<HeardWord> heard, std::string problem) {
    if (id != m_earlyEnd) {
        return; // a check of speech the learner went on from
    }
    if (m_stage == Stage::Listening) {
        m_earlyResult.emplace(std::move(heard), std::move(problem));
        return;
    }
    if (m_stage != Stage::Deciding) {
        return;
    }
    // The delay runs from the poll that first brought the sample at speechEnd. For example, pieces
    // ending at 16000 (1000 ms) and 16160 (1010 ms) with speechEnd 16100 measure from 1010 ms. If
    // no piece reaches speechEnd, the delay is 0.
    const std::size_t speechEnd = m_endOfSpeech.speechEnd();
    const auto arrival =
        std::find_if(m_arrivals.begin(), m_arrivals.end(),
                     [speechEnd](const auto& piece) { return piece.first >= speechEnd; });
    m_answerDelayMs = arrival != m_arrivals.end() ? nowMs() - arrival->second : 0;
    if (heard) {
        m_answer = *heard;
        m_problem.clear();
        setStage(Stage::Answered);
    } else {
        m_problem = std::move(problem);
        setStage(Stage::CannotCheck);
    }
}

// This may be called again once the recording has stopped: the timer stops and the microphone is
// already gone.
void ReadAfterMe::stopRecording() {
    m_poll.stop();
    if (m_microphone) {
        m_microphone->stop();
        m_microphone.reset();
    }
}

double ReadAfterMe::nowMs() const {
    return double(m_clock.nsecsElapsed()) / 1e6;
}

// changed() is emitted even when the stage stays the same.
void ReadAfterMe::setStage(Stage stage) {
    m_stage = stage;
    emit changed();
}

} // namespace quorvella
