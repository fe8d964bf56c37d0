/*
 * Draws a turned, uniformly scaled image through one affine transform.
 */
#include "widgets/DrawImageRotated.h"

void drawImageRotated (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area,
                       float opacity, float angleRadians)
{
    g.setOpacity (opacity);

    if (! image.isValid() || image.getWidth() <= 0)
        return;

    const float iw = (float) image.getWidth();
    const float ih = (float) image.getHeight();
    const float k = area.getWidth() / iw; // the area's height plays no part

    // Rotation comes first because its pivot is in image pixels. A 200 x 100 image in an area 100
    // wide has k = 0.5, so its pivot (100, 50) lands 50 right and 25 below the area's corner.
    const auto transform = juce::AffineTransform::rotation (angleRadians, iw / 2, ih / 2)
                               .scaled (k)
                               .translated (area.getX(), area.getY());
    g.drawImageTransformed (image, transform);
}
