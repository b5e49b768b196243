#pragma once
// Opening the listening module, a library beside the executable that holds the recogniser.

#include "listening/word_checker.h"

#include <memory>
#include <stdexcept>

namespace quorvella {

// Loads the module (once; it stays for the rest of the run) and makes its recogniser; throws
// std::runtime_error, saying why, when either cannot be done. Called on the checking thread.
std::unique_ptr<WordChecker> makeWordChecker();

} // namespace quorvella
