// Whether a recording is the word asked for, on speech the program's own voices make: the right
// word is heard, another word said instead is not, whether or not it is among the competitors; a
// word that sounds just like the target does not stand in its way; silence and noise are nobody's
// word; a target that cannot be said is not checked.

#include "listening/pronunciation_check.h"
#include "speech/espeak_backend.h"
#include "speech/flite_backend.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <stdexcept>
#include <tuple>

namespace quorvella {
namespace {

constexpr int kRate = PronunciationCheck::kRate;

// A word list of the sample course: its words, in order.
std::vector<std::string> listWords(const char* name) {
    QFile file(QStringLiteral(QUORVELLA_TEST_FIXTURES "/../../data/sample/words/") +
               QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
        return {};
    }
    std::vector<std::string> words;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QByteArray word = line.split('@').value(0).trimmed();
        if (!word.isEmpty()) {
            words.push_back(word.toStdString());
        }
    }
    return words;
}

std::vector<std::string> without(std::vector<std::string> words, const std::string& left) {
    std::erase(words, left);
    return words;
}

// samples at rate from, at rate to: a windowed sinc whose cutoff is the lower rate's half.
std::vector<std::int16_t> resampled(const std::vector<std::int16_t>& samples, int from, int to) {
    if (from == to) {
        return samples;
    }
    const double step = double(from) / to;
    const double cutoff = std::min(1.0, double(to) / from);
    const int halfWidth = int(std::ceil(16 / cutoff));
    const auto count = std::size_t(double(samples.size()) / step);
    std::vector<std::int16_t> result(count);
    for (std::size_t n = 0; n < count; ++n) {
        const double centre = double(n) * step;
        const auto middle = static_cast<long>(centre);
        double sum = 0;
        for (long k = middle - halfWidth + 1; k <= middle + halfWidth; ++k) {
            if (k < 0 || k >= long(samples.size())) {
                continue;
            }
            const double x = centre - double(k);
            const double sinc =
                x == 0 ? 1.0
                       : std::sin(std::numbers::pi * cutoff * x) / (std::numbers::pi * cutoff * x);
            const double window = 0.5 * (1 + std::cos(std::numbers::pi * x / halfWidth));
            sum += samples[std::size_t(k)] * cutoff * sinc * window;
        }
        result[n] = std::int16_t(std::clamp(std::lround(sum), -32768L, 32767L));
    }
    return result;
}

constexpr std::size_t samplesIn(int ms) {
    return std::size_t(ms) * kRate / 1000;
}

std::vector<std::int16_t> silence(int ms) {
    return std::vector<std::int16_t>(samplesIn(ms), 0);
}

// Gaussian white noise at an RMS level, added to samples.
void addNoise(std::vector<std::int16_t>& samples, double dbfs) {
    std::mt19937 random(11);
    std::normal_distribution<double> gauss(0, std::pow(10.0, dbfs / 20) * 32768);
    for (std::int16_t& sample : samples) {
        sample = std::int16_t(std::clamp(sample + gauss(random), -32768.0, 32767.0));
    }
}

std::vector<std::int16_t> whiteNoise(int ms, double dbfs) {
    std::vector<std::int16_t> samples = silence(ms);
    addNoise(samples, dbfs);
    return samples;
}

enum class Voice { Flite, Espeak };

std::string nameOf(Voice voice) {
    return voice == Voice::Flite ? "flite" : "espeak";
}

// The program's synthesisers, their first (American) voices, loaded once.
SynthesisBackend* synthesiser(Voice voice) {
    static const std::unique_ptr<FliteBackend> flite = FliteBackend::load();
    static const std::unique_ptr<EspeakBackend> espeak = EspeakBackend::load();
    return voice == Voice::Flite ? static_cast<SynthesisBackend*>(flite.get()) : espeak.get();
}

// The room the learner speaks in: a quiet one, a noisy one (a white-noise floor at -40 dBFS,
// some 20 dB below the voices), or an input that sends exact zeros around the word.
enum class Room { Quiet, Noisy, DigitalSilence };

std::string nameOf(Room room) {
    switch (room) {
    case Room::Quiet:
        return "in a quiet room";
    case Room::Noisy:
        return "in a noisy room";
    case Room::DigitalSilence:
        return "in digital silence";
    }
    return {};
}

// text said by the voice at 16 kHz, with 300 ms of quiet before and after, as the learner's
// recording has; each text is made once.
const std::vector<std::int16_t>& spoken(Voice voice, const std::string& text,
                                        Room room = Room::Quiet) {
    static std::map<std::tuple<Voice, std::string, Room>, std::vector<std::int16_t>> made;
    const auto known = made.find({voice, text, room});
    if (known != made.end()) {
        return known->second;
    }
    std::vector<std::int16_t> samples;
    int rate = 0;
    synthesiser(voice)->synthesize(
        0, QString::fromStdString(text), {},
        [&](const std::int16_t* chunk, std::size_t count, int chunkRate) {
            samples.insert(samples.end(), chunk, chunk + count);
            rate = chunkRate;
            return true;
        },
        [](WordSpan) {});
    std::vector<std::int16_t> recording = silence(300);
    const std::vector<std::int16_t> speech = resampled(samples, rate, kRate);
    recording.insert(recording.end(), speech.begin(), speech.end());
    recording.resize(recording.size() + samplesIn(300));
    // A microphone in a quiet room hears a little noise throughout; without it, the recording
    // is digitally silent around the word and in the voice's own pauses.
    if (room != Room::DigitalSilence) {
        addNoise(recording, room == Room::Quiet ? -65 : -40);
    }
    return made[{voice, text, room}] = std::move(recording);
}

std::string described(const HeardWord& heard) {
    return "heard \"" + heard.heard + "\", goodness " + std::to_string(heard.goodness) +
           " (needed " + std::to_string(heard.threshold) + " at " +
           std::to_string(heard.signalToNoiseDb) + " dB above the room), confidence " +
           std::to_string(heard.confidence);
}

class PronunciationCheckTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        try {
            s_check = std::make_unique<PronunciationCheck>();
        } catch (const std::runtime_error& error) {
            s_whyNot = error.what();
        }
    }
    static void TearDownTestSuite() { s_check.reset(); }

    void SetUp() override {
        if (!s_check) {
            GTEST_SKIP() << "pocketsphinx's US English model cannot be loaded: " << s_whyNot;
        }
    }

    // Checks a recording; the confidence is at least a half exactly when the word is heard.
    static std::optional<HeardWord> check(const std::string& target,
                                          const std::vector<std::string>& competitors,
                                          const std::vector<std::int16_t>& speech) {
        std::optional<HeardWord> heard =
            s_check->check(target, competitors, speech.data(), speech.size());
        if (heard) {
            EXPECT_EQ(heard->right, heard->confidence >= 0.5) << described(*heard);
            EXPECT_GE(heard->confidence, 0.0);
            EXPECT_LE(heard->confidence, 1.0);
        }
        return heard;
    }

    static inline std::unique_ptr<PronunciationCheck> s_check;
    static inline std::string s_whyNot;
};

