#include <gtest/gtest.h>

#include "ViewFixture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

// Pictures of results that differ between the two channels, from band to band and from one
// frame to the next. Each is compared with the landscape that the drawing rules give when they
// are worked out here, independently of the renderer: the hand-over, the targets, the smoothing,
// the picture plane, the camera and the perspective, the band colours and the fading layers.

using namespace view_testing;

namespace
{
constexpr juce::uint32 backgroundRGB = 0x0c1420;

struct RGB
{
    double r = 0, g = 0, b = 0;
};

RGB rgbOf (juce::uint32 pixel)
{
    return { (double) ((pixel >> 16) & 0xff), (double) ((pixel >> 8) & 0xff), (double) (pixel & 0xff) };
}

RGB mix (RGB a, RGB b, double t)
{
    return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t };
}

std::string text (RGB c)
{
    std::ostringstream s;
    s << "(" << std::lround (c.r) << ", " << std::lround (c.g) << ", " << std::lround (c.b) << ")";
    return s.str();
}

//==============================================================================
/** One band's result as the test means it: levels in decibels and the correlation. */
struct BandResult
{
    double leftDb, rightDb, correlation;
};

std::vector<Processor::StereoInformation> published (const std::vector<BandResult>& bands)
{
    std::vector<Processor::StereoInformation> results;
    for (auto& b : bands)
    {
        Processor::StereoInformation info;
        info.energy.left = (float) std::pow (10.0, b.leftDb / 20.0);
        info.energy.right = (float) std::pow (10.0, b.rightDb / 20.0);
        info.correlation = (float) b.correlation;
        results.push_back (info);
    }
    return results;
}

/** Twelve bands whose two channels zig-zag against each other, each band a little further
    out than the one below it. `shift` moves every band further out, `tilt` raises the left
    channel and lowers the right one more the higher the band. */
std::vector<BandResult> landscape (double shift = 0.0, double tilt = 0.0)
{
    static const double leftDb[] = { -12, -95, -30, -108, -20, -70, -5, -88, -40, -100, -25, -60 };
    static const double rightDb[] = { -80, -15, -100, -35, -58, -8, -90, -22, -110, -45, -66, -3 };

    std::vector<BandResult> bands;
    for (int i = 0; i < 12; ++i)
    {
        // The left point stands at X = (c + 1)^2 / 4 - 1, so this correlation puts it at x.
        const double x = -0.12 - 0.07 * i - shift;
        const double correlation = 2.0 * std::sqrt (x + 1.0) - 1.0;
        bands.push_back ({ leftDb[i] + tilt * i, rightDb[i] - tilt * i, correlation });
    }
    return bands;
}

//==============================================================================
/** What the test puts into the block: a camera above the landscape looking down on it, so
    that older layers stand apart from newer ones, and six line colours unlike a rainbow. */
struct Scene
{
    float cameraAngle = -12.0f;
    float eye[3] = { 0.0f, 1.0f, 5.0f };
    int minDb = -120;
    float history = 1.0f;
    float interval = 0.6f;
    std::array<juce::uint32, 6> colours { 0xffd02040, 0xff30c060, 0xff4050e0, 0xffe0c020, 0xff20b0c0, 0xffc040c0 };
};

void apply (const Scene& scene, Processor& p)
{
    p.stopThread (2000); // the test hands the results over itself
    p.isPlaying.store (false);
    p.cameraAngle.store (scene.cameraAngle);
    for (size_t i = 0; i < 3; ++i)
        p.cameraPosition[i].store (scene.eye[i]);
    p.minDb.store (scene.minDb);
    p.history.store (scene.history);
    p.interval.store (scene.interval);

    const juce::ScopedLock lock (p.colourLock);
    p.background = juce::Colour (0xff000000 | backgroundRGB);
    for (size_t i = 0; i < 6; ++i)
        p.colours[i] = juce::Colour (scene.colours[i]);
}

//==============================================================================
/** A point of the picture plane: X from -1 (left edge) to 1, Y from -1 (floor) to 1 (0 dB). */
struct PlanePoint
{
    double x = 0, y = 0;
};

