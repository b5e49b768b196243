#pragma once
// Pronunciations of words the recogniser's dictionary lacks, from flite's US English lexicon and
// its letter-to-sound rules, in the model's phones. flite is opened at run time, as the speech
// engine opens it; without it, such words have no pronunciation.

#include <memory>
#include <optional>
#include <string>

namespace quorvella {

class LetterToSound final {
public:
    LetterToSound();
    ~LetterToSound();
    LetterToSound(const LetterToSound&) = delete;
    LetterToSound& operator=(const LetterToSound&) = delete;

    bool available() const { return m_api != nullptr; }
    // The model's pronunciation of one word of small letters ("AH B R AA G EY T"); empty when
    // flite is missing or says the word with a phone the model lacks.
    std::optional<std::string> pronounce(const std::string& word) const;

private:
    struct Api;
    std::unique_ptr<Api> m_api;
};

} // namespace quorvella
