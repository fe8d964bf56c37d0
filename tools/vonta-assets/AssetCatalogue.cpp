/*
 * Binds each archive name to the function that draws its picture. A fixed table covers the panel
 * and control art, and a loop over sizes and mark styles adds the knob images. The order of the
 * list is the order in which the images enter the archive, and each name must be unique, because
 * ArchiveWriter refuses a repeated one and the build then fails.
 */
#include "AssetCatalogue.h"

#include "ControlArt.h"
#include "KnobArt.h"
#include "PanelArt.h"

namespace VontaAssets
{

std::vector<ArtImage> drawEditorArt (const ArtFonts& fonts)
{
    using namespace ControlArt;
    std::vector<ArtImage> art {
        { "vonta/bg.png", PanelArt::drawBackground() },
        { "vonta/title.png", PanelArt::drawTitle (fonts) },
        { "vellma.png", PanelArt::drawLogo (fonts) },
        { "preset_bg_upper-right.png", PanelArt::drawPresetCorner() },
        { "btn_presets_left_default.png", drawPresetArrow (true, arrowNormal) },
        { "btn_presets_left_mousedown.png", drawPresetArrow (true, arrowPressed) },
        { "btn_presets_left_disabled.png", drawPresetArrow (true, arrowDisabled) },
        { "btn_presets_right_default.png", drawPresetArrow (false, arrowNormal) },
        { "btn_presets_right_mousedown.png", drawPresetArrow (false, arrowPressed) },
        { "btn_presets_right_disabled.png", drawPresetArrow (false, arrowDisabled) },
        { "scale9_panel.png", PanelArt::drawPanelSlices() },
        { "vonta/eq_lines.png", PanelArt::drawEqLines (fonts) },
        { "scale9_tooltip_box.png", PanelArt::drawTooltipSlices() },
        { "scale9_tooltip_arrow.png", PanelArt::drawTooltipArrow() },
        { "led_green.png", drawLed (ledGreen) },
        { "led_yellow.png", drawLed (ledYellow) },
        { "led_red.png", drawLed (ledRed) },
        { "led_off.png", drawLed (ledOff) },
        { "fader_handle_horizontal.png", drawHorizontalHandle() },
        { "fader_handle_vertical.png", drawVerticalHandle() },
        { "xy_active.png", drawDot (true) },
        { "xy_default.png", drawDot (false) },
    };

    for (int size = 0; size < KnobArt::numSizes; ++size)
    {
        // Names are put together from KnobArt's tables: size 0 gives "knob_XS_front.png" and, with
        // marks 0, "knob_XS_marks_grid.png". Renaming a table entry therefore renames the archive
        // entry the editor looks up.
        const auto prefix = juce::String ("knob_") + KnobArt::sizeName (size) + "_";
        art.push_back ({ prefix + "front.png", KnobArt::drawFront (size) });
        for (int marks = 0; marks < KnobArt::numMarks; ++marks)
            art.push_back ({ prefix + KnobArt::marksName (marks) + ".png", KnobArt::drawMarks (size, marks) });
    }
    return art;
}

} // namespace VontaAssets
