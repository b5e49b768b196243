/*
 * Opens the audio library beside the executable on the first lookup and keeps it for the run;
 * openMicrophone and openClipPlayer look up their factory by name and call it, giving nullptr when
 * the library or the function is missing.
 */
#include "speech/audio_module_loader.h"

#include "core/data_folder.h"

#include <QByteArray>
#include <cstdio>
#include <dlfcn.h>

namespace quorvella {

void* audioModuleFunction(const char* name) {
    // A function-local static: the library is opened, or its failure printed, on the first call
    // only, and a failed load is never retried.
    static void* const module = [] {
        const QByteArray path =
            (applicationFolder() + QLatin1String(kAudioModuleFile)).toLocal8Bit();
        void* opened = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        if (opened == nullptr) {
            std::fprintf(stderr,
                         "quorvella: the audio module %s cannot be loaded (%s); nothing is heard "
                         "or recorded\n",
                         path.constData(), dlerror());
        }
        return opened;
    }();
    return module != nullptr ? dlsym(module, name) : nullptr;
}

Microphone* openMicrophone() {
    auto* open = reinterpret_cast<OpenMicrophone>(audioModuleFunction(kOpenMicrophoneFunction));
    return open != nullptr ? open() : nullptr;
}

ClipPlayer* openClipPlayer() {
    auto* open = reinterpret_cast<OpenClipPlayer>(audioModuleFunction(kOpenClipPlayerFunction));
    return open != nullptr ? open() : nullptr;
}

} // namespace quorvella
