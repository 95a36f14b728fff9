#include "editor/TriggerButton.h"

#include <BinaryData.h>

namespace
{
juce::Image arrowImage (TriggerButton::Type type)
{
    switch (type)
    {
        case TriggerButton::collapse:
            return juce::ImageCache::getFromMemory (BinaryData::Minimize_arrow_png, BinaryData::Minimize_arrow_pngSize);
        case TriggerButton::expand:
            return juce::ImageCache::getFromMemory (BinaryData::Maximize_arrow_png, BinaryData::Maximize_arrow_pngSize);
        default:
            return {};
    }
}

std::unique_ptr<juce::Drawable> makeDrawable (const juce::Image& image)
{
    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage (image);
    return drawable;
}
} // namespace

TriggerButton::TriggerButton (Type type)
    : juce::DrawableButton ("triggerButton", juce::DrawableButton::ImageFitted)
{
    const auto normal = arrowImage (type);

    // The cached image is shared, so the faded states work on copies.
    auto over = normal.createCopy();

    // An unknown type or an undecodable bitmap gives a null image, which the framework
    // cannot fade; the button then simply shows nothing.
    if (over.isValid())
        over.multiplyAllAlphas (0.65f);
    const auto down = over.createCopy();

    const auto normalDrawable = makeDrawable (normal);
    const auto overDrawable = makeDrawable (over);
    const auto downDrawable = makeDrawable (down);
    setImages (normalDrawable.get(), overDrawable.get(), downDrawable.get());

    // The owner lets each click toggle the button, and the framework fills a toggled-on
    // drawable button with the scheme's highlight colour; the arrow must look the same
    // either way, so that fill stays clear.
    setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);

    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTriggeredOnMouseDown (true);
    setEdgeIndent (0);
}

TriggerButton::~TriggerButton() = default;
