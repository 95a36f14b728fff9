/*
 * Checks that a processor constructs and reports its expected name.
 */
#include <gtest/gtest.h>
#include "processor/PluginProcessor.h"

TEST (Smoke, ProcessorBuilds)
{
    QuarvelProcessor p;
    EXPECT_EQ (p.getName(), juce::String ("Orbisk"));
}
