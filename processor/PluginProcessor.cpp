/*
 * Carries audio from the audio thread to the analysis thread and results back out. processBlock
 * queues each stereo frame into audioFifo. Processor::run drains the queue into two rings, unrolls
 * them newest-first into windows and calls analyseWindows. analyseWindows runs the kernel over all
 * bands, keeps the filter states in the bank between passes, and hands energies and correlations
 * over through publish and newDataReady. The BucketContainer methods recompute the same results
 * from the stored bucket values in plain scalar code, and the state methods save and restore
 * through presetManager.
 */
#include "processor/PluginProcessor.h"

#include "editor/PluginEditor.h"

#include "processor/RecordValueReader.h"
#include "processor/StateBlockReader.h"
#include "processor/TessmerLogger.h"

#include <algorithm>
#include <cmath>

//==============================================================================
std::vector<ChannelEnergy> BucketContainer::computedEnergy() const
{
    std::vector<ChannelEnergy> energies;
    energies.reserve (left.size());

    for (size_t i = 0; i < left.size(); ++i)
    {
        // Squares are summed left to right in float. Example: values 1, 1, 1, 1 give 4 / 4 = 1.
        auto meanSquare = [] (const Bucket& bucket)
        {
            float sum = 0.0f;
            for (auto v : bucket.values)
                sum = sum + v * v;
            return sum / (float) bucket.values.size();
        };

        energies.push_back ({ meanSquare (left[i]), meanSquare (right[i]) });
    }

    return energies;
}

// The plain counterpart of the kernel's sums. It takes a product sum in order and compensated sums
// of values and squares, then derives the result through the same correlationFromSums call.
std::vector<float> BucketContainer::computedCrossCorrelation()
{
    std::vector<float> correlations;
    correlations.reserve (left.size());

    for (size_t i = 0; i < left.size(); ++i)
    {
        const auto& l = left[i].values;
        const auto& r = right[i].values;
        const auto n = (float) l.size();

        float product = 0.0f;
        for (size_t t = 0; t < l.size(); ++t)
            product = product + l[t] * r[t];

        // comp holds the part of the last value that the rounded addition lost, and it is taken
        // off the next value before that value is added.
        struct Kahan
        {
            float sum = 0.0f, comp = 0.0f;
            void add (float value)
            {
                const float y = value - comp;
                const float t = sum + y;
                comp = (t - sum) - y;
                sum = t;
            }
        };

        auto moments = [] (const auto& values, Kahan& sum, Kahan& squares)
        {
            for (auto v : values)
            {
                sum.add (v);
                squares.add (v * v);
            }
        };

        Kahan sumL, sqL, sumR, sqR;
        moments (l, sumL, sqL);
        moments (r, sumR, sqR);

        correlations.push_back (analysis::correlationFromSums ((int) i, product, n,
                                                              sumL.sum, sqL.sum, sumR.sum, sqR.sum));
    }

    return correlations;
}

//==============================================================================
void Processor::BandpassBank::update_filter()
{
    // Cleared first, so a band count of zero or below leaves an empty bank.
    filters.clear();

    const int requested = bandCount.load();
    if (requested <= 0)
        return;

    const int n = std::min (requested, maxBandCount);
    // log10 (20). Centres are spread evenly in log frequency over three decades from 20 Hz, and
    // band j sits at the middle of the j-th of n equal slices.
    const double log20 = 1.3010299956639813;
    const double a = std::pow (10.0, (1.0 / (2 * n)) * 3.0 + log20);
    const double b = std::pow (10.0, (2.0 / (2 * n)) * 3.0 + log20);
    // a is band 0's centre and b is its upper edge, so k is that band's centre over its width in
    // Hz, shared by all bands. Example n = 1: a ≈ 632.5, b = 20000, k ≈ 632.5 / 19980 ≈ 0.0317.
    const double k = a / (b - 20.0);

    filters.reserve ((size_t) n);

    for (int j = 0; j < n; ++j)
    {
        filters.emplace_back();
        auto& f = filters.back();
        f.sampleRate = sampleRate.load();
        f.frequency = std::pow (10.0, ((double) (2 * j + 1) / (double) (2 * n)) * 3.0 + log20);
        f.k = k;
    }
}

//==============================================================================
Processor::Processor() : juce::Thread ("Processor")
{
}

Processor::~Processor()
{
    stopThread (200);
}

