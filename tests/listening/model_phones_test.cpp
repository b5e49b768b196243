// Words of the course as the recogniser's dictionary spells them, and a letter-to-sound
// lexicon's phones in the model's phone set.

#include "listening/model_phones.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvella {
namespace {

using Tokens = std::vector<std::string>;

struct TokenCase {
    const char* word;
    Tokens tokens;
};

TEST(SpokenTokens, SplitsAndLowersWhatCanBeSaid) {
    const TokenCase cases[] = {
        {"library", {"library"}},
        {"  Look after ", {"look", "after"}},
        {"well-known", {"well", "known"}},
        {"GOOD-BYE!", {"good", "bye"}},
        {"don't", {"don't"}},
        {"rock 'n' roll", {"rock", "n", "roll"}},
        {"'quoted'", {"quoted"}},
        {"o'clock", {"o'clock"}},
        {"A4 paper", {"a", "paper"}},
        {"look (after)", {"look", "after"}},
        // A mark between English words of a note parts them, as a space does.
        {"look/看", {"look"}},
        // A letter with a mark is its plain letter: the dictionary spells the word without it.
        {"café", {"cafe"}},
        {"Naïve", {"naive"}},
        {"Fiancée", {"fiancee"}},
        {"encyclopædia", {"encyclopaedia"}},
        {"straße", {"strasse"}},
        {"", {}},
        {"   ", {}},
        {"123", {}},
        {"你好", {}},
        {"'", {}},
        {"''--''", {}},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(spokenTokens(c.word), c.tokens);
    }
}

TEST(SpokenTokens, BrokenUtf8IsNoLetter) {
    // A lead byte of a letter with a mark, cut off or followed by something else, parts words
    // and reads nothing past the end.
    const std::string cut = "caf\xC3";
    EXPECT_EQ(spokenTokens(cut), Tokens{"caf"});
    EXPECT_EQ(spokenTokens("caf\xC3X"), (Tokens{"caf", "x"}));
    EXPECT_EQ(spokenTokens("\xA9\xFF"), Tokens{});
}

struct PhoneCase {
    std::vector<std::string> phones;
    std::optional<std::string> said;
};

TEST(ModelPronunciation, TakesLexiconPhonesIntoTheModelSet) {
    const PhoneCase cases[] = {
        // Stress goes, phones are spelt as the model spells them.
        {{"l", "ay1", "b", "r", "eh2", "r", "iy0"}, "L AY B R EH R IY"},
        {{"AE1", "P", "AH0", "L"}, "AE P AH L"},
        // Pauses and silence are dropped wherever they are.
        {{"pau", "ax0", "b", "aw1", "t", "pau"}, "AH B AW T"},
        {{"sil", "hh", "ay1", "sil"}, "HH AY"},
        // Reduced vowels and syllabic consonants become the model's.
        {{"b", "ah1", "t", "ax0"}, "B AH T AH"},
        {{"b", "ah1", "t", "axr0"}, "B AH T ER"},
        {{"r", "ix0", "t"}, "R IH T"},
        {{"d", "ux1"}, "D UW"},
        {{"w", "ih1", "nx"}, "W IH N"},
        {{"l", "ey1", "b", "el0"}, "L EY B AH L"},
        {{"b", "ah1", "t", "en0"}, "B AH T AH N"},
        {{"s", "ih1", "z", "em0"}, "S IH Z AH M"},
        // Every phone the model has passes through.
        {{"aa", "ae", "ah", "ao", "aw", "ay", "b",  "ch", "d", "dh", "eh", "er", "ey",
          "f",  "g",  "hh", "ih", "iy", "jh", "k",  "l",  "m", "n",  "ng", "ow", "oy",
          "p",  "r",  "s",  "sh", "t",  "th", "uh", "uw", "v", "w",  "y",  "z",  "zh"},
         "AA AE AH AO AW AY B CH D DH EH ER EY F G HH IH IY JH K L M N NG OW OY P R S SH T TH UH "
         "UW "
         "V W Y Z ZH"},
        // Nothing said.
        {{}, std::nullopt},
        {{"pau"}, std::nullopt},
        {{"pau", "sil", "pau"}, std::nullopt},
        // A phone the model lacks spoils the whole word.
        {{"k", "q", "t"}, std::nullopt},
        {{"dx"}, std::nullopt},
        {{"h#"}, std::nullopt},
        {{"ae-"}, std::nullopt},
        {{"a e"}, std::nullopt},
        {{"k", "ae1", "t", "xx"}, std::nullopt},
    };
    for (const PhoneCase& c : cases) {
        std::string listed;
        for (const std::string& phone : c.phones) {
            listed += phone + ' ';
        }
        SCOPED_TRACE("phones: " + listed);
        EXPECT_EQ(modelPronunciation(c.phones), c.said);
    }
}

} // namespace
} // namespace quorvella
