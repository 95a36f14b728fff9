// The render thread's cost of one frame of the stereo image at 75 bands, and the frame rate
// the view reaches, for histories of 44, 500 and 1000 layers. Needs a display with GLX,
// such as the virtual one with the software rasteriser:
//
//   DISPLAY=:13 orbisk_bench --benchmark_filter='RenderFrame|FrameRate'
//       --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
//
// (one command line). With repetitions the aggregates give the median and the spread
// (standard deviation, coefficient of variation) of both figures.
//
// RenderFrame times renderOpenGL() plus glFinish() on the render thread, so the software
// rasteriser's deferred work is inside the figure. FrameRate counts the frames the context
// draws by itself in one second (continuous repainting), reported as the "fps" counter.

#include <benchmark/benchmark.h>

#include "view/ViewFixture.h"
#include "common/X11Setup.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <unistd.h>

namespace
{
const bool x11Prepared = (testing_support::prepareX11(), true);

/** One view on the display with a fixed 75-band result set, the engine put aside. */
struct RenderRig
{
    RenderRig()
    {
        auto& view = rig.show();
        auto& block = rig.block();
        block.stopThread (2000);
        block.isPlaying.store (false);
        block.minDb.store (-120);

        results.resize (75);
        for (int i = 0; i < 75; ++i)
        {
            const float db = -110.0f + 90.0f * std::abs (std::sin ((float) i * 0.2f));
            const float meanSquare = std::pow (10.0f, db / 20.0f);
            results[(size_t) i].energy = { meanSquare, meanSquare * 0.5f };
            results[(size_t) i].correlation = std::cos ((float) i * 0.1f);
        }

        // Hand the same set over twice, so that front and back both hold it and every later
        // swap leaves the picture as it is.
        for (int i = 0; i < 2; ++i)
        {
            block.stereoInfoBack = results;
            block.newDataReady.store (true);
            testing_support::pumpUntil ([&] { return ! block.newDataReady.load(); });
        }

        rig.waitForFrames (5);
        juce::ignoreUnused (view);
    }

    void useHistory (int history)
    {
        rig.block().history.store ((float) history);
        rig.waitForFrames (3);
    }

    /** Frames drawn in the given time: every frame that finds a result set ready takes it. */
    int countFrames (std::chrono::milliseconds span)
    {
        auto& block = rig.block();
        int frames = 0;
        const auto end = std::chrono::steady_clock::now() + span;

        block.newDataReady.store (true);
        while (std::chrono::steady_clock::now() < end)
        {
            if (! block.newDataReady.load())
            {
                ++frames;
                block.newDataReady.store (true); // both vectors hold the same set
            }
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
        return frames;
    }

    view_testing::ScreenRig rig;
    std::vector<Processor::StereoInformation> results;
};

RenderRig& renderRig()
{
    static juce::ScopedJuceInitialiser_GUI gui;
    static RenderRig rig;
    return rig;
}

void RenderFrame (benchmark::State& state)
{
    auto& r = renderRig();
    r.useHistory ((int) state.range (0));
    auto& view = *r.rig.view;

    for (auto _ : state)
    {
        double seconds = 0.0;
        TessmerProbe::context (view).executeOnGLThread ([&] (juce::OpenGLContext&)
        {
            const auto start = std::chrono::steady_clock::now();
            view.renderOpenGL();
            juce::gl::glFinish();
            seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        }, true);
        state.SetIterationTime (seconds);
    }
}

void FrameRate (benchmark::State& state)
{
    auto& r = renderRig();
    r.useHistory ((int) state.range (0));

    int frames = 0;
    for (auto _ : state)
        frames += r.countFrames (std::chrono::milliseconds (1000));

    state.counters["fps"] = benchmark::Counter ((double) frames / (double) state.iterations());
}
} // namespace

BENCHMARK (RenderFrame)->Arg (44)->Arg (500)->Arg (1000)->UseManualTime()->Unit (benchmark::kMillisecond)->MinTime (1.0);
BENCHMARK (FrameRate)->Arg (44)->Arg (500)->Arg (1000)->Iterations (2)->Unit (benchmark::kMillisecond);

// The benchmark executable's entry point when no other benchmark file brings its own (a
// strong main elsewhere replaces this weak one). The processor writes a session log and a
// preset folder into the user's documents, so the run re-starts itself once with a
// throw-away home: the preset folder's location is fixed before main runs.
__attribute__ ((weak)) int main (int argc, char** argv)
{
    if (std::getenv ("ORBISK_BENCH_HOME") == nullptr)
    {
        char folder[] = "/tmp/orbisk-bench-XXXXXX";
        if (mkdtemp (folder) == nullptr)
        {
            std::perror ("mkdtemp");
            return 1;
        }

        setenv ("HOME", folder, 1);
        setenv ("ORBISK_BENCH_HOME", folder, 1);
        unsetenv ("XDG_CONFIG_HOME");
        execv ("/proc/self/exe", argv);
        std::perror ("execv");
        return 1;
    }

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
