#pragma once
// Whether a recording of the learner is the word they were asked to say: the recogniser as the
// rest of the program sees it. The recogniser and its libraries live in a module beside the
// executable, loaded when 跟读 is first asked for (listening_module.h), so that they cost
// nothing at start-up.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvella {

struct HeardWord {
    bool right = false;
    // How sure the check is that the target was said, 0 to 1; at least 0.5 exactly when right.
    double confidence = 0;
    // What the recogniser heard among the target and its competitors, words in small letters;
    // empty when it heard none of them.
    std::string heard;
    // How well the target's phones explain what was said against the free phones, per frame of
    // the target's alignment (0 as well as they do, below 0 worse).
    double goodness = 0;
    // The goodness the target needed: lower when the room's noise is near the word's loudness,
    // which lowers the goodness of every word, said right or not.
    double threshold = 0;
    // How far the word stood above the room's noise, in dB.
    double signalToNoiseDb = 0;
};

class WordChecker {
public:
    static constexpr int kRate = 16000;
    // At most this many competitors take part; the first ones given are taken.
    static constexpr std::size_t kMostCompetitors = 60;

    virtual ~WordChecker() = default;

    // Checks speech (16 kHz mono, with a little quiet around it) against target. competitors are
    // the words the learner might have said instead, nearest first. Empty when the target cannot
    // be said.
    virtual std::optional<HeardWord> check(std::string_view target,
                                           const std::vector<std::string>& competitors,
                                           const std::int16_t* speech, std::size_t count) = 0;
};

// The module's one function: makes the recogniser, loading its model; nullptr, with why in
// problem, when it cannot.
using MakeWordChecker = WordChecker* (*)(std::string* problem);
inline constexpr char kListeningModuleFile[] = "libquorvella_listening.so";
inline constexpr char kMakeWordCheckerFunction[] = "quorvellaMakeWordChecker";

} // namespace quorvella
