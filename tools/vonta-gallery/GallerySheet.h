#pragma once

#include "GallerySubjects.h"

#include <vector>

class AssetArchive;

namespace VontaGallery
{

/** One cell of the sheet: a posed stage at one scale, with its label above it. */
struct SheetCell
{
    CellSetup setup;
    juce::String label;
    float scale = 1.0f;
    juce::Rectangle<int> stageArea; // in sheet pixels: the stage's size times scale
    juce::Rectangle<int> labelArea; // the strip above it
};

/** Where everything goes. The sheet holds a header, then every row of cells at
    1x, then the same rows again at 2x: twice the resolution, everything doubled. */
struct SheetLayout
{
    int width = 0;
    int height = 0;
    std::vector<SheetCell> cells;
};

/** The same for every archive: sizes come from the stages, not from the art. */
SheetLayout layoutSheet();

/** The names of every image and font the gallery's widgets ask for. */
std::vector<juce::String> galleryAssetNames();

/** Which of those the archive holds readable: images that decode, fonts present. */
struct AssetCensus
{
    int found = 0;
    juce::StringArray missing;
};
AssetCensus takeCensus (AssetArchive& archive);

/** The whole review sheet: cells marked "no assets" are drawn from an archive
    without entries, every other from archive. archiveName and census go into the
    header. */
juce::Image drawSheet (AssetArchive& archive, const juce::String& archiveName, const AssetCensus& census);

/** The stage of a cell with nothing on it but its composed background: what a
    cell would look like if its widgets drew nothing. */
juce::Image drawEmptyStage (const CellSetup& setup, float scale, AssetArchive& archive);

} // namespace VontaGallery
