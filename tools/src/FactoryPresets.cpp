/*
 * Builds the XML text of the factory preset set from the factorySet table. createFactoryPresetsXml
 * first checks that each chosen float prints as its expected decimal text once widened to double.
 * It stops the tool with exit code 1 on the first mismatch, so nothing is produced from a
 * different printing. It then turns each table entry, in table order, into a "Parameters"
 * ValueTree through createRecord, converts those to XmlElements under one "Presets" root and
 * writes them one per line. Band count, decibel floor and camera x come from constants shared by
 * every record; every other field comes from the entry.
 */
#include "FactoryPresets.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdlib>
#include <iostream>

namespace presets
{
namespace
{
using Palette = std::array<juce::uint32, 6>;

// One factory preset; createRecord maps each field to one attribute of its record.
struct Preset
{
    // Read as UTF-8 in createRecord, so a multi-byte sequence becomes a single character in the
    // name.
    const char* name; // UTF-8
    // Kept as text and written under "id", so an id such as "01" keeps its leading zero.
    const char* id;
    // history, convergence and interval are written under their own names, through widened.
    float history;
    float convergence;
    float interval;
    Palette lines; // lowest band first
    // ARGB, written through Colour::toString like the line colours.
    juce::uint32 background;
    bool rainbow;
    float tilt; // stored under "cameraPosition"
    // y and z are written under "y" and "z", next to the shared camera x.
    float y;
    float z;
};

// Every factory preset looks at the analysis the same way; only the look differs.
constexpr int bandCount = 75;
constexpr int decibelFloor = -500;
// Written under "x" in every record; only y and z vary between presets.
constexpr float cameraX = 0.0f;

// The smoothing rates the set uses. Two are a hair above a round number (0.12
// by five steps of the float's precision, 0.1934 by one), and are stored so.
constexpr float rateSlow = 0.07f, rateUsual = 0.09f, rateCalm = 0.1f, rateEven = 0.120000034570694f;
constexpr float rateLively = 0.1468790769577026f, rateQuick = 0.1534f, rateSnappy = 0.1934000104665756f, rateFast = 0.2f;

// The extremes of the camera the set reaches.
constexpr float steepest = -30.0f, flattest = -2.0507011f, lowest = 1.35895f, highest = 9.75366f;
constexpr float nearest = 0.90898f, furthest = 9.96596f;
// densest, sparsest and usualStep are interval values, and requireText pins their printed forms
// too.
constexpr float densest = 0.01f, sparsest = 0.09337f, usualStep = 0.02f;

// The line colours of "Hello World", which every rainbow preset keeps as well.
constexpr Palette helloWorld { 0xff470252, 0xff15008e, 0xff0a97a5, 0xff0abbe1, 0xff4ace0b, 0xffffe419 };

// "Halvenmoor" keeps its colours as six hexadecimal digits; they read back with alpha 0.
constexpr Palette halvenmoorGreen { 0x00d1ec3f, 0x00d1ec3f, 0x00d1ec3f, 0x00d1ec3f, 0x00d1ec3f, 0x00d1ec3f };

// Each row reads: name, id, history, convergence, interval, six line colours from the lowest band
// up, background, rainbow flag, tilt, y and z. The rows appear in the XML in this order.
const Preset factorySet[] = {
    { "Hello World", "01", 500, rateUsual, usualStep, helloWorld, 0xff171515, true, -12.570374f, 1.6178f, 1.30652f },
    { "Vivid Vision", "02", 500, rateQuick, usualStep, helloWorld, 0xff000000, true, steepest, 2.35f, 2.1f },
    { "Diablo", "03", 500, rateUsual, 0.025f,
      { 0xff2a0000, 0xff5c0000, 0xff940000, 0xffc81400, 0xfff04a00, 0xffff9a1f }, 0xff0d0202, false, -16.5f, 1.85f, 1.7f },
    { "Lil Snek", "04", 500, rateEven, 0.015f,
      { 0xff0f3d16, 0xff176b22, 0xff23963a, 0xff46bf4f, 0xff8ddc5a, 0xffd8f36e }, 0xff07110a, false, -7.5f, 1.45f, 1.15f },
    { "The Vibe", "05", 500, rateUsual, usualStep,
      { 0xff2d0a6b, 0xff5a17a8, 0xff9a2fd1, 0xffe24fb6, 0xff4fcfe0, 0xff9ffbff }, 0xff0d0221, false, -14.0f, 1.9f, 1.75f },
    { "Sketchbook", "06", 500, rateSlow, 0.025f,
      { 0xff1e1e1e, 0xff363636, 0xff4e4e4e, 0xff676767, 0xff808080, 0xff9a9a9a }, 0xfff2eee3, false, -18.0f, 2.1f, 1.9f },
    { "Full Picture", "07", 500, rateUsual, 0.03f, helloWorld, 0xff0b0b12, true, -22.0f, 3.6f, furthest },
    { "Amped", "08", 500, rateFast, usualStep,
      { 0xff2b0052, 0xff6a00c8, 0xff0050ff, 0xff00d0ff, 0xfff5ff00, 0xffff2a00 }, 0xff000000, false, -36.1f, 2.6f, 2.3f },
    { "Linear", "09", 500, rateCalm, 0.03f,
      { 0xff1e3a5f, 0xff28527f, 0xff356c9f, 0xff4687c0, 0xff5ea3dc, 0xff7fc2f5 }, 0xff0a0e14, false, flattest, 1.5f, 1.4f },
    { "Lavender", "10", 500, rateUsual, usualStep,
      { 0xff4b3a6e, 0xff65508f, 0xff8069b1, 0xff9c86cc, 0xffb9a6e2, 0xffd9cbf5 }, 0xff17121f, false, -11.0f, 1.7f, 1.5f },
    { "Magma", "11", 500, rateLively, usualStep,
      { 0xff1b0c41, 0xff4f0c6b, 0xff8c2981, 0xffd1426f, 0xfff98e5d, 0xfffcf2b4 }, 0xff000000, false, -15.0f, 1.95f, 1.6f },
    { "Up Close", "12", 500, rateUsual, 0.012f, helloWorld, 0xff101014, true, -5.0f, lowest, nearest },
    { "Beeper", "13", 1000, rateSlow, densest,
      { 0xff3a2000, 0xff6a3a00, 0xff9a5800, 0xffc97800, 0xffee9a10, 0xffffc35a }, 0xff0a0600, false, -9.0f, 1.6f, 1.45f },
    { "Dawn", "14", 500, rateCalm, usualStep,
      { 0xff1f2456, 0xff423077, 0xff87427f, 0xffd2656e, 0xffffa46a, 0xffffd89c }, 0xff0d0f22, false, -10.0f, 1.75f, 1.55f },
    { "Seeing Red", "15", 500, rateSnappy, usualStep,
      { 0xff3d0000, 0xff620000, 0xff8a0000, 0xffb30000, 0xffdb0a0a, 0xffff3b30 }, 0xff000000, false, -17.0f, 1.8f, 1.6f },
    { "Topdown", "16", 500, rateUsual, 0.03f, helloWorld, 0xff0e0d14, true, steepest, highest, 2.2f },
    { "Reptile", "17", 500, rateEven, 0.025f,
      { 0xff23400c, 0xff3e6b14, 0xff689c1c, 0xff9dc222, 0xffcfd43e, 0xffefe58f }, 0xff0e1309, false, -13.0f, 1.7f, 1.45f },
    { "3D Timeline", "18", 500, rateUsual, sparsest,
      { 0xff0d3b66, 0xff1b668a, 0xff2f9c9e, 0xff6ccf94, 0xffbfe78a, 0xfff6f4b8 }, 0xff060b12, false, -20.0f, 3.1f, 4.6f },
    { "Chic", "19", 500, rateCalm, usualStep,
      { 0xff3c3c3c, 0xff6e6e6e, 0xffa6a6a6, 0xffd4af37, 0xffe9cf7c, 0xfffaf3e0 }, 0xff0c0b0a, false, -12.0f, 1.65f, 1.4f },
    { "Bubblegum", "20", 500, rateQuick, usualStep,
      { 0xffff6fb7, 0xffff93cc, 0xffffb6de, 0xffd3a4ff, 0xffa8d8ff, 0xffa5ffe6 }, 0xff2a0f2e, false, -11.5f, 1.7f, 1.5f },
    { "El Cl\xc3\xa1sico", "21", 500, rateUsual, usualStep, helloWorld, 0xff141210, true, -14.0f, 1.75f, 1.5f },
    { "Floodmap", "22", 500, rateUsual, 0.04f,
      { 0xff08306b, 0xff2171b5, 0xff6baed6, 0xff74c476, 0xffd9c27a, 0xff8c5a2b }, 0xff050a12, false, steepest, 4.2f, 3.4f },
    { "Halvenmoor", "23", 500, rateUsual, usualStep, halvenmoorGreen, 0x00212121, false, -13.5f, 1.65f, 1.35f },
    { "Neon Nites", "24", 500, rateFast, 0.025f,
      { 0xff39ff14, 0xff00f0ff, 0xffff00e6, 0xffbc13fe, 0xffff6ec7, 0xffffff33 }, 0x00000000, false, -15.0f, 1.9f, 1.7f },
    { "Nostalgic", "25", 500, rateSlow, usualStep,
      { 0xff5b3a29, 0xff7d5436, 0xffa0714f, 0xffc49a6c, 0xffe0c39a, 0xfff3e3c3 }, 0xff1c140d, false, -12.0f, 1.6f, 1.4f },
    { "Painted Hills", "26", 500, rateUsual, 0.035f,
      { 0xff5e2418, 0xff8f3a22, 0xffbf5c2e, 0xffd98c4e, 0xffe9bf7c, 0xff9aa65e }, 0xff1b120e, false, -19.0f, 2.4f, 2.2f },
    { "Wakeboard", "27", 500, rateSnappy, usualStep,
      { 0xff003f5c, 0xff005f86, 0xff0087b0, 0xff00b4d8, 0xff7fdcff, 0xffe3fbff }, 0xff001017, false, -8.0f, 1.5f, 1.3f },
    { "Sureshot", "28", 500, rateFast, usualStep, helloWorld, 0xff0a0a0a, true, -10.0f, 1.6f, 1.2f },
    { "Heatmap", "29", 500, rateLively, usualStep,
      { 0xff1a1aff, 0xff00a6ff, 0xff00f08a, 0xffffee00, 0xffff8a00, 0xffff1a00 }, 0xff000000, false, -16.0f, 1.8f, 1.6f },
    { "Geotherm", "30", 500, rateEven, 0.04f,
      { 0xff1a1a40, 0xff3f2b6b, 0xff8e2d5a, 0xffd9452b, 0xfff08a24, 0xfff9d342 }, 0xff0a0a14, false, steepest, 4.8f, 3.0f },
    { "Charizard", "31", 500, rateSnappy, 0.03f,
      { 0xffb3361a, 0xffe0561d, 0xfff2841f, 0xfff8b133, 0xfffbe066, 0xff3fa3b5 }, 0xff140a05, false, -18.0f, 2.0f, 1.8f },
    { "UNKNWN 2", "32", 500, rateCalm, 0.05f,
      { 0xff222831, 0xff393e46, 0xff00adb5, 0xff4ecca3, 0xffeeeeee, 0xffff2e63 }, 0xff000000, false, -6.0f, 1.55f, 1.25f },
    { "Blueberry", "33", 500, rateUsual, usualStep,
      { 0xff1b1464, 0xff2c2a8a, 0xff4a3fae, 0xff6b63d1, 0xff9a93ee, 0xffc8c3ff }, 0xff0a0820, false, -12.0f, 1.7f, 1.5f },
    { "Newbeginning", "34", 500, rateCalm, usualStep,
      { 0xff0f4c3a, 0xff1f7a4d, 0xff4caf50, 0xff9ccc65, 0xffd4e157, 0xfffff59d }, 0xff0b130e, false, -11.0f, 1.65f, 1.45f },
    { "Ol' Faithful", "35", 500, rateUsual, usualStep, helloWorld, 0xff121212, true, -12.5f, 1.62f, 1.3f },
    { "Peach Vibes", "36", 500, rateQuick, usualStep,
      { 0xffff6f61, 0xffff8a68, 0xffff9f79, 0xffffb48b, 0xffffc9a3, 0xffffe0c6 }, 0xff2a1418, false, -9.5f, 1.6f, 1.4f },
    { "Uknwn Plzrs", "37", 500, rateLively, 0.06f,
      { 0xffd9d9d9, 0xffe3e3e3, 0xffececec, 0xfff3f3f3, 0xfff9f9f9, 0xffffffff }, 0xff000000, false, -4.0f, 1.5f, 2.6f },
    { "Strawberry", "38", 500, rateUsual, usualStep,
      { 0xff7a0916, 0xffb3132a, 0xffe3334a, 0xffff6b81, 0xffff9fb1, 0xff79c257 }, 0xff1a0507, false, -13.0f, 1.7f, 1.5f },
    { "Seedling", "39", 500, rateSlow, 0.025f,
      { 0xff3e2a1a, 0xff5c4326, 0xff3f7d20, 0xff5fa83a, 0xff8fd15e, 0xffc6f08f }, 0xff0d1208, false, -11.0f, 1.6f, 1.35f },
    { "Blowin' Smoke", "40", 500, rateSlow, 0.045f,
      { 0xff3b3b3b, 0xff555555, 0xff707070, 0xff8c8c8c, 0xffa8a8a8, 0xffc7c7c7 }, 0xff0e0e10, false, -21.0f, 2.3f, 2.4f },
    { "Purple Reign", "41", 1000, rateUsual, 0.012f,
      { 0xff2a0a4a, 0xff44127a, 0xff6a1bb0, 0xff8f3fd9, 0xffb77bf0, 0xffdcc1ff }, 0xff000000, false, -14.0f, 1.9f, 1.7f },
    { "Radar", "42", 1000, rateCalm, densest,
      { 0xff003300, 0xff005a0d, 0xff008a1c, 0xff1db933, 0xff52e85f, 0xffb5ffb5 }, 0xff000000, false, steepest, 5.5f, 2.0f },
    { "Plateaus", "43", 500, rateEven, 0.05f, helloWorld, 0xff111318, true, steepest, 3.0f, 2.8f },
    { "Icecave", "44", 500, rateLively, 0.04f,
      { 0xff0a2342, 0xff16426b, 0xff2c6e9b, 0xff5aa5cc, 0xff9fd6ec, 0xffe8f8ff }, 0xff02060c, false, steepest, 3.4f, 2.5f },
    { "Simple", "45", 500, rateUsual, usualStep,
      { 0xff6ec1e4, 0xff6ec1e4, 0xff6ec1e4, 0xff6ec1e4, 0xff6ec1e4, 0xff6ec1e4 }, 0xff000000, false, -12.0f, 1.6f, 1.3f },
    { "Sour Patch", "46", 500, rateFast, usualStep,
      { 0xffff3b3b, 0xffff9f1c, 0xffffe13b, 0xff5be35b, 0xff3bb9ff, 0xffb45bff }, 0xff161216, false, -13.0f, 1.7f, 1.5f },
    { "3D Movie", "47", 500, rateSnappy, 0.03f,
      { 0xffff0000, 0xffff3333, 0xffff6666, 0xff00e5ff, 0xff33ecff, 0xff66f2ff }, 0xff000000, false, -16.0f, 2.0f, 2.2f },
    { "Orange Soda", "48", 500, rateQuick, usualStep,
      { 0xff7a2e00, 0xffb34700, 0xffe66000, 0xffff7f11, 0xffffa047, 0xffffc58a }, 0xff1a0b00, false, -10.0f, 1.6f, 1.4f },
    { "Peacock", "49", 500, rateUsual, usualStep,
      { 0xff0b3d5c, 0xff006d77, 0xff00a19a, 0xff2bb673, 0xffc9a227, 0xff6a3fa0 }, 0xff04161c, false, -12.0f, 1.65f, 1.45f },
    { "Iceman", "50", 500, rateLively, usualStep,
      { 0xff1e3b5a, 0xff3b6a99, 0xff5d9fd1, 0xff8ecbf0, 0xffc2e8ff, 0xffffffff }, 0xff000000, false, -15.0f, 1.8f, 1.6f },
    { "Forest Walk", "51", 500, rateCalm, usualStep,
      { 0xff2d1e12, 0xff4a3420, 0xff2f4f2f, 0xff3d6b35, 0xff5f8f3e, 0xff9cbf6a }, 0xff0b0f08, false, -9.0f, 1.55f, 1.35f },
    { "rainbow Rd.", "52", 500, rateFast, 0.035f, helloWorld, 0xff000000, true, -20.0f, 2.5f, 3.2f },
    { "Melt Away", "53", 1000, rateQuick, 0.015f,
      { 0xff5e3023, 0xff8c5a3c, 0xffc69c6d, 0xffe8d2a6, 0xfff5b3c8, 0xffffe6ef }, 0xff140d0b, false, -17.0f, 2.2f, 2.0f },
    { "Goldenblue", "54", 500, rateUsual, usualStep,
      { 0xff0b1f4d, 0xff17397a, 0xff2a5db0, 0xffc9a227, 0xffe6bf3e, 0xffffd966 }, 0xff000000, false, -12.0f, 1.65f, 1.4f },
    // Sunburn shares Goldenblue's id; presets are found by name, so both load.
    { "Sunburn", "54", 500, rateSnappy, usualStep,
      { 0xff5c1a0b, 0xff8f2a12, 0xffc43e1c, 0xffe8603a, 0xffff8f6b, 0xffffc1a6 }, 0xff170805, false, -11.0f, 1.6f, 1.4f },
    { "Blue Zone", "56", 500, rateEven, usualStep,
      { 0xff000b3d, 0xff001a73, 0xff0033b3, 0xff0055e6, 0xff3388ff, 0xff80b3ff }, 0xff000000, false, -13.0f, 1.7f, 1.5f },
    { "Skinnyboye", "57", 500, rateFast, 0.07f,
      { 0xff3d5a80, 0xff5b7fa6, 0xff98c1d9, 0xffc9e4ef, 0xffee6c4d, 0xfff4a582 }, 0xff101318, false, -6.0f, 1.45f, 3.8f },
    { "Fishtank", "58", 500, rateUsual, usualStep,
      { 0xff003049, 0xff00506b, 0xff008891, 0xff00b4a6, 0xffff9f1c, 0xffffbf69 }, 0xff00141f, false, -8.0f, 1.5f, 1.3f },
    { "Rooted", "59", 500, rateSlow, usualStep,
      { 0xff3b2314, 0xff5c3a21, 0xff7f5539, 0xffa68a64, 0xff6b8f47, 0xff93b86b }, 0xff120b06, false, -14.0f, 1.7f, 1.5f },
    { "Hydra", "60", 500, rateCalm, usualStep,
      { 0xff0b6e4f, 0xff08a045, 0xff6bbf59, 0xffddb771, 0xff8a2be2, 0xffb36bff }, 0xff000000, false, -16.0f, 1.9f, 1.7f },
    { "Stickbug", "61", 500, rateFast, usualStep,
      { 0xff4a3b22, 0xff6b5a33, 0xff8c7a48, 0xffa89b5e, 0xffc4b97a, 0xffdcd69a }, 0xff10100a, false, -10.0f, 1.55f, 1.35f },
};

/** A float as the record stores it: widened to double and printed by juce::var. */
juce::var widened (float value)
{
    // var prints a double with enough digits to show the float's exact binary value: 0.09f becomes
    // 0.09000000357627869, which is what the check on rateUsual expects.
    return juce::var ((double) value);
}

void requireText (float value, const char* expected)
{
    // The printed text must match character for character. On a mismatch, both forms go to the
    // error stream and the process exits with code 1.
    const auto text = widened (value).toString();
    if (text != expected)
    {
        std::cerr << "orbisk-resource-tool: " << expected << " comes out as " << text << std::endl;
        std::exit (1);
    }
}

juce::ValueTree createRecord (const Preset& preset)
{
    // Properties appear in the XML as attributes in the order they are set here.
    juce::ValueTree record ("Parameters");
    record.setProperty ("name", juce::String (juce::CharPointer_UTF8 (preset.name)), nullptr);
    // bandCount and decibelFloor go in as ints, so they print without a decimal point, unlike the
    // widened floats.
    record.setProperty ("bucket", bandCount, nullptr);
    record.setProperty ("energy", decibelFloor, nullptr);
    // history is widened like the rates, so 500 prints as "500.0", the same way steepest prints as
    // "-30.0".
    record.setProperty ("history", widened (preset.history), nullptr);
    record.setProperty ("convergence", widened (preset.convergence), nullptr);
    record.setProperty ("interval", widened (preset.interval), nullptr);

    // Keys color0 to color5 follow the palette order, lowest band first. Colour::toString writes
    // the ARGB value in hex without leading zeros, so an alpha of 0 leaves only six digits.
    for (int i = 0; i < 6; ++i)
        record.setProperty ("color" + juce::String (i), juce::Colour (preset.lines[(size_t) i]).toString(), nullptr);

    // The background uses the same hex form: 0x00212121 is written as 212121.
    record.setProperty ("background", juce::Colour (preset.background).toString(), nullptr);
    record.setProperty ("rainbow", preset.rainbow, nullptr);
    record.setProperty ("cameraPosition", widened (preset.tilt), nullptr);
    record.setProperty ("x", widened (cameraX), nullptr);
    record.setProperty ("y", widened (preset.y), nullptr);
    record.setProperty ("z", widened (preset.z), nullptr);
    record.setProperty ("id", juce::String (preset.id), nullptr);
    return record;
}
} // namespace

juce::String createFactoryPresetsXml()
{
    // The texts the set is known by; the chosen floats must print exactly so.
    requireText (rateSlow, "0.07000000029802322");
    requireText (rateUsual, "0.09000000357627869");
    requireText (rateCalm, "0.1000000014901161");
    requireText (rateEven, "0.120000034570694");
    requireText (rateLively, "0.1468790769577026");
    requireText (rateQuick, "0.1534000039100647");
    requireText (rateSnappy, "0.1934000104665756");
    requireText (rateFast, "0.2000000029802322");
    requireText (densest, "0.009999999776482582");
    requireText (sparsest, "0.09336999803781509");
    requireText (usualStep, "0.01999999955296516");
    // -36.1f and the camera literals below are the same literals written into the table, so
    // checking them here checks the stored values.
    requireText (-36.1f, "-36.09999847412109");
    requireText (flattest, "-2.050701141357422");
    // steepest is a whole number, yet it still prints with ".0" because it goes through a double.
    requireText (steepest, "-30.0");
    requireText (lowest, "1.358950018882751");
    requireText (highest, "9.753660202026367");
    requireText (nearest, "0.9089800119400024");
    requireText (furthest, "9.965959548950195");
    requireText (-12.570374f, "-12.57037353515625");
    requireText (1.6178f, "1.617799997329712");
    requireText (1.30652f, "1.306519985198975");

    // createXml hands over a new element; release passes ownership to root, which deletes its
    // children along with itself.
    juce::XmlElement root ("Presets");
    // Records follow factorySet's order; entries that share an id each get their own record.
    for (const auto& preset : factorySet)
        root.addChildElement (createRecord (preset).createXml().release());

    // One preset per line, without a declaration; the writer escapes "á" as "&#225;".
    auto format = juce::XmlElement::TextFormat().withoutHeader();
    // A wrap length far beyond any record keeps each record's attributes on one line.
    format.lineWrapLength = 100000;
    // A bare newline replaces JUCE's default carriage return and newline, so the line ends do not
    // depend on the platform.
    format.newLineChars = "\n";
    return root.toString (format);
}
} // namespace presets
