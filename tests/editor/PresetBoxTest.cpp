/*
 * Tests the preset selector. PresetBoxFixture points the static PresetManager::presetsDirectory at
 * a fresh temporary folder, builds a manager, then a PresetBox whose broadcasts go to a
 * MessageRecorder. Item ids and texts are checked against the embedded factory XML, which
 * factoryEntriesInDocumentOrder reads on its own. Broadcasts have the form "id:name" and are seen
 * only after settle pumps messages. The last tests render the box and single PresetBoxLookAndFeel
 * pieces into images and check pixels and text extents.
 */
#include <gtest/gtest.h>

#include <BinaryData.h>

#include "common/TestHelpers.h"
#include "editor/PresetBox.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetManager.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// Keeps every broadcast string in arrival order, so a test can compare the whole sequence through
// joined.
struct MessageRecorder : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};

struct FactoryEntry
{
    juce::String id;
    juce::String name;
    // Zero-based index among the XML root's children, used as the tie-break when two entries carry
    // the same id.
    int documentPosition;
};

/** The factory set as the document lists it, read straight from the embedded XML. */
std::vector<FactoryEntry> factoryEntriesInDocumentOrder()
{
    std::vector<FactoryEntry> entries;
    // If parsing fails the vector stays empty, factoryCount becomes 0, and the first test stops at
    // its size assertion.
    const auto xml = juce::parseXML (juce::String::fromUTF8 (BinaryData::FactoryPresets_xml,
                                                             BinaryData::FactoryPresets_xmlSize));
    if (xml == nullptr)
        return entries;

    int position = 0;
    // Takes every child element whatever its tag; a missing attribute reads as an empty string.
    for (auto* child : xml->getChildIterator())
        entries.push_back ({ child->getStringAttribute ("id"), child->getStringAttribute ("name"), position++ });
    return entries;
}

/**
    Each test gets its own empty preset folder and a preset manager whose current preset is
    "Hello World" (the manager loads it on construction).
*/
struct PresetBoxFixture : ::testing::Test
{
    PresetBoxFixture()
    {
        // presetsDirectory is static and shared by every test, so its value is saved first. The
        // manager must be built after the redirect, or it would list the real folder.
        savedDirectory = PresetManager::presetsDirectory;
        PresetManager::presetsDirectory = folder.getChildFile ("presets");
        manager = std::make_unique<PresetManager> (engine);
    }

    // Box first because it holds a reference to the manager, then the manager before the static
    // folder is restored, and the temporary folder deleted last.
    ~PresetBoxFixture() override
    {
        box.reset();
        manager.reset();
        PresetManager::presetsDirectory = savedDirectory;
        folder.deleteRecursively();
    }

    // Only the file name matters to the tests, not the contents. ASSERT_TRUE inside a void helper
    // leaves the helper, not the calling test.
    void addUserFile (const juce::String& fileName)
    {
        ASSERT_TRUE (PresetManager::presetsDirectory.getChildFile (fileName).replaceWithText ("<Parameters/>"));
    }

    // Replaces any earlier box. The bounds give the box a 96 by 17 area, and the inner combo box
    // is expected to fill it from (0, 0).
    PresetBox& makeBox()
    {
        box = std::make_unique<PresetBox> (*manager);
        box->addActionListener (&recorder);
        box->setBounds (729, 40, 96, 17);
        return *box;
    }

    // Item texts in display order, index 0 being the first item.
    juce::StringArray itemTexts() const
    {
        juce::StringArray texts;
        for (int i = 0; i < box->comboBox.getNumItems(); ++i)
            texts.add (box->comboBox.getItemText (i));
        return texts;
    }

    // Item ids in the same display order as itemTexts, so the two vectors line up index by index.
    std::vector<int> itemIds() const
    {
        std::vector<int> ids;
        for (int i = 0; i < box->comboBox.getNumItems(); ++i)
            ids.push_back (box->comboBox.getItemId (i));
        return ids;
    }

    /** Lets posted change callbacks and broadcasts arrive. */
    void settle() { testing_support::pumpMessages (150); }

    // A name that does not yet exist under the temp directory, so repeated runs do not share
    // files; the folder itself is not created here.
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("presetbox", {});
    juce::File savedDirectory;
    Processor engine;
    std::unique_ptr<PresetManager> manager;
    MessageRecorder recorder;
    std::unique_ptr<PresetBox> box;
};

