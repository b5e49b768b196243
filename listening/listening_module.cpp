// The listening module: the recogniser, with pocketsphinx and the libraries it brings, loaded from
// beside the executable when 跟读 is first asked for.

#include "listening/pronunciation_check.h"

#include <exception>

extern "C" __attribute__((visibility("default"))) quorvella::WordChecker*
quorvellaMakeWordChecker(std::string* problem) {
    try {
        return new quorvella::PronunciationCheck();
    } catch (const std::exception& error) {
        if (problem != nullptr) {
            *problem = error.what();
        }
        return nullptr;
    }
}
