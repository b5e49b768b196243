#pragma once
// Whether a recording of the learner is the word they were asked to say. pocketsphinx's US
// English model hears it three ways: as one word of a choice of the target and its competitors
// (the other words of the list), as the target alone (a forced alignment), and as any sequence of
// phones. The target is heard when the choice falls on it and its alignment scores, per frame of
// speech, not far below the free phones (a goodness-of-pronunciation score). Words the model's
// dictionary lacks are said by flite's letter-to-sound rules.

#include "listening/letter_to_sound.h"
#include "listening/word_checker.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ps_decoder_s;

namespace quorvella {

class PronunciationCheck final : public WordChecker {
public:
    struct ModelFiles {
        std::string acousticModel;
        std::string dictionary;
        std::string phoneModel;
        // The model the pocketsphinx-en-us package installs.
        static ModelFiles installed();
    };

    // Below this goodness, the target is not heard even when the choice falls on it: in a quiet
    // room, with the word at least kQuietRoomDb above the noise. Each dB less lowers it by
    // kGoodnessPerDb, to at most kLowestThreshold.
    static constexpr double kGoodnessThreshold = -33.0;
    static constexpr double kQuietRoomDb = 30.0;
    static constexpr double kGoodnessPerDb = 0.5;
    static constexpr double kLowestThreshold = -40.0;
    static double thresholdFor(double signalToNoiseDb);

    // Loads the model (a few hundred milliseconds); throws std::runtime_error when it cannot.
    explicit PronunciationCheck(const ModelFiles& files = ModelFiles::installed());
    ~PronunciationCheck() override;
    PronunciationCheck(const PronunciationCheck&) = delete;
    PronunciationCheck& operator=(const PronunciationCheck&) = delete;

    // The model's pronunciation of a word or phrase, its words' phones one after another;
    // empty when some part of it cannot be said.
    std::optional<std::string> pronunciation(std::string_view word);

    // Competitors that are the target, sound just like it, or cannot be said are left out.
    std::optional<HeardWord> check(std::string_view target,
                                   const std::vector<std::string>& competitors,
                                   const std::int16_t* speech, std::size_t count) override;

private:
    struct Segment {
        int start = 0; // frames, both ends included
        int end = 0;
        long long acousticScore = 0;
        bool speech = false;
    };
    struct Pass {
        std::string hypothesis;
        std::vector<Segment> segments;
    };
    // The goodness when the target could not be laid over the recording at all.
    static constexpr double kNotAligned = -1000.0;
    Pass decode(const char* search, const std::int16_t* speech, std::size_t count);
    // The frames of the target's words in the alignment, first and last; none when the target
    // could not be laid over the recording.
    static std::optional<std::pair<int, int>> wordFrames(const Pass& aligned);
    // The acoustic score of the pass's segments over the frames first to last, a segment that
    // runs over the edge counted for the part inside.
    static double scoreOver(const Pass& pass, int first, int last);
    bool knows(const std::string& token);

    ps_decoder_s* m_decoder = nullptr;
    LetterToSound m_letterToSound;
};

} // namespace quorvella