void Processor::run()
{
    // The two windows as rings: position t lives at (head + t) & mask, so putting a new
    // sample at the front costs one store instead of shifting 4095 others.
    constexpr int mask = windowSize - 1;
    static_assert ((windowSize & mask) == 0, "window must be a power of two");

    std::vector<float> leftRing (windowSize, 0.0f), rightRing (windowSize, 0.0f);
    std::vector<float> leftWindow (windowSize), rightWindow (windowSize);
    int head = 0;

    while (! threadShouldExit())
    {
        // Keeps reading until the queue is empty, so frames written during a read still enter this
        // pass.
        for (;;)
        {
            if (beforeQueueCheck)
                beforeQueueCheck();

            const int ready = audioFifo.getNumReady();
            if (ready <= 0)
                break;

            {
                const auto scope = audioFifo.read (ready);
                auto take = [&] (int start, int size)
                {
                    for (int i = start; i < start + size; ++i)
                    {
                        // head moves back before each store, so the newest frame always sits at
                        // head. Example: from head 0 the next frame lands at 4095.
                        head = (head - 1) & mask;
                        leftRing[(size_t) head] = fifoBuffer[(size_t) i].left;
                        rightRing[(size_t) head] = fifoBuffer[(size_t) i].right;
                    }
                };
                take (scope.startIndex1, scope.blockSize1);
                take (scope.startIndex2, scope.blockSize2);
            }

            // Lets a stop request during a long drain end the thread without another pass.
            if (threadShouldExit())
                break;
        }

        // The ring from head to its end becomes window positions 0 onward, and the wrapped part
        // follows. Example head = 4000: ring 4000..4095 fill window 0..95, and ring 0..3999 fill
        // window 96..4095.
        const int firstPart = windowSize - head;
        std::copy (leftRing.begin() + head, leftRing.end(), leftWindow.begin());
        std::copy (leftRing.begin(), leftRing.begin() + head, leftWindow.begin() + firstPart);
        std::copy (rightRing.begin() + head, rightRing.end(), rightWindow.begin());
        std::copy (rightRing.begin(), rightRing.begin() + head, rightWindow.begin() + firstPart);

        analyseWindows (leftWindow.data(), rightWindow.data());

        // About 16 ms between passes. Frames arriving meanwhile wait in the queue.
        juce::Thread::sleep (16);
    }
}

void Processor::analyseWindows (const float* leftWindow, const float* rightWindow)
{
    using B = analysis::BankState;
    auto& filters = bandpassBank.filters;

    const double rate = bandpassBank.sampleRate.load();
    // On a rate change the states are zeroed and the new rate is recorded. Coefficients need no
    // rebuild here, since setCoefficients recomputes them on every pass.
    if (! filters.empty() && filters.front().sampleRate != rate)
    {
        for (auto& f : filters)
        {
            f.s1[0] = f.s1[1] = 0.0;
            f.s2[0] = f.s2[1] = 0.0;
            f.sampleRate = rate;
        }
    }

    // Clamped the way update_filter caps its count. Otherwise a request above maxBandCount would
    // never match filters.size() and would rebuild the bank on every pass.
    const int wanted = std::clamp (bandpassBank.bandCount.load(), 0, maxBandCount);
    if ((int) filters.size() != wanted)
        bandpassBank.update_filter();

    const int bands = (int) filters.size();

    // Resized only when the count changes. Otherwise just the sums are cleared, so they cover this
    // pass alone.
    if (bankState.numBands != bands)
        bankState.resize (bands);
    else
        bankState.clearSums();

    buckets.left.resize ((size_t) bands);
    buckets.right.resize ((size_t) bands);

    outLeft.resize ((size_t) bands);
    outRight.resize ((size_t) bands);

    // filters hold the lasting integrator states, and bankState works on a copy of them for the
    // length of the pass.
    for (int j = 0; j < bands; ++j)
    {
        const auto& f = filters[(size_t) j];
        bankState.setCoefficients (j, f.frequency, f.sampleRate, f.k);
        bankState.at (B::s1LeftField, j) = f.s1[0];
        bankState.at (B::s2LeftField, j) = f.s2[0];
        bankState.at (B::s1RightField, j) = f.s1[1];
        bankState.at (B::s2RightField, j) = f.s2[1];

        buckets.left[(size_t) j].values.resize (windowSize);
        buckets.right[(size_t) j].values.resize (windowSize);
        // Pointers are taken after the resize, because resizing may move the bucket storage.
        outLeft[(size_t) j] = buckets.left[(size_t) j].values.data();
        outRight[(size_t) j] = buckets.right[(size_t) j].values.data();
    }

    // The kernel writes each band's outputs straight into its buckets and accumulates the sums in
    // bankState.
    analysis::filterWindows (bankState, leftWindow, rightWindow, windowSize, outLeft.data(), outRight.data());

    passEnergies.resize ((size_t) bands);
    passCorrelations.resize ((size_t) bands);
    const auto count = (float) windowSize;

    for (int j = 0; j < bands; ++j)
    {
        // The states are copied back, so the next pass continues the filters where this window
        // ended.
        auto& f = filters[(size_t) j];
        f.s1[0] = bankState.at (B::s1LeftField, j);
        f.s2[0] = bankState.at (B::s2LeftField, j);
        f.s1[1] = bankState.at (B::s1RightField, j);
        f.s2[1] = bankState.at (B::s2RightField, j);

        // A NaN or infinity in the input would otherwise stay in the integrators for good
        // and blank this band for the rest of the session: start the band afresh instead.
        if (! (std::isfinite (f.s1[0]) && std::isfinite (f.s2[0]) && std::isfinite (f.s1[1]) && std::isfinite (f.s2[1])))
            f.s1[0] = f.s1[1] = f.s2[0] = f.s2[1] = 0.0;

        // Mean square over the window. Example: every output 0.5 gives squares 1024, and 1024 /
        // 4096 = 0.25.
        passEnergies[(size_t) j] = { bankState.at (B::squaresLeftField, j) / count,
                                     bankState.at (B::squaresRightField, j) / count };
        passCorrelations[(size_t) j] = analysis::correlationFromSums (
            j, bankState.at (B::productsField, j), count,
            bankState.at (B::kahanSumLeftField, j), bankState.at (B::kahanSquaresLeftField, j),
            bankState.at (B::kahanSumRightField, j), bankState.at (B::kahanSquaresRightField, j));
    }

    publish (passEnergies, passCorrelations);
}

