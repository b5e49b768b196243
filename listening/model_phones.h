#pragma once
// Words as the recogniser's dictionary spells them, and pronunciations brought into its phone set.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvella {

// The dictionary words a word or phrase of the course is said as, in small letters: "Look after"
// is "look" "after", "well-known" is "well" "known", "don't" stays whole, "café" is "cafe". Empty
// when nothing of it can be said (digits, signs, Chinese).
std::vector<std::string> spokenTokens(std::string_view word);

// The recogniser's pronunciation ("AH L AY K") of phones from a letter-to-sound lexicon in the
// CMU phone set, spelt in small letters with or without stress ("ax", "ae1", "pau"): stress goes,
// reduced vowels and syllabic consonants become the model's ("ax" is AH, "el" is AH L), pauses are
// dropped. Empty when a phone is not one the model knows, or nothing is left.
std::optional<std::string> modelPronunciation(const std::vector<std::string>& phones);

} // namespace quorvella
