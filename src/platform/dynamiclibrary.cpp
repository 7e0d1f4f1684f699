/*
 * Opens shared libraries and finds their symbols; find() answers null for a null library, so a
 * failed open() can be passed straight on.
 */
#include "platform/dynamiclibrary.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace DynamicLibrary {

void *open(const char *name, std::string *problem)
{
#ifdef _WIN32
    HMODULE library = LoadLibraryA(name);
    if (!library && problem)
        *problem = "cannot load " + std::string(name) + " (error " + std::to_string(GetLastError()) + ")";
    return reinterpret_cast<void *>(library);
#else
    // RTLD_NOW makes a library with an unresolved function fail here, not at a later call;
    // RTLD_LOCAL keeps its symbols from libraries loaded afterwards.
    void *library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library && problem) {
        const char *reason = dlerror();
        *problem = reason ? reason : "cannot load " + std::string(name);
    }
    return library;
#endif
}

void *find(void *library, const char *symbol)
{
    if (!library)
        return nullptr;
#ifdef _WIN32
    return reinterpret_cast<void *>(GetProcAddress(reinterpret_cast<HMODULE>(library), symbol));
#else
    return dlsym(library, symbol);
#endif
}

} // namespace DynamicLibrary
