#pragma once

// What the framework does for a standalone application, and a virtual X server's window
// manager would do, but a test or benchmark process has to do for itself, before the
// framework opens its own connection to the display:
//
// - Xlib thread support. The framework turns it on only for standalone applications, yet the
//   OpenGL render thread and the message thread share one display connection.
// - Non-fatal X errors. A standalone application ignores protocol errors (a query on a window
//   that was destroyed a moment earlier, say); Xlib's default handler ends the process instead.
// - The window-manager atoms. A freshly started X server knows none of them until a client
//   interns them, and the framework looks them up only if they exist: a window's protocol
//   list would then be set under atom 0, which the server rejects fatally.

#include <dlfcn.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

namespace testing_support
{
inline void prepareX11()
{
    static void* display = nullptr; // kept open: a server that loses its last client forgets every atom

    if (display != nullptr || std::getenv ("DISPLAY") == nullptr)
        return;

    void* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (x11 == nullptr)
        return;

    using InitThreads = int (*)();
    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*) (void*, const char*, int);
    using ErrorHandler = int (*) (void*, void*);
    using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

    auto initThreads = (InitThreads) dlsym (x11, "XInitThreads");
    auto openDisplay = (OpenDisplay) dlsym (x11, "XOpenDisplay");
    auto internAtom = (InternAtom) dlsym (x11, "XInternAtom");
    auto setErrorHandler = (SetErrorHandler) dlsym (x11, "XSetErrorHandler");

    if (initThreads == nullptr || openDisplay == nullptr || internAtom == nullptr || setErrorHandler == nullptr)
        return;

    initThreads(); // must come before any other Xlib call of the process
    setErrorHandler ([] (void*, void*) { return 0; });
    display = openDisplay (nullptr);

    if (display != nullptr)
        for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                  "WM_CHANGE_STATE", "WM_STATE" })
            internAtom (display, name, 0);
}

// Mesa's software driver keeps allocations in its own globals and is unloaded at exit, before
// the leak check runs: its blocks would then look leaked and their stacks unnamed. Keeping
// it mapped lets the leak check see them as reachable (and name the driver if they are not).
inline void keepGLDriverLoaded()
{
    const char* folder = std::getenv ("LIBGL_DRIVERS_PATH");
    const std::string path = std::string (folder != nullptr ? folder : "/usr/lib/x86_64-linux-gnu/dri") + "/swrast_dri.so";
    dlopen (path.c_str(), RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
}
} // namespace testing_support
