/*
 * Draws the preset browser's images into one vector, then saves such a vector as PNG files. The
 * two halves share only that vector: drawing touches no disk, and writing needs no fonts. Each
 * entry carries its own file name and a flag that picks its encoder, so the writer needs no
 * knowledge of what an image shows. Writing goes in vector order and stops at the first failure.
 */
#include "PMArtCatalogue.h"

#include "ButtonArt.h"
#include "CaptionArt.h"
#include "FrameArt.h"
#include "PalettePng.h"

namespace VontaPMArt
{

namespace
{
    using ButtonArt::Face;
    using ButtonArt::Icon;

    // The buttons' colours.
    const juce::Colour panelGreen { 0xff6aa63f }, panelBlue { 0xff64a6d6 }, panelRed { 0xffc85e5e }, panelGrey { 0xff787878 };
    const juce::Colour dialogueRed { 0xffca5d5d }, dialogueGreen { 0xff69a73e }, dialogueYellow { 0xffc3b144 }, dialogueGrey { 0xff777777 };
    // The label of an inactive button: grey, but still readable on its grey tint.
    const juce::Colour inactiveText { 0xff9a9a9a };

    // Ties each file name to its place in the grid, so a wrong row in the table would put a border
    // on the wrong side of the panel.
    void addFrame (std::vector<PMArtImage>& art)
    {
        using FrameArt::Column;
        using FrameArt::Row;
        struct Piece
        {
            const char* name;
            Column column;
            Row row;
        };
        const Piece pieces[] = {
            { "pm_frame_top_left.png", Column::left, Row::top },
            { "pm_frame_top.png", Column::middle, Row::top },
            { "pm_frame_top_right.png", Column::right, Row::top },
            { "pm_frame_left.png", Column::left, Row::middle },
            { "pm_frame_center.png", Column::middle, Row::middle },
            { "pm_frame_right.png", Column::right, Row::middle },
            { "pm_frame_bottom_left.png", Column::left, Row::bottom },
            { "pm_frame_bottom.png", Column::middle, Row::bottom },
            { "pm_frame_bottom_right.png", Column::right, Row::bottom },
        };
        for (const auto& p : pieces)
        {
            // Only this piece lies wholly inside the panel, away from the edges, the top line and
            // the shadow, so its pixels are all the panel colour and a single palette entry can
            // hold it.
            const bool centre = p.column == Column::middle && p.row == Row::middle;
            art.push_back ({ p.name, FrameArt::drawPiece (p.column, p.row), centre });
        }
    }