void Processor::publish (const std::vector<ChannelEnergy>& energies, const std::vector<float>& correlations)
{
    // One-slot hand-over: while the render thread has not yet taken the last result, this pass's
    // result is dropped.
    if (newDataReady.load())
        return;

    stereoInfoBack.clear();

    for (size_t i = 0; i < energies.size(); ++i)
    {
        StereoInformation info;
        info.energy = energies[i];
        // While the transport is stopped, every band reports a correlation of 1.
        info.correlation = isPlaying.load() ? correlations[i] : 1.0f;
        stereoInfoBack.push_back (info);
    }

    // Stored only after stereoInfoBack is complete, so a reader that sees the flag sees the whole
    // vector.
    newDataReady.store (true);
}

//==============================================================================
QuarvelProcessor::QuarvelProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      presetManager (processor)
{
    TessmerLogger::Get().BeginSession ("Tessmer Run 1.0");
    selectedColour = 0;
}

QuarvelProcessor::~QuarvelProcessor()
{
    TessmerLogger::EndSession();
}

const juce::String QuarvelProcessor::getName() const { return "Orbisk"; }
bool QuarvelProcessor::acceptsMidi() const { return false; }
bool QuarvelProcessor::producesMidi() const { return false; }
bool QuarvelProcessor::isMidiEffect() const { return false; }
double QuarvelProcessor::getTailLengthSeconds() const { return 0.0; }
bool QuarvelProcessor::hasEditor() const { return true; }
int QuarvelProcessor::getNumPrograms() { return 1; }
int QuarvelProcessor::getCurrentProgram() { return 0; }
void QuarvelProcessor::setCurrentProgram (int) {}
const juce::String QuarvelProcessor::getProgramName (int) { return {}; }
void QuarvelProcessor::changeProgramName (int, const juce::String&) {}
void QuarvelProcessor::releaseResources() {}

void QuarvelProcessor::prepareToPlay (double sampleRate, int)
{
    // Only stored here. The analysis thread reads it on its next pass and resets the filter
    // states.
    processor.bandpassBank.sampleRate.store (sampleRate);
}

bool QuarvelProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.inputBuses.isEmpty())
        return false;

    // Needs a stereo first input bus. The outputs are not checked.
    return layouts.inputBuses.getReference (0).size() == 2;
}

void QuarvelProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (auto* playHead = getPlayHead())
    {
        // A play head that gives no position leaves isPlaying unchanged. Without a play head at
        // all, audio counts as playing.
        if (const auto position = playHead->getPosition())
            processor.isPlaying.store (position->getIsPlaying());
    }
    else
    {
        processor.isPlaying.store (true);
    }

    // The buffer is never modified, so audio passes through even when nothing is queued.
    if (buffer.getNumChannels() < 2)
        return;

    const float* left = buffer.getReadPointer (0);
    const float* right = buffer.getReadPointer (1);
    const int numSamples = buffer.getNumSamples();

    for (int i = 0; i < numSamples; ++i)
    {
        // One frame per write. When the queue is full, both block sizes are zero and the frame is
        // dropped.
        const auto scope = processor.audioFifo.write (1);

        if (scope.blockSize1 > 0)
            processor.fifoBuffer[(size_t) scope.startIndex1] = { left[i], right[i] };
        else if (scope.blockSize2 > 0)
            processor.fifoBuffer[(size_t) scope.startIndex2] = { left[i], right[i] };
    }
}

juce::AudioProcessorEditor* QuarvelProcessor::createEditor()
{
    return new QuarvelEditor (*this);
}

void QuarvelProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Replaces the block's content; the stream trims the block to what it wrote when it closes.
    juce::MemoryOutputStream stream (destData, false);
    juce::ValueTree tree ("Parameters");
    presetManager.createState (tree, presetManager.currentPresetName);
    tree.writeToStream (stream);
}

void QuarvelProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The bytes come from the settings file or from any state file the user picks: the
    // reader checks their structure before the framework reads them, and refuses what
    // does not hold together, which then changes nothing.
    if (sizeInBytes <= 0)
        return;

    // An invalid tree means the reader refused the bytes, so the current state stays as it is.
    const auto tree = StateBlockReader::read (data, (size_t) sizeInBytes);
    if (! tree.isValid())
        return;

    presetManager.loadState (tree);
    // Read only after loadState has succeeded, so a refused block leaves the preset name alone as
    // well.
    presetManager.currentPresetName = RecordValueReader::readText (tree["name"]);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuarvelProcessor();
}
