/*
 * Paints the main view's background face onto a 2827 by 1801 RGB image, drawing in the view's 849
 * by 542 design pixels through backgroundPlacement's transform. The rectangles below repeat where
 * the view places its screen, preset box, tilt slider, swatches, help button and panel arrow. Each
 * section painter positions its recesses, sockets, scales and captions from those rectangles.
 * createBackground paints from back to front, and each layer covers the last: body, screen bezel
 * and arrow slot first, then the side plate with its screws, then the sections and dividers that
 * must lie on top of the plate.
 */
#include "Artwork.h"

namespace artwork
{
namespace
{
// What the main view lays over the face, in its design pixels (849 by 542).
const juce::Rectangle<float> designArea { 0.0f, 0.0f, 849.0f, 542.0f };
const juce::Rectangle<float> screenArea { 49.0f, 41.0f, 608.0f, 462.0f };
const juce::Rectangle<float> presetBoxArea { 729.0f, 40.0f, 96.0f, 17.0f };
const juce::Rectangle<float> tiltSliderArea { 748.0f, 82.0f, 55.0f, 200.0f };
const juce::Rectangle<float> backgroundSwatchArea { 767.0f, 404.0f, 15.0f, 15.0f };
const juce::Rectangle<float> helpButtonArea { 757.0f, 476.0f, 39.0f, 36.0f };
const juce::Rectangle<float> panelArrowArea { 673.0f, 253.0f, 18.0f, 37.0f };

juce::Rectangle<float> lineSwatchArea (int index)
{
    // Swatches sit 20 pixels apart with 15-pixel faces: index 0 spans 716 to 731 and index 5 spans
    // 816 to 831, which is the right end of the row.
    return { 716.0f + 20.0f * (float) index, 331.0f, 15.0f, 15.0f };
}

// The collapsed main view is 707 design pixels wide: the side panel starts
// just beyond it, so that nothing of it peeks in at the collapsed edge.
const juce::Rectangle<float> sidePanelArea { 709.0f, 14.0f, 132.0f, 514.0f };

// The tilt slider's thumb covers 20 pixels and stops 20 pixels in from either
// end; its centre line therefore runs from 30 to 170 of the slider's height.
constexpr float thumbCentreTop = 30.0f, thumbCentreBottom = 170.0f;

const juce::Colour bodyTop { 0xff2c2e33 }, bodyBottom { 0xff1a1b1f };
const juce::Colour panelTop { 0xff303238 }, panelBottom { 0xff222328 };
const juce::Colour recessFill { 0xff0c0d0f };
const juce::Colour edgeShadow { 0xff060607 }, edgeLight { 0xff50545c };
const juce::Colour captionColour { 0xffc9ccd2 }, dimCaptionColour { 0xff7c8088 };
const juce::Colour lampGreen { 0xff3dff74 }, lampGreenDeep { 0xff0d7a30 };

/** A hole in the front: dark inside, shadowed at the top, lit at the bottom edge. */
void drawRecess (juce::Graphics& g, juce::Rectangle<float> r, float radius, juce::Colour fill,
                 float edge = 0.8f)
{
    g.setColour (fill);
    g.fillRoundedRectangle (r, radius);
    // The outline is drawn after the fill and inset by half its width, so the stroke stays within
    // r. It shades from edgeShadow at the top to edgeLight at the bottom.
    g.setGradientFill ({ edgeShadow, r.getX(), r.getY(), edgeLight, r.getX(), r.getBottom(), false });
    g.drawRoundedRectangle (r.reduced (edge * 0.5f), radius, edge);
}

/** A raised plate: a soft vertical gradient with a highlight along its top edge. */
void drawPlate (juce::Graphics& g, juce::Rectangle<float> r, float radius, juce::Colour top,
                juce::Colour bottom)
{
    // The drop shadow is painted first, 1.6 pixels lower and 0.6 larger, with a matching corner
    // radius. The plate then covers all of it except a rim along the bottom and sides.
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillRoundedRectangle (r.translated (0.0f, 1.6f).expanded (0.6f), radius + 0.6f);
    g.setGradientFill ({ top, r.getX(), r.getY(), bottom, r.getX(), r.getBottom(), false });
    g.fillRoundedRectangle (r, radius);
    g.setGradientFill ({ juce::Colour (0xff5a5e67), r.getX(), r.getY(), juce::Colour (0xff2a2c31),
                         r.getX(), r.getY() + 24.0f, false });
    g.drawRoundedRectangle (r.reduced (0.4f), radius, 0.8f);
}

void drawScrew (juce::Graphics& g, juce::Point<float> centre, float angle)
{
    const auto head = juce::Rectangle<float> (7.0f, 7.0f).withCentre (centre);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillEllipse (head.translated (0.0f, 0.8f).expanded (0.5f));
    g.setGradientFill ({ juce::Colour (0xff8d9199), head.getX(), head.getY(),
                         juce::Colour (0xff3a3d43), head.getRight(), head.getBottom(), false });
    g.fillEllipse (head);
    g.setColour (juce::Colour (0xff1e2024));
    const auto reach = juce::Point<float> (2.6f * std::cos (angle), 2.6f * std::sin (angle));
    g.drawLine ({ centre - reach, centre + reach }, 0.9f);
}

void drawCaption (juce::Graphics& g, const juce::String& text, juce::Point<float> topCentre,
                  juce::Colour colour = captionColour, float height = 7.0f)
{
    g.setColour (colour);
    g.setFont (sansFont (height, true));
    // The caption box is 160 pixels wide and height + 2 tall, centred on topCentre.x with its top
    // at topCentre.y; for TILT at (775.5, 287) it covers x 695.5 to 855.5 and y 287 to 296.
    drawSpacedText (g, text, juce::Rectangle<float> (160.0f, height + 2.0f).withCentre (topCentre)
                                 .withY (topCentre.y),
                    juce::Justification::centredTop, 0.12f);
}

void drawDivider (juce::Graphics& g, float y)
{
    // Insets of 10 from the panel's sides give x 719 to 831; a dark 0.7-pixel line over a lighter
    // 0.5-pixel line reads as a groove.
    const auto left = sidePanelArea.getX() + 10.0f, right = sidePanelArea.getRight() - 10.0f;
    g.setColour (juce::Colour (0xff17181b));
    g.fillRect (juce::Rectangle<float> (left, y, right - left, 0.7f));
    g.setColour (juce::Colour (0xff41444b));
    g.fillRect (juce::Rectangle<float> (left, y + 0.7f, right - left, 0.5f));
}

/** A socket for a round swatch: a dark ring a little larger than the swatch. */
void drawSwatchSocket (juce::Graphics& g, juce::Rectangle<float> swatch)
{
    const auto socket = swatch.expanded (1.6f);
    g.setColour (recessFill);
    g.fillEllipse (socket);
    g.setGradientFill ({ edgeShadow, socket.getX(), socket.getY(), edgeLight, socket.getX(),
                         socket.getBottom(), false });
    g.drawEllipse (socket.reduced (0.35f), 0.7f);
}

void drawBody (juce::Graphics& g)
{
    // Inset by 1.5, the body runs from (1.5, 1.5) to (847.5, 540.5), which leaves room for the
    // black outline drawn just outside it.
    const auto body = designArea.reduced (1.5f);
    g.setGradientFill ({ bodyTop, 0.0f, body.getY(), bodyBottom, 0.0f, body.getBottom(), false });
    g.fillRoundedRectangle (body, 14.0f);

    // Fine horizontal brushing, barely visible, so the front does not look like flat paint.
    juce::Random random (0x0b15c);
    // The fixed seed in random makes the brushing, and so the written image, identical on every
    // run. Strokes 0.3 tall every 0.9 pixels, from y 3.5 to just below 538.5, give 595 lines, each
    // with alpha between 0.006 and 0.018.
    for (float y = body.getY() + 2.0f; y < body.getBottom() - 2.0f; y += 0.9f)
    {
        g.setColour (juce::Colours::white.withAlpha (0.006f + 0.012f * random.nextFloat()));
        g.fillRect (juce::Rectangle<float> (body.getX() + 6.0f, y, body.getWidth() - 12.0f, 0.3f));
    }

    g.setGradientFill ({ juce::Colour (0xff5c6068), 0.0f, body.getY(), juce::Colour (0xff202125), 0.0f,
                         body.getBottom(), false });
    g.drawRoundedRectangle (body.reduced (0.5f), 14.0f, 1.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (body.expanded (0.4f), 14.4f, 0.8f);

    // The right-hand screws at x 697 sit 10 pixels inside the 707-pixel collapsed width, mirroring
    // the 10-pixel inset on the left.
    drawScrew (g, { 10.0f, 10.0f }, 0.4f);
    drawScrew (g, { 10.0f, 531.0f }, 1.1f);
    drawScrew (g, { 697.0f, 10.0f }, 2.2f);
    drawScrew (g, { 697.0f, 531.0f }, 0.9f);
}

void drawScreenBezel (juce::Graphics& g)
{
    const auto bezel = screenArea.expanded (9.0f);
    drawRecess (g, bezel, 9.0f, juce::Colour (0xff141518), 1.2f);

    // A thin lit lip around the glass, then the glass itself.
    g.setColour (juce::Colour (0xff26282d));
    g.drawRoundedRectangle (screenArea.expanded (3.2f), 3.0f, 0.6f);
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (screenArea.expanded (2.6f), 2.5f);

    // The view lies over exactly this rectangle: keep it pure black to its edges.
    g.fillRect (screenArea.expanded (1.5f));

    // Maker and product name in the strip below the screen.
    const auto strip = juce::Rectangle<float> (screenArea.getX(), bezel.getBottom() + 5.0f,
                                               screenArea.getWidth(), 12.0f);
    // The strip starts 5 pixels below the bezel, at y 517, is 12 tall and spans the screen's
    // width.
    g.setColour (captionColour);
    g.setFont (sansFont (10.0f, true));
    drawSpacedText (g, "ORBISK", strip, juce::Justification::centredLeft, 0.25f);
    g.setColour (dimCaptionColour);
    g.setFont (sansFont (7.0f));
    // The second text starts a fixed 62 pixels in, not after the measured width of the first text,
    // so changing that text or its font means changing this offset too.
    drawSpacedText (g, "STEREO IMAGE ANALYSER", strip.withTrimmedLeft (62.0f),
                    juce::Justification::centredLeft, 0.18f);
    g.setFont (sansFont (7.0f, true));
    drawSpacedText (g, "HALVENMOOR AUDIO", strip, juce::Justification::centredRight, 0.18f);
}

void drawPanelArrowSlot (juce::Graphics& g)
{
    drawRecess (g, panelArrowArea.expanded (3.0f, 4.0f), 5.0f, recessFill, 0.7f);
}

void drawPresetSection (juce::Graphics& g)
{
    drawCaption (g, "PRESET", { presetBoxArea.getCentreX(), sidePanelArea.getY() + 9.0f }, dimCaptionColour, 6.0f);

    // The selector's field; the step arrows lie over its ends and the save button below it.
    const auto field = presetBoxArea.expanded (2.0f, 1.5f);
    drawRecess (g, field, 3.0f, recessFill, 0.7f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (field.reduced (1.0f).withHeight (1.2f));
}

void drawTiltSection (juce::Graphics& g)
{
    // With the slider at (748, 82, 55, 200), the lit slot runs from y 92 to 272 on the centre line
    // x 775.5.
    const auto centreX = tiltSliderArea.getCentreX();
    const auto slotTop = tiltSliderArea.getY() + 10.0f;
    const auto slotBottom = tiltSliderArea.getBottom() - 10.0f;

    // The housing the thumb rides on.
    const auto housing = juce::Rectangle<float> (centreX - 8.0f, slotTop - 4.0f, 16.0f, slotBottom - slotTop + 8.0f);
    drawRecess (g, housing, 7.0f, recessFill, 0.8f);

    // Glow around the lit slot, then the slot itself.
    const auto slot = juce::Rectangle<float> (centreX - 1.8f, slotTop, 3.6f, slotBottom - slotTop);
    // Ten halos are painted widest first: i = 10 grows the slot by 4.5 at alpha 0.0135, and i = 1
    // grows it by 0.45 at alpha 0.045. As they overlap, the glow builds up toward the slot.
    for (int i = 10; i >= 1; --i)
    {
        const auto spread = 0.45f * (float) i;
        g.setColour (lampGreen.withAlpha (0.035f * (float) (11 - i) / 10.0f + 0.01f));
        g.fillRoundedRectangle (slot.expanded (spread), 1.8f + spread);
    }
    g.setGradientFill ({ lampGreen.brighter (0.3f), slot.getX(), 0.0f, lampGreenDeep, slot.getRight(), 0.0f, false });
    g.fillRoundedRectangle (slot, 1.8f);
    g.setColour (juce::Colour (0xffc8ffd6).withAlpha (0.8f));
    g.fillRoundedRectangle (slot.withWidth (1.0f).translated (0.8f, 0.0f).reduced (0.0f, 1.5f), 0.5f);

    // Scale marks every 5 degrees of the thumb's travel, 0 at the top and -30 at the bottom.
    const auto markTop = tiltSliderArea.getY() + thumbCentreTop;
    const auto markBottom = tiltSliderArea.getY() + thumbCentreBottom;
    // Marks run from y 112 to 252, seven of them about 23.3 apart, so each lines up with the
    // thumb's centre at that tilt. Marks i = 0, 3 and 6 are the long labelled ones.
    for (int i = 0; i <= 6; ++i)
    {
        const auto y = markTop + (markBottom - markTop) * (float) i / 6.0f;
        const auto major = i == 0 || i == 6 || i == 3;
        const auto length = major ? 7.0f : 4.5f;
        g.setColour (major ? captionColour.withAlpha (0.85f) : dimCaptionColour);
        // Marks start 11.5 pixels from the centre, 3.5 beyond the housing's half width, with one
        // set on either side.
        g.fillRect (juce::Rectangle<float> (centreX - 11.5f - length, y - 0.4f, length, 0.8f));
        g.fillRect (juce::Rectangle<float> (centreX + 11.5f, y - 0.4f, length, 0.8f));
    }

    g.setColour (dimCaptionColour);
    g.setFont (sansFont (5.5f, true));
    const auto labelLeft = tiltSliderArea.getX() - 14.0f;
    g.drawText ("0", juce::Rectangle<float> (labelLeft, markTop - 4.0f, 10.0f, 8.0f), juce::Justification::centredRight);
    g.drawText ("-15", juce::Rectangle<float> (labelLeft, (markTop + markBottom) * 0.5f - 4.0f, 10.0f, 8.0f),
                juce::Justification::centredRight);
    g.drawText ("-30", juce::Rectangle<float> (labelLeft, markBottom - 4.0f, 10.0f, 8.0f), juce::Justification::centredRight);

    drawCaption (g, "TILT", { centreX, tiltSliderArea.getBottom() + 5.0f });
}

void drawColourSection (juce::Graphics& g)
{
    for (int i = 0; i < 6; ++i)
        drawSwatchSocket (g, lineSwatchArea (i));

    // The row's caption is centred between 716 and 831, at x 773.5, and sits 5 pixels below the
    // swatches at y 351.
    const auto lowest = lineSwatchArea (0), highest = lineSwatchArea (5);
    drawCaption (g, "LINE COLOR", { (lowest.getX() + highest.getRight()) * 0.5f, lowest.getBottom() + 5.0f });

    // Low and high ends of the row, for the bands the swatches colour.
    g.setColour (dimCaptionColour);
    g.setFont (sansFont (5.0f, true));
    // The end labels sit 9.5 pixels above the row, at y 321.5; their boxes reach 2 pixels past the
    // first and last swatch.
    drawSpacedText (g, "LOW", { lowest.getX() - 2.0f, lowest.getY() - 9.5f, 30.0f, 6.0f },
                    juce::Justification::centredLeft, 0.1f);
    drawSpacedText (g, "HIGH", { highest.getRight() - 28.0f, highest.getY() - 9.5f, 30.0f, 6.0f },
                    juce::Justification::centredRight, 0.1f);

    // This groove, like those at 314 and 447, falls in the gap between one section's captions and
    // the next section's controls.
    drawDivider (g, 380.0f);
    drawSwatchSocket (g, backgroundSwatchArea);
    drawCaption (g, "BACKGROUND COLOR", { backgroundSwatchArea.getCentreX(), backgroundSwatchArea.getBottom() + 5.0f });
}

void drawEyeLogo (juce::Graphics& g)
{
    const auto centre = helpButtonArea.getCentre();
    // For the 39 by 36 button, halfWidth is 17.16 and halfHeight is 9.72 around the centre (776.5,
    // 494).
    const auto halfWidth = helpButtonArea.getWidth() * 0.44f;
    const auto halfHeight = helpButtonArea.getHeight() * 0.27f;

    juce::Path eye;
    eye.startNewSubPath (centre.x - halfWidth, centre.y);
    // A quadratic's midpoint lies halfway to its control point, so placing the control 2
    // halfHeight away makes each lid peak exactly halfHeight from the centre.
    eye.quadraticTo (centre.x, centre.y - 2.0f * halfHeight, centre.x + halfWidth, centre.y);
    eye.quadraticTo (centre.x, centre.y + 2.0f * halfHeight, centre.x - halfWidth, centre.y);
    eye.closeSubPath();

    g.setColour (juce::Colour (0xff101113));
    g.fillPath (eye);

    // The iris spans 95 % of the eye's height; trimming 30 % from each side leaves the middle 40 %
    // of it for the pupil.
    const auto iris = juce::Rectangle<float> (2.0f * halfHeight * 0.95f, 2.0f * halfHeight * 0.95f).withCentre (centre);
    g.setGradientFill ({ lampGreen.brighter (0.2f), iris.getCentreX(), iris.getCentreY() - 1.0f, lampGreenDeep.darker (0.4f),
                         iris.getRight(), iris.getBottom(), true });
    g.fillEllipse (iris);
    g.setColour (juce::Colours::black);
    g.fillEllipse (iris.reduced (iris.getWidth() * 0.3f));
    g.setColour (juce::Colours::white.withAlpha (0.85f));
    g.fillEllipse (juce::Rectangle<float> (2.2f, 2.2f).withCentre (iris.getCentre().translated (1.8f, -1.8f)));

    g.setColour (captionColour);
    g.strokePath (eye, juce::PathStrokeType (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // Lashes along the upper lid, short strokes pointing away from the centre.
    for (int i = -2; i <= 2; ++i)
    {
        // The lashes sit at t = 0.18, 0.34, 0.5, 0.66 and 0.82 along the lid. lid repeats the
        // upper curve's height at t, so each lash starts 0.9 above the stroke and leans outward by
        // 0.45 per step from the middle.
        const auto t = 0.5f + 0.16f * (float) i;
        const auto x = centre.x - halfWidth + 2.0f * halfWidth * t;
        const auto lid = centre.y - 2.0f * halfHeight * 2.0f * t * (1.0f - t);
        const auto direction = juce::Point<float> ((float) i * 0.45f, -1.8f);
        g.drawLine ({ { x, lid - 0.9f }, { x + direction.x, lid - 0.9f + direction.y } }, 1.0f);
    }
}
} // namespace

juce::Image createBackground()
{
    const auto placement = backgroundPlacement();
    juce::Image image (juce::Image::RGB, placement.imageWidth, placement.imageHeight, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    // The transform is added after fillAll, so the clear runs while the context still addresses
    // image pixels directly.
    g.addTransform (placement.toImage);

    drawBody (g);
    drawScreenBezel (g);
    drawPanelArrowSlot (g);
    drawPlate (g, sidePanelArea, 10.0f, panelTop, panelBottom);
    drawScrew (g, sidePanelArea.getTopLeft().translated (7.0f, 7.0f), 1.7f);
    drawScrew (g, sidePanelArea.getTopRight().translated (-7.0f, 7.0f), 0.3f);
    drawScrew (g, sidePanelArea.getBottomLeft().translated (7.0f, -7.0f), 2.5f);
    drawScrew (g, sidePanelArea.getBottomRight().translated (-7.0f, -7.0f), 1.2f);
    drawPresetSection (g);
    drawTiltSection (g);
    drawDivider (g, 314.0f);
    drawColourSection (g);
    drawDivider (g, 447.0f);
    drawEyeLogo (g);
    return image;
}
} // namespace artwork
