/*
 * Opens flite and its CMU lexicon library at run time and fetches the functions it needs by name.
 * If any step fails, no Api is kept and every pronounce gives nullopt. pronounce looks a word up,
 * copies the phone names out of flite's list and maps them to the model's phones.
 */
#include "listening/letter_to_sound.h"

#include "listening/model_phones.h"

#include <dlfcn.h>
#include <mutex>
#include <vector>

namespace quorvella {

namespace {

template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
    // A symbol the library lacks gives a null pointer, and so false.
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// flite's lexicon is made once per process and never freed, as flite's voices use it.
std::mutex lexiconMutex;

} // namespace

struct LetterToSound::Api {
    void* flite = nullptr;
    void* lexiconLibrary = nullptr;
    void* lexicon = nullptr;
    void* (*lookup)(const void*, const char*, const char*, const void*) = nullptr;
    const char* (*string)(const void*) = nullptr;
    const void* (*car)(const void*) = nullptr;
    const void* (*cdr)(const void*) = nullptr;
    void (*destroy)(void*) = nullptr;

    ~Api() {
        // The libraries stay loaded: the lexicon lives in them for the rest of the process.
    }
};

LetterToSound::LetterToSound() {
    auto api = std::make_unique<Api>();
    // RTLD_GLOBAL makes flite's symbols available to libraries loaded after it, such as the
    // lexicon library opened next.
    api->flite = dlopen("libflite.so.1", RTLD_NOW | RTLD_GLOBAL);
    if (api->flite == nullptr) {
        return;
    }
    api->lexiconLibrary = dlopen("libflite_cmulex.so.1", RTLD_NOW | RTLD_LOCAL);
    void* (*init)() = nullptr;
    if (api->lexiconLibrary == nullptr || !resolve(api->lexiconLibrary, "cmu_lex_init", init) ||
        !resolve(api->flite, "lex_lookup", api->lookup) ||
        !resolve(api->flite, "val_string", api->string) ||
        !resolve(api->flite, "val_car", api->car) || !resolve(api->flite, "val_cdr", api->cdr) ||
        !resolve(api->flite, "delete_val", api->destroy)) {
        return;
    }
    {
        // The lexicon is shared by the whole process, so its creation and every lookup hold the
        // same mutex.
        const std::lock_guard lock(lexiconMutex);
        api->lexicon = init();
    }
    // A null lexicon leaves m_api empty, so available() reports false.
    if (api->lexicon != nullptr) {
        m_api = std::move(api);
    }
}

LetterToSound::~LetterToSound() = default;

std::optional<std::string> LetterToSound::pronounce(const std::string& word) const {
    if (!m_api || word.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> phones;
    {
        const std::lock_guard lock(lexiconMutex);
        void* list = m_api->lookup(m_api->lexicon, word.c_str(), nullptr, nullptr);
        // The result is a linked list in which car gives each phone and cdr the rest. The strings
        // are copied before the list is deleted.
        for (const void* item = list; item != nullptr; item = m_api->cdr(item)) {
            phones.emplace_back(m_api->string(m_api->car(item)));
        }
        if (list != nullptr) {
            m_api->destroy(list);
        }
    }
    // This runs outside the lock. A phone the model lacks, or no phones at all, gives nullopt.
    return modelPronunciation(phones);
}

} // namespace quorvella
