/*
 * Flushes every C output stream, runs LeakSanitizer's check in address-sanitized builds, then ends
 * the process at once with the given code.
 */
#include "core/process_end.h"

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define QUORVELLA_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVELLA_LEAK_CHECK 1
#endif
#endif
#ifdef QUORVELLA_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace quorvella {

void endProcess(int code) {
    std::fflush(nullptr);
#ifdef QUORVELLA_LEAK_CHECK
    __lsan_do_leak_check();
#endif
    std::_Exit(code);
}

} // namespace quorvella