/** The embedded set holds 61 presets; the other tests follow whatever it holds. */
const int factoryCount = (int) factoryEntriesInDocumentOrder().size();

// Joining with a separator makes a failed comparison print the whole message sequence.
juce::String joined (const juce::StringArray& messages)
{
    return messages.joinIntoString (" | ");
}
} // namespace

// Factory items take ids 1 to N, ordered by their id attribute as text, so "10" sorts before "2".
// User .preset files follow from id 100. Plain files with another extension and directories named
// like presets are left out.
TEST_F (PresetBoxFixture, ListsTheFactorySetInIdOrderThenTheUserFiles)
{
    auto entries = factoryEntriesInDocumentOrder();
    ASSERT_EQ ((int) entries.size(), 61);

    // By id as text, ties in document order.
    std::sort (entries.begin(), entries.end(), [] (const FactoryEntry& a, const FactoryEntry& b)
               { return a.id != b.id ? a.id.compare (b.id) < 0 : a.documentPosition < b.documentPosition; });

    addUserFile ("Mine.preset");
    addUserFile ("notes.txt");
    ASSERT_TRUE (PresetManager::presetsDirectory.getChildFile ("folder.preset").createDirectory());

    auto& presetBox = makeBox();
    const auto texts = itemTexts();
    const auto ids = itemIds();
    // One user item: notes.txt has the wrong extension and folder.preset is a directory.
    ASSERT_EQ (texts.size(), factoryCount + 1);

    for (int k = 0; k < factoryCount; ++k)
    {
        EXPECT_EQ (ids[(size_t) k], k + 1);
        EXPECT_EQ (texts[k], entries[(size_t) k].name) << "item " << k + 1;
    }

    // Item 1 is "Hello World", the preset the manager starts on.
    EXPECT_EQ (texts[0], "Hello World");
    EXPECT_EQ (ids[(size_t) factoryCount], 100);
    EXPECT_EQ (texts[factoryCount], "Mine");

    // The two entries sharing "54" take items 54 and 55, in document order.
    EXPECT_EQ (entries[53].id, "54");
    // Equal ids keep their XML order, which is why the sort breaks ties by documentPosition.
    EXPECT_EQ (entries[54].id, "54");
    EXPECT_LT (entries[53].documentPosition, entries[54].documentPosition);
    EXPECT_EQ (entries[55].id, "56");

    // The box has one child, the combo box, and that combo box has no name.
    EXPECT_EQ (presetBox.comboBox.getName(), "");
    EXPECT_EQ (presetBox.getNumChildComponents(), 1);
}

// User ids count up from 100 in whatever order findChildFiles returns. The expected list is built
// with the same call rather than sorted. A user file named like a factory preset still gets its
// own item.
TEST_F (PresetBoxFixture, UserFilesTakeIdsFromOneHundredInListingOrder)
{
    for (auto name : { "b.preset", "a.b.preset", "Hello World.preset", ".hidden.preset" })
        addUserFile (name);

    juce::StringArray expected;
    // Only the final extension is dropped, so "a.b.preset" lists as "a.b", and dot-files are
    // included.
    for (const auto& f : PresetManager::presetsDirectory.findChildFiles (juce::File::findFiles, false, "*.preset"))
        expected.add (f.getFileNameWithoutExtension());
    ASSERT_EQ (expected.size(), 4);
    EXPECT_TRUE (expected.contains ("a.b"));
    EXPECT_TRUE (expected.contains (".hidden"));

    makeBox();
    const auto texts = itemTexts();
    const auto ids = itemIds();
    ASSERT_EQ (texts.size(), factoryCount + 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (ids[(size_t) (factoryCount + i)], 100 + i);
        EXPECT_EQ (texts[factoryCount + i], expected[i]);
    }
}

// Construction selects the item whose text matches currentPresetName. The settle afterwards proves
// no broadcast is merely delayed.
TEST_F (PresetBoxFixture, StartsOnTheCurrentPresetWithoutBroadcasting)
{
    ASSERT_EQ (manager->currentPresetName, "Hello World");
    auto& presetBox = makeBox();
    EXPECT_EQ (presetBox.comboBox.getSelectedId(), 1);
    EXPECT_EQ (presetBox.comboBox.getText(), "Hello World");
    EXPECT_EQ (presetBox.comboBox.getBounds(), juce::Rectangle<int> (0, 0, 96, 17));

    settle();
    EXPECT_TRUE (recorder.messages.isEmpty());
}

