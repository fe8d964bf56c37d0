/*
 * Plans a table of posed widgets, gives each planned cell its rectangles at two scales, and paints
 * the result into one image. The plan, the layout and the painting are tied together by order
 * alone: layoutSheet and drawSheet both call planRows, and a running index pairs each planned cell
 * with its laid-out one. Each cell gets a freshly built stage, so no pose or value carries over
 * from one cell to the next. The asset census is separate from the drawing and only feeds the
 * header text.
 */
#include "GallerySheet.h"

#include "widgets/AssetArchive.h"
#include "widgets/KnobImageNames.h"

#include <algorithm>

namespace VontaGallery
{

namespace
{
    // The sheet's own geometry, in pixels at 1x; the 2x section doubles all of it.
    constexpr int margin = 20;
    // Tall enough for the heading text plus a gap of 6 below it; drawSheet places the heading by
    // stepping back this far from the first label.
    constexpr int sectionHeading = 40;
    constexpr int titleColumn = 190;
    constexpr int labelStrip = 20;
    constexpr int cellGap = 14;
    constexpr int rowGap = 22;
    constexpr int headerHeight = 150; // at the top of the sheet, not scaled

    const juce::Colour sheetColour { 0xFFF5F6F8 };
    const juce::Colour inkColour { 0xFF2E3338 };
    const juce::Colour quietInk { 0xFF6B737B };
    const juce::Colour frameColour { 0xFFB8C4CE };
    const juce::Colour fallbackStrip { 0xFFF8E2BE }; // marks the cells drawn without assets

    // One row of the sheet: the subject, whose stage size sets the size of its cells, and the
    // poses to show from left to right with their labels.
    struct RowPlan
    {
        Subject subject;
        std::vector<std::pair<CellSetup, juce::String>> cells;
    };

    // Has to give the same rows on each call, since layoutSheet and drawSheet each plan for
    // themselves. It yields 7 control rows of 5 cells and one meter row of 7, so 42 cells per
    // section and 84 on the sheet.
    std::vector<RowPlan> planRows()
    {
        std::vector<RowPlan> rows;
        const Subject controls[] = { Subject::xyPad, Subject::horizontalFader, Subject::verticalFader,
                                     Subject::airKnob, Subject::knobSizes, Subject::eqLarge, Subject::eqSmall };
        for (auto subject : controls)
        {
            RowPlan row { subject, {} };
            const auto setup = [subject] (Pose pose, bool withAssets) { return CellSetup { subject, pose, withAssets }; };
            row.cells.push_back ({ setup (Pose::rest, true), "rest" });
            row.cells.push_back ({ setup (Pose::pressed, true),
                                   subject == Subject::xyPad ? "pressed: active dot, mid-drag" : "pressed, mid-drag" });
            row.cells.push_back ({ setup (Pose::disabled, true), "disabled" });
            row.cells.push_back ({ setup (Pose::tooltip, true), "tooltip shown" });
            row.cells.push_back ({ setup (Pose::rest, false), "no assets" });
            rows.push_back (row);
        }

        // Meters are varied by level instead of by pose: buildStage makes no controls for them, so
        // a pressed or disabled cell would look just like the one at rest.
        RowPlan meters { Subject::meters, {} };
        struct Level { float left, right; bool withAssets; const char* label; };
        const Level levels[] = {
            { -100.0f, -100.0f, true, "silent" },   { -45.0f, -40.0f, true, "-45 / -40 dB" },
            { -15.0f, -11.0f, true, "-15 / -11 dB" }, { -4.0f, -1.0f, true, "-4 / -1 dB" },
            { 6.0f, 6.0f, true, "+6 dB" },          { -100.0f, -100.0f, false, "no assets" },
            { 6.0f, 6.0f, false, "no assets, +6" },
        };
        // The levels travel in the CellSetup; the control rows leave them at their defaults.
        for (const auto& l : levels)
            meters.cells.push_back ({ CellSetup { Subject::meters, Pose::rest, l.withAssets, l.left, l.right }, l.label });
        rows.push_back (meters);
        return rows;
    }