    // The height is fixed at 48, shown as 24, while the width is given in image pixels. A label
    // too wide for it is set smaller by drawButton rather than cut off.
    void addButton (std::vector<PMArtImage>& art, const VontaAssets::ArtFonts& fonts,
                    const char* name, int width, const Face& face)
    {
        art.push_back ({ name, ButtonArt::drawButton (fonts, face, width, 48) });
    }
}

std::vector<PMArtImage> drawPresetBrowserArt (const VontaAssets::ArtFonts& fonts)
{
    using namespace ButtonArt;
    std::vector<PMArtImage> art;
    addFrame (art);

    // All three go in one call because the tightest caption sets the size for the whole set;
    // separate calls could give three different sizes. The results keep the order of the list,
    // which the indices below rely on.
    const auto captions = CaptionArt::drawCaptions (fonts, { { "CATEGORY", 82 }, { "PRESET", 60 }, { "PRESET NAME", 106 } });
    art.push_back ({ "pm_caption_category.png", captions[0] });
    art.push_back ({ "pm_caption_preset.png", captions[1] });
    art.push_back ({ "pm_caption_preset_name.png", captions[2] });

    // The two states of a button share width, label and icon, so nothing moves on a press; only
    // the tint weakens, here from 89/255 (about 35%) to 51/255 (20%).
    addButton (art, fonts, "btn_pm_save_as_default.png", 144, { "Save as...", panelGreen, panelAlpha, Icon::plus });
    addButton (art, fonts, "btn_pm_save_as_mousedown.png", 144, { "Save as...", panelGreen, panelPressedAlpha, Icon::plus });
    addButton (art, fonts, "btn_pm_save_default.png", 106, { "Save", panelGreen, panelAlpha, Icon::tick });
    addButton (art, fonts, "btn_pm_save_mousedown.png", 106, { "Save", panelGreen, panelPressedAlpha, Icon::tick });
    // The icon is drawn in the face's colour, so the grey dims it along with the tint; the label
    // needs its own grey.
    addButton (art, fonts, "btn_pm_save_disabled.png", 106, { "Save", panelGrey, panelAlpha, Icon::tick, inactiveText });
    addButton (art, fonts, "btn_pm_load_default.png", 120, { "Load...", panelBlue, panelAlpha, Icon::arrowIntoBox });
    addButton (art, fonts, "btn_pm_load_mousedown.png", 120, { "Load...", panelBlue, panelPressedAlpha, Icon::arrowIntoBox });
    addButton (art, fonts, "btn_pm_export_default.png", 136, { "Export...", panelRed, panelAlpha, Icon::arrowOutOfBox });
    addButton (art, fonts, "btn_pm_export_mousedown.png", 136, { "Export...", panelRed, panelPressedAlpha, Icon::arrowOutOfBox });

    // With no icon given, Face falls back to Icon::none and the label is centred alone, with 96 -
    // 2 * 10 = 76 pixels of room.
    addButton (art, fonts, "btn_pm_cancel_default.png", 96, { "Cancel", dialogueRed, dialogueAlpha });
    addButton (art, fonts, "btn_pm_cancel_mousedown.png", 96, { "Cancel", dialogueRed, dialoguePressedAlpha });
    addButton (art, fonts, "btn_pm_confirm_save_default.png", 112, { "Save", dialogueGreen, dialogueAlpha });
    addButton (art, fonts, "btn_pm_confirm_save_mousedown.png", 112, { "Save", dialogueGreen, dialoguePressedAlpha });
    // Icon::none is spelled out only because the text colour comes after it in Face.
    addButton (art, fonts, "btn_pm_confirm_save_disabled.png", 112, { "Save", dialogueGrey, dialogueAlpha, Icon::none, inactiveText });
    addButton (art, fonts, "btn_pm_overwrite_default.png", 112, { "Overwrite", dialogueYellow, dialogueAlpha });
    addButton (art, fonts, "btn_pm_overwrite_mousedown.png", 112, { "Overwrite", dialogueYellow, dialoguePressedAlpha });
    addButton (art, fonts, "btn_pm_delete_default.png", 96, { "Delete", dialogueGreen, dialogueAlpha });
    addButton (art, fonts, "btn_pm_delete_mousedown.png", 96, { "Delete", dialogueGreen, dialoguePressedAlpha });

    art.push_back ({ "btn_pm_trash_default.png", drawTrashCan (juce::Colour (0xffc44343)) });
    art.push_back ({ "btn_pm_trash_mousedown.png", drawTrashCan (juce::Colour (0xffe70c0c)) });
    return art;
}

// Files written before a failure stay in the folder, and error is set only when the result is
// false.
bool writePresetBrowserArt (const std::vector<PMArtImage>& art, const juce::File& folder, juce::String& error)
{
    if (! folder.createDirectory() || ! folder.hasWriteAccess())
    {
        error = "cannot write into " + folder.getFullPathName();
        return false;
    }

    for (const auto& a : art)
    {
        juce::MemoryBlock png;
        bool encoded = false;
        if (a.onePaletteColour)
        {
            // The corner pixel stands for the whole image, so the flag may only be set on an image
            // of one flat colour. The validity test comes first, before any pixel is read.
            encoded = a.image.isValid() && encodeOneColourPng (a.image.getPixelAt (0, 0), a.image.getWidth(), a.image.getHeight(), png);
        }
        else
        {
            juce::MemoryOutputStream out;
            encoded = a.image.isValid() && juce::PNGImageFormat().writeImageToStream (a.image, out);
            png = out.getMemoryBlock();
        }

        const auto file = folder.getChildFile (a.fileName);
        // Failures of both encoders end here. Empty data must not go further, since
        // replaceWithData with no bytes deletes the target file.
        if (! encoded || png.isEmpty())
        {
            error = "could not encode " + a.fileName;
            return false;
        }
        if (! file.replaceWithData (png.getData(), png.getSize()))
        {
            error = "could not write " + file.getFullPathName();
            return false;
        }
    }
    return true;
}

} // namespace VontaPMArt
