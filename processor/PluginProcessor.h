#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <vector>

#include "processor/AnalysisKernel.h"

//==============================================================================
/** One stereo audio frame as it travels from the audio thread to the analysis thread. */
struct StereoSample
{
    float left = 0.0f;  // channel 0
    float right = 0.0f; // channel 1
};

/** Mean-square energy of one band, per channel. */
struct ChannelEnergy
{
    float left = 0.0f;
    float right = 0.0f;
};

/** The response a state-variable filter record is used for; only the band-pass is drawn from. */
enum class FilterType
{
    lowPass = 0,
    highPass = 1,
    bandPass = 2
};

/** A two-integrator state-variable filter record with one state pair per lane. */
template <typename FrameType, int numLanes, FilterType response>
struct SVF
{
    double sampleRate = 44100.0;
    double frequency = 0.0;
    double k = 0.0;
    double s1[numLanes] = {};
    double s2[numLanes] = {};
};

/** One band's filter output for one channel over the whole window; value 0 is the newest sample. */
struct Bucket
{
    analysis::AlignedVector<float> values; // on cache-line boundaries for the analysis kernel's stores
};

/** Per-band filter outputs of the last analysis pass. Analysis thread only. */
struct BucketContainer
{
    std::vector<Bucket> left;
    std::vector<Bucket> right;

    std::vector<ChannelEnergy> computedEnergy() const;
    std::vector<float> computedCrossCorrelation();
};

//==============================================================================
/**
    The analysis engine and the parameter block every part of the program shares.

    The thread drains the audio queue into two 4096-sample windows, runs one band-pass
    filter per band over both, and hands per-band energies and correlations to the
    render thread through stereoInfoBack / stereoInfoFront / newDataReady.
*/
class Processor : public juce::Thread
{
public:
    static constexpr int windowSize = 4096;
    static constexpr int fifoCapacity = 4096;

    /** Hand-edited presets and state blocks can ask for any band count; past this the
        bank builds no more filters (the controls stop at 100). */
    static constexpr int maxBandCount = 1024;

    struct StereoInformation
    {
        ChannelEnergy energy;
        float correlation = 0.0f;
    };

    struct BandpassBank
    {
        using Filter = SVF<StereoSample, 2, FilterType::bandPass>;

        std::atomic<double> sampleRate { 44100.0 }; // written by prepareToPlay
        std::atomic<int> bandCount { 0 };           // written right after every write of numBuckets
        std::vector<Filter> filters;                // analysis thread only

        /** Rebuilds the filters from bandCount and sampleRate (analysis thread only). */
        void update_filter();
    };

    Processor();
    ~Processor() override;

    void run() override;

    /** One complete pass over the given windows (position 0 the newest sample): re-tunes
        the bank if needed, filters, fills the buckets, computes the results and publishes
        them. run() calls it after draining the queue; tests call it directly. */
    void analyseWindows (const float* leftWindow, const float* rightWindow);

    /** Producer side of the result hand-over. */
    void publish (const std::vector<ChannelEnergy>& energies, const std::vector<float>& correlations);

    //==============================================================================
    juce::CriticalSection colourLock;
    BandpassBank bandpassBank;
    juce::AbstractFifo audioFifo { fifoCapacity };
    std::array<StereoSample, fifoCapacity> fifoBuffer {};
    BucketContainer buckets;                                // analysis thread
    std::vector<StereoInformation> stereoInfoBack;          // analysis thread while newDataReady is clear
    std::vector<StereoInformation> stereoInfoFront;         // render thread
    /** What a new engine holds before any preset or state reaches it. */
    struct StartValues
    {
        static constexpr int numBuckets = 18;
        static constexpr int minDb = -121;
        static constexpr float convergence = 0.078f;
        static constexpr float history = 44.0f;
        static constexpr float interval = 0.1f;
        static constexpr float cameraAngle = 0.0f;
    };

    std::atomic<int> numBuckets { StartValues::numBuckets };
    std::atomic<bool> newDataReady { false };
    std::atomic<bool> resetBuffersRequested { false };
    std::atomic<int> minDb { StartValues::minDb };
    std::atomic<float> convergence { StartValues::convergence };
    std::atomic<float> history { StartValues::history };
    std::atomic<float> interval { StartValues::interval };
    juce::Colour background { 0x00000000 };                 // guarded by colourLock
    std::array<juce::Colour, 6> colours {};                 // guarded by colourLock
    std::atomic<bool> rainbow { false };
    std::atomic<bool> isPlaying { false };                  // audio thread writes
    std::atomic<float> cameraAngle { StartValues::cameraAngle };
    const std::array<float, 3> defaultCameraPosition { 0.0f, 1.338403f, 0.480469f };
    std::array<std::atomic<float>, 3> cameraPosition { 0.1f, 0.1f, 0.1f };
    std::array<std::atomic<float>, 3> currentCameraPosition { 0.0f, 0.0f, 0.0f };

    /** Called on the analysis thread each time the drain is about to look at the queue:
        first thing in every pass, and again after every read. Empty in the program.
        Tests set it before starting the thread, to hold the thread between passes and
        to queue more audio, or ask it to exit, in the middle of a drain. */
    std::function<void()> beforeQueueCheck;

private:
    // Analysis thread working storage, kept between passes so a pass allocates nothing
    // once the band count has settled.
    analysis::BankState bankState;
    std::vector<ChannelEnergy> passEnergies;
    std::vector<float> passCorrelations;
    std::vector<float*> outLeft, outRight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Processor)
};

#include "processor/PresetManager.h"

//==============================================================================
/**
    The audio processor the standalone wrapper creates: passes audio through unchanged,
    queues every stereo pair for the analysis thread, and owns the engine and presets.
*/
class QuarvelProcessor : public juce::AudioProcessor
{
public:
    QuarvelProcessor();
    ~QuarvelProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    int editorWidth = 849;          // message thread; 707 while the side panel is collapsed
    int editorHeight = 542;
    juce::Value selectedColour;     // message thread; 0-5 a line colour, 6 the background
    Processor processor;
    PresetManager presetManager;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuarvelProcessor)
};
