#include "listening/pronunciation_check.h"

#include "listening/end_of_speech.h"
#include "listening/model_phones.h"

#include <pocketsphinx.h>
#include <sphinxbase/jsgf.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

namespace quorvella {

namespace {

constexpr char kModelFolder[] = "/usr/share/pocketsphinx/model/en-us";
constexpr char kTargetSearch[] = "target";
constexpr char kChoiceSearch[] = "choice";
constexpr char kPhoneSearch[] = "phones";
// How quickly confidence rises with goodness about the threshold.
constexpr double kGoodnessScale = 6.0;
// A choice that fell on another word leaves the target at most this likely.
constexpr double kMostConfidenceWhenAnotherWord = 0.3;

std::string joined(const std::vector<std::string>& tokens) {
    std::string text;
    for (const std::string& token : tokens) {
        if (!text.empty()) {
            text += ' ';
        }
        text += token;
    }
    return text;
}

std::string grammar(const std::vector<std::string>& alternatives) {
    std::string text = "#JSGF V1.0;\ngrammar heard;\npublic <heard> = ";
    for (std::size_t i = 0; i < alternatives.size(); ++i) {
        text += (i == 0 ? "" : " | ") + alternatives[i];
    }
    return text + ";\n";
}

// Makes the search name decode the JSGF grammar text, as ps_set_jsgf_string does; that one keeps
// the parsed grammar for good (some kilobytes each time), this one frees it once its FSG is made.
bool setGrammar(ps_decoder_t* decoder, const char* name, const std::string& text) {
    jsgf_t* parsed = jsgf_parse_string(text.c_str(), nullptr);
    if (parsed == nullptr) {
        return false;
    }
    bool set = false;
    if (jsgf_rule_t* rule = jsgf_get_public_rule(parsed)) {
        fsg_model_t* fsg = jsgf_build_fsg(parsed, rule, ps_get_logmath(decoder),
                                          cmd_ln_float32_r(ps_get_config(decoder), "-lw"));
        if (fsg != nullptr) {
            set = ps_set_fsg(decoder, name, fsg) == 0; // the search keeps its own reference
            fsg_model_free(fsg);
        }
    }
    jsgf_grammar_free(parsed);
    return set;
}

// Every way the dictionary lets the words be said one after another, its variants of each word
// ("read" is R EH D and R IY D) taken in turn: at most kMostSayings of them. The words are known.
constexpr std::size_t kMostSayings = 64;
std::vector<std::string> sayings(ps_decoder_t* decoder, const std::vector<std::string>& tokens) {
    std::vector<std::string> said{std::string()};
    for (const std::string& token : tokens) {
        std::vector<std::string> longer;
        // The dictionary names a word's second and later variants "read(2)", "read(3)", ...
        for (int variant = 1;; ++variant) {
            const std::string name =
                variant == 1 ? token : token + '(' + std::to_string(variant) + ')';
            char* phones = ps_lookup_word(decoder, name.c_str());
            if (phones == nullptr) {
                break;
            }
            for (const std::string& start : said) {
                if (longer.size() < kMostSayings) {
                    longer.push_back(start.empty() ? std::string(phones) : start + ' ' + phones);
                }
            }
            ckd_free(phones);
        }
        said = std::move(longer);
    }
    return said;
}

bool soundsLike(const std::vector<std::string>& one, const std::vector<std::string>& other) {
    return std::find_first_of(one.begin(), one.end(), other.begin(), other.end()) != one.end();
}

bool isSpeech(const char* word) {
    const std::string_view name = word;
    return !name.empty() && name[0] != '<' && name[0] != '[' && name != "SIL";
}

// The speech with a quiet room's noise added. A stretch of exact zeros (an input that sends
// digital silence around the word, a synthesised voice's own pauses) throws the recogniser's
// feature normalisation off, and it may then fail to align a word said plainly; the noise of a
// real microphone, far louder than this, is barely changed. The same noise each time, so that a
// recording is always judged alike.
std::vector<std::int16_t> withRoomNoise(const std::int16_t* speech, std::size_t count) {
    constexpr double kRoomNoiseDbfs = -65.0;
    std::mt19937 random(20261213);
    std::normal_distribution<double> noise(0.0, std::pow(10.0, kRoomNoiseDbfs / 20) * 32768);
    std::vector<std::int16_t> heard(speech, speech + count);
    for (std::int16_t& sample : heard) {
        sample = std::int16_t(std::clamp(std::lround(sample + noise(random)), -32768L, 32767L));
    }
    return heard;
}

// The frames (10 ms, as the recogniser's) from the first to the last that sound louder than the
// room, as the end-of-speech detector hears them; none when nothing stands out.
std::optional<std::pair<int, int>> loudFrames(const std::vector<std::int16_t>& speech) {
    EndOfSpeech listener;
    listener.take(speech.data(), speech.size());
    if (listener.state() != EndOfSpeech::State::Speaking &&
        listener.state() != EndOfSpeech::State::Ended) {
        return std::nullopt;
    }
    const int frame = EndOfSpeech::kFrameSamples;
    return std::pair{int(listener.speechStart()) / frame, int(listener.speechEnd()) / frame - 1};
}

// How far the frames from first to last stand above the others, in dB: the word above the
// room's noise around it (the median of the frames outside, so that a breath or a click there
// does not count as the room). Frames are 10 ms, as the recogniser's are.
double signalToNoiseDb(const std::vector<std::int16_t>& speech, int first, int last) {
    constexpr std::size_t kFrame = EndOfSpeech::kFrameSamples;
    const std::size_t frames = speech.size() / kFrame;
    double wordPower = 0;
    std::size_t wordFrames = 0;
    std::vector<double> roomPowers;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const double power = powerOf(speech.data() + frame * kFrame, kFrame);
        if (int(frame) >= first && int(frame) <= last) {
            wordPower += power;
            ++wordFrames;
        } else {
            roomPowers.push_back(power);
        }
    }
    if (wordFrames == 0 || roomPowers.empty()) {
        return 0.0;
    }
    const auto middle = roomPowers.begin() + std::ptrdiff_t(roomPowers.size() / 2);
    std::nth_element(roomPowers.begin(), middle, roomPowers.end());
    const double roomPower = std::max(*middle, 1e-12);
    return 10.0 * std::log10(std::max(wordPower / double(wordFrames), 1e-12) / roomPower);
}

} // namespace

