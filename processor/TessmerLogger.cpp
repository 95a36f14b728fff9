/*
 * Keeps one process-wide log stream: BeginSession makes a "Tessmer logs" folder under the user's
 * documents and opens a new file there named after the approximate millisecond counter. EndSession
 * empties the shared result list and closes the singleton's stream, and the destructor closes it
 * again at exit.
 */
#include "processor/TessmerLogger.h"

#include <juce_core/juce_core.h>

namespace
{
std::vector<ProfileResult>& m_ProfileRsults()
{
    static std::vector<ProfileResult> results;
    return results;
}
} // namespace

TessmerLogger& TessmerLogger::Get()
{
    static TessmerLogger instance;
    return instance;
}

void TessmerLogger::BeginSession (const std::string&)
{
    const juce::uint32 counter = juce::Time::getApproximateMillisecondCounter();
    const auto folder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                            .getChildFile ("Tessmer logs/");

    // When the folder cannot be made, the stream is left closed.
    if (! folder.createDirectory())
        return;

    const auto file = folder.getChildFile ("Tessmer_log" + juce::String (counter) + ".txt");
    outputStream.open (file.getFullPathName().toStdString(), std::ios::out);
}

void TessmerLogger::EndSession()
{
    m_ProfileRsults().clear();
    Get().outputStream.close();
}

TessmerLogger::~TessmerLogger()
{
    outputStream.close();
}
