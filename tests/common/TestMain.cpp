#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "common/X11Setup.h"

#include <cstdlib>
#include <cstring>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Listing the tests needs neither JUCE nor a display.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp (argv[i], "--gtest_list_tests") == 0)
            return RUN_ALL_TESTS();

    // Windows of the view and editor tests go onto a bare X server; the display has to be
    // ready for them before the framework connects to it.
    if (std::getenv ("DISPLAY") != nullptr)
    {
        testing_support::prepareX11();
        testing_support::keepGLDriverLoaded();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