// With no item of that name, the text still shows but the selected id is 0. prev and next then
// leave the box unchanged and send nothing.
TEST_F (PresetBoxFixture, AnUnknownCurrentNameShowsWithNothingSelectedAndStepsDoNothing)
{
    manager->currentPresetName = "Deleted Since";
    auto& presetBox = makeBox();
    EXPECT_EQ (presetBox.comboBox.getText(), "Deleted Since");
    EXPECT_EQ (presetBox.comboBox.getSelectedId(), 0);

    presetBox.prev();
    presetBox.next();
    settle();
    EXPECT_EQ (presetBox.comboBox.getText(), "Deleted Since");
    EXPECT_TRUE (recorder.messages.isEmpty());
}

// List is ids 1..N then 100. prev from 1 wraps to 100, next wraps back to 1, and the next step
// reaches the item at index 1. The final prev returns to 1 and is the fourth message.
TEST_F (PresetBoxFixture, StepsWrapAroundAndBroadcastTheIdentifier)
{
    addUserFile ("Mine.preset");
    auto& presetBox = makeBox();

    presetBox.prev();
    EXPECT_TRUE (recorder.messages.isEmpty()) << "the broadcast never arrives inside the call";
    settle();
    EXPECT_EQ (joined (recorder.messages), joined (juce::StringArray ("100:Mine")));

    presetBox.next();
    settle();
    presetBox.next();
    settle();
    const auto second = juce::String (presetBox.comboBox.getItemId (1)) + ":" + presetBox.comboBox.getItemText (1);
    EXPECT_EQ (joined (recorder.messages), joined (juce::StringArray ("100:Mine", "1:Hello World", second)));

    presetBox.prev();
    settle();
    EXPECT_EQ (recorder.messages[3], "1:Hello World");
}

// Trace: ids run 1..N with nothing at 100, so prev from id 1 wraps to id N, the item at index N -
// 1.
TEST_F (PresetBoxFixture, WithoutUserFilesPrevFromTheFirstGoesToTheLastFactoryPreset)
{
    auto& presetBox = makeBox();
    presetBox.prev();
    settle();
    ASSERT_EQ (recorder.messages.size(), 1);
    EXPECT_EQ (recorder.messages[0], juce::String (factoryCount) + ":" + presetBox.comboBox.getItemText (factoryCount - 1));
    EXPECT_EQ (presetBox.comboBox.getSelectedId(), factoryCount);
}

// Both a direct reselect and a step that lands on the same id count as no change, so nothing is
// broadcast.
TEST_F (PresetBoxFixture, ReselectingTheSameItemBroadcastsNothing)
{
    auto& presetBox = makeBox();

    // Picking the item that is already selected.
    presetBox.comboBox.setSelectedId (1, juce::sendNotification);

    // The only item of a one-item list: both steps land on it again.
    presetBox.comboBox.clear (juce::dontSendNotification);
    // The list is rebuilt silently, so this setup sends nothing of its own.
    presetBox.comboBox.addItem ("Only", 1);
    presetBox.comboBox.setSelectedId (1, juce::dontSendNotification);

    presetBox.prev();
    presetBox.next();
    settle();
    EXPECT_EQ (presetBox.comboBox.getSelectedId(), 1);
    EXPECT_TRUE (recorder.messages.isEmpty());
}

// populate rebuilds the items and leaves nothing selected, without a broadcast. setText then picks
// the first item carrying that text, which is the factory one at id 1.
TEST_F (PresetBoxFixture, PopulateClearsTheSelectionSilentlyAndSetTextPrefersTheFactoryItem)
{
    auto& presetBox = makeBox();
    presetBox.next();
    settle();
    recorder.messages.clear();

    // A user file with the same name as factory item 1.
    addUserFile ("Hello World.preset");
    presetBox.populate();
    EXPECT_EQ (presetBox.comboBox.getSelectedId(), 0);
    EXPECT_EQ (presetBox.comboBox.getText(), "");
    EXPECT_EQ (presetBox.comboBox.getNumItems(), factoryCount + 1);

    // What the save flow does next: the first item with the name wins.
    presetBox.comboBox.setText ("Hello World", juce::dontSendNotification);
    EXPECT_EQ (presetBox.comboBox.getSelectedId(), 1);
    settle();
    EXPECT_TRUE (recorder.messages.isEmpty());

    // The user copy differs only in its number.
    presetBox.prev();
    settle();
    EXPECT_EQ (joined (recorder.messages), joined (juce::StringArray ("100:Hello World")));
}

