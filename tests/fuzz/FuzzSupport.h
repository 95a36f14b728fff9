#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace fuzz_support
{
/** The presets folder and the session log live under HOME, and the processor creates
    them; a fuzzer must never do that in a real user's home. */
inline void requireThrowawayHome()
{
    const char* home = std::getenv ("HOME");
    const auto* account = ::getpwuid (::getuid());

    if (home == nullptr || *home == 0
        || (account != nullptr && account->pw_dir != nullptr && std::strcmp (home, account->pw_dir) == 0))
    {
        std::fprintf (stderr, "Set HOME to a temporary folder before running this fuzzer.\n");
        std::exit (2);
    }
}

inline void initialiseJuce()
{
    static juce::ScopedJuceInitialiser_GUI* initialiser = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (initialiser);
}

/** Stops the run with a message libFuzzer reports as a crash. */
[[noreturn]] inline void fail (const char* what)
{
    std::fprintf (stderr, "invariant broken: %s\n", what);
    std::abort();
}

/** Two records hold the same values: same properties in the same order, numbers equal as
    numbers (NaN equal to NaN), everything else equal as text. */
inline bool sameRecord (const juce::ValueTree& a, const juce::ValueTree& b)
{
    if (a.getType() != b.getType() || a.getNumProperties() != b.getNumProperties())
        return false;

    for (int i = 0; i < a.getNumProperties(); ++i)
    {
        const auto key = a.getPropertyName (i);
        if (key != b.getPropertyName (i))
            return false;

        const auto& x = a[key];
        const auto& y = b[key];

        if (x.isDouble() && y.isDouble())
        {
            const auto dx = (double) x, dy = (double) y;
            if (! (dx == dy || (std::isnan (dx) && std::isnan (dy))))
                return false;
        }
        else if (x.isDouble() || y.isDouble() || x.toString() != y.toString())
        {
            return false;
        }
    }

    return true;
}
} // namespace fuzz_support
