#pragma once

#include "ArchiveWriter.h"
#include "AssetCatalogue.h"
#include "AssetToolOptions.h"

namespace VontaAssets
{

// Adds the images, as PNG files, and the three fonts to the writer. False with
// a message when an image does not encode or an entry is refused.
bool addEditorAssets (ArchiveWriter& writer, const std::vector<ArtImage>& art, const ArtFonts& fonts, juce::String& error);

// One run of the tool: reads the fonts, draws the art, writes the archive and,
// when asked, every image as a PNG file under its archive name. False with a
// message on the first failure; the archive is then left as it was.
// refusedInput tells a font path that is no regular file, or too large, from
// other failures.
bool buildAssetArchive (const AssetToolOptions& options, juce::String& error, bool& refusedInput);

} // namespace VontaAssets