std::optional<std::pair<int, int>> PronunciationCheck::wordFrames(const Pass& aligned) {
    const auto isWord = [](const Segment& segment) { return segment.speech; };
    const auto first = std::find_if(aligned.segments.begin(), aligned.segments.end(), isWord);
    const auto last = std::find_if(aligned.segments.rbegin(), aligned.segments.rend(), isWord);
    if (aligned.hypothesis.empty() || first == aligned.segments.end()) {
        return std::nullopt;
    }
    return std::pair{first->start, last->end};
}

double PronunciationCheck::scoreOver(const Pass& pass, int first, int last) {
    double score = 0;
    for (const Segment& segment : pass.segments) {
        const int inside = std::min(segment.end, last) - std::max(segment.start, first) + 1;
        if (inside > 0) {
            score += double(segment.acousticScore) * inside / (segment.end - segment.start + 1);
        }
    }
    return score;
}

double PronunciationCheck::thresholdFor(double signalToNoiseDb) {
    const double below = std::max(0.0, kQuietRoomDb - signalToNoiseDb);
    return std::max(kGoodnessThreshold - kGoodnessPerDb * below, kLowestThreshold);
}

PronunciationCheck::ModelFiles PronunciationCheck::ModelFiles::installed() {
    const std::string folder = kModelFolder;
    return {folder + "/en-us", folder + "/cmudict-en-us.dict", folder + "/en-us-phone.lm.bin"};
}

PronunciationCheck::PronunciationCheck(const ModelFiles& files) {
    // Context-independent phones make the free phone pass about fifty times quicker, and are
    // what a goodness score compares against.
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", files.acousticModel.c_str(),
                                   "-dict", files.dictionary.c_str(), "-logfn", "/dev/null",
                                   "-allphone_ci", "yes", nullptr);
    if (config == nullptr) {
        throw std::runtime_error("the recogniser's settings were refused");
    }
    m_decoder = ps_init(config);
    cmd_ln_free_r(config);
    if (m_decoder == nullptr) {
        throw std::runtime_error("the speech model could not be loaded from " +
                                 files.acousticModel);
    }
    if (ps_set_allphone_file(m_decoder, kPhoneSearch, files.phoneModel.c_str()) != 0) {
        ps_free(m_decoder);
        throw std::runtime_error("the phone model could not be loaded from " + files.phoneModel);
    }
}

PronunciationCheck::~PronunciationCheck() {
    ps_free(m_decoder);
}

bool PronunciationCheck::knows(const std::string& token) {
    if (char* phones = ps_lookup_word(m_decoder, token.c_str())) {
        ckd_free(phones);
        return true;
    }
    const std::optional<std::string> phones = m_letterToSound.pronounce(token);
    return phones && ps_add_word(m_decoder, token.c_str(), phones->c_str(), FALSE) >= 0;
}

std::optional<std::string> PronunciationCheck::pronunciation(std::string_view word) {
    const std::vector<std::string> tokens = spokenTokens(word);
    if (tokens.empty()) {
        return std::nullopt;
    }
    std::string phones;
    for (const std::string& token : tokens) {
        if (!knows(token)) {
            return std::nullopt;
        }
        char* said = ps_lookup_word(m_decoder, token.c_str());
        if (said == nullptr) {
            return std::nullopt;
        }
        if (!phones.empty()) {
            phones += ' ';
        }
        phones += said;
        ckd_free(said);
    }
    return phones;
}