TEST_F(PronunciationCheckTest, PronunciationOfDictionaryWordsPhrasesAndInventedWords) {
    EXPECT_EQ(s_check->pronunciation("library"), "L AY B R EH R IY");
    EXPECT_EQ(s_check->pronunciation("Library"), "L AY B R EH R IY");
    EXPECT_EQ(s_check->pronunciation("Look after"), "L UH K AE F T ER");
    EXPECT_EQ(s_check->pronunciation("well-known"), "W EH L N OW N");

    LetterToSound sounds;
    if (!sounds.available()) {
        GTEST_SKIP() << "flite's lexicon is not installed: invented words have no pronunciation";
    }
    // A word no dictionary has is said by the letter-to-sound rules, alone or in a phrase, and
    // the same again once the recogniser has learnt it.
    const std::optional<std::string> invented = sounds.pronounce("blorpington");
    ASSERT_TRUE(invented.has_value());
    EXPECT_EQ(s_check->pronunciation("Blorpington"), invented);
    EXPECT_EQ(s_check->pronunciation("blorpington"), invented);
    EXPECT_EQ(s_check->pronunciation("the blorpington"), "DH AH " + *invented);
}

TEST_F(PronunciationCheckTest, WhatCannotBeSaidHasNoPronunciationAndIsNotChecked) {
    const std::vector<std::int16_t> recording = whiteNoise(500, -30);
    for (const char* word : {"你好", "123", "", " - ", "?"}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(s_check->pronunciation(word), std::nullopt);
        EXPECT_EQ(check(word, {"library", "borrow"}, recording), std::nullopt);
    }
}

