#pragma once

#include <string>
#include <vector>

namespace StackTrace {
// The calling thread's frames, innermost first (this function left out),
// one readable line each: symbol and offset where the platform knows them,
// else the module and address. Empty where the platform gives no trace.
std::vector<std::string> current(int maxFrames = 64);
} // namespace StackTrace