// The broadcast uses the listed name, so the inner dot survives there too.
TEST_F (PresetBoxFixture, AFurtherDotStaysInTheListedAndBroadcastName)
{
    addUserFile ("a.b.preset");
    auto& presetBox = makeBox();
    EXPECT_EQ (presetBox.comboBox.getItemText (factoryCount), "a.b");

    presetBox.comboBox.setSelectedId (100, juce::sendNotification);
    settle();
    EXPECT_EQ (joined (recorder.messages), joined (juce::StringArray ("100:a.b")));
}

// The folder exists when the box is built; populate after deleting it must still list the factory
// set.
TEST_F (PresetBoxFixture, AMissingPresetFolderGivesTheFactorySetOnly)
{
    auto& presetBox = makeBox();
    ASSERT_TRUE (PresetManager::presetsDirectory.deleteRecursively());
    presetBox.populate();
    EXPECT_EQ (presetBox.comboBox.getNumItems(), factoryCount);
}

//==============================================================================
namespace
{
/** Horizontal extent of the pixels that are close to the given colour. */
juce::Range<int> columnsMatching (const juce::Image& image, juce::Colour colour, int tolerance = 40)
{
    // lo starts at the width and hi at -1, so with no matching pixel hi < lo and an empty range
    // comes back. Otherwise the range is half-open: [lo, hi + 1).
    int lo = image.getWidth(), hi = -1;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            // A pixel counts only when it is nearly opaque and every channel is strictly within
            // tolerance. With white and tolerance 40, channels 216 to 255 match.
            if (p.getAlpha() > 200 && std::abs (p.getRed() - colour.getRed()) < tolerance
                && std::abs (p.getGreen() - colour.getGreen()) < tolerance
                && std::abs (p.getBlue() - colour.getBlue()) < tolerance)
            {
                lo = std::min (lo, x);
                hi = std::max (hi, x);
            }
        }
    }
    return hi < lo ? juce::Range<int>() : juce::Range<int> (lo, hi + 1);
}

// Draws one active popup item 96 by 17 with the text "Wobble" and no shortcut, icon or text
// colour. The image starts cleared, so untouched pixels keep alpha 0.
juce::Image drawItem (PresetBoxLookAndFeel& lf, bool separator, bool highlighted, bool ticked)
{
    juce::Image image (juce::Image::ARGB, 96, 17, true);
    juce::Graphics g (image);
    lf.drawPopupMenuItem (g, { 0, 0, 96, 17 }, separator, true, highlighted, ticked, false,
                          "Wobble", {}, nullptr, nullptr);
    return image;
}

// The expected fill colour of a ticked item.
const juce::Colour lime (0xffbbff57);
} // namespace

// Checks that the box corners and points near the left and right edges at mid-height are opaque
// black.
TEST_F (PresetBoxFixture, TheBoxIsPlainBlackWithTheNameCentred)
{
    auto& presetBox = makeBox();
    presetBox.setVisible (true);

    auto* label = dynamic_cast<juce::Label*> (presetBox.comboBox.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (0, 0, 96, 17));
    EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centred));

    // The snapshot includes children, so the combo box and its label are drawn too.
    const auto image = presetBox.createComponentSnapshot (presetBox.getLocalBounds(), true, 1.0f);
    for (const auto& p : { juce::Point<int> (0, 0), juce::Point<int> (95, 16), juce::Point<int> (2, 8), juce::Point<int> (93, 8) })
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getARGB(), 0xff000000) << p.toString();

    // White text whose extent is centred on the box.
    const auto text = columnsMatching (image, juce::Colours::white, 90);
    ASSERT_FALSE (text.isEmpty());
    // Twice the midpoint of the text extent must be near the width. For example, text over columns
    // 30 to 66 gives 30 + 66 = 96, dead centre.
    EXPECT_NEAR (text.getStart() + text.getEnd(), 96, 4) << text.getStart() << ".." << text.getEnd();
}

