/*
 * Loads the listening module once per process under a mutex and caches either its factory function
 * or the reason loading failed. Every call then asks the factory for a new checker. A null result
 * becomes an exception carrying the factory's message.
 */
#include "listening/listening_module.h"

#include "core/data_folder.h"

#include <QByteArray>
#include <dlfcn.h>
#include <mutex>

namespace quorvella {

std::unique_ptr<WordChecker> makeWordChecker() {
    static std::mutex opening;
    static MakeWordChecker make = nullptr;
    static std::string openProblem;
    {
        const std::lock_guard lock(opening);
        // A failure is remembered, so later calls throw the same message without trying to load
        // again. The module is never closed.
        if (make == nullptr && openProblem.empty()) {
            const QByteArray path =
                (applicationFolder() + QLatin1String(kListeningModuleFile)).toLocal8Bit();
            void* module = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
            void* function = module != nullptr ? dlsym(module, kMakeWordCheckerFunction) : nullptr;
            if (function == nullptr) {
                // dlerror reports the failure of whichever of dlopen or dlsym returned null.
                const char* why = dlerror();
                openProblem = "the listening module " + path.toStdString() + " cannot be loaded (" +
                              (why != nullptr ? why : "no checker") + ")";
            } else {
                make = reinterpret_cast<MakeWordChecker>(function);
            }
        }
        if (make == nullptr) {
            throw std::runtime_error(openProblem);
        }
    }
    std::string problem;
    std::unique_ptr<WordChecker> checker(make(&problem));
    if (!checker) {
        throw std::runtime_error(problem);
    }
    return checker;
}

} // namespace quorvella
