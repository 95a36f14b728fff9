#pragma once

#include <juce_events/juce_events.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support
{
/** Runs the message loop for the given time, so that asynchronous callbacks are delivered. */
inline void pumpMessages (int milliseconds = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** Pumps the message loop until the condition holds or the time-out passes; returns the condition. */
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        pumpMessages (10);
    }
    return true;
}

/** Runs the message loop for the given time and ends the whole process with a message when
    the loop has not returned by the deadline: a loop that never gets out again (a control
    that keeps re-posting its own change) cannot be failed from inside the test. */
inline void pumpMessagesWithin (int milliseconds, int deadlineMs, const std::string& what)
{
    std::mutex mutex;
    std::condition_variable returned;
    bool done = false;

    std::thread watchdog ([&]
    {
        std::unique_lock<std::mutex> lock (mutex);
        if (! returned.wait_for (lock, std::chrono::milliseconds (deadlineMs), [&] { return done; }))
        {
            std::fprintf (stderr, "FAILED: the message loop did not return within %d ms: %s\n", deadlineMs, what.c_str());
            std::fflush (stderr);
            std::_Exit (1);
        }
    });

    pumpMessages (milliseconds);

    {
        const std::lock_guard<std::mutex> lock (mutex);
        done = true;
    }
    returned.notify_all();
    watchdog.join();
}
} // namespace testing_support
