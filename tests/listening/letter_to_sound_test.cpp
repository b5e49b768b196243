// Pronunciations from flite's US English lexicon and letter-to-sound rules, in the model's
// phones: for words of the lexicon and for words no dictionary has.

#include "listening/letter_to_sound.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <thread>

namespace quorvella {
namespace {

const std::set<std::string> kModelPhones = {
    "AA", "AE", "AH", "AO", "AW", "AY", "B",  "CH", "D", "DH", "EH", "ER", "EY",
    "F",  "G",  "HH", "IH", "IY", "JH", "K",  "L",  "M", "N",  "NG", "OW", "OY",
    "P",  "R",  "S",  "SH", "T",  "TH", "UH", "UW", "V", "W",  "Y",  "Z",  "ZH"};

std::vector<std::string> phonesOf(const std::string& pronunciation) {
    std::istringstream in(pronunciation);
    std::vector<std::string> phones;
    for (std::string phone; in >> phone;) {
        phones.push_back(phone);
    }
    return phones;
}

class LetterToSoundTest : public testing::Test {
protected:
    void SetUp() override {
        if (!sounds.available()) {
            GTEST_SKIP() << "flite's lexicon (libflite_cmulex) is not installed";
        }
    }
    LetterToSound sounds;
};

TEST_F(LetterToSoundTest, LexiconWordsComeOutAsTheModelsDictionarySaysThem) {
    // flite's lexicon gives these with stress and reduced vowels; the model's dictionary has
    // them as here.
    const std::pair<const char*, const char*> cases[] = {
        {"library", "L AY B R EH R IY"},
        {"umbrella", "AH M B R EH L AH"},
        {"thunder", "TH AH N D ER"},
        {"village", "V IH L AH JH"},
    };
    for (const auto& [word, said] : cases) {
        SCOPED_TRACE(word);
        EXPECT_EQ(sounds.pronounce(word), said);
    }
}

TEST_F(LetterToSoundTest, InventedWordsAreSaidInTheModelsPhones) {
    for (const char* word : {"blorpington", "zindelfrax", "quorvella", "mcgrubbin", "x"}) {
        SCOPED_TRACE(word);
        const std::optional<std::string> said = sounds.pronounce(word);
        ASSERT_TRUE(said.has_value());
        const std::vector<std::string> phones = phonesOf(*said);
        EXPECT_GE(phones.size(), 1u);
        for (const std::string& phone : phones) {
            EXPECT_TRUE(kModelPhones.contains(phone)) << phone << " in " << *said;
        }
        // The rules are the same each time.
        EXPECT_EQ(sounds.pronounce(word), said);
    }
    // The rules read the letters: a word that starts so starts with these sounds.
    const std::optional<std::string> blorp = sounds.pronounce("blorpington");
    ASSERT_TRUE(blorp.has_value());
    EXPECT_EQ(blorp->rfind("B L", 0), 0u) << *blorp;
}

TEST_F(LetterToSoundTest, NothingToSayHasNoPronunciation) {
    EXPECT_EQ(sounds.pronounce(""), std::nullopt);
}

TEST_F(LetterToSoundTest, SeveralAtOnceShareTheLexicon) {
    const std::optional<std::string> before = sounds.pronounce("blorpington");
    {
        LetterToSound other;
        ASSERT_TRUE(other.available());
        EXPECT_EQ(other.pronounce("blorpington"), before);
    }
    // The other one's end leaves the lexicon as it was.
    EXPECT_EQ(sounds.pronounce("blorpington"), before);

    // Two threads asking at once get what one gets alone.
    const std::optional<std::string> zindel = sounds.pronounce("zindelfrax");
    std::vector<std::optional<std::string>> firstHeard(200);
    std::vector<std::optional<std::string>> secondHeard(200);
    LetterToSound second;
    std::thread first([&] {
        for (auto& said : firstHeard) {
            said = sounds.pronounce("blorpington");
        }
    });
    for (auto& said : secondHeard) {
        said = second.pronounce("zindelfrax");
    }
    first.join();
    for (std::size_t i = 0; i < firstHeard.size(); ++i) {
        ASSERT_EQ(firstHeard[i], before) << i;
        ASSERT_EQ(secondHeard[i], zindel) << i;
    }
}

} // namespace
} // namespace quorvella
