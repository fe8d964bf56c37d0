/*
 * Loads the face and scale images of all four sizes up front, so a later size change only picks
 * other array entries and needs no archive. setup fills the arrays that setKnobSize and placeAt
 * index, so it has to run first. setKnobSize leaves the bounds alone; a placeAt has to follow
 * before the component fits the new face.
 */
#include "widgets/ResizeableTabulaKnob.h"

#include "widgets/AssetArchive.h"
#include "widgets/KnobImageNames.h"

void ResizeableTabulaKnob::setup (int newParameterIndex, VMParameterDelegate* newDelegate, AssetArchive& archive,
                                  const juce::String& newLabel)
{
    for (int s = 0; s < 4; ++s)
    {
        imageSets[s].front = loadAssetImage (archive, knobFrontImageName (s).toRawUTF8());

        for (int m = 0; m < 6; ++m)
            imageSets[s].marks[m] = loadAssetImage (archive, knobMarksImageName (s, m).toRawUTF8());
    }

    captionStyles[0] = makeRegularTextStyle (archive, { 0.0f, 0.0f });
    captionStyles[1] = makeSemiboldTextStyle (archive, { 0.0f, 0.0f }, VMPlacement::Bottom);
    captionStyles[0].offset = { 0.0f, 10.0f };
    captionStyles[1].offset = { 0.0f, 10.0f };

    sizeIndex = 0;
    marksIndex = 0;
    parameterIndex = newParameterIndex;
    delegate = newDelegate;
    knobImage = imageSets[sizeIndex].front;

    setAppearance (imageSets[sizeIndex].marks[marksIndex], newLabel, captionStyles[sizeIndex <= 1 ? 0 : 1]);
}

void ResizeableTabulaKnob::setKnobSize (int newSizeIndex)
{
    if (newSizeIndex < 0 || newSizeIndex >= (int) std::size (imageSets))
    {
        return;
    }

    sizeIndex = newSizeIndex;
    // The scale kind is reset too: the 0 from setup does not survive the first accepted call, even
    // one for the same size.
    marksIndex = 3;
    knobImage = imageSets[sizeIndex].front;
    setImage (imageSets[sizeIndex].marks[marksIndex]);
}

void ResizeableTabulaKnob::placeAt (float x, float y)
{
    const auto& front = imageSets[sizeIndex].front;
    const int w = front.isValid() ? front.getWidth() : 0;
    const int h = front.isValid() ? front.getHeight() : 0;

    // Truncated after halving: a face 75 pixels wide gives a width of 37.
    setBounds ((int) x, (int) y, (int) ((float) w * 0.5f), (int) ((float) h * 0.5f));
}