/** One drawn frame: both channels' polylines, lowest band first, and the band colours. */
struct Layer
{
    std::vector<PlanePoint> left, right;
    std::vector<RGB> colours;
};

/** Hue (0 to 1) at full saturation and value, in 8-bit channels. */
RGB fullHue (double hue)
{
    const double h = (hue - std::floor (hue)) * 6.0;
    const int sector = (int) std::floor (h);
    const double f = h - sector;
    const double rising = std::round (255.0 * f), falling = std::round (255.0 * (1.0 - f));

    switch (sector)
    {
        case 0: return { 255, rising, 0 };
        case 1: return { falling, 255, 0 };
        case 2: return { 0, 255, rising };
        case 3: return { 0, falling, 255 };
        case 4: return { rising, 0, 255 };
        default: return { 255, 0, falling };
    }
}

/** The landscape as the drawing rules make it, one frame at a time. */
struct Model
{
    Scene scene;
    bool rainbow = false;
    double rate = 0.5; // the smoothing rate while the transport is stopped

    std::vector<std::array<double, 4>> points; // per band, in the plane: left X, left Y, right X, right Y
    std::vector<Processor::StereoInformation> front, back;
    bool ready = false;
    std::deque<Layer> drawn; // newest first

    void publish (const std::vector<Processor::StereoInformation>& results)
    {
        back = results;
        ready = true;
    }

    std::array<double, 4> targets (const Processor::StereoInformation& band) const
    {
        const double c = std::clamp ((double) band.correlation, -1.0, 1.0);
        const double x = (c + 1.0) * (c + 1.0) / 4.0 - 1.0;

        auto height = [this] (float energy)
        {
            const double db = std::clamp (20.0 * std::log10 ((double) energy), (double) scene.minDb, 0.0);
            return 1.0 - 2.0 * db / scene.minDb;
        };

        return { x, height (band.energy.left), -x, height (band.energy.right) };
    }

    RGB bandColour (int i, int n) const
    {
        if (rainbow) // from 281 degrees at the lowest band down to 15% of that at the highest
            return fullHue ((n - 1 - 0.85 * i) * (281.0 / (n - 1)) / 360.0);

        const int segment = 5 * i / n, q = n / 6;
        const double t = q == 0 ? 0.0 : (double) (i % (q + 1)) / q;
        const auto c = mix (rgbOf (scene.colours[(size_t) segment]), rgbOf (scene.colours[(size_t) segment + 1]), t);
        return { std::round (c.r), std::round (c.g), std::round (c.b) };
    }

    void frame()
    {
        const auto bands = front; // a set handed over now is drawn from the next frame on
        if (ready)
        {
            std::swap (front, back);
            ready = false;
        }

        const int n = (int) bands.size();
        points.resize (bands.size(), { -1.0, 1.0, -1.0, 1.0 }); // a new band starts in the top-left corner
        Layer layer;

        for (int i = 0; i < n; ++i)
        {
            const auto target = targets (bands[(size_t) i]);
            auto& point = points[(size_t) i];
            for (size_t j = 0; j < 4; ++j)
                point[j] += (target[j] - point[j]) * rate;

            layer.left.push_back ({ point[0], point[1] });
            layer.right.push_back ({ point[2], point[3] });
            layer.colours.push_back (bandColour (i, n));
        }

        drawn.push_front (layer);
        if (drawn.size() > 16)
            drawn.pop_back();
    }
};

//==============================================================================
struct ScreenPoint
{
    double column = 0, row = 0; // window pixels, rows from the top
    double depth = 1;           // distance in front of the eye along the view direction
};

/** Window position of world point (x, y, z) for a camera at the eye, looking down the -z axis
    tilted by the camera angle about the x axis, with a perspective of 30 degrees vertical
    field of view over the window. */