TEST_F(PronunciationCheckTest, SilenceNoiseAndNothingAreNobodysWord) {
    const std::vector<std::string> list = listWords("01.txt");
    const std::pair<const char*, std::vector<std::int16_t>> recordings[] = {
        {"silence", silence(1500)},
        {"white_noise_-65dBFS", whiteNoise(1500, -65)},
        {"white_noise_-30dBFS", whiteNoise(1500, -30)},
        {"white_noise_-15dBFS", whiteNoise(1500, -15)},
        {"100ms_of_silence", silence(100)},
        {"nothing", {}},
    };
    for (const auto& [what, recording] : recordings) {
        for (const char* target : {"library", "shelf"}) {
            SCOPED_TRACE(std::string(what) + " for " + target);
            const std::optional<HeardWord> heard = check(target, list, recording);
            ASSERT_TRUE(heard.has_value());
            RecordProperty(std::string(what) + "_for_" + target + "_goodness",
                           std::to_string(heard->goodness));
            EXPECT_FALSE(heard->right) << described(*heard);
        }
    }
}

class SaidByVoice : public PronunciationCheckTest, public testing::WithParamInterface<Voice> {
protected:
    void SetUp() override {
        PronunciationCheckTest::SetUp();
        if (!IsSkipped() && synthesiser(GetParam()) == nullptr) {
            GTEST_SKIP() << nameOf(GetParam()) << " is not installed";
        }
    }
    const std::vector<std::int16_t>& said(const std::string& text, Room room = Room::Quiet) {
        return spoken(GetParam(), text, room);
    }
};

TEST_P(SaidByVoice, TheRightWordIsHeard) {
    // "grammar" is also a keyword of the grammars the check writes for the recogniser.
    const std::pair<const char*, std::vector<const char*>> lists[] = {
        {"01.txt", {"library", "whisper", "treasure"}},
        {"11.txt", {"grammar", "harvest"}},
    };
    for (const auto& [list, targets] : lists) {
        const std::vector<std::string> words = listWords(list);
        for (const std::string target : targets) {
            for (const Room room : {Room::Quiet, Room::Noisy, Room::DigitalSilence}) {
                SCOPED_TRACE(target + " " + nameOf(room));
                const std::optional<HeardWord> heard = check(target, words, said(target, room));
                ASSERT_TRUE(heard.has_value());
                RecordProperty(target + " " + nameOf(room) + ": goodness",
                               std::to_string(heard->goodness));
                EXPECT_TRUE(heard->right) << described(*heard);
                EXPECT_EQ(heard->heard, target);
            }
        }
    }
}

