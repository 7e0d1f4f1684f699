#pragma once

#include <string>

// A shared library opened by name at run time: dlopen, or LoadLibrary on
// Windows. Never closed: what it starts may live until the process ends.
namespace DynamicLibrary {
// The library, or null with the reason in *problem.
void *open(const char *name, std::string *problem);
// The named symbol of an opened library, or null.
void *find(void *library, const char *symbol);
} // namespace DynamicLibrary
