/*
 * Looks up libmpv's C functions by name at run time and hands them over as a complete table or not
 * at all.
 */
#include "media/mpvfunctions.h"

#include "platform/dynamiclibrary.h"

bool MpvFunctions::open(std::string *problem)
{
    void *library = DynamicLibrary::open(TARVELA_MPV_LIBRARY, problem);
    if (!library)
        return false;
    // Filled apart from this object, so a name missing halfway leaves its pointers as they were;
    // as null, if never opened.
    MpvFunctions found;
#define TARVELA_MPV_FIND(name)                                                                                  \
    found.name = reinterpret_cast<decltype(&::name)>(DynamicLibrary::find(library, #name));                 \
    if (!found.name) {                                                                                       \
        *problem = std::string(TARVELA_MPV_LIBRARY " has no ") + #name;                                      \
        return false;                                                                                        \
    }
    // The pointer types come from mpv's headers through decltype, which calls nothing.
    TARVELA_MPV_FUNCTIONS(TARVELA_MPV_FIND)
#undef TARVELA_MPV_FIND
    *this = found;
    return true;
}