TEST_P(SaidByVoice, AnotherWordSaidInsteadIsNotHeard) {
    const std::vector<std::string> words = listWords("01.txt");
    const std::pair<std::string, std::string> cases[] = {
        {"library", "whisper"},
        {"ceiling", "borrow"},
        {"shelf", "treasure"},
    };
    for (const auto& [target, instead] : cases) {
        for (const Room room : {Room::Quiet, Room::Noisy}) {
            SCOPED_TRACE(instead + " said for " + target + " " + nameOf(room));
            // Among the competitors, the choice falls on it.
            const std::optional<HeardWord> among = check(target, words, said(instead, room));
            ASSERT_TRUE(among.has_value());
            RecordProperty(instead + " for " + target + " " + nameOf(room) + ": goodness",
                           std::to_string(among->goodness));
            EXPECT_FALSE(among->right) << described(*among);
            EXPECT_EQ(among->heard, instead);
        }

        // Not among them, the target's alignment is too poor.
        const std::optional<HeardWord> unlisted =
            check(target, without(words, instead), said(instead));
        ASSERT_TRUE(unlisted.has_value());
        RecordProperty(instead + " for " + target + " unlisted: goodness",
                       std::to_string(unlisted->goodness));
        EXPECT_FALSE(unlisted->right) << described(*unlisted);
    }
}

TEST_P(SaidByVoice, AWordThatSoundsTheSameDoesNotStandInTheWay) {
    struct Case {
        std::string target;
        std::vector<std::string> competitors;
        std::string said;
    };
    const Case cases[] = {
        {"right", {"write", "Rite", "light", "left", "wright"}, "right"},
        // "read" may also be said as "red" or as "reed": either of them sounds just like it,
        // whichever of them is the target.
        {"reed", {"read", "lead", "road"}, "reed"},
        {"read", {"reed", "red", "lead", "road"}, "reed"},
        {"read", {"reed", "red", "lead", "road"}, "red"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said + " said for " + c.target);
        const std::optional<HeardWord> heard = check(c.target, c.competitors, said(c.said));
        ASSERT_TRUE(heard.has_value());
        RecordProperty(c.said + "_for_" + c.target + "_goodness", std::to_string(heard->goodness));
        EXPECT_TRUE(heard->right) << described(*heard);
        EXPECT_EQ(heard->heard, c.target);
    }
}

TEST_P(SaidByVoice, APhraseIsHeardWhole) {
    const std::vector<std::string> competitors = {"look", "after", "look at", "look for"};
    const std::optional<HeardWord> phrase = check("Look after", competitors, said("look after"));
    ASSERT_TRUE(phrase.has_value());
    RecordProperty("look_after_goodness", std::to_string(phrase->goodness));
    EXPECT_TRUE(phrase->right) << described(*phrase);
    EXPECT_EQ(phrase->heard, "look after");

    // Half of it is not the phrase.
    const std::optional<HeardWord> half = check("look after", competitors, said("look"));
    ASSERT_TRUE(half.has_value());
    EXPECT_FALSE(half->right) << described(*half);
}

INSTANTIATE_TEST_SUITE_P(Voices, SaidByVoice, testing::Values(Voice::Flite, Voice::Espeak),
                         [](const testing::TestParamInfo<Voice>& info) {
                             return nameOf(info.param);
                         });

TEST_F(PronunciationCheckTest, AnInventedWordIsHeardAsTheLetterToSoundRulesSayIt) {
    if (synthesiser(Voice::Flite) == nullptr || !LetterToSound().available()) {
        GTEST_SKIP() << "flite is not installed";
    }
    // flite says a word it does not know by the same rules as the check reads it with.
    const std::vector<std::string> words = listWords("01.txt");
    const std::optional<HeardWord> heard =
        check("blorpington", words, spoken(Voice::Flite, "blorpington"));
    ASSERT_TRUE(heard.has_value());
    RecordProperty("blorpington_goodness", std::to_string(heard->goodness));
    EXPECT_TRUE(heard->right) << described(*heard);

    const std::optional<HeardWord> other =
        check("blorpington", words, spoken(Voice::Flite, "library"));
    ASSERT_TRUE(other.has_value());
    RecordProperty("library_for_blorpington_goodness", std::to_string(other->goodness));
    EXPECT_FALSE(other->right) << described(*other);
}

} // namespace
} // namespace quorvella