ScreenPoint project (const Scene& scene, double x, double y, double z, double width, double height)
{
    const double theta = scene.cameraAngle * M_PI / 180.0;
    const double forwardY = std::sin (theta), forwardZ = -std::cos (theta);
    const double upY = std::cos (theta), upZ = std::sin (theta); // sideways is (1, 0, 0)

    const double dx = x - scene.eye[0], dy = y - scene.eye[1], dz = z - scene.eye[2];
    const double depth = forwardY * dy + forwardZ * dz;
    const double focal = 1.0 / std::tan (15.0 * M_PI / 180.0);

    const double ndcX = dx * focal / (width / height) / depth;
    const double ndcY = (upY * dy + upZ * dz) * focal / depth;
    return { (ndcX + 1.0) * 0.5 * width, (1.0 - ndcY) * 0.5 * height, depth };
}

/** One drawn line between two neighbouring bands of one channel in one layer. */
struct Segment
{
    ScreenPoint a, b;
    RGB colourA, colourB;
    double alpha = 1;
    double width = 2; // line width in pixels
    int layer = 0;
    bool left = true;
    int band = 0; // the lower of its two bands

    std::string name() const
    {
        return "layer " + std::to_string (layer) + (left ? ", left" : ", right") + " line, bands "
               + std::to_string (band) + "-" + std::to_string (band + 1);
    }
};

/** The lines of every layer the history draws, newest first: layer k at depth -k interval,
    with opacity 1 - k / history and line width 2 - k / (2 history). */
std::vector<Segment> segmentsOf (const Model& model, double width, double height)
{
    std::vector<Segment> segments;
    const auto& scene = model.scene;

    for (int k = 0; k < (int) std::ceil (scene.history) && k < (int) model.drawn.size(); ++k)
    {
        const auto& layer = model.drawn[(size_t) k];
        const double z = -k * (double) scene.interval;

        for (bool left : { true, false })
        {
            const auto& line = left ? layer.left : layer.right;
            for (size_t i = 0; i + 1 < line.size(); ++i)
            {
                Segment s;
                s.a = project (scene, line[i].x, line[i].y, z, width, height);
                s.b = project (scene, line[i + 1].x, line[i + 1].y, z, width, height);
                s.colourA = layer.colours[i];
                s.colourB = layer.colours[i + 1];
                s.alpha = 1.0 - (double) k / scene.history;
                s.width = 2.0 - 0.5 * k / scene.history;
                s.layer = k;
                s.left = left;
                s.band = (int) i;
                segments.push_back (s);
            }
        }
    }
    return segments;
}

/** Distance of (x, y) from the segment; `parameter` receives where along it the nearest point lies. */
double distanceTo (const Segment& s, double x, double y, double* parameter = nullptr)
{
    const double dx = s.b.column - s.a.column, dy = s.b.row - s.a.row;
    const double lengthSquared = dx * dx + dy * dy;
    const double t = lengthSquared > 0 ? std::clamp (((x - s.a.column) * dx + (y - s.a.row) * dy) / lengthSquared, 0.0, 1.0) : 0.0;
    if (parameter != nullptr)
        *parameter = t;
    return std::hypot (x - (s.a.column + t * dx), y - (s.a.row + t * dy));
}

/** The colour of the segment's point at screen parameter t, blended over the background. */
RGB colourAt (const Segment& s, double t)
{
    // Vertex colours are interpolated across the world, which the perspective stretches on screen.
    const double world = (t / s.b.depth) / ((1.0 - t) / s.a.depth + t / s.b.depth);
    return mix (rgbOf (backgroundRGB), mix (s.colourA, s.colourB, world), s.alpha);
}

//==============================================================================
struct Picture
{
    std::vector<juce::uint32> pixels;
    int width = 0, height = 0;

    juce::uint32 at (int x, int y) const { return pixels[(size_t) (y * width + x)]; }
    bool isBackground (int x, int y) const { return at (x, y) == backgroundRGB; }
};

/** A picture read back together with the landscape the model drew up to the same frame. */
struct Frame
{
    Picture picture;
    std::vector<Segment> segments;
    float viewWidth = 0, viewHeight = 0; // the size the renderer maps the picture plane onto
};

bool isAlone (const std::vector<Segment>& segments, const Segment& s, double x, double y, double radius)
{
    return std::none_of (segments.begin(), segments.end(), [&] (const Segment& other)
                         { return &other != &s && distanceTo (other, x, y) < radius; });
}

/** Pixels on the centre of the segment that no other line comes near, with the parameter
    along the segment of each. */
