/*
 * Keeps one table that ties each embedded picture's identifier to its PNG bytes and to the size
 * expected of it in pixels. Callers walk the whole table or look up one entry by its identifier,
 * then call decode on it. The width and height are expectations only: nothing here compares them
 * with the decoded picture.
 */
#pragma once

#include "PMBinaryData.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Every image the module embeds for the preset browser, reached through its
// identifier (so a missing one does not compile), with the size it must have.
struct EmbeddedImage
{
    const char* id; // the file name with its dot as an underscore, less the _png
    const char* data;
    // The length of data in bytes, not a measure of the picture.
    int size;
    int width, height;

    // Decodes anew on each call, so keep the result if it is needed again. Bytes that are no
    // picture give a null image.
    juce::Image decode() const { return juce::ImageFileFormat::loadFrom (data, (size_t) size); }
};

// One identifier yields the text and both symbols, so they cannot drift apart: pm_frame_top
// becomes "pm_frame_top", pm_frame_top_png and pm_frame_top_pngSize.
#define VONTA_PM_IMAGE(id, w, h) EmbeddedImage { #id, PMBinaryData::id##_png, PMBinaryData::id##_pngSize, w, h }

inline const std::vector<EmbeddedImage>& embeddedImages()
{
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid.
    static const std::vector<EmbeddedImage> images {
        VONTA_PM_IMAGE (pm_frame_top_left, 32, 32),
        VONTA_PM_IMAGE (pm_frame_top, 32, 32),
        VONTA_PM_IMAGE (pm_frame_top_right, 32, 32),
        VONTA_PM_IMAGE (pm_frame_left, 32, 32),
        VONTA_PM_IMAGE (pm_frame_center, 32, 32),
        VONTA_PM_IMAGE (pm_frame_right, 32, 32),
        VONTA_PM_IMAGE (pm_frame_bottom_left, 32, 32),
        VONTA_PM_IMAGE (pm_frame_bottom, 32, 32),
        VONTA_PM_IMAGE (pm_frame_bottom_right, 32, 32),
        VONTA_PM_IMAGE (pm_caption_category, 82, 14),
        VONTA_PM_IMAGE (pm_caption_preset, 60, 14),
        VONTA_PM_IMAGE (pm_caption_preset_name, 106, 14),
        VONTA_PM_IMAGE (btn_pm_save_as_default, 144, 48),
        VONTA_PM_IMAGE (btn_pm_save_as_mousedown, 144, 48),
        VONTA_PM_IMAGE (btn_pm_save_default, 106, 48),
        VONTA_PM_IMAGE (btn_pm_save_mousedown, 106, 48),
        VONTA_PM_IMAGE (btn_pm_save_disabled, 106, 48),
        VONTA_PM_IMAGE (btn_pm_load_default, 120, 48),
        VONTA_PM_IMAGE (btn_pm_load_mousedown, 120, 48),
        VONTA_PM_IMAGE (btn_pm_export_default, 136, 48),
        VONTA_PM_IMAGE (btn_pm_export_mousedown, 136, 48),
        VONTA_PM_IMAGE (btn_pm_cancel_default, 96, 48),
        VONTA_PM_IMAGE (btn_pm_cancel_mousedown, 96, 48),
        VONTA_PM_IMAGE (btn_pm_confirm_save_default, 112, 48),
        VONTA_PM_IMAGE (btn_pm_confirm_save_mousedown, 112, 48),
        VONTA_PM_IMAGE (btn_pm_confirm_save_disabled, 112, 48),
        VONTA_PM_IMAGE (btn_pm_overwrite_default, 112, 48),
        VONTA_PM_IMAGE (btn_pm_overwrite_mousedown, 112, 48),
        VONTA_PM_IMAGE (btn_pm_delete_default, 96, 48),
        VONTA_PM_IMAGE (btn_pm_delete_mousedown, 96, 48),
        VONTA_PM_IMAGE (btn_pm_trash_default, 36, 36),
        VONTA_PM_IMAGE (btn_pm_trash_mousedown, 36, 36),
    };
    return images;
}

#undef VONTA_PM_IMAGE

inline const EmbeddedImage& embeddedImage (const juce::String& id)
{
    for (const auto& image : embeddedImages())
        if (id == image.id)
            return image;
    // An unknown identifier gives this entry instead of a failure. Its data is null and its size
    // 0, so check one of them before decoding.
    static const EmbeddedImage none { "", nullptr, 0, 0, 0 };
    return none;
}