    // Lays one section out at scale s from (0, y0); returns its height.
    int layoutSection (const std::vector<RowPlan>& rows, int scale, int y0, std::vector<SheetCell>& cells, int& width)
    {
        // At 1x with y0 = 150 the first label strip starts at 150 + 20 + 40 = 210.
        int y = y0 + (margin + sectionHeading) * scale;
        for (const auto& row : rows)
        {
            const auto& info = subjectInfo (row.subject);
            int x = (margin + titleColumn) * scale;
            for (const auto& [setup, label] : row.cells)
            {
                SheetCell cell;
                cell.setup = setup;
                cell.label = label;
                cell.scale = (float) scale;
                // Label and stage share x and width, and the stage starts exactly where the strip
                // ends, so the two never overlap.
                cell.labelArea = { x, y, info.stageWidth * scale, labelStrip * scale };
                cell.stageArea = { x, y + labelStrip * scale, info.stageWidth * scale, info.stageHeight * scale };
                cells.push_back (cell);
                x += (info.stageWidth + cellGap) * scale;
            }
            // x has already moved past the last cell and its gap, so the gap is taken back and the
            // right margin added. The row of knob sizes is the widest: 210 + 5 * 370 - 14 + 20 =
            // 2066 at 1x. width is only ever raised, so the caller must start it at 0.
            width = std::max (width, x - cellGap * scale + margin * scale);
            y += (labelStrip + info.stageHeight + rowGap) * scale;
        }
        // The last row added a rowGap that is replaced here by the bottom margin. At 1x the rows
        // take 1731 in all, so the section is 60 + 1731 - 2 = 1789 high.
        return y - y0 + (margin - rowGap) * scale;
    }

