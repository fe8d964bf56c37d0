#include "widgets/TabulaMeters.h"

#include "widgets/AssetArchive.h"

#include <cmath>

void TabulaMeters::loadImages (AssetArchive& archive)
{
    const auto green = loadAssetImage (archive, "led_green.png");
    const auto yellow = loadAssetImage (archive, "led_yellow.png");
    const auto red = loadAssetImage (archive, "led_red.png");
    const auto off = loadAssetImage (archive, "led_off.png");

    for (auto* meter : { &left, &right })
    {
        meter->ledImages[0] = green;
        meter->ledImages[1] = yellow;
        meter->ledImages[2] = red;
        meter->offImage = off;
        meter->ledCount = 30;
        meter->horizontal = false;
        meter->ledSize = 4.0f;
    }

    addAndMakeVisible (left);
    addAndMakeVisible (right);
}

void TabulaMeters::setLevels (float leftDb, float rightDb)
{
    const auto follow = [] (VMMeters& meter, float x)
    {
        // An infinite level would stay infinite however far it falls.
        if (std::isinf (x) && x > 0)
            x = fullScaleDb;

        // Not-a-number compares false, so it takes the falling branch.
        const float before = meter.levelDb;
        meter.levelDb = x > meter.levelDb - 1.0f ? x : meter.levelDb - 1.0f;
        // Painted again only when an LED changes: a silent meter costs nothing.
        if (meter.looksDifferent (before, meter.levelDb))
            meter.repaint();
    };

    follow (left, leftDb);
    follow (right, rightDb);
}

void TabulaMeters::resized()
{
    const auto w = (float) getWidth();
    const auto h = getHeight();
    left.setBounds (0, 0, (int) (w / 2 - 1), h);
    right.setBounds ((int) (w / 2 + 1), 0, (int) (w / 2 - 1), h);
}