std::vector<std::tuple<int, int, double>> centrePixels (const std::vector<Segment>& segments, const Segment& s,
                                                        const Picture& picture)
{
    std::vector<std::tuple<int, int, double>> pixels;
    const double length = std::hypot (s.b.column - s.a.column, s.b.row - s.a.row);
    int lastX = -1, lastY = -1;

    for (double u = 0.1; u <= 0.9; u += 0.5 / std::max (length, 1.0))
    {
        const int x = (int) std::floor (s.a.column + u * (s.b.column - s.a.column));
        const int y = (int) std::floor (s.a.row + u * (s.b.row - s.a.row));
        double t = 0;

        if ((x == lastX && y == lastY) || x < 0 || y < 0 || x >= picture.width || y >= picture.height)
            continue;
        lastX = x;
        lastY = y;

        if (distanceTo (s, x + 0.5, y + 0.5, &t) <= 0.35 && isAlone (segments, s, x + 0.5, y + 0.5, 3.5))
            pixels.emplace_back (x, y, t);
    }
    return pixels;
}

/** The width of a steep segment across pixel row y: the ink of the row (each pixel's share of
    the line's full colour) times the segment's slope. Antialiasing spreads a line over its
    neighbours by coverage, so the ink tells its width to a fraction of a pixel. */
std::optional<double> widthAcrossRow (const std::vector<Segment>& segments, const Segment& s, const Picture& picture, int y)
{
    const double dx = s.b.column - s.a.column, dy = s.b.row - s.a.row;
    const double t = (y + 0.5 - s.a.row) / dy;
    const double x = s.a.column + t * dx;

    if (t < 0.1 || t > 0.9 || x < 5 || x >= picture.width - 5 || ! isAlone (segments, s, x, y + 0.5, 7.0))
        return {};

    const auto background = rgbOf (backgroundRGB), full = colourAt (s, t);
    const RGB line { full.r - background.r, full.g - background.g, full.b - background.b };
    const double norm = line.r * line.r + line.g * line.g + line.b * line.b;
    double ink = 0;

    for (int column = (int) std::floor (x) - 4; column <= (int) std::floor (x) + 4; ++column)
    {
        const auto got = rgbOf (picture.at (column, y));
        ink += ((got.r - background.r) * line.r + (got.g - background.g) * line.g + (got.b - background.b) * line.b) / norm;
    }
    return ink * std::abs (dy) / std::hypot (dx, dy);
}

/**
    Compares the picture with the modelled lines:
    - along every line, each pixel on its centre that no other line comes near shows the colour
      the line gives it, at its layer's opacity over the background;
    - each layer's lines are as wide as its line width says;
    - nothing is drawn away from the modelled lines.
    Every line of every layer must offer enough pixels of its own to check, so none goes unseen.
*/
void expectPictureMatches (const Frame& frame, double tolerance = 6.0)
{
    const auto& picture = frame.picture;
    const auto& segments = frame.segments;
    ASSERT_FALSE (segments.empty());
    ASSERT_EQ ((float) picture.width, frame.viewWidth);
    ASSERT_EQ ((float) picture.height, frame.viewHeight);

    std::map<std::string, int> samples;
    std::map<int, std::vector<double>> widths;
    int mismatches = 0;
    std::ostringstream report;

    for (const auto& s : segments)
    {
        auto& count = samples["layer " + std::to_string (s.layer) + (s.left ? ", left line" : ", right line")];

        for (auto [x, y, t] : centrePixels (segments, s, picture))
        {
            ++count;
            const auto want = colourAt (s, t);
            const auto got = rgbOf (picture.at (x, y));

            if (std::abs (want.r - got.r) > tolerance || std::abs (want.g - got.g) > tolerance || std::abs (want.b - got.b) > tolerance)
                if (++mismatches <= 8)
                    report << "  " << s.name() << " at pixel " << x << ", " << y << ": " << text (got) << " instead of " << text (want) << "\n";
        }

        // Widths are read across rows, so from the steep lines only.
        if (std::abs (s.b.row - s.a.row) > 3.0 * std::abs (s.b.column - s.a.column))
            for (int y = (int) std::min (s.a.row, s.b.row); y <= (int) std::max (s.a.row, s.b.row); ++y)
                if (auto width = widthAcrossRow (segments, s, picture, y))
                    widths[s.layer].push_back (*width);
    }

    EXPECT_EQ (mismatches, 0) << "pixels on the lines with the wrong colour, the first of them:\n" << report.str();

    for (auto& [line, count] : samples)
        EXPECT_GE (count, 20) << line << " has too few pixels of its own to check";

    for (auto& [layer, list] : widths)
    {
        const double expected = std::find_if (segments.begin(), segments.end(), [layer = layer] (const Segment& s) { return s.layer == layer; })->width;
        double mean = 0;
        for (auto w : list)
            mean += w / (double) list.size();

        EXPECT_GE (list.size(), 10u) << "layer " << layer << " has too few rows of its own to measure its width";
        EXPECT_NEAR (mean, expected, 0.04) << "line width of layer " << layer;
    }

    int strays = 0;
    std::ostringstream strayReport;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (! picture.isBackground (x, y)
                && std::none_of (segments.begin(), segments.end(), [&] (const Segment& s) { return distanceTo (s, x + 0.5, y + 0.5) < 2.5; }))
                if (++strays <= 8)
                    strayReport << "  " << x << ", " << y << ": " << text (rgbOf (picture.at (x, y))) << "\n";

    EXPECT_EQ (strays, 0) << "pixels drawn away from every line, the first of them:\n" << strayReport.str();
}

