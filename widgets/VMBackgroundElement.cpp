/*
 * Draws one component's share of the composed background, where one content unit is two pixels.
 * renderInto is the way in: it opens a context on the target and calls the image, extras and label
 * steps in that order, so the caption ends up on top. The versions here take their size from area
 * and their position from origin, while an override may use area's position instead. The setters
 * only store values, which show at the next composition.
 */
#include "widgets/VMBackgroundElement.h"

#include "widgets/VMDynamicImage.h"

void VMBackgroundElement::renderImage (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin)
{
    if (! image.isValid())
        return;

    // Centres the image on the element: with origin.x 40, a width of 100 and an image 60 wide, it
    // starts at 40 + 50 - 30 = 60. A larger image overhangs equally on both sides.
    const juce::Rectangle<float> target (origin.x + area.getWidth() / 2 - imageSize.width / 2 + imageOffset.x,
                                         origin.y + area.getHeight() / 2 - imageSize.height / 2 + imageOffset.y,
                                         imageSize.width,
                                         imageSize.height);
    g.drawImage (image, target, juce::RectanglePlacement::stretchToFit);
}

void VMBackgroundElement::renderLabel (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin)
{
    if (label.isEmpty())
        return;

    g.setFont (textStyle.font);
    g.setColour (juce::Colour (textStyle.colour));
    g.drawText (label, getLabelBounds (area, origin), juce::Justification (labelJustification (textStyle.placement)), true);
}

void VMBackgroundElement::renderExtras (juce::Graphics&, juce::Rectangle<float>, juce::Point<float>)
{
}

void VMBackgroundElement::renderInto (const juce::Component& owner, float originX, float originY, VMDynamicImage* target)
{
    if (target == nullptr)
        return;

    // A context of its own, so no element leaks clip, transform or colour into
    // the next one.
    juce::Graphics g (target->image);

    // The area is relative to the owner's parent, the origin to the root. For an owner at x = 10
    // in a parent at 30, area starts at 20 but origin is 80.
    const juce::Rectangle<float> area ((float) (2 * owner.getX()), (float) (2 * owner.getY()),
                                       (float) (2 * owner.getWidth()), (float) (2 * owner.getHeight()));
    const juce::Point<float> origin (originX, originY);

    renderImage (g, area, origin);
    renderExtras (g, area, origin);
    renderLabel (g, area, origin);
}

juce::Rectangle<float> VMBackgroundElement::getLabelBounds (juce::Rectangle<float> area, juce::Point<float> origin) const
{
    if (label.isEmpty())
        return {};

    const float tw = textStyle.font.getStringWidthFloat (label);
    // Taken from the style's fontHeight, not from the font itself, plus 5 pixels of room.
    const float th = textStyle.fontHeight + 5;
    const float w = area.getWidth();
    const float h = area.getHeight();
    const float ox = origin.x;
    const float oy = origin.y;

    float x = 0.0f;
    float y = 0.0f;

    // For an origin of (200, 60), a 100 x 40 area and a text 50 wide, Bottom gives (225, 100).
    switch (textStyle.placement)
    {
        case VMPlacement::Top:         x = ox + w / 2 - tw / 2; y = oy - th;             break;
        case VMPlacement::Right:       x = ox + w;              y = oy + h / 2 - th / 2; break;
        case VMPlacement::Bottom:      x = ox + w / 2 - tw / 2; y = oy + h;              break;
        case VMPlacement::Left:        x = ox - tw;             y = oy + h / 2 - th / 2; break;
        case VMPlacement::TopLeft:     x = ox;                  y = oy - th;             break;
        case VMPlacement::TopRight:    x = ox + w - tw;         y = oy - th;             break;
        case VMPlacement::BottomLeft:  x = ox;                  y = oy + h;              break;
        case VMPlacement::BottomRight: x = ox + w - tw;         y = oy + h;              break;
        case VMPlacement::Centre:      x = ox + w / 2 - tw / 2; y = oy + h / 2 - th / 2; break;
        default:                       break; // unknown placements sit at the offset
    }

    // The offset is in doubled pixels: 10 moves the caption by 5 content units.
    return { x + textStyle.offset.x, y + textStyle.offset.y, tw, th };
}

int VMBackgroundElement::labelJustification (VMPlacement placement)
{
    using J = juce::Justification;

    // Pulls the text towards the element: a caption above it sits at the bottom of its box, one to
    // its left at the right edge. The spare height then falls on the far side.
    switch (placement)
    {
        case VMPlacement::Top:         return J::horizontallyCentred | J::bottom;
        case VMPlacement::Right:       return J::left | J::verticallyCentred;
        case VMPlacement::Bottom:      return J::horizontallyCentred | J::top;
        case VMPlacement::Left:        return J::right | J::verticallyCentred;
        case VMPlacement::TopLeft:     return J::left | J::bottom;
        case VMPlacement::TopRight:    return J::right | J::bottom;
        case VMPlacement::BottomLeft:  return J::left | J::top;
        case VMPlacement::BottomRight: return J::right | J::top;
        case VMPlacement::Centre:      return J::centred;
        default:                       return J::centred;
    }
}

void VMBackgroundElement::setAppearance (juce::Image newImage, juce::String newLabel, const VMTextStyle& style)
{
    setImage (newImage);
    label = newLabel;
    textStyle = style;
}

// Keeps imageSize in step with the image, so renderImage draws it at its own pixel size. Assigning
// image directly would leave the previous size in use. imageOffset is not reset.
void VMBackgroundElement::setImage (juce::Image newImage)
{
    image = newImage;
    imageSize.width = image.isValid() ? (float) image.getWidth() : 0.0f;
    imageSize.height = image.isValid() ? (float) image.getHeight() : 0.0f;
}
