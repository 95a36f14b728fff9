#pragma once

#include <fstream>
#include <string>
#include <vector>

/** A timing record; nothing fills these yet. */
struct ProfileResult
{
    std::string name;
    long long start = 0;
    long long end = 0;
};

/**
    Process-wide session logger: every plug-in processor begins a session, which opens a
    new (empty) log file in "Tessmer logs" in the user's documents folder, and ends it.
*/
class TessmerLogger
{
public:
    static TessmerLogger& Get();

    void BeginSession (const std::string& name);
    static void EndSession();

    ~TessmerLogger();

    std::ofstream outputStream;

private:
    TessmerLogger() = default;
};
