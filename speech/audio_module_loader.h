#pragma once
// The audio module, a library beside the executable, opened when sound is first played or
// recorded, and kept for the rest of the run.

#include "speech/audio_device.h"

namespace quorvella {

// The module's function of that name; nullptr, said once on stderr, when the module cannot be
// loaded or lacks it.
void* audioModuleFunction(const char* name);

// The module's devices, or nullptr when the module is missing or the machine has no such device.
Microphone* openMicrophone();
ClipPlayer* openClipPlayer();

} // namespace quorvella
