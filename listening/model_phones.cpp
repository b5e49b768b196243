#include "listening/model_phones.h"

#include <array>
#include <cctype>
#include <utility>

namespace quorvella {

namespace {

// The 39 phones of the US English model.
constexpr std::array<std::string_view, 39> kModelPhones = {
    "AA", "AE", "AH", "AO", "AW", "AY", "B",  "CH", "D", "DH", "EH", "ER", "EY",
    "F",  "G",  "HH", "IH", "IY", "JH", "K",  "L",  "M", "N",  "NG", "OW", "OY",
    "P",  "R",  "S",  "SH", "T",  "TH", "UH", "UW", "V", "W",  "Y",  "Z",  "ZH"};

// Lexicon phones that the model says otherwise.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kOtherPhones = {{
    {"AX", "AH"},
    {"AXR", "ER"},
    {"IX", "IH"},
    {"UX", "UW"},
    {"NX", "N"},
    {"EL", "AH L"},
    {"EM", "AH M"},
    {"EN", "AH N"},
}};

// The letters of Latin-1 (U+00C0 to U+00FF) as the dictionary spells them: a letter with a mark
// is its plain letter ("café" is "cafe"), a joined one its letters; × and ÷ are no letters.
constexpr std::array<std::string_view, 64> kPlainLetters = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",  // À-Ï
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss", // Ð-ß
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",  // à-ï
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y",  // ð-ÿ
};

// The plain letters of the Latin-1 letter whose UTF-8 starts at word[at] (two bytes); empty when
// none starts there.
std::string_view plainLetters(std::string_view word, std::size_t at) {
    if (at + 1 >= word.size() || static_cast<unsigned char>(word[at]) != 0xC3) {
        return {};
    }
    const auto second = static_cast<unsigned char>(word[at + 1]);
    return second >= 0x80 && second <= 0xBF ? kPlainLetters[second - 0x80] : std::string_view();
}

bool isModelPhone(std::string_view phone) {
    for (std::string_view known : kModelPhones) {
        if (known == phone) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<std::string> spokenTokens(std::string_view word) {
    std::vector<std::string> tokens;
    std::string token;
    const auto finish = [&] {
        // An apostrophe that opens or closes a token is a quotation mark, not part of the word.
        while (!token.empty() && token.back() == '\'') {
            token.pop_back();
        }
        const auto first = token.find_first_not_of('\'');
        if (first != std::string::npos) {
            tokens.push_back(token.substr(first));
        }
        token.clear();
    };
    for (std::size_t at = 0; at < word.size(); ++at) {
        const char c = word[at];
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && std::isalpha(byte)) {
            token += char(std::tolower(byte));
        } else if (c == '\'' && !token.empty()) {
            token += c;
        } else if (const std::string_view plain = plainLetters(word, at); !plain.empty()) {
            token += plain;
            ++at;
        } else {
            finish();
        }
    }
    finish();
    return tokens;
}

std::optional<std::string> modelPronunciation(const std::vector<std::string>& phones) {
    std::string pronunciation;
    for (const std::string& phone : phones) {
        std::string name;
        for (const char c : phone) {
            const auto byte = static_cast<unsigned char>(c);
            if (std::isalpha(byte)) {
                name += char(std::toupper(byte));
            } else if (!std::isdigit(byte)) {
                return std::nullopt;
            }
        }
        if (name == "PAU" || name == "SIL" || name.empty()) {
            continue;
        }
        std::string_view said = name;
        for (const auto& [lexicon, model] : kOtherPhones) {
            if (lexicon == name) {
                said = model;
            }
        }
        if (said == name && !isModelPhone(said)) {
            return std::nullopt;
        }
        if (!pronunciation.empty()) {
            pronunciation += ' ';
        }
        pronunciation += said;
    }
    if (pronunciation.empty()) {
        return std::nullopt;
    }
    return pronunciation;
}

} // namespace quorvella
