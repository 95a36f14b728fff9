/*
 * Draws and fills the preset drop-down. The look-and-feel paints the closed box as black with the
 * name centred, and paints the pop-up dark, with the ticked item as a filled lime pill and a
 * hovered item as a lime outline. PresetBox fills the box with the embedded factory presets sorted
 * by "id", then the user's .preset files. It turns every selection change into an "<item
 * id>:<name>" message, and prev and next send that same message.
 */
#include "editor/PresetBox.h"

#include <BinaryData.h>

#include <algorithm>
#include <vector>

namespace
{
// User preset files follow the factory items from this item id on, so an identifier's
// number tells the preset manager where to look.
constexpr int firstUserItemId = 100;
} // namespace

//==============================================================================
PresetBoxLookAndFeel::~PresetBoxLookAndFeel() = default;

void PresetBoxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const juce::Rectangle<int> area (0, 0, width, height);

    g.setColour (juce::Colour::fromString ("FF141414"));
    g.fillRect (area);

    g.setColour (juce::Colour::fromString ("FF434343"));
    g.drawRect (area, 1);
}

void PresetBoxLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                              bool isSeparator, bool, bool isHighlighted, bool isTicked,
                                              bool, const juce::String& text, const juce::String&,
                                              const juce::Drawable*, const juce::Colour*)
{
    const int w = area.getWidth();
    const int h = area.getHeight();

    if (isSeparator)
    {
        g.setColour (juce::Colours::dimgrey);
        // A thin line across the middle three quarters at half height; for a 200 by 10 separator
        // it runs from x 25 to 175 at y 5.
        g.drawLine ((float) (w / 8), (float) (h / 2), (float) (7 * w / 8), (float) (h / 2), 0.5f);
        return;
    }

    constexpr float cornerSize = 3.0f;
    // Inset by one pixel so that the 1.5-pixel outline is not clipped at the item's edge.
    const auto pill = area.toFloat().reduced (1.0f);

    g.setColour (juce::Colour::fromString ("FFBBFF57"));
    auto textColour = juce::Colours::white;

    // A ticked item gets the filled pill and black text even when it is also highlighted.
    if (isTicked)
    {
        g.fillRoundedRectangle (pill, cornerSize);
        textColour = juce::Colours::black;
    }
    else if (isHighlighted)
    {
        g.drawRoundedRectangle (pill, cornerSize, 1.5f);
    }

    g.setColour (textColour);
    // The text runs from 15% to 85% of the width; at w = 200 that is x 30, 140 wide.
    const auto textX = (int) (0.15f * (float) w);
    const auto textWidth = (int) (0.7f * (float) w);
    g.drawFittedText (text, textX, 0, textWidth, h, juce::Justification::left, 1, 0.0f);
}

void PresetBoxLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                       const juce::String& sectionName)
{
    g.setColour (juce::Colour (150, 130, 230));
    g.setFont (g.getCurrentFont().withHeight (16.0f));
    g.drawFittedText (sectionName, area, juce::Justification::centred, 1, 0.0f);
}

void PresetBoxLookAndFeel::drawComboBox (juce::Graphics& g, int, int, bool, int, int, int, int, juce::ComboBox& box)
{
    // The box sits at its parent's origin, so its bounds within the parent cover it exactly.
    g.setColour (juce::Colours::black);
    g.fillRect (box.getBounds());
}

void PresetBoxLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (box.getLocalBounds());
    label.setJustificationType (juce::Justification::centred);
}

//==============================================================================
PresetBox::PresetBox (PresetManager& manager) : presetManager (manager)
{
    addAndMakeVisible (comboBox);
    populate();

    comboBox.onChange = [this]
    {
        // For example, "101:Warm" for the second user file.
        sendActionMessage (juce::String (comboBox.getSelectedId()) + ":" + comboBox.getText());
    };

    comboBox.setLookAndFeel (&comboLookAndFeel);
    // Shows the manager's current name without broadcasting, so building the editor does not load
    // a preset again.
    comboBox.setText (presetManager.currentPresetName, juce::dontSendNotification);
}

PresetBox::~PresetBox()
{
    removeAllActionListeners();
    // comboLookAndFeel is declared after comboBox and so is destroyed first; the box must drop its
    // pointer to it here.
    comboBox.setLookAndFeel (nullptr);
}

void PresetBox::populate()
{
    comboBox.clear (juce::dontSendNotification);

    const auto factorySet = juce::ValueTree::fromXml (juce::String::fromUTF8 (BinaryData::FactoryPresets_xml,
                                                                             BinaryData::FactoryPresets_xmlSize));
    std::vector<juce::ValueTree> factoryPresets;
    for (const auto& child : factorySet)
        factoryPresets.push_back (child);

    // Stable, so entries sharing an "id" keep the order they have in the document.
    std::stable_sort (factoryPresets.begin(), factoryPresets.end(),
                      [] (const juce::ValueTree& a, const juce::ValueTree& b) { return a["id"] < b["id"]; });

    // Factory items are numbered from 1 in sorted order, so three presets get ids 1, 2 and 3.
    int itemId = 1;
    for (const auto& preset : factoryPresets)
        comboBox.addItem (preset["name"].toString(), itemId++);

    // User files are numbered 100, 101, ... in the order the search returns them; sub-folders are
    // not searched.
    itemId = firstUserItemId;
    for (const auto& file : PresetManager::presetsDirectory.findChildFiles (juce::File::findFiles, false, "*.preset",
                                                                            juce::File::FollowSymlinks::yes))
        comboBox.addItem (file.getFileNameWithoutExtension(), itemId++);
}

void PresetBox::prev()
{
    const int i = comboBox.getSelectedItemIndex();
    // An index of -1 means no item matches the shown text, as right after populate.
    if (i < 0)
        return;

    // Wraps from the first item to the last: with five items, index 0 goes to 4. The notification
    // makes onChange broadcast the new preset.
    comboBox.setSelectedItemIndex (i == 0 ? comboBox.getNumItems() - 1 : i - 1, juce::sendNotification);
}

void PresetBox::next()
{
    const int i = comboBox.getSelectedItemIndex();
    if (i < 0)
        return;

    // With five items, index 4 wraps to 0.
    comboBox.setSelectedItemIndex (i < comboBox.getNumItems() - 1 ? i + 1 : 0, juce::sendNotification);
}

void PresetBox::resized()
{
    comboBox.setBounds (getLocalBounds());
}