PronunciationCheck::Pass PronunciationCheck::decode(const char* search, const std::int16_t* speech,
                                                    std::size_t count) {
    Pass pass;
    if (ps_set_search(m_decoder, search) != 0 || ps_start_utt(m_decoder) != 0) {
        return pass;
    }
    ps_process_raw(m_decoder, speech, count, FALSE, TRUE);
    ps_end_utt(m_decoder);
    int32 score = 0;
    const char* hypothesis = ps_get_hyp(m_decoder, &score);
    if (hypothesis == nullptr) {
        return pass;
    }
    pass.hypothesis = hypothesis;
    for (ps_seg_t* segment = ps_seg_iter(m_decoder); segment != nullptr;
         segment = ps_seg_next(segment)) {
        Segment part;
        int32 acoustic = 0;
        int32 language = 0;
        int32 backoff = 0;
        ps_seg_prob(segment, &acoustic, &language, &backoff);
        part.acousticScore = acoustic;
        ps_seg_frames(segment, &part.start, &part.end);
        part.speech = isSpeech(ps_seg_word(segment));
        pass.segments.push_back(part);
    }
    return pass;
}

std::optional<HeardWord> PronunciationCheck::check(std::string_view target,
                                                   const std::vector<std::string>& competitors,
                                                   const std::int16_t* speech, std::size_t count) {
    const std::optional<std::string> targetPhones = pronunciation(target);
    if (!targetPhones) {
        return std::nullopt;
    }
    const std::string targetWords = joined(spokenTokens(target));
    const std::vector<std::string> targetSayings = sayings(m_decoder, spokenTokens(target));
    std::vector<std::string> choice{targetWords};
    for (const std::string& competitor : competitors) {
        if (choice.size() > kMostCompetitors) {
            break;
        }
        const std::string words = joined(spokenTokens(competitor));
        if (words.empty() || std::find(choice.begin(), choice.end(), words) != choice.end()) {
            continue;
        }
        // A competitor said just as one of the target's variants is would be heard as often as
        // the target itself.
        if (pronunciation(competitor) &&
            !soundsLike(sayings(m_decoder, spokenTokens(competitor)), targetSayings)) {
            choice.push_back(words);
        }
    }
    if (!setGrammar(m_decoder, kTargetSearch, grammar({targetWords})) ||
        !setGrammar(m_decoder, kChoiceSearch, grammar(choice))) {
        return std::nullopt;
    }

    const std::vector<std::int16_t> heardInRoom = withRoomNoise(speech, count);
    const Pass chosen = decode(kChoiceSearch, heardInRoom.data(), heardInRoom.size());
    const Pass aligned = decode(kTargetSearch, heardInRoom.data(), heardInRoom.size());
    const Pass phones = decode(kPhoneSearch, heardInRoom.data(), heardInRoom.size());

    HeardWord heard;
    heard.heard = chosen.hypothesis;
    // A goodness of pronunciation: how much worse the target's phones, laid over the
    // recording, explain it than the phones that explain it best, per frame of the target's
    // alignment. The frames compared are the target's and those the learner spoke in: the room's
    // noise around the word, which the free phones fit better than the alignment's silence does,
    // weighs nothing, while an alignment that squeezes the target into a corner of what was said
    // pays for the rest, and pays per frame of what it squeezed. A segment that runs over the edge
    // counts for the part inside.
    const std::optional<std::pair<int, int>> targetFrames = wordFrames(aligned);
    if (!targetFrames) {
        heard.goodness = kNotAligned;
    } else {
        auto [first, last] = *targetFrames;
        if (const std::optional<std::pair<int, int>> spoken = loudFrames(heardInRoom)) {
            first = std::min(first, spoken->first);
            last = std::max(last, spoken->second);
        }
        heard.goodness = (scoreOver(aligned, first, last) - scoreOver(phones, first, last)) /
                         double(targetFrames->second - targetFrames->first + 1);
        heard.signalToNoiseDb = signalToNoiseDb(heardInRoom, first, last);
    }
    heard.threshold = thresholdFor(heard.signalToNoiseDb);
    double confidence =
        1.0 / (1.0 + std::exp(-(heard.goodness - heard.threshold) / kGoodnessScale));
    if (chosen.hypothesis != targetWords) {
        confidence = std::min(confidence, kMostConfidenceWhenAnotherWord);
    }
    heard.confidence = confidence;
    heard.right = chosen.hypothesis == targetWords && heard.goodness >= heard.threshold;
    return heard;
}

} // namespace quorvella
