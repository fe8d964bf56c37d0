// vonta-gallery: draws every widget of the editor in its states, from the asset
// archive and without it, at 1x and 2x, into one PNG for review.

#include "GalleryOptions.h"
#include "GallerySheet.h"
#include "ToolSupport.h"

#include "widgets/AssetArchive.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
    bool writePng (const juce::Image& image, const juce::File& target, juce::String& error)
    {
        if (target.isDirectory())
        {
            error = "cannot write " + target.getFullPathName() + ": it is a folder";
            return false;
        }
        if (! target.getParentDirectory().isDirectory())
        {
            error = "cannot write " + target.getFullPathName() + ": its folder does not exist";
            return false;
        }

        // Written beside the target and moved into place, so a failed run never
        // leaves half a PNG behind.
        juce::TemporaryFile temp (target);
        bool written = false;
        {
            juce::FileOutputStream out (temp.getFile());
            juce::PNGImageFormat png;
            if (out.openedOk() && png.writeImageToStream (image, out))
            {
                out.flush();
                written = out.getStatus().wasOk();
            }
        }
        if (! written || ! temp.overwriteTargetFileWithTemporary())
        {
            error = "cannot write " + target.getFullPathName();
            return false;
        }
        return true;
    }
}

int main (int argc, char* argv[])
{
    std::string notText;
    if (! ToolSupport::commandLineIsText (argc, argv, notText))
    {
        std::cerr << "vonta-gallery: " << notText << "\n";
        return ToolSupport::badInputExitCode;
    }

    // Painting and fonts need JUCE's GUI side, but no display.
    juce::ScopedJuceInitialiser_GUI gui;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    VontaGallery::GalleryOptions options;
    juce::String error;
    if (! VontaGallery::parseGalleryArguments (arguments, options, error))
    {
        std::cerr << "vonta-gallery: " << error << "\n" << VontaGallery::galleryUsage();
        return 2;
    }
    if (options.showHelp)
    {
        std::cout << VontaGallery::galleryUsage();
        return 0;
    }

    if (! options.archiveGiven)
    {
        options.archiveFile = VontaGallery::defaultArchiveFor (juce::File::getSpecialLocation (juce::File::currentExecutableFile));
        if (! options.archiveFile.existsAsFile())
        {
            std::cerr << "vonta-gallery: no asset archive at " << options.archiveFile.getFullPathName()
                      << " (build Assets.vma first, or pass --archive)\n";
            return 1;
        }
    }

    // A missing or broken archive is drawn with the fallbacks, but only a regular
    // file is opened: a FIFO would block the program, a device never ends.
    // Archives are at most 2 GiB (their offsets and sizes are signed 32-bit).
    if (ToolSupport::checkInputFile (options.archiveFile, 0x7fffffff, error) == ToolSupport::InputFile::refused)
    {
        std::cerr << "vonta-gallery: cannot use the asset archive " << options.archiveFile.getFullPathName() << ": "
                  << error << "\n";
        return ToolSupport::badInputExitCode;
    }

    AssetArchive archive (options.archiveFile.getFullPathName());
    const auto census = VontaGallery::takeCensus (archive);
    const int total = census.found + census.missing.size();
    if (census.found == 0)
        std::cerr << "vonta-gallery: warning: none of the art could be read from "
                  << options.archiveFile.getFullPathName() << "; every cell shows the fallbacks\n";
    else if (! census.missing.isEmpty())
        std::cerr << "vonta-gallery: warning: missing or unreadable in " << options.archiveFile.getFullPathName()
                  << ": " << census.missing.joinIntoString (", ") << "\n";

    const auto sheet = VontaGallery::drawSheet (archive, options.archiveFile.getFileName(), census);
    if (! writePng (sheet, options.outputFile, error))
    {
        std::cerr << "vonta-gallery: " << error << "\n";
        return 1;
    }
    std::cout << "vonta-gallery: wrote " << options.outputFile.getFullPathName() << " (" << sheet.getWidth() << " x "
              << sheet.getHeight() << ", " << census.found << " of " << total << " assets found)\n";
    return 0;
}
