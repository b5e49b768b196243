// 跟读's course from the voice to the answer, with a scripted microphone and recogniser.

#include "listening/read_after_me.h"

#include "tests/support/event_loop.h"
#include "tests/support/fake_speech_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <mutex>
#include <stdexcept>

namespace quorvella {
namespace {

// Sample rate of every buffer the scripted microphone hands out. The expected check lengths below
// are counted against it, so it has to match the rate the session works at.
constexpr int kRate = 16000;
// Samples per millisecond: 16000 / 1000 = 16. So quiet(300) is 4800 samples and one 20 ms take is
// 320 samples.
constexpr std::size_t kMs = kRate / 1000;

// Quiet and a 300 Hz tone at about -12 dBFS, in milliseconds.
std::vector<std::int16_t> quiet(int ms) {
    return std::vector<std::int16_t>(std::size_t(ms) * kMs, 0);
}
std::vector<std::int16_t> tone(int ms) {
    std::vector<std::int16_t> samples(std::size_t(ms) * kMs);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The phase counts from the start of this buffer, so each tone begins at zero. A tone
        // joined after another with + may jump in phase at the seam.
        samples[i] = std::int16_t(8000 * std::sin(2 * M_PI * 300 * double(i) / kRate));
    }
    return samples;
}
// Takes the left side by value and appends to that copy, so quiet(300) + tone(500) + quiet(600)
// chains left to right and leaves its operands untouched.
std::vector<std::int16_t> operator+(std::vector<std::int16_t> a,
                                    const std::vector<std::int16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the learner says: given out 20 ms at each take, as a sound input hands on its periods.
struct Script {
    // Drained from the front by take(), 320 samples at a time, so the test sees exactly how much
    // the session has consumed.
    std::deque<std::int16_t> samples;
    bool opens = true;
    bool goesAwayWhenSaid = false; // the input stops once the script is said
    // Counted by the microphone so the test can check that each opening of the input is matched by
    // a closing.
    int starts = 0;
    int stops = 0;
};

// Keeps a reference to the fixture's Script rather than a copy, so counts and draining show up in
// the test. The Script must outlive every microphone made from it.
class ScriptedMicrophone final : public Microphone {
public:
    explicit ScriptedMicrophone(Script& script) : m_script(script) {}
    bool start() override {
        ++m_script.starts;
        // Returning false models an input that refuses to open. The session never reads from it
        // then.
        return m_script.opens;
    }
    bool take(std::vector<std::int16_t>& samples) override {
        // Only when goesAwayWhenSaid is set does running dry report a lost input. Otherwise an
        // empty script keeps returning true and adds no samples.
        if (m_script.samples.empty() && m_script.goesAwayWhenSaid) {
            return false;
        }
        // Appends without clearing the caller's vector. The last take of a script may be shorter
        // than 320 samples.
        for (std::size_t i = 0; i < 20 * kMs && !m_script.samples.empty(); ++i) {
            samples.push_back(m_script.samples.front());
            m_script.samples.pop_front();
        }
        return true;
    }
    void stop() override { ++m_script.stops; }

private:
    Script& m_script;
};

// Answers every check alike, and keeps what it was asked, on the checking thread.
struct Checks {
    // Guards every vector below, because check() runs on the checking thread while the test reads
    // on its own.
    std::mutex mutex;
    std::vector<std::string> words;
    std::vector<std::vector<std::string>> competitors;
    std::vector<std::size_t> lengths;
    // Every check returns this value. Resetting it to empty makes check() give no result, which
    // the session reports as CannotCheck.
    std::optional<HeardWord> answer = HeardWord{true, 0.9, "library", -10};

    // Read under the lock because the checker may be appending at the same moment.
    std::size_t count() {
        const std::lock_guard lock(mutex);
        return words.size();
    }
};

class ScriptedChecker final : public WordChecker {
public:
    explicit ScriptedChecker(Checks& checks) : m_checks(checks) {}
    // Records the target, the competitors and the sample count, but never reads the samples
    // themselves. The tests judge the audio only by its length.
    std::optional<HeardWord> check(std::string_view target,
                                   const std::vector<std::string>& competitors, const std::int16_t*,
                                   std::size_t count) override {
        const std::lock_guard lock(m_checks.mutex);
        m_checks.words.emplace_back(target);
        m_checks.competitors.push_back(competitors);
        m_checks.lengths.push_back(count);
        return m_checks.answer;
    }

private:
    Checks& m_checks;
};

class ReadAfterMeTest : public testing::Test {
protected:
    // Builds a fresh ReadAfterMe on each call, destroying any earlier one held in m_session. With
    // no factory given, checks go to a ScriptedChecker over the fixture's Checks.
    ReadAfterMe& session(ReadAfterMe::CheckFactory factory = {}) {
        if (!factory) {
            factory = [this] { return std::make_unique<ScriptedChecker>(checks); };
        }
        m_session = std::make_unique<ReadAfterMe>(
            engine,
            [this]() -> std::unique_ptr<Microphone> {
                // A null microphone from the factory stands for a machine with no input device at
                // all.
                if (!hasMicrophone) {
                    return nullptr;
                }
                return std::make_unique<ScriptedMicrophone>(script);
            },
            std::move(factory));
        return *m_session;
    }
    void say(const std::vector<std::int16_t>& samples) {
        // Replaces whatever the script still held, so an earlier case's leftover samples cannot
        // leak into the next listen.
        script.samples.assign(samples.begin(), samples.end());
    }
    bool settlesAt(ReadAfterMe::Stage stage, int timeoutMs = 5000) {
        // Pumps events until the stage matches or timeoutMs passes. It returns false on timeout,
        // which is why callers wrap it in ASSERT.
        return runUntil([&] { return m_session->stage() == stage; }, timeoutMs);
    }

    FakeSpeechEngine engine;
    Script script;
    Checks checks;
    bool hasMicrophone = true;
    // Declared last so it is destroyed first, before the engine, script and checks its factories
    // refer to.
    std::unique_ptr<ReadAfterMe> m_session;
};

using Stage = ReadAfterMe::Stage;

TEST_F(ReadAfterMeTest, TheWordIsSpokenThenHeardThenCheckedOnceWithTheSpeechAroundIt) {
    ReadAfterMe& readAfterMe = session();
    // 300 ms of lead-in, 500 ms of voice, then 600 ms of quiet, long enough for the end of speech
    // to be decided.
    say(quiet(300) + tone(500) + quiet(600));
    readAfterMe.start(QStringLiteral("library"),
                      {QStringLiteral("weather"), QStringLiteral("station")});
    EXPECT_EQ(readAfterMe.stage(), Stage::Speaking);
    EXPECT_EQ(engine.calls,
              (QStringList{QStringLiteral("StopSpeech"), QStringLiteral("SpeakText(library)")}));
    EXPECT_EQ(script.starts, 0) << "the microphone waits for the voice to finish";

    // Tells the session the spoken word has finished. Only then does it open the microphone and
    // move to Listening.
    engine.fireTextDataDone();
    EXPECT_EQ(readAfterMe.stage(), Stage::Listening);
    EXPECT_EQ(script.starts, 1);
    ASSERT_TRUE(settlesAt(Stage::Answered));
    EXPECT_TRUE(readAfterMe.answer().right);
    EXPECT_DOUBLE_EQ(readAfterMe.answer().confidence, 0.9);
    EXPECT_EQ(script.stops, 1) << "recording ends with the speech";

    // Checked once, though the learner fell quiet before the end was sure: the check made
    // then is the answer.
    ASSERT_EQ(checks.count(), 1U);
    EXPECT_EQ(checks.words[0], "library");
    EXPECT_EQ(checks.competitors[0], (std::vector<std::string>{"weather", "station"}));
    // The tone with a quarter of a second before it and a tenth after it (to 10 ms frames).
    EXPECT_NEAR(double(checks.lengths[0]), double((250 + 500 + 100) * kMs), 20.0 * kMs);
    // The kept attempt is exactly the stretch that was checked, so replaying it plays what was
    // judged.
    EXPECT_EQ(readAfterMe.attempt().size(), checks.lengths[0]);
    EXPECT_GE(readAfterMe.answerDelayMs(), 0.0);
}

TEST_F(ReadAfterMeTest, ALearnerWhoGoesOnAfterAPauseIsCheckedOnAllTheyHaveSaid) {
    ReadAfterMe& readAfterMe = session();
    // A pause long enough for an early check, too short to end the word.
    say(quiet(300) + tone(300) + quiet(180) + tone(300) + quiet(600));
    // listen() skips the spoken prompt and goes straight to recording, so no fireTextDataDone is
    // needed.
    readAfterMe.listen(QStringLiteral("football"), {});
    ASSERT_TRUE(settlesAt(Stage::Answered));
    // At least one check is required. The pause may cause an early check, so only the last one,
    // covering all the speech, is compared. Worked value: (250 + 300 + 180 + 300 + 100) × 16 =
    // 18080 samples.
    ASSERT_GE(checks.count(), 1U);
    EXPECT_NEAR(double(checks.lengths.back()), double((250 + 300 + 180 + 300 + 100) * kMs),
                20.0 * kMs);
    EXPECT_EQ(readAfterMe.attempt().size(), checks.lengths.back());
}

TEST_F(ReadAfterMeTest, SilenceIsNothingHeardAndIsNotChecked) {
    ReadAfterMe& readAfterMe = session();
    // Silence running 200 ms past the longest a word may take, so the session gives up on hearing
    // anything.
    say(quiet(EndOfSpeech::kLongestMs + 200));
    readAfterMe.listen(QStringLiteral("library"), {});
    ASSERT_TRUE(settlesAt(Stage::NothingHeard));
    EXPECT_EQ(checks.count(), 0U);
    EXPECT_EQ(script.stops, 1);
}

TEST_F(ReadAfterMeTest, WithoutAWorkingMicrophoneItSaysSo) {
    struct Case {
        const char* what;
        bool exists;
        bool opens;
        bool goesAway;
    };
    for (const Case& c : {Case{"no input", false, true, false}, Case{"refused", true, false, false},
                          Case{"gone while recording", true, true, true}}) {
        SCOPED_TRACE(c.what);
        hasMicrophone = c.exists;
        // Resets the starts and stops counts and the flags left by the previous case before the
        // new session is built.
        script = {};
        script.opens = c.opens;
        script.goesAwayWhenSaid = c.goesAway;
        ReadAfterMe& readAfterMe = session();
        say(quiet(100));
        readAfterMe.listen(QStringLiteral("library"), {});
        EXPECT_TRUE(settlesAt(Stage::NoMicrophone));
        EXPECT_EQ(checks.count(), 0U);
    }
}

TEST_F(ReadAfterMeTest, ARecogniserThatCannotBeMadeOrAWordItCannotSayCannotBeChecked) {
    // The checker factory itself throws. The message must come back through problem() unchanged.
    ReadAfterMe& broken = session([]() -> std::unique_ptr<WordChecker> {
        throw std::runtime_error("the speech model could not be loaded");
    });
    say(quiet(200) + tone(400) + quiet(500));
    broken.listen(QStringLiteral("library"), {});
    ASSERT_TRUE(settlesAt(Stage::CannotCheck));
    EXPECT_EQ(broken.problem(), "the speech model could not be loaded");

    // From here on check() returns empty, which stands for a word the recogniser cannot handle.
    checks.answer.reset();
    ReadAfterMe& unsayable = session();
    say(quiet(200) + tone(400) + quiet(500));
    unsayable.listen(QStringLiteral("你好"), {});
    ASSERT_TRUE(settlesAt(Stage::CannotCheck));
    EXPECT_NE(unsayable.problem().find("cannot be said"), std::string::npos);
}

TEST_F(ReadAfterMeTest, CancelStopsTheVoiceOrTheRecordingAndAnAnswerComingLateIsDropped) {
    ReadAfterMe& readAfterMe = session();
    readAfterMe.start(QStringLiteral("library"), {});
    engine.calls.clear();
    // Cancelling while speaking only stops speech. The calls list was cleared just before so that
    // StopSpeech is seen alone.
    readAfterMe.cancel();
    EXPECT_EQ(readAfterMe.stage(), Stage::Idle);
    EXPECT_EQ(engine.calls, QStringList{QStringLiteral("StopSpeech")});
    engine.fireTextDataDone();
    EXPECT_EQ(readAfterMe.stage(), Stage::Idle) << "a voice that was stopped starts no recording";
    EXPECT_EQ(script.starts, 0);

    // Cancelled while the word is being checked: the check's answer is not shown.
    say(quiet(200) + tone(400) + quiet(500));
    readAfterMe.listen(QStringLiteral("library"), {});
    // A recorded check means one is under way on the checking thread when cancel() runs.
    ASSERT_TRUE(runUntil([&] { return checks.count() > 0; }));
    readAfterMe.cancel();
    // Each microphone that was started has been stopped, including this cancelled recording.
    EXPECT_EQ(script.stops, script.starts);
    // The predicate is never true, so this simply runs events for 200 ms, giving a late answer
    // time to arrive and be ignored.
    runUntil([] { return false; }, 200);
    EXPECT_EQ(readAfterMe.stage(), Stage::Idle);
}

} // namespace
} // namespace quorvella