//==============================================================================
/**
    Puts itself between the view's context and the view. Every call goes on to the view; after
    each frame the view draws, the model draws the same frame, so the two always agree on how
    many frames there were. Results are handed to both between two frames, on the render
    thread, and the picture is read back there too, with the model's layers of the same frame.

    While it is in place the context draws a frame only when asked (or when the window system
    asks for one), so each set of results handed over is drawn for about one frame.
*/
class Lockstep : private juce::OpenGLRenderer
{
public:
    Lockstep (ScreenRig& r, Model& m) : rig (r), model (m)
    {
        auto& view = *rig.view;
        auto& context = TessmerProbe::context (view);

        view.detachContext();
        context.setContinuousRepainting (false);
        context.setRenderer (this);
        context.attachTo (view);
    }

    ~Lockstep() override
    {
        auto& view = *rig.view;
        view.detachContext();
        TessmerProbe::context (view).setContinuousRepainting (true);
        view.attachContext();
    }

    /** Hands a result set over as the analysis thread would and waits for the next frame. */
    bool publish (const std::vector<BandResult>& bands)
    {
        const auto results = published (bands);
        return betweenFrames ([&]
        {
            auto& p = rig.block();
            p.stereoInfoBack = results;
            p.newDataReady.store (true);
            model.publish (results);
        });
    }

    /** Waits for `count` more frames. */
    bool frames (int count)
    {
        for (int i = 0; i < count; ++i)
            if (! betweenFrames ({}))
                return false;
        return true;
    }

    /** The picture of the last frame drawn and the model's lines for the same frame. */
    Frame read()
    {
        Frame frame;
        auto& context = TessmerProbe::context (*rig.view);

        // Both in one go on the render thread, so no frame comes between them.
        context.executeOnGLThread ([&] (juce::OpenGLContext&)
        {
            frame.picture = readBack();
            frame.segments = segmentsOf (model, frame.picture.width, frame.picture.height);
        }, true);

        frame.viewWidth = TessmerProbe::viewWidth (*rig.view);
        frame.viewHeight = TessmerProbe::viewHeight (*rig.view);
        return frame;
    }

private:
    void newOpenGLContextCreated() override { view().newOpenGLContextCreated(); }
    void openGLContextClosing() override { view().openGLContextClosing(); }

    void renderOpenGL() override
    {
        view().renderOpenGL();
        model.frame();
        ++framesDrawn;
    }

    Tessmer& view() { return *rig.view; }

    /** Runs `action` on the render thread between two frames, then waits for a frame after it. */
    bool betweenFrames (const std::function<void()>& action)
    {
        int before = 0;
        TessmerProbe::context (view()).executeOnGLThread ([&] (juce::OpenGLContext&)
        {
            if (action)
                action();
            before = framesDrawn.load();
        }, true);

        return testing_support::pumpUntil ([&] { return framesDrawn.load() > before; }, 10000);
    }

