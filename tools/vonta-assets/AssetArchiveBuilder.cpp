/*
 * Runs the whole job: load the fonts, draw the art, collect images and fonts in an ArchiveWriter,
 * then write to disk. The archive is written last, after the optional PNG files, so any earlier
 * failure leaves the existing archive untouched. PNG files already written stay behind in that
 * case.
 */
#include "AssetArchiveBuilder.h"

namespace VontaAssets
{

namespace
{
    bool encodePng (const juce::Image& image, juce::MemoryBlock& png)
    {
        juce::MemoryOutputStream out;
        juce::PNGImageFormat format;
        if (! image.isValid() || ! format.writeImageToStream (image, out))
            return false;
        png = out.getMemoryBlock();
        return png.getSize() > 0;
    }
}

bool addEditorAssets (ArchiveWriter& writer, const std::vector<ArtImage>& art, const ArtFonts& fonts, juce::String& error)
{
    for (const auto& a : art)
    {
        juce::MemoryBlock png;
        if (! encodePng (a.image, png))
        {
            error = "could not encode " + a.name;
            return false;
        }
        // Refused for a duplicate or overlong name, or when the archive would grow too large; the
        // entries added before it remain in the writer.
        if (! writer.addEntry (a.name, png))
        {
            error = "archive refused the entry " + a.name;
            return false;
        }
    }

    for (int face = 0; face < numFontFaces; ++face)
    {
        const auto* name = fontFiles()[(size_t) face].archiveName;
        if (! writer.addEntry (name, fonts.getBytes ((FontFace) face)))
        {
            error = juce::String ("archive refused the entry ") + name;
            return false;
        }
    }
    return true;
}

bool buildAssetArchive (const AssetToolOptions& options, juce::String& error, bool& refusedInput)
{
    ArtFonts fonts;
    if (! fonts.loadFrom (options.fontFolder, error, refusedInput))
        return false;

    const auto art = drawEditorArt (fonts);

    ArchiveWriter writer;
    if (! addEditorAssets (writer, art, fonts, error))
        return false;

    // A default-constructed File means that no PNG folder was asked for.
    if (options.pngFolder != juce::File())
    {
        for (const auto& a : art)
        {
            // Archive names may contain a folder, as in "vonta/bg.png", so the parent of each file
            // is created rather than just pngFolder itself.
            const auto file = options.pngFolder.getChildFile (a.name);
            juce::MemoryBlock png;
            if (! file.getParentDirectory().createDirectory() || ! encodePng (a.image, png) || ! file.replaceWithData (png.getData(), png.getSize()))
            {
                error = "could not write " + file.getFullPathName();
                return false;
            }
        }
    }

    if (! writer.writeTo (options.archiveFile))
    {
        error = "could not write " + options.archiveFile.getFullPathName();
        return false;
    }
    return true;
}

} // namespace VontaAssets