    juce::Font sheetFont (float height, bool bold)
    {
        return juce::Font (juce::Font::getDefaultSansSerifFontName(), height, bold ? juce::Font::bold : juce::Font::plain);
    }
}

SheetLayout layoutSheet()
{
    SheetLayout layout;
    const auto rows = planRows();
    int width1 = 0, width2 = 0;
    // The 1x section must be appended first, because drawSheet walks the cells in that order. The
    // second section starts below the header and the first: with heights of 1789 and 3578 the
    // sheet becomes 5517 high and 4132 wide.
    const int height1 = layoutSection (rows, 1, headerHeight, layout.cells, width1);
    const int height2 = layoutSection (rows, 2, headerHeight + height1, layout.cells, width2);
    layout.width = std::max (width1, width2);
    layout.height = headerHeight + height1 + height2;
    return layout;
}

std::vector<juce::String> galleryAssetNames()
{
    std::vector<juce::String> names { "vonta/bg.png", "scale9_panel.png", "vonta/eq_lines.png",
                                      "scale9_tooltip_box.png", "scale9_tooltip_arrow.png",
                                      "led_green.png", "led_yellow.png", "led_red.png", "led_off.png",
                                      "fader_handle_horizontal.png", "fader_handle_vertical.png",
                                      "xy_active.png", "xy_default.png" };
    // Each of the 4 knob sizes has one face and 6 marks images, 28 names in all; with the 13
    // images above and the 2 fonts below the list holds 43.
    for (int size = 0; size < 4; ++size)
    {
        names.push_back (knobFrontImageName (size));
        for (int marks = 0; marks < 6; ++marks)
            names.push_back (knobMarksImageName (size, marks));
    }
    names.push_back ("fonts/overpass-regular.ttf");
    names.push_back ("fonts/overpass-semibold.ttf");
    return names;
}

AssetCensus takeCensus (AssetArchive& archive)
{
    AssetCensus census;
    for (const auto& name : galleryAssetNames())
    {
        bool readable = false;
        // The ending of the name decides how it is tested, so a picture of another format added to
        // the list would be tried as a font.
        if (name.endsWith (".png"))
        {
            readable = loadAssetImage (archive, name.toRawUTF8()).isValid();
        }
        else
        {
            // A font that is missing or unusable comes back as the default font.
            readable = loadAssetFont (archive, name.toRawUTF8()).getTypefaceName() != juce::Font().getTypefaceName();
        }
        // Each name lands on exactly one side, which lets drawSheet compute the total as found
        // plus missing.
        if (readable)
            ++census.found;
        else
            census.missing.add (name);
    }
    return census;
}

juce::Image drawEmptyStage (const CellSetup& setup, float scale, AssetArchive& archive)
{
    // Built without buildStage, so no widget exists and none can add to the background. Size,
    // backdrop and panel choice match those of drawSheet, so the result can be compared pixel by
    // pixel with the same cell painted at the same scale.
    const auto& info = subjectInfo (setup.subject);
    GalleryStage stage (info.stageWidth, info.stageHeight, info.backdrop);
    AssetArchive none { juce::String() };
    stage.composeBackground (loadAssetImage (setup.withAssets ? archive : none, "vonta/bg.png"));
    return stage.paintAt (scale);
}

juce::Image drawSheet (AssetArchive& archive, const juce::String& archiveName, const AssetCensus& census)
{
    const auto layout = layoutSheet();
    const auto rows = planRows();

    juce::Image sheet (juce::Image::ARGB, layout.width, layout.height, true);
    juce::Graphics g (sheet);
    g.fillAll (sheetColour);

    // Header: what the sheet shows and from which art.
    g.setColour (inkColour);
    g.setFont (sheetFont (34.0f, true));
    g.drawText ("Vonta widget gallery", margin * 2, 14, layout.width - margin * 4, 42, juce::Justification::centredLeft);
    g.setColour (quietInk);
    g.setFont (sheetFont (20.0f, false));
    const int total = census.found + census.missing.size();
    const juce::String lines[] = {
        "Art from " + archiveName + ": " + juce::String (census.found) + " of " + juce::String (total)
            + " images and fonts found. Cells marked \"no assets\" are drawn from an archive without entries, so the widgets' fallbacks show.",
        "Each stage is composed like the editor: its background at twice its size, the widgets painted on top. "
        "Pressed and disabled controls were pressed at their centre and dragged; the disabled ones ignore it.",
        "A knob without its face image would have no size at all; here it gets its size class's size "
        "(XS 32, S 48, M 64, L 80), so that its vector fallback can be seen."
    };
    for (int i = 0; i < 3; ++i)
        g.drawText (lines[i], margin * 2, 58 + 26 * i, layout.width - margin * 4, 26, juce::Justification::centredLeft, true);

    AssetArchive none { juce::String() };
    // Loaded once for all cells. If it is missing the image is null, and composeBackground then
    // leaves the picture out and keeps the plain panel colour.
    const auto panel = loadAssetImage (archive, "vonta/bg.png");

    // Sections are drawn from the layout's cells; their headings and row titles
    // follow the first cell of each row.
    size_t cellIndex = 0;
    // Same order as the two layoutSection calls in layoutSheet; cellIndex is not reset between the
    // sections.
    for (int scale : { 1, 2 })
    {
        const float s = (float) scale;
        // The first cell of the section gives the heading its place: at 1x its label starts at
        // 210, so the heading starts at 170.
        const auto& first = layout.cells[cellIndex];
        g.setColour (inkColour);
        g.setFont (sheetFont (20.0f * s, true));
        g.drawText (scale == 1 ? "1x: painted at normal size" : "2x: painted at twice the resolution",
                    margin * scale, first.labelArea.getY() - sectionHeading * scale, layout.width,
                    sectionHeading * scale - 6 * scale, juce::Justification::centredLeft);

        for (const auto& row : rows)
        {
            const auto& info = subjectInfo (row.subject);
            // Read before the inner loop moves cellIndex on, so the title lines up with the top of
            // this row's first stage.
            const auto& lead = layout.cells[cellIndex];
            const int tx = margin * scale, ty = lead.stageArea.getY();
            const int tw = (titleColumn - 12) * scale;
            g.setColour (inkColour);
            g.setFont (sheetFont (15.0f * s, true));
            g.drawText (info.title, tx, ty, tw, 20 * scale, juce::Justification::centredLeft, true);
            g.setColour (quietInk);
            g.setFont (sheetFont (12.0f * s, false));
            g.drawFittedText (info.detail, tx, ty + 20 * scale, tw, 34 * scale, juce::Justification::topLeft, 2, 1.0f);

            // i only counts this row's cells, while cellIndex runs on through the whole sheet;
            // both must advance together or labels and stages would drift apart.
            for (size_t i = 0; i < row.cells.size(); ++i, ++cellIndex)
            {
                const auto& cell = layout.cells[cellIndex];
                // Widgets are added before the background is composed, because each of them
                // contributes its own part to it.
                auto stage = buildStage (cell.setup, cell.setup.withAssets ? archive : none);
                stage->composeBackground (cell.setup.withAssets ? panel : juce::Image());
                g.drawImageAt (stage->paintAt (cell.scale), cell.stageArea.getX(), cell.stageArea.getY());

                g.setColour (frameColour);
                // Expanded by the line's own thickness, so the frame lies around the stage and
                // covers none of its pixels.
                g.drawRect (cell.stageArea.expanded (scale), scale);

                // The frame takes the lowest 1 of these 3 units, which leaves 2 clear between the
                // strip and the frame.
                auto strip = cell.labelArea.withTrimmedBottom (3 * scale);
                if (! cell.setup.withAssets)
                {
                    g.setColour (fallbackStrip);
                    g.fillRect (strip);
                }
                g.setColour (inkColour);
                g.setFont (sheetFont (12.0f * s, false));
                g.drawText (cell.label, strip.reduced (4 * scale, 0), juce::Justification::centredLeft, true);
            }
        }
    }
    return sheet;
}

} // namespace VontaGallery
