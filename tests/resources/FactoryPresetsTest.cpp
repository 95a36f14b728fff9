/*
 * Reads FactoryPresets.xml as raw text and pulls each self-closing Parameters element apart with
 * regular expressions. It keeps the attributes in written order and their values unparsed, so
 * character references such as &#225; stay as written. factorySet builds this once and caches it,
 * while column and countOf give one attribute across all presets in document order. The tests
 * check the root's shape, the 61 names and ids, the Hello World row, and the number and colour
 * columns. Last, they check that the framework's own XML parser reads the same set and finds each
 * preset by name.
 */
#include <gtest/gtest.h>

#include "EmbeddedResources.h"

#include <juce_data_structures/juce_data_structures.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The factory set is checked on its raw text, as written: attribute order and
// value texts (character references included) are part of what it promises.
namespace
{
using Attributes = std::vector<std::pair<std::string, std::string>>;

struct Element
{
    // Holds the name/value pairs in document order with duplicates kept; a vector is used instead
    // of a map so that order can be compared.
    Attributes attributes;

    // Returns the first value for the key. A missing key yields a text no real value equals, so
    // comparisons fail and the message names the absent key.
    std::string operator[] (const std::string& key) const
    {
        for (const auto& [k, v] : attributes)
            if (k == key)
                return v;
        return "<missing " + key + ">";
    }
};

struct FactorySet
{
    std::string text;
    // Proves that nothing but preset elements sits in the root: with them and all whitespace
    // removed, only the root tags should remain.
    std::string structureLeft; // the document with every preset element cut out
    std::vector<Element> elements;
};

const FactorySet& factorySet()
{
    // A function-local static, built on the first call and reused by every test.
    static const FactorySet set = []
    {
        FactorySet s;
        s.text = resource_tests::textOf (BinaryData::FactoryPresets_xml, BinaryData::FactoryPresets_xmlSize);

        // Matches <Parameters, then any number of name="value" attributes, optional space and />,
        // with group 1 holding the whole attribute list. An element with a closing tag or
        // single-quoted values is not matched, and so stays in structureLeft.
        const std::regex element (R"(<Parameters((?:\s+[A-Za-z0-9_]+="[^"]*")*)\s*/>)");
        // Each match is one attribute: group 1 is its name and group 2 its raw value up to the
        // next double quote.
        const std::regex attribute (R"(\s+([A-Za-z0-9_]+)="([^"]*)\")");

        auto rest = s.text;
        for (std::sregex_iterator it (s.text.begin(), s.text.end(), element), end; it != end; ++it)
        {
            Element e;
            const auto list = (*it)[1].str();
            // end is the default-constructed iterator from the outer loop, which serves as the end
            // of sequence for any sregex_iterator of this type.
            for (std::sregex_iterator a (list.begin(), list.end(), attribute); a != end; ++a)
                e.attributes.emplace_back ((*a)[1].str(), (*a)[2].str());
            s.elements.push_back (std::move (e));
        }

        // Cuts out every element match, then keeps only the characters that are not whitespace.
        for (auto c : std::regex_replace (s.text, element, ""))
            if (! std::isspace ((unsigned char) c))
                s.structureLeft += c;

        return s;
    }();
    return set;
}

// Gives one value per preset in document order; a missing attribute appears as the missing marker.
std::vector<std::string> column (const std::string& key)
{
    std::vector<std::string> values;
    for (const auto& e : factorySet().elements)
        values.push_back (e[key]);
    return values;
}

long countOf (const std::vector<std::string>& values, const std::string& text)
{
    return std::count (values.begin(), values.end(), text);
}

// The exact attribute order every record must have, with id last.
const std::vector<std::string> recordKeys { "name", "bucket", "energy", "history", "convergence", "interval",
                                            "color0", "color1", "color2", "color3", "color4", "color5",
                                            "background", "rainbow", "cameraPosition", "x", "y", "z", "id" };

// The six line colours of Hello World, which every rainbow preset repeats.
const std::vector<std::string> helloWorldLines { "ff470252", "ff15008e", "ff0a97a5",
                                                 "ff0abbe1", "ff4ace0b", "ffffe419" };

// Names are written as in the raw text, so the character reference stays unresolved.
const std::set<std::string> rainbowPresets { "Hello World", "Vivid Vision", "Full Picture", "Up Close", "Topdown",
                                             "El Cl&#225;sico", "Sureshot", "Ol' Faithful", "Plateaus", "rainbow Rd." };

bool isOpaqueColourText (const std::string& text)
{
    // Requires lowercase hex: ff, then six more digits. "ff470252" passes, while "0" and "d1ec3f"
    // do not.
    return std::regex_match (text, std::regex ("ff[0-9a-f]{6}"));
}
} // namespace

TEST (FactoryPresets, DocumentIsABareRootOfSixtyOneCompleteRecords)
{
    const auto& set = factorySet();
    EXPECT_EQ (set.text.find ("<?xml"), std::string::npos) << "no declaration";
    // rfind from position 0 can only find a match that starts there, so this checks that the text
    // begins with the root tag.
    EXPECT_EQ (set.text.rfind ("<Presets>", 0), 0u) << "the root comes first";
    EXPECT_EQ (set.structureLeft, "<Presets></Presets>") << "only preset elements inside the root";
    ASSERT_EQ (set.elements.size(), 61u);

    for (const auto& e : set.elements)
    {
        SCOPED_TRACE (e["name"]);
        std::vector<std::string> keys;
        for (const auto& attribute : e.attributes)
            keys.push_back (attribute.first);
        // Comparing whole key vectors checks the names and their order, and that no key is missing
        // or doubled.
        EXPECT_EQ (keys, recordKeys);
    }
}

TEST (FactoryPresets, NamesAndIdsStandInTheirOrder)
{
    const std::vector<std::pair<std::string, std::string>> expected {
        { "Hello World", "01" }, { "Vivid Vision", "02" }, { "Diablo", "03" }, { "Lil Snek", "04" },
        { "The Vibe", "05" }, { "Sketchbook", "06" }, { "Full Picture", "07" }, { "Amped", "08" },
        { "Linear", "09" }, { "Lavender", "10" }, { "Magma", "11" }, { "Up Close", "12" },
        { "Beeper", "13" }, { "Dawn", "14" }, { "Seeing Red", "15" }, { "Topdown", "16" },
        { "Reptile", "17" }, { "3D Timeline", "18" }, { "Chic", "19" }, { "Bubblegum", "20" },
        { "El Cl&#225;sico", "21" }, { "Floodmap", "22" }, { "Halvenmoor", "23" }, { "Neon Nites", "24" },
        { "Nostalgic", "25" }, { "Painted Hills", "26" }, { "Wakeboard", "27" }, { "Sureshot", "28" },
        { "Heatmap", "29" }, { "Geotherm", "30" }, { "Charizard", "31" }, { "UNKNWN 2", "32" },
        { "Blueberry", "33" }, { "Newbeginning", "34" }, { "Ol' Faithful", "35" }, { "Peach Vibes", "36" },
        { "Uknwn Plzrs", "37" }, { "Strawberry", "38" }, { "Seedling", "39" }, { "Blowin' Smoke", "40" },
        { "Purple Reign", "41" }, { "Radar", "42" }, { "Plateaus", "43" }, { "Icecave", "44" },
        { "Simple", "45" }, { "Sour Patch", "46" }, { "3D Movie", "47" }, { "Orange Soda", "48" },
        { "Peacock", "49" }, { "Iceman", "50" }, { "Forest Walk", "51" }, { "rainbow Rd.", "52" },
        { "Melt Away", "53" }, { "Goldenblue", "54" }, { "Sunburn", "54" }, { "Blue Zone", "56" },
        { "Skinnyboye", "57" }, { "Fishtank", "58" }, { "Rooted", "59" }, { "Hydra", "60" },
        { "Stickbug", "61" },
    };

    std::vector<std::pair<std::string, std::string>> actual;
    for (const auto& e : factorySet().elements)
        actual.emplace_back (e["name"], e["id"]);

    // The rows are compared pairwise, so swapping any two of them fails.
    EXPECT_EQ (actual, expected);
    // The doubled 54 takes the place of 55.
    EXPECT_EQ (countOf (column ("id"), "54"), 2);
    EXPECT_EQ (countOf (column ("id"), "55"), 0);
}

TEST (FactoryPresets, HelloWorldRowIsExact)
{
    const Attributes expected {
        { "name", "Hello World" }, { "bucket", "75" }, { "energy", "-500" }, { "history", "500.0" },
        { "convergence", "0.09000000357627869" }, { "interval", "0.01999999955296516" },
        { "color0", "ff470252" }, { "color1", "ff15008e" }, { "color2", "ff0a97a5" }, { "color3", "ff0abbe1" },
        { "color4", "ff4ace0b" }, { "color5", "ffffe419" }, { "background", "ff171515" }, { "rainbow", "1" },
        { "cameraPosition", "-12.57037353515625" }, { "x", "0.0" }, { "y", "1.617799997329712" },
        { "z", "1.306519985198975" }, { "id", "01" },
    };

    // Guards front() against an empty set before the comparison.
    ASSERT_FALSE (factorySet().elements.empty());
    // Texts are compared exactly, so 0.09000000357627869 is required rather than 0.09. It is the
    // stored text of the float 0.09 widened to double.
    EXPECT_EQ (factorySet().elements.front().attributes, expected);
}

TEST (FactoryPresets, NumberColumnsKeepTheirTextsRangesAndCounts)
{
    // Every preset shares these.
    for (const auto& [key, text] : std::vector<std::pair<std::string, std::string>> {
             { "bucket", "75" }, { "energy", "-500" }, { "x", "0.0" } })
        EXPECT_EQ (countOf (column (key), text), 61) << key;

    // History: doubled in four presets.
    const std::set<std::string> longHistory { "Beeper", "Purple Reign", "Radar", "Melt Away" };
    // Every other preset must keep 500.0, so any third value fails.
    for (const auto& e : factorySet().elements)
        EXPECT_EQ (e["history"], longHistory.count (e["name"]) != 0 ? "1000.0" : "500.0") << e["name"];

    // Convergence: exactly these eight texts, each of them used.
    const std::vector<std::string> rates { "0.07000000029802322", "0.09000000357627869", "0.1000000014901161",
                                           "0.120000034570694", "0.1468790769577026", "0.1534000039100647",
                                           "0.1934000104665756", "0.2000000029802322" };
    const auto convergence = column ("convergence");
    // Each of the eight texts must appear, and every row must use one of them, so the convergence
    // texts are exactly these.
    for (const auto& rate : rates)
        EXPECT_GE (countOf (convergence, rate), 1) << rate;
    for (const auto& text : convergence)
        EXPECT_NE (std::find (rates.begin(), rates.end(), text), rates.end()) << text;
    EXPECT_EQ (countOf (convergence, "0.09000000357627869"), 20);

    // Ranged columns: the lowest and highest value in the set, and one text's count.
    struct Range
    {
        const char* key;
        const char* lowest;
        const char* highest;
        const char* counted;
        long count;
    };
    const Range ranges[] = {
        { "interval", "0.009999999776482582", "0.09336999803781509", "0.01999999955296516", 34 },
        { "cameraPosition", "-36.09999847412109", "-2.050701141357422", "-30.0", 7 },
        { "y", "1.358950018882751", "9.753660202026367", nullptr, 0 },
        { "z", "0.9089800119400024", "9.965959548950195", nullptr, 0 },
    };
    for (const auto& range : ranges)
    {
        SCOPED_TRACE (range.key);
        const auto values = column (range.key);
        // Values are compared numerically with strtod but kept as text, so the exact stored text
        // of each extreme is checked. On a tie, the first text seen is kept.
        auto lowest = values.front(), highest = values.front();
        for (const auto& text : values)
        {
            if (std::strtod (text.c_str(), nullptr) < std::strtod (lowest.c_str(), nullptr))
                lowest = text;
            if (std::strtod (text.c_str(), nullptr) > std::strtod (highest.c_str(), nullptr))
                highest = text;
        }
        EXPECT_EQ (lowest, range.lowest);
        EXPECT_EQ (highest, range.highest);
        // A null counted entry skips the count check for that column.
        if (range.counted != nullptr)
        {
            EXPECT_EQ (countOf (values, range.counted), range.count);
        }
    }
    EXPECT_EQ (factorySet().elements[7]["name"], "Amped");
    // Amped, the eighth row, holds the lowest camera position.
    EXPECT_EQ (factorySet().elements[7]["cameraPosition"], "-36.09999847412109");

    // Every stored number is a float widened to double, in the framework's text of a double.
    for (const auto* key : { "history", "convergence", "interval", "cameraPosition", "x", "y", "z" })
        for (const auto& text : column (key))
        {
            // Narrows to float, widens back and formats with juce::var. The result equals the
            // stored text only when that text is a float written in the framework's double form,
            // such as 500.0 for 500 and 0.01999999955296516 for 0.02f.
            const auto narrowed = (float) std::strtod (text.c_str(), nullptr);
            EXPECT_EQ (juce::var ((double) narrowed).toString().toStdString(), text) << key;
        }
}

TEST (FactoryPresets, ColourColumnsAndRainbowRows)
{
    const std::vector<std::string> colourKeys { "color0", "color1", "color2", "color3", "color4", "color5", "background" };
    // Counts presets per background text, to check below which one is the most common.
    std::map<std::string, int> backgrounds;

    for (const auto& e : factorySet().elements)
    {
        const auto name = e["name"];
        SCOPED_TRACE (name);
        ++backgrounds[e["background"]];

        for (const auto& key : colourKeys)
        {
            const auto text = e[key];
            // Halvenmoor stores all six line colours as d1ec3f and its background as 212121, with
            // no leading ff; both are pinned as they stand.
            if (name == "Halvenmoor")
            {
                EXPECT_EQ (text, key == "background" ? "212121" : "d1ec3f") << key;
            }
            else if (name == "Neon Nites" && key == "background")
            {
                // Neon Nites stores its background as the single character 0.
                EXPECT_EQ (text, "0");
            }
            else
            {
                EXPECT_TRUE (isOpaqueColourText (text)) << key << " = " << text;
            }
        }

        const auto rainbow = rainbowPresets.count (name) != 0;
        EXPECT_EQ (e["rainbow"], rainbow ? "1" : "0");
        if (rainbow)
        {
            // Rainbow presets repeat Hello World's line colours; only the first six keys are
            // compared, not the background.
            for (size_t i = 0; i < 6; ++i)
                EXPECT_EQ (e[colourKeys[i]], helloWorldLines[i]) << colourKeys[i];
        }
    }

    // A black background appears in exactly 16 presets, and every other background text appears in
    // fewer.
    EXPECT_EQ (backgrounds["ff000000"], 16);
    for (const auto& [text, count] : backgrounds)
    {
        if (text != "ff000000")
        {
            EXPECT_LT (count, 16) << text;
        }
    }
}

TEST (FactoryPresets, FrameworkFindsEveryPresetByItsName)
{
    // As the preset manager reads the set: the whole text through the framework's XML parser.
    const auto tree = juce::ValueTree::fromXml (juce::String::fromUTF8 (BinaryData::FactoryPresets_xml,
                                                                        BinaryData::FactoryPresets_xmlSize));
    // A failed parse gives an invalid tree.
    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (tree.getType().toString(), "Presets");
    ASSERT_EQ (tree.getNumChildren(), 61);

    const auto& elements = factorySet().elements;
    // Children are matched to the regex rows by index, so the parser's child order must equal the
    // order in the text.
    for (int i = 0; i < tree.getNumChildren(); ++i)
    {
        const auto child = tree.getChild (i);
        EXPECT_EQ (child.getType().toString(), "Parameters");

        // The character reference reads back as the accented letter.
        auto name = juce::String (elements[(size_t) i]["name"]).replace ("&#225;", juce::CharPointer_UTF8 ("\xc3\xa1"));
        EXPECT_EQ (child.getProperty ("name").toString(), name);
        // Names are unique, so the first child found by name is this one.
        EXPECT_EQ (tree.getChildWithProperty ("name", name), child) << name;
    }

    // Child 20 is the twenty-first row, the one whose name carries the character reference.
    EXPECT_EQ (tree.getChild (20).getProperty ("name").toString(), juce::String (juce::CharPointer_UTF8 ("El Cl\xc3\xa1sico")));
}
