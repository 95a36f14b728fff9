#pragma once

// A freshly started X server (such as the virtual one the tests run on) knows none of the
// window-manager atoms until some client interns them, and the framework looks them up
// only if they exist: a window's protocol list would then be set under atom 0, which the
// server rejects fatally. Interning them before the framework opens its own connection
// makes the server look as it does under any window manager.

#include <dlfcn.h>

#include <cstdlib>
#include <initializer_list>

namespace view_testing
{
inline void internWindowManagerAtoms()
{
    static void* display = nullptr; // kept open: a server that loses its last client forgets every atom

    if (display != nullptr || std::getenv ("DISPLAY") == nullptr)
        return;

    void* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (x11 == nullptr)
        return;

    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*) (void*, const char*, int);

    auto openDisplay = (OpenDisplay) dlsym (x11, "XOpenDisplay");
    auto internAtom = (InternAtom) dlsym (x11, "XInternAtom");

    if (openDisplay == nullptr || internAtom == nullptr)
        return;

    display = openDisplay (nullptr);

    if (display != nullptr)
        for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                  "WM_CHANGE_STATE", "WM_STATE" })
            internAtom (display, name, 0);
}
} // namespace view_testing
