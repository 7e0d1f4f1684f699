/*
 * Sets or clears a keep-awake request on the calling Windows thread, so the thread that took it
 * has to release it.
 */
#include "platform/displayawake.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace DisplayAwake {

#ifdef _WIN32

bool available()
{
    return true;
}

bool hold(bool held)
{
    const EXECUTION_STATE wanted = held ? ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED : ES_CONTINUOUS;
    return SetThreadExecutionState(wanted) != 0;
}

#else

bool available()
{
    return false;
}

bool hold(bool)
{
    return false;
}

#endif

} // namespace DisplayAwake
