// One analysis pass over the 4096-sample windows, the engine against the plain
// arithmetic it must match bit for bit, plus the audio thread's processBlock.
//
//   orbisk_bench --benchmark_filter=Pass --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include "common/StraightforwardAnalysis.h"
#include "processor/PluginProcessor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include <unistd.h>

namespace
{
constexpr int windowLength = Processor::windowSize;

/** A loud, broadband stereo window pair (position 0 the newest sample). */
struct Windows
{
    std::vector<float> left, right;

    explicit Windows (float gain = 1.0f) : left ((size_t) windowLength), right ((size_t) windowLength)
    {
        uint32_t state = 987654321u;
        for (int t = 0; t < windowLength; ++t)
        {
            state = state * 1664525u + 1013904223u;
            const float noise = (float) ((double) (state >> 8) / 8388608.0 - 1.0);
            const float tone = (float) std::sin (0.0314 * t);
            left[(size_t) t] = gain * (0.5f * tone + 0.4f * noise);
            right[(size_t) t] = gain * (0.4f * tone - 0.3f * noise);
        }
    }

    void loadInto (straightforward::Analysis& analysis) const
    {
        for (int t = windowLength - 1; t >= 0; --t)
            analysis.push (left[(size_t) t], right[(size_t) t]);
    }
};

void setBands (Processor& engine, int bands)
{
    engine.numBuckets.store (bands);
    engine.bandpassBank.bandCount.store (bands);
    engine.isPlaying.store (true);
}

void enginePass (Processor& engine, const Windows& w)
{
    engine.newDataReady.store (false);
    engine.analyseWindows (w.left.data(), w.right.data());
    benchmark::DoNotOptimize (engine.stereoInfoBack.data());
    benchmark::ClobberMemory();
}

void timeEnginePasses (benchmark::State& state, int bands)
{
    Processor engine;
    setBands (engine, bands);
    const Windows windows;
    enginePass (engine, windows); // builds the bank and sizes the buffers

    for (auto _ : state)
        enginePass (engine, windows);
}

void Pass_Engine (benchmark::State& state)
{
    timeEnginePasses (state, (int) state.range (0));
}

// The same pass on each code path the processor offers (0 any x86-64, 1 AVX2, 2 AVX-512).
void Pass_EngineOn (benchmark::State& state)
{
    const auto set = (analysis::InstructionSet) state.range (0);
    const auto widest = analysis::activeInstructionSet();
    if (! analysis::useInstructionSet (set))
    {
        state.SkipWithError ("this processor lacks the instruction set");
        return;
    }

    timeEnginePasses (state, (int) state.range (1));
    analysis::useInstructionSet (widest);
}

void Pass_Straightforward (benchmark::State& state)
{
    straightforward::Analysis analysis;
    analysis.bandCount = (int) state.range (0);
    Windows().loadInto (analysis);
    analysis.pass();

    for (auto _ : state)
    {
        auto results = analysis.pass();
        benchmark::DoNotOptimize (results.data());
    }
}

// Silence after a loud signal: the filter states decay through the whole exponent
// range, subnormals included, before they reach zero. The argument is the number of
// silent passes already run; each timed pass starts from that same decayed state.
template <typename Snapshot, typename Restore, typename RunPass>
void timeDecayedPass (benchmark::State& state, Snapshot snapshot, Restore restore, RunPass runPass)
{
    auto saved = snapshot();
    for (auto _ : state)
    {
        restore (saved);
        runPass();
    }
}

void PassAfterLoud_Engine (benchmark::State& state)
{
    Processor engine;
    setBands (engine, 75);
    const Windows loud, silence (0.0f);

    for (int i = 0; i < 4; ++i)
        enginePass (engine, loud);
    for (int64_t i = 0; i < state.range (0); ++i)
        enginePass (engine, silence);

    timeDecayedPass (
        state, [&] { return engine.bandpassBank.filters; },
        [&] (const auto& saved) { engine.bandpassBank.filters = saved; },
        [&] { enginePass (engine, silence); });
}

void PassAfterLoud_Straightforward (benchmark::State& state)
{
    straightforward::Analysis analysis;
    analysis.bandCount = 75;
    Windows().loadInto (analysis);

    for (int i = 0; i < 4; ++i)
        analysis.pass();
    Windows (0.0f).loadInto (analysis);
    for (int64_t i = 0; i < state.range (0); ++i)
        analysis.pass();

    timeDecayedPass (
        state, [&] { return analysis.filters; },
        [&] (const auto& saved) { analysis.filters = saved; },
        [&] { auto r = analysis.pass(); benchmark::DoNotOptimize (r.data()); });
}

void ProcessBlock_512 (benchmark::State& state)
{
    QuarvelProcessor processor;
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    const Windows windows;
    block.copyFrom (0, 0, windows.left.data(), 512);
    block.copyFrom (1, 0, windows.right.data(), 512);

    auto& fifo = processor.processor.audioFifo;

    for (auto _ : state)
    {
        // Nobody reads the queue here: empty it (two stores) so every block finds room.
        fifo.reset();
        processor.processBlock (block, midi);
    }

    state.SetItemsProcessed (state.iterations() * 512);
}
} // namespace

BENCHMARK (Pass_Engine)->Arg (18)->Arg (75)->Arg (100)->Unit (benchmark::kMillisecond);
BENCHMARK (Pass_EngineOn)->ArgsProduct ({ { 0, 1, 2 }, { 75 } })->Unit (benchmark::kMillisecond);
BENCHMARK (Pass_Straightforward)->Arg (18)->Arg (75)->Arg (100)->Unit (benchmark::kMillisecond);
BENCHMARK (PassAfterLoud_Engine)->Arg (0)->Arg (25)->Arg (50)->Arg (75)->Arg (100)->Arg (700)->Arg (2000)->Unit (benchmark::kMillisecond);
BENCHMARK (PassAfterLoud_Straightforward)->Arg (0)->Arg (25)->Arg (50)->Arg (75)->Arg (100)->Arg (700)->Arg (2000)->Unit (benchmark::kMillisecond);
BENCHMARK (ProcessBlock_512)->Unit (benchmark::kMicrosecond);

// The processor writes a session log and a preset folder into the user's documents:
// run the whole benchmark with a throw-away home, re-starting itself once to get it
// (the preset folder's location is fixed before main runs).
static void useThrowAwayHome (char** argv)
{
    if (std::getenv ("ORBISK_BENCH_HOME") != nullptr)
        return;

    char folder[] = "/tmp/orbisk-bench-XXXXXX";
    if (mkdtemp (folder) == nullptr)
    {
        std::perror ("mkdtemp");
        std::exit (1);
    }

    setenv ("HOME", folder, 1);
    setenv ("ORBISK_BENCH_HOME", folder, 1);
    setenv ("ORBISK_BENCH_REMOVE_HOME", "1", 1);
    unsetenv ("XDG_CONFIG_HOME");
    execv ("/proc/self/exe", argv);
    std::perror ("execv");
    std::exit (1);
}

int main (int argc, char** argv)
{
    useThrowAwayHome (argv);
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (std::getenv ("ORBISK_BENCH_REMOVE_HOME") != nullptr)
        juce::File (juce::String::fromUTF8 (std::getenv ("ORBISK_BENCH_HOME"))).deleteRecursively();

    return 0;
}