// Edge pixels carry the outline colour, and pixels one step inside carry the darker fill.
TEST (PresetBoxLookAndFeelTest, PopupBackgroundIsDarkWithAGreyOutline)
{
    PresetBoxLookAndFeel lf;
    juce::Image image (juce::Image::ARGB, 40, 30, true);
    {
        juce::Graphics g (image);
        lf.drawPopupMenuBackground (g, 40, 30);
    }

    for (const auto& p : { juce::Point<int> (0, 0), juce::Point<int> (39, 15), juce::Point<int> (20, 29) })
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getARGB(), 0xff434343) << p.toString();
    for (const auto& p : { juce::Point<int> (1, 1), juce::Point<int> (20, 15), juce::Point<int> (38, 28) })
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getARGB(), 0xff141414) << p.toString();
}

// In both passes the fill reaches x 5 and x 90 but not row 0. The black text starts between x 14
// and 19 and ends by x 81.
TEST (PresetBoxLookAndFeelTest, TickedItemIsALimePillWithBlackText)
{
    PresetBoxLookAndFeel lf;

    // Ticked wins over highlighted.
    for (bool highlighted : { false, true })
    {
        const auto image = drawItem (lf, false, highlighted, true);
        EXPECT_EQ (image.getPixelAt (5, 8).getARGB(), lime.getARGB());
        EXPECT_EQ (image.getPixelAt (90, 8).getARGB(), lime.getARGB());
        EXPECT_EQ (image.getPixelAt (48, 0).getAlpha(), 0) << "the pill is inset by one pixel";

        const auto text = columnsMatching (image, juce::Colours::black);
        ASSERT_FALSE (text.isEmpty());
        EXPECT_GE (text.getStart(), 14);
        EXPECT_LE (text.getEnd(), 14 + 67);
        EXPECT_LT (text.getStart(), 20) << "left-justified";
    }
}

// The highlighted item has a green-dominant outline at row 1 and no fill. The plain item has
// neither, and both draw white text inside the same columns as the ticked case.
TEST (PresetBoxLookAndFeelTest, HighlightedItemIsOutlinedAndPlainItemIsBare)
{
    PresetBoxLookAndFeel lf;

    const auto highlighted = drawItem (lf, false, true, false);
    EXPECT_GT (highlighted.getPixelAt (48, 1).getAlpha(), 100) << "outline along the pill's top edge";
    EXPECT_EQ (highlighted.getPixelAt (5, 8).getAlpha(), 0) << "the pill is not filled";
    const auto outline = highlighted.getPixelAt (48, 1);
    EXPECT_GT (outline.getGreen(), outline.getBlue() + 100);

    const auto plain = drawItem (lf, false, false, false);
    EXPECT_EQ (plain.getPixelAt (48, 1).getAlpha(), 0);
    EXPECT_EQ (plain.getPixelAt (5, 8).getAlpha(), 0);

    for (const auto* image : { &highlighted, &plain })
    {
        const auto text = columnsMatching (*image, juce::Colours::white);
        ASSERT_FALSE (text.isEmpty());
        EXPECT_GE (text.getStart(), 14);
        EXPECT_LE (text.getEnd(), 14 + 67);
    }
}

// Nothing shows at x 5 or x 90, beyond the line's ends, and no white text is drawn for a
// separator.
TEST (PresetBoxLookAndFeelTest, SeparatorIsAThinCentredLine)
{
    PresetBoxLookAndFeel lf;
    const auto image = drawItem (lf, true, false, false);

    // A 0.5-thick line from x 12 to 84 along y 8: only rows 7 and 8 are touched.
    EXPECT_GT (image.getPixelAt (48, 7).getAlpha() + image.getPixelAt (48, 8).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (5, 8).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (90, 8).getAlpha(), 0);
    for (int y : { 0, 3, 12, 16 })
        EXPECT_EQ (image.getPixelAt (48, y).getAlpha(), 0) << y;
    EXPECT_EQ (columnsMatching (image, juce::Colours::white).getLength(), 0) << "no text";
}
