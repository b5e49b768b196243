#pragma once
// How the program and its window tests end: with their own objects gone, without the static
// destructors of the libraries they loaded. What runs then is left to those libraries.

namespace quorvella {

// Ends the process with code, its output flushed, without running the libraries' static
// destructors: Qt Multimedia's PulseAudio engine, torn down at exit, races with its own mainloop
// thread and now and then aborts the process inside libpulse (an assertion in pa_pdispatch_run
// or mainloop_io_free) after all the work is done. A build with LeakSanitizer looks for leaks
// first, as it would at exit.
[[noreturn]] void endProcess(int code);

} // namespace quorvella
