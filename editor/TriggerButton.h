#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The arrow button that collapses or expands the side panel: the arrow bitmap at rest,
    the same at 0.65 alpha while hovered or pressed. It fires on mouse-down.
*/
class TriggerButton : public juce::DrawableButton
{
public:
    enum Type : int
    {
        collapse = 0,
        expand = 1
    };

    explicit TriggerButton (Type type);
    ~TriggerButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TriggerButton)
};