    static Picture readBack()
    {
        using namespace juce::gl;
        GLint viewport[4] = {};
        glGetIntegerv (GL_VIEWPORT, viewport);

        Picture p;
        p.width = viewport[2];
        p.height = viewport[3];
        std::vector<juce::uint8> rgba ((size_t) (p.width * p.height * 4));
        glReadBuffer (GL_BACK); // the software rasteriser presents by copying: this is the frame just shown
        glPixelStorei (GL_PACK_ALIGNMENT, 1);
        glReadPixels (0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());

        p.pixels.resize ((size_t) (p.width * p.height));
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
            {
                const auto* px = rgba.data() + ((size_t) (p.height - 1 - y) * (size_t) p.width + (size_t) x) * 4;
                p.pixels[(size_t) (y * p.width + x)] = ((juce::uint32) px[0] << 16) | ((juce::uint32) px[1] << 8) | px[2];
            }
        return p;
    }

    ScreenRig& rig;
    Model& model;
    std::atomic<int> framesDrawn { 0 };
};

/** Switches the view's Rainbow control as the user or the main view does, with notification. */
void setRainbowToggle (Tessmer& view, bool on)
{
    view.rainbowToggle.setToggleState (! on, juce::sendNotification);
    view.rainbowToggle.setToggleState (on, juce::sendNotification);
}
} // namespace

//==============================================================================
TEST (TessmerLandscape, EachChannelAndBandStandsWhereItsOwnResultsAndTheFloorPutIt)
{
    // Left and right levels that differ band by band, a correlation of each band's own, and
    // the same results under two decibel floors: -60 dB puts the quieter points on the floor.
    for (int minDb : { -60, -150 })
    {
        SCOPED_TRACE ("minDb " + std::to_string (minDb));
        ScreenRig rig;
        auto& view = rig.show();

        Model model;
        model.scene.minDb = minDb;
        apply (model.scene, rig.block());
        setRainbowToggle (view, false);

        Lockstep lockstep (rig, model);
        ASSERT_TRUE (lockstep.publish (landscape()));
        ASSERT_TRUE (lockstep.frames (40)); // the points settle on their targets

        expectPictureMatches (lockstep.read());
    }
}

TEST (TessmerLandscape, BandColoursFollowTheRainbowControlNotTheBlock)
{
    // A state restore writes the block's rainbow choice without touching the control, so the
    // two can disagree; the picture follows the control.
    struct Case
    {
        bool control, block;
    };

    for (auto c : { Case { true, false }, Case { false, true } })
    {
        SCOPED_TRACE (c.control ? "control on, block off" : "control off, block on");
        ScreenRig rig;
        auto& view = rig.show();

        Model model;
        model.rainbow = c.control;
        apply (model.scene, rig.block());
        setRainbowToggle (view, c.control);
        rig.block().rainbow.store (c.block);

        Lockstep lockstep (rig, model);
        ASSERT_TRUE (lockstep.publish (landscape()));
        ASSERT_TRUE (lockstep.frames (40));

        expectPictureMatches (lockstep.read());
    }
}

TEST (TessmerLandscape, NewestLayerStandsInFrontBrightestAndWidestOlderOnesBehindAndFainter)
{
    ScreenRig rig;
    auto& view = rig.show();

    Model model;
    model.scene.history = 4.0f;
    apply (model.scene, rig.block());
    setRainbowToggle (view, false);

    Lockstep lockstep (rig, model);
    ASSERT_TRUE (lockstep.publish (landscape()));
    ASSERT_TRUE (lockstep.frames (40));

    // A new set for each of the last frames: the bands move out and the channels part, so
    // every layer of the history shows a landscape of its own.
    for (auto next : { landscape (0.03, 2.0), landscape (0.06, 4.0), landscape (0.09, 6.0) })
        ASSERT_TRUE (lockstep.publish (next));
    ASSERT_TRUE (lockstep.frames (1));

    expectPictureMatches (lockstep.read());
}
