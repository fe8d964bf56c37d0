/*
 * Checks a two-axis pad: how it reads, stores, paints and sends its x value (parameter 1) and y
 * value (parameter 2). The fixture builds a temporary archive and a recording delegate, sets the
 * pad up from both and empties the log, so a test sees just the calls it causes itself. Mouse
 * tests are tables of sessions: a shared runner plays the steps on a fresh pad, with repaints
 * logged in the same list as the delegate's calls, and compares order, sent values and end
 * position. Painting tests render the pad, or the background behind it, to an image and sample
 * pixels at positions worked out from the layout.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "widgets/AssetArchive.h"
#include "widgets/TabulaXYPad.h"
#include "widgets/VMBackground.h"

#include <climits>
#include <cmath>
#include <memory>

using namespace widgettest;

namespace
{
// ARGB values with full alpha. The first two equal juce::Colours::red and juce::Colours::blue,
// which padEntries paints the dot images with, so a pixel tells which of the two images was drawn.
constexpr juce::uint32 red = 0xffff0000;  // the active dot
constexpr juce::uint32 blue = 0xff0000ff; // the resting dot
constexpr juce::uint32 ink = 0xff4a4a4a;  // the captions

// Row by row: top-left, top, top-right, left, centre, right, bottom-left, bottom, bottom-right.
const juce::uint32 panelColours[9] = { 0xffff0000, 0xff00ff00, 0xff0000ff,
                                       0xffffff00, 0xff00ffff, 0xffff00ff,
                                       0xff800000, 0xff008000, 0xff000080 };

// Builds the contents of the test archive. The font is there whatever the flags say; leaving out
// the dots lets a test add an active image of another shape or do without one, and leaving out the
// panel keeps its colours away from the captions.
std::vector<ArchiveEntry> padEntries (bool dots = true, bool panel = true)
{
    std::vector<ArchiveEntry> entries { { "fonts/overpass-regular.ttf", fontFile ("Overpass_400Regular.ttf") } };

    if (dots)
    {
        // 40 x 40: a 20 x 20 dot. The resting image's own size plays no part.
        entries.push_back ({ "xy_active.png", pngOf (40, 40, juce::Colours::red) });
        // Differs from the active image in size and in proportions, so a pad that took its dot
        // size from this image would fail the corner checks in DotKeepsEightPixelsFromEveryEdge.
        entries.push_back ({ "xy_default.png", pngOf (10, 16, juce::Colours::blue) });
    }

    // 96 x 96 split in three each way gives nine 32 px fields, one for each entry of panelColours.
    if (panel)
        entries.push_back ({ "scale9_panel.png", pngOf (ninePatch (96, 96, panelColours)) });

    return entries;
}

struct Pad
{
    // The delegate gets its values before setup, because setup reads them. A null delegate leaves
    // the pad at 0 on both axes. At the default size of 254 a 20 px dot has 254 - 20 - 2 x 8 = 218
    // px to travel.
    explicit Pad (std::vector<ArchiveEntry> entries = padEntries(), bool withDelegate = true, int size = 254)
        : archive (folder.write ("a.vma", makeArchive (entries)))
    {
        delegate.values[1] = 0.3f;
        delegate.values[2] = 0.08f;
        pad.setup (withDelegate ? &delegate : nullptr, archive, "SPEED", "DEPTH");
        pad.setBounds (20, 20, size, size);
        // Drops the two reads made by setup, so the log starts empty for the test.
        delegate.clear();
    }

    // The order of these members matters: archive is initialised from a file written through
    // folder, so folder must be constructed first. Members are destroyed in reverse, so the pad
    // goes before the delegate it was given.
    TempFolder folder;
    AssetArchive archive;
    RecordingDelegate delegate;
    TabulaXYPad pad;
};

using Names = std::vector<std::string>;

// A mouse session on the pad, checked by what the delegate saw and where both axes
// ended.
struct PadCase
{
    const char* what;
    juce::Point<float> start; // x, y
    std::vector<Step> steps;
    // Expected log in order, each call with its parameter index and repaints in between, such as
    // "set 1", "set 2", "repaint".
    Names calls;
    // Expected values of the set calls in sending order. A drag sends x and then y, so they come
    // in pairs.
    std::vector<float> sets;
    juce::Point<float> end;
};

// Plays each case on its own pad and parent, so no value or pressed state carries over. The start
// values go in through setValueForParameter rather than the delegate, which makes the same table
// format work when there is no delegate.
void expectPadSessions (const std::vector<PadCase>& cases, bool withDelegate = true, int size = 254)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Pad p (padEntries(), withDelegate, size);
        juce::Component parent;
        parent.setBounds (0, 0, 300, 300);
        parent.addAndMakeVisible (p.pad);
        p.pad.setValueForParameter (1, c.start.x);
        p.pad.setValueForParameter (2, c.start.y);

        MouseDriver driver (parent, p.pad);
        // Repaints go into the delegate's own call list. That is what lets a case check where a
        // repaint falls among the begin, set and end calls.
        logRepaints (p.pad, p.delegate.calls);
        // Brings the mouse onto the pad first and then clears the log, so a case starts hovered
        // and its list does not open with the enter calls. A hover case therefore has to leave
        // before it can enter again.
        driver.hover ({ 1, 1 });
        p.delegate.clear();

        play (driver, p.pad, parent, c.steps);

        EXPECT_EQ (p.delegate.names(), c.calls);
        const auto sent = p.delegate.setValues();
        // Fatal, because the loop below indexes c.sets by the number of values sent. A mismatch
        // returns from this function, so the cases after it do not run.
        ASSERT_EQ (sent.size(), c.sets.size());

        for (size_t i = 0; i < sent.size(); ++i)
            EXPECT_NEAR (sent[i], c.sets[i], 1.0e-6f) << "set number " << i;

        EXPECT_NEAR (p.pad.getXValue(), c.end.x, 1.0e-6f);
        EXPECT_NEAR (p.pad.getYValue(), c.end.y, 1.0e-6f);

        // Gestures, sets and hover calls must name this pad as their sender. Reads, default
        // queries and logged repaints are left out of the check.
        for (const auto& call : p.delegate.calls)
            if (call.what != "get" && call.what != "default" && call.what != "repaint")
                EXPECT_EQ (call.sender, &p.pad) << call.what;

        driver.leave();
        parent.removeChildComponent (&p.pad);
    }
}

// The dot is repainted as it lights up at the press and again as it goes out
// at the release.
const Names pressBoth { "begin 1", "begin 2", "repaint" };
// The order is not that of the press: here the repaint comes before the two end calls, while at
// the press it follows the two begin calls.
const Names releaseBoth { "repaint", "end 1", "end 2" };

// Joins call lists in the order given, so a session can be written as press, drags and release.
Names concat (std::initializer_list<Names> parts)
{
    Names all;

    for (const auto& p : parts)
        all.insert (all.end(), p.begin(), p.end());

    return all;
}

// The ink of a colour within a rectangle: its bounding box and pixel count.
struct Ink
{
    // Stays empty while pixels is 0, so check the count before relying on the position.
    juce::Rectangle<int> bounds;
    int pixels = 0;
};

// Scans the rectangle pixel by pixel and widens the box around each match. The tolerance of 40
// also takes in pixels slightly off the colour, as at the softened edges of letters.
Ink findInk (const juce::Image& image, juce::Rectangle<int> within, juce::uint32 colour)
{
    Ink result;
    // Starting values beyond any coordinate, so the first match replaces all four.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;

    for (int y = within.getY(); y < within.getBottom(); ++y)
        for (int x = within.getX(); x < within.getRight(); ++x)
            if (nearColour (pixel (image, x, y), colour, 40))
            {
                ++result.pixels;
                left = std::min (left, x);
                top = std::min (top, y);
                right = std::max (right, x);
                bottom = std::max (bottom, y);
            }

    // Without a match the starting values are still in place and the subtraction would overflow.
    // The edges are inclusive, hence the + 1: matches in columns 10 to 12 make a width of 3.
    if (result.pixels > 0)
        result.bounds = { left, top, right - left + 1, bottom - top + 1 };

    return result;
}
} // namespace

using PadMouse = MouseTest;

TEST (TabulaXYPad, SetupReadsBothAxesAndLoadsTheDots)
{
    Pad p;
    EXPECT_EQ (p.pad.getXValue(), 0.3f);
    EXPECT_EQ (p.pad.getYValue(), 0.08f);
    EXPECT_EQ (p.pad.getParameterIndex(), -1) << "the single index is not used";
    EXPECT_EQ (p.pad.getValue(), 0.0f);
    EXPECT_TRUE (p.pad.label.isEmpty());
    EXPECT_FALSE (p.pad.image.isValid());
    EXPECT_EQ (p.pad.axisStyle.fontHeight, 24.0f);
    EXPECT_EQ (p.pad.axisStyle.colour, ink);
    EXPECT_EQ (p.pad.axisStyle.font.getTypefaceName(), "Overpass");

    // The setup asked for x, then y.
    RecordingDelegate d;
    // The fixture has already cleared its own log, so a second pad with its own delegate shows
    // which reads setup makes and in which order.
    d.values = { { 1, 0.5f }, { 2, 0.25f } };
    TabulaXYPad other;
    other.setup (&d, p.archive, "SPEED", "DEPTH");
    EXPECT_EQ (d.names(), (Names { "get 1", "get 2" }));

    // Without a delegate there is nothing to read, and no crash.
    TabulaXYPad alone;
    // Both axes stay at 0, and a refresh reports no change even when asked to notify.
    alone.setup (nullptr, p.archive, "SPEED", "DEPTH");
    EXPECT_EQ (alone.getXValue(), 0.0f);
    EXPECT_EQ (alone.getYValue(), 0.0f);
    EXPECT_FALSE (alone.refreshFromParameter (true));
}

// Puts new values in the delegate behind the pad's back and refreshes. Each axis is read, compared
// and, if changed and notify is set, sent on before the next one is read; the result is true if
// either axis changed.
TEST (TabulaXYPad, RefreshTakesEachChangedAxis)
{
    const float nan = std::nanf ("");
    struct Case
    {
        const char* what;
        float x, y;
        bool notify;
        bool changed;
        Names calls;
    };
    // The pad holds 0.3 and 0.08 from the fixture. The order in the fourth case shows that x is
    // finished, its set included, before y is read.
    const std::vector<Case> cases {
        { "both equal", 0.3f, 0.08f, true, false, { "get 1", "get 2" } },
        { "only y differs, notified", 0.3f, 0.5f, true, true, { "get 1", "get 2", "set 2" } },
        { "only x differs, not notified", 0.7f, 0.08f, false, true, { "get 1", "get 2" } },
        { "both differ, notified x first", 0.7f, 0.5f, true, true, { "get 1", "set 1", "get 2", "set 2" } },
        { "NaN always differs", nan, 0.08f, true, true, { "get 1", "set 1", "get 2" } },
    };

    for (const auto& c : cases)
    {
        Pad p;
        p.delegate.values = { { 1, c.x }, { 2, c.y } };
        EXPECT_EQ (p.pad.refreshFromParameter (c.notify), c.changed) << c.what;
        EXPECT_EQ (p.delegate.names(), c.calls) << c.what;

        // NaN is unequal to itself, so EXPECT_EQ would fail even if the pad had stored it. The
        // check of the sent values below makes the same exception.
        if (! std::isnan (c.x))
            EXPECT_EQ (p.pad.getXValue(), c.x) << c.what;

        EXPECT_EQ (p.pad.getYValue(), c.y) << c.what;

        for (const auto& call : p.delegate.calls)
            if (call.what == "set")
                EXPECT_TRUE (call.value == p.delegate.values[call.index] || std::isnan (call.value)) << c.what;
    }

    // Walked as part of a tree, the pad refreshes without notifying.
    Pad p;
    juce::Component root;
    root.addChildComponent (p.pad);
    p.delegate.values = { { 1, 0.9f }, { 2, 0.1f } };
    // The walk starts at the root and reaches the pad as its child. The log holds reads and no
    // set, although both values changed.
    VMParameterComponent::refreshComponentTree (&root);
    EXPECT_EQ (p.delegate.names(), (Names { "get 1", "get 2" }));
    EXPECT_EQ (p.pad.getXValue(), 0.9f);
}

// Index 1 stores x and index 2 stores y. The other indices tried, 0, -1 and 3, change nothing and
// cause no repaint.
TEST (TabulaXYPad, ValuesGoToTheAxisOfTheirIndex)
{
    struct Case
    {
        int index;
        juce::Point<float> values;
        int repaints;
    };

    for (const auto& c : { Case { 1, { 0.9f, 0.08f }, 1 }, Case { 2, { 0.3f, 0.9f }, 1 }, Case { 0, { 0.3f, 0.08f }, 0 },
                           Case { -1, { 0.3f, 0.08f }, 0 }, Case { 3, { 0.3f, 0.08f }, 0 } })
    {
        Pad p;
        // A JUCE component starts hidden, and JUCE drops repaint requests of a hidden component,
        // so without this line the log would stay empty.
        p.pad.setVisible (true);
        std::vector<Call> log;
        logRepaints (p.pad, log);

        p.pad.setValueForParameter (c.index, 0.9f);
        EXPECT_EQ (p.pad.getXValue(), c.values.x) << c.index;
        EXPECT_EQ (p.pad.getYValue(), c.values.y) << c.index;
        EXPECT_EQ ((int) log.size(), c.repaints) << c.index;
    }

    // The value is stored and repainted even when it is the same.
    Pad p;
    p.pad.setVisible (true);
    std::vector<Call> log;
    logRepaints (p.pad, log);
    p.pad.setValueForParameter (1, 0.3f);
    EXPECT_EQ (log.size(), 1u);
}

// The dot's left edge is 8 + 218 x and its top edge 8 + 218 (1 - y), since y grows upwards while
// pixels count downwards. For (0, 0) that gives (8, 226), and for (0.5, 0.5) it gives 8 + 109 =
// 117 both ways.
TEST (TabulaXYPad, DotKeepsEightPixelsFromEveryEdge)
{
    struct Case
    {
        juce::Point<float> value;
        juce::Point<int> dot; // top left of the 20 x 20 dot
    };

    for (const auto& c : { Case { { 0, 0 }, { 8, 226 } }, Case { { 1, 1 }, { 226, 8 } }, Case { { 0.5f, 0.5f }, { 117, 117 } },
                           Case { { 1, 0 }, { 226, 226 } } })
    {
        SCOPED_TRACE (c.value.toString());
        Pad p;
        p.pad.setValueForParameter (1, c.value.x);
        p.pad.setValueForParameter (2, c.value.y);
        const auto image = paintComponent (p.pad);

        // The resting dot, fully opaque although the cross-hair before it is not.
        for (auto corner : { juce::Point<int> (1, 1), juce::Point<int> (18, 1), juce::Point<int> (1, 18), juce::Point<int> (18, 18) })
            EXPECT_EQ (pixel (image, c.dot.x + corner.x, c.dot.y + corner.y), blue);

        // Just off the four corners and clear of the cross-hair, which runs through the dot's
        // middle. Alpha 0 also shows that the pad does not paint the panel itself; that belongs to
        // the background.
        for (auto outside : { juce::Point<int> (-2, -2), juce::Point<int> (21, -2), juce::Point<int> (-2, 21), juce::Point<int> (21, 21) })
            EXPECT_EQ (image.getPixelAt (c.dot.x + outside.x, c.dot.y + outside.y).getAlpha(), 0);
    }
}

TEST (TabulaXYPad, CrossHairIsDashedAndTranslucent)
{
    // At (0.5, 0.5) on 254 x 254 with a 20 x 20 dot: the lines run through 127,
    // from 10 to 244, in dashes of 3 with gaps of 3 from the start.
    Pad p;
    p.pad.setValueForParameter (1, 0.5f);
    p.pad.setValueForParameter (2, 0.5f);
    const auto image = paintComponent (p.pad);

    // A line centred on 127 lies on the border between pixels 126 and 127, so its ink can fall on
    // either side. The stronger of the two is taken.
    const auto alongVertical = [&] (int y) { return std::max (image.getPixelAt (126, y).getAlpha(), image.getPixelAt (127, y).getAlpha()); };
    const auto alongHorizontal = [&] (int x) { return std::max (image.getPixelAt (x, 126).getAlpha(), image.getPixelAt (x, 127).getAlpha()); };

    // Dashes repeat every 6 px from 10, so these starts are 10 plus 0, 1, 2 and 6 periods. For 10
    // the dash covers 10 to 13 and the gap 13 to 16, so pixel 11 must show ink and pixel 14 none.
    // The starts stay clear of the dot, which covers 117 to 137.
    for (int start : { 10, 16, 22, 46 })
    {
        EXPECT_GT (alongVertical (start + 1), 0) << "dash from " << start;
        EXPECT_LT (alongVertical (start + 1), 0x78) << "dash from " << start;
        EXPECT_EQ (alongVertical (start + 4), 0) << "gap after " << start;
        EXPECT_GT (alongHorizontal (start + 1), 0) << "dash from " << start;
        EXPECT_EQ (alongHorizontal (start + 4), 0) << "gap after " << start;
    }

    EXPECT_EQ (alongVertical (8), 0) << "the line starts half a dot from the edge";
    EXPECT_EQ (alongHorizontal (8), 0);
    EXPECT_EQ (image.getPixelAt (100, 100).getAlpha(), 0);

    // A pixel in the first dash. The tolerance allows for rounding when a colour of low alpha is
    // recovered from the image.
    const auto grey = image.getPixelAt (127, 11);
    EXPECT_NEAR (grey.getRed(), 0x86, 4);
    EXPECT_NEAR (grey.getBlue(), 0x8d, 4);
}

TEST (TabulaXYPad, CrossHairCentreUsesHalfTheDotWidthBothWays)
{
    // A 20 x 10 dot at (0.5, 0.5): dotY = 0.5 x (254 - 10 - 16) + 8 = 122, and the
    // horizontal line runs at 122 + 20 / 2 = 132, not at the dot's middle, 127.
    auto entries = padEntries (false);
    // With no resting image in the archive, the active one still sets the dot's size to 20 x 10.
    entries.push_back ({ "xy_active.png", pngOf (40, 20, juce::Colours::red) });
    Pad p (entries);
    p.pad.setValueForParameter (1, 0.5f);
    p.pad.setValueForParameter (2, 0.5f);
    const auto image = paintComponent (p.pad);

    // Columns 11 and 30 both lie in dashes of a line that starts at 10: the first covers 10 to 13,
    // the fourth 28 to 31. Both are left of the dot at 117.
    const auto rowAlpha = [&] (int y) { return std::max (image.getPixelAt (11, y).getAlpha(), image.getPixelAt (30, y).getAlpha()); };
    EXPECT_GT (std::max (rowAlpha (131), rowAlpha (132)), 0);
    EXPECT_EQ (rowAlpha (127), 0);
}

// With a 0 x 0 dot the travel is 254 - 16 = 238, so x = 0 and y = 1 both put their line at 8. Half
// a dot is now 0, so the dashes start at the very edge and pixel 1 is already inked.
TEST (TabulaXYPad, MissingDotsLeaveOnlyTheCrossHair)
{
    // No active image: a 0 x 0 dot, lines from edge to edge through (8 + 238 x, ...).
    Pad p (padEntries (false));
    p.pad.setValueForParameter (1, 0.0f);
    p.pad.setValueForParameter (2, 1.0f);
    const auto image = paintComponent (p.pad);

    EXPECT_GT (std::max (image.getPixelAt (7, 1).getAlpha(), image.getPixelAt (8, 1).getAlpha()), 0) << "vertical line at x 8";
    EXPECT_GT (std::max (image.getPixelAt (1, 7).getAlpha(), image.getPixelAt (1, 8).getAlpha()), 0) << "horizontal line at y 8";

    int opaque = 0;
    // Counts pixels above alpha 0x80. A single dash stays below 0x78, as the cross-hair test
    // checks, so the lines do not count as a dot.
    for (int y = 0; y < 254; ++y)
        for (int x = 0; x < 254; ++x)
            opaque += image.getPixelAt (x, y).getAlpha() > 0x80 ? 1 : 0;
    EXPECT_EQ (opaque, 0) << "no dot";
}

TEST (TabulaXYPad, BackgroundHoldsThePanelAndBothCaptions)
{
    // Nested inside a component at (10, 6), so the pad's area (its bounds in its
    // parent, doubled) and its origin in the background differ: the panel and
    // captions follow the area.
    struct Case
    {
        const char* what;
        bool panel;
        const char* xLabel;
        const char* yLabel;
    };

    // The captions are tested without the panel and one at a time, so the ink found belongs to
    // that caption alone.
    for (const auto& c : { Case { "panel only", true, "", "" }, Case { "x caption", false, "SPEED", "" },
                           Case { "y caption", false, "", "W..." } })
    {
        SCOPED_TRACE (c.what);
        TempFolder folder;
        AssetArchive archive (folder.write ("a.vma", makeArchive (padEntries (true, c.panel))));
        TabulaXYPad pad;
        pad.setup (nullptr, archive, c.xLabel, c.yLabel);
        pad.setBounds (20, 30, 254, 254);

        juce::Component root, holder;
        holder.setBounds (10, 6, 300, 300);
        holder.addAndMakeVisible (pad);
        root.addAndMakeVisible (holder);

        VMBackground background;
        background.fillColour = juce::Colours::white;
        background.render (root, 400, 400);
        const auto image = background.renderedImage->createCopy();
        // The pad's bounds (20, 30, 254, 254) doubled. The holder's offset of (10, 6) is not part
        // of it.
        const juce::Rectangle<int> area (40, 60, 508, 508);

        if (c.panel)
        {
            // 32 px corners at the area's corners, the middle in the centre colour.
            EXPECT_EQ (pixel (image, area.getX() + 2, area.getY() + 2), panelColours[0]);
            EXPECT_EQ (pixel (image, area.getRight() - 3, area.getBottom() - 3), panelColours[8]);
            EXPECT_EQ (pixel (image, area.getCentreX(), area.getCentreY()), panelColours[4]);
            EXPECT_EQ (pixel (image, area.getX() - 2, area.getY() + 100), 0xffffffffu) << "nothing left of the area";
            continue;
        }

        const auto everything = findInk (image, image.getBounds(), ink);
        // Fatal, since the position checks below mean nothing for an empty box.
        ASSERT_GT (everything.pixels, 20);
        EXPECT_TRUE (area.contains (everything.bounds));

        // The area ends at 60 + 508 = 568, so the text box ends at 552. The ink may stop up to 12
        // px higher, which leaves room for the space below the letters.
        if (*c.xLabel != 0)
        {
            // Centred, its box's bottom 16 px above the area's bottom.
            EXPECT_LE (everything.bounds.getBottom(), area.getBottom() - 16);
            EXPECT_GE (everything.bounds.getBottom(), area.getBottom() - 16 - 12);
            EXPECT_NEAR (everything.bounds.getCentreX(), area.getCentreX(), 3);
            EXPECT_GT (everything.bounds.getWidth(), everything.bounds.getHeight());
        }
        else
        {
            // Standing, near the left edge, about halfway down, read from bottom to
            // top: the wide letter comes first, so it sits at the bottom.
            EXPECT_GT (everything.bounds.getHeight(), everything.bounds.getWidth());
            EXPECT_NEAR (everything.bounds.getCentreX(), area.getX() + 27, 6);
            EXPECT_NEAR (everything.bounds.getCentreY(), area.getCentreY(), 24);

            const auto b = everything.bounds;
            // Splits the box at half height. The W has to fill the lower half with more than twice
            // the ink of the dots above it; text turned the other way would put the W on top and
            // fail.
            const auto lower = findInk (image, b.withTop (b.getCentreY()), ink);
            const auto upper = findInk (image, b.withBottom (b.getCentreY()), ink);
            EXPECT_GT (lower.pixels, 2 * upper.pixels);
        }
    }
}

TEST (TabulaXYPad, ZeroSizedPadsMoveNoAxisOfZeroLength)
{
    // Delivered straight to the handlers: JUCE would never hit a pad without
    // width. The x axis has no length to divide by, so it stays; y still moves.
    Pad p;
    p.pad.setBounds (0, 0, 0, 254);

    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto event = [&] (juce::Point<float> at, juce::Point<float> down)
    {
        // A left-button event with the pad as both event component and originator. The drag is
        // measured between the positions passed in, not from where the real mouse is.
        return juce::MouseEvent (source, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0, 0, 0, 0,
                                 &p.pad, &p.pad, juce::Time(), down, juce::Time(), 1, true);
    };

    p.pad.mouseDown (event ({ 0, 100 }, { 0, 100 }));
    p.pad.mouseDrag (event ({ 10, 90 }, { 0, 100 }));
    p.pad.mouseUp (event ({ 10, 90 }, { 0, 100 }));

    // Both values are still sent although x cannot move. No repaints appear because this test does
    // not log them.
    EXPECT_EQ (p.delegate.names(), (Names { "begin 1", "begin 2", "set 1", "set 2", "end 1", "end 2" }));
    EXPECT_EQ (p.pad.getXValue(), 0.3f);
    // The drag goes from 100 up to 90, so y rises by 10 / 254, from 0.08 to about 0.119.
    EXPECT_NEAR (p.pad.getYValue(), 0.08f + 10.0f / 254, 1.0e-6f);

    for (const auto& call : p.delegate.calls)
        EXPECT_FALSE (std::isnan (call.value)) << call.what;
}

// A drag moves each value by the pixels moved since the last event divided by the pad's full side,
// then limits it to 0 to 1. The divisor is 254, not the dot's travel of 218, so a 10 px drag
// changes the value by about 0.039 and shifts the dot by about 8.6 px. Both values are sent at
// every drag, even for an axis that did not move or is at its end: 0.98 + 20 / 254 is held at 1,
// and the next drag sends 1 again.
TEST_F (PadMouse, DragsMoveBothAxesInsideTwoGestures)
{
    const float step = 10.0f / 254;
    expectPadSessions ({
        { "hover reports both axes and repaints", { 0.3f, 0.08f }, { leaveIt(), hoverAt (5, 5) },
          { "exit 1", "exit 2", "repaint", "enter 1", "enter 2", "repaint" }, {}, { 0.3f, 0.08f } },
        { "press and release open and close both gestures and repaint the dot", { 0.3f, 0.08f },
          { pressAt (100, 100), releaseAt (100, 100) }, concat ({ pressBoth, releaseBoth }), {}, { 0.3f, 0.08f } },
        { "10 right and 10 down", { 0.5f, 0.5f }, { pressAt (100, 100), dragAt (110, 110), releaseAt (110, 110) },
          concat ({ pressBoth, { "set 1", "set 2", "repaint" }, releaseBoth }), { 0.5f + step, 0.5f - step }, { 0.5f + step, 0.5f - step } },
        { "Alt moves a tenth as far", { 0.5f, 0.5f }, { pressAt (100, 100), dragAt (110, 110, true), releaseAt (110, 110) },
          concat ({ pressBoth, { "set 1", "set 2", "repaint" }, releaseBoth }), { 0.5f + step / 10, 0.5f - step / 10 },
          { 0.5f + step / 10, 0.5f - step / 10 } },
        { "each step counts from the last position", { 0.5f, 0.5f },
          { pressAt (100, 100), dragAt (90, 100), dragAt (90, 80), releaseAt (90, 80) },
          concat ({ pressBoth, { "set 1", "set 2", "repaint", "set 1", "set 2", "repaint" }, releaseBoth }),
          { 0.5f - step, 0.5f, 0.5f - step, 0.5f + 2 * step }, { 0.5f - step, 0.5f + 2 * step } },
        { "an axis pushed past its end stops alone", { 0.98f, 0.5f },
          { pressAt (100, 100), dragAt (120, 80), dragAt (140, 60), releaseAt (140, 60) },
          concat ({ pressBoth, { "set 1", "set 2", "repaint", "set 1", "set 2", "repaint" }, releaseBoth }),
          { 1.0f, 0.5f + 2 * step, 1.0f, 0.5f + 4 * step }, { 1.0f, 0.5f + 4 * step } },
        { "the bottom left corner holds", { 0.01f, 0.01f }, { pressAt (100, 100), dragAt (50, 150), releaseAt (50, 150) },
          concat ({ pressBoth, { "set 1", "set 2", "repaint" }, releaseBoth }), { 0.0f, 0.0f }, { 0.0f, 0.0f } },
        // The pad leaves double-clicks and the wheel to the framework.
        { "a double-click is two clicks", { 0.3f, 0.08f }, { doubleClickAt (100, 100) },
          concat ({ pressBoth, releaseBoth, pressBoth, releaseBoth }), {}, { 0.3f, 0.08f } },
        { "the wheel does nothing", { 0.3f, 0.08f }, { wheelBy (1.0f), wheelBy (-1.0f, true) }, {}, {}, { 0.3f, 0.08f } },
    });
}

// The pad's own 50 px are the divisor: 10 / 50 = 0.2, so x goes from 0.5 to 0.7. A minimum of 60
// px would give about 0.667 instead.
TEST_F (PadMouse, SmallPadsHaveNoSixtyPixelFloor)
{
    expectPadSessions ({
        { "10 px right on a 50 px pad moves x by a fifth", { 0.5f, 0.5f }, { pressAt (20, 20), dragAt (30, 20), releaseAt (30, 20) },
          concat ({ pressBoth, { "set 1", "set 2", "repaint" }, releaseBoth }), { 0.7f, 0.5f }, { 0.7f, 0.5f } },
    }, true, 50);
}

TEST_F (PadMouse, DisabledPadsOnlyReportHover)
{
    std::vector<PadCase> cases;
    const float step = 10.0f / 254;

    // Switching off the pad or an ancestor must have the same effect, since JUCE counts a
    // component as enabled only if its parents are too.
    for (auto off : { disableIt(), disableAncestor() })
    {
        cases.push_back ({ "press, drag and release are ignored", { 0.3f, 0.08f },
                           { off, pressAt (100, 100), dragAt (120, 80), releaseAt (120, 80) }, {}, {}, { 0.3f, 0.08f } });
        cases.push_back ({ "hover still reports and repaints", { 0.3f, 0.08f }, { off, leaveIt(), hoverAt (5, 5) },
                           { "exit 1", "exit 2", "repaint", "enter 1", "enter 2", "repaint" }, {}, { 0.3f, 0.08f } });
        // The drag after the switch sends nothing and repaints nothing, so the values stay where
        // the first drag left them. The release must still close the gestures, or the delegate
        // would be left with two begin calls without an end.
        cases.push_back ({ "disabled during a drag still ends both gestures", { 0.5f, 0.5f },
                           { pressAt (100, 100), dragAt (110, 100), off, dragAt (150, 50), releaseAt (150, 50) },
                           concat ({ pressBoth, { "set 1", "set 2", "repaint" }, releaseBoth }),
                           { 0.5f + step, 0.5f }, { 0.5f + step, 0.5f } });
    }

    // Enabling the pad between press and release must not produce end calls for gestures that were
    // never begun.
    cases.push_back ({ "a release whose press was ignored reports nothing", { 0.3f, 0.08f },
                       { disableIt(), pressAt (100, 100), enableIt(), releaseAt (100, 100) }, {}, {}, { 0.3f, 0.08f } });

    expectPadSessions (cases);
}

// The log can hold nothing but repaints here, and the list of sent values is empty. The end
// position shows that the pad keeps the new values itself.
TEST_F (PadMouse, WithoutADelegateTheDotStillMoves)
{
    const float step = 10.0f / 254;
    expectPadSessions ({
        { "hover repaints", { 0.0f, 0.0f }, { leaveIt(), hoverAt (5, 5) }, { "repaint", "repaint" }, {}, { 0.0f, 0.0f } },
        { "a press, a drag and a release each repaint", { 0.5f, 0.5f }, { pressAt (100, 100), dragAt (110, 110), releaseAt (110, 110) },
          { "repaint", "repaint", "repaint" }, {}, { 0.5f + step, 0.5f - step } },
    }, false);
}

TEST_F (PadMouse, TheActiveDotShowsFromPressToRelease)
{
    Pad p;
    juce::Component parent;
    parent.setBounds (0, 0, 300, 300);
    parent.addAndMakeVisible (p.pad);
    p.pad.setValueForParameter (1, 0.5f);
    p.pad.setValueForParameter (2, 0.5f);
    // At (0.5, 0.5) the dot covers 117 to 137, so this pixel is inside it. The pad is painted anew
    // at each call, so the colour reflects its state at that moment.
    const auto dotColour = [&] { return pixel (paintComponent (p.pad), 127, 127); };

    // The second pass disables the pad between press and release: the release must put the dot out
    // all the same, or it would stay lit.
    for (bool disabledOnTheWay : { false, true })
    {
        SCOPED_TRACE (disabledOnTheWay ? "disabled while pressed" : "enabled throughout");
        MouseDriver driver (parent, p.pad);
        EXPECT_EQ (dotColour(), blue);
        driver.press ({ 100, 100 });
        EXPECT_EQ (dotColour(), red);

        if (disabledOnTheWay)
            p.pad.setEnabled (false);

        driver.release ({ 100, 100 });
        EXPECT_EQ (dotColour(), blue);
        p.pad.setEnabled (true);
    }

    // A press the pad ignored does not light the dot.
    MouseDriver driver (parent, p.pad);
    // Disabled before the press this time, so the dot has to stay blue while the button is down.
    p.pad.setEnabled (false);
    driver.press ({ 100, 100 });
    EXPECT_EQ (dotColour(), blue);
    driver.release ({ 100, 100 });
    parent.removeChildComponent (&p.pad);
}
