// Set-up of the display side of the view tests, done before main and hence before the
// framework connects to the X server or loads the OpenGL driver.

#include "X11Setup.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace
{
const bool x11Prepared = (view_testing::prepareX11(), true);

// Mesa's software driver keeps allocations in its own globals and is unloaded at exit, before
// the leak check runs: its blocks would then look leaked and their stacks unnamed. Keeping
// it mapped lets the leak check see them as reachable (and name the driver if they are not).
const bool driverPinned = []
{
    const char* folder = std::getenv ("LIBGL_DRIVERS_PATH");
    const std::string path = std::string (folder != nullptr ? folder : "/usr/lib/x86_64-linux-gnu/dri") + "/swrast_dri.so";
    dlopen (path.c_str(), RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    return true;
}();
} // namespace
