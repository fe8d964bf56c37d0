/*
 * Checks the preset list: the layout of its rows inside the scrolling view, the highlight, the
 * mouse and the painting. ListRig joins a PMList, its PMScrollableList and a recording ListOwner
 * in a window. A test fills the list, acts on it directly or through a MouseDriver, and reads the
 * outcome from bounds, the owner's log or painted pixels. Clearing the list deletes its rows, so
 * row pointers must be fetched again after a refill.
 */
#include "PMTestSupport.h"

#include "PMBinaryData.h"
#include "presetview/PMEmbeddedFont.h"
#include "presetview/PMList.h"
#include "presetview/PMScrollableList.h"

using namespace pmtest;
using widgettest::pixel;

namespace
{
constexpr juce::uint32 highlight = 0xff555555;

// Pixel (1, 1) lies left of the name, which starts at x 5, so the text cannot hide the highlight
// colour.
bool isHighlighted (PMList::Item& row)
{
    return pixel (widgettest::paintComponent (row), 1, 1) == highlight;
}

std::vector<int> highlightedRows (PMList& list)
{
    std::vector<int> result;
    const auto rows = childrenOf<PMList::Item> (list);

    for (size_t i = 0; i < rows.size(); ++i)
        if (isHighlighted (*rows[i]))
            result.push_back ((int) i);

    return result;
}

// Records what the list reports and which rows were highlighted at that moment.
struct ListOwner : PMList::Delegate
{
    void listItemSelected (int listId, int itemId) override
    {
        log.add ("select " + std::to_string (listId) + " " + std::to_string (itemId));
        // Painted inside the callback, because after the click it could no longer be told whether
        // the highlight moved before or after the report.
        highlightedWhenTold = highlightedRows (*list);
    }

    void listItemDeleteClicked (int listId, int itemId) override
    {
        log.add ("delete " + std::to_string (listId) + " " + std::to_string (itemId));
    }

    PMList* list = nullptr;
    CallLog log;
    std::vector<int> highlightedWhenTold;
};

// A list in its viewport as the browser holds its preset list: 124 x 234.
struct ListRig
{
    ListRig()
    {
        owner.list = &list;
        scroller.setList (&list);
        window.setBounds (0, 0, 300, 300);
        window.addAndMakeVisible (scroller);
        scroller.setBounds (10, 10, 124, 234);
    }

    // Rows with ids 10, 11, ...; rows from firstDeletable on have a delete button.
    void fill (int count, int firstDeletable = 1000, int selectedId = -1)
    {
        list.clearItems();

        // By default no row is deletable, as the tests stay far below 1000 rows, and none is
        // selected, as ids start at 10 and -1 matches none.
        for (int i = 0; i < count; ++i)
            list.addItem ("Preset " + juce::String (i), 10 + i, i >= firstDeletable, 10 + i == selectedId);

        // JUCE calls resized() only when the size changes, and 0 to 9 rows all give a list 229
        // high. The explicit call places the new rows even then.
        scroller.updateListBounds (false);
        list.resized();
    }

    std::vector<PMList::Item*> rows() { return childrenOf<PMList::Item> (list); }

    // The order matters: list takes the owner's address, and as members are destroyed in reverse,
    // scroller goes before the list it shows and the list before its owner.
    ListOwner owner;
    PMList list { &owner, 1 };
    juce::Component window;
    PMScrollableList scroller;
};

class PMListMouse : public widgettest::MouseTest
{
protected:
    ListRig rig;
};
} // namespace

// Rows are 24 high. Nine need 216, less than the minimum height of 229; ten need 240 and scroll.
// The width stays 116, 8 less than the view, with or without the scroll bar.
TEST (PMListLayout, ShortListsFillTheViewLongOnesScroll)
{
    struct Case
    {
        int rows;
        int listHeight;
        bool scrollBar;
    };

    for (const auto& c : { Case { 0, 229, false }, Case { 3, 229, false }, Case { 9, 229, false },
                           Case { 10, 240, true }, Case { 30, 720, true } })
    {
        SCOPED_TRACE (c.rows);
        ListRig rig;
        rig.fill (c.rows, 0);

        EXPECT_EQ (rig.list.getBounds(), juce::Rectangle<int> (0, 0, 116, c.listHeight));
        EXPECT_EQ (rig.scroller.getVerticalScrollBar().isVisible(), c.scrollBar);

        const auto rows = rig.rows();
        ASSERT_EQ ((int) rows.size(), c.rows);

        for (int i = 0; i < c.rows; ++i)
        {
            EXPECT_EQ (rows[(size_t) i]->getBounds(), juce::Rectangle<int> (0, i * 24, 116, 24));
            // The delete button takes the row's last 20 pixels.
            auto buttons = childrenOf<PMSimpleButton> (*rows[(size_t) i]);
            ASSERT_EQ (buttons.size(), 1u);
            EXPECT_EQ (buttons[0]->getBounds(), juce::Rectangle<int> (96, 0, 20, 24));
        }
    }
}

TEST (PMListLayout, UpdatingTheBoundsKeepsTheScrollPositionWhereItCanOrShowsTheTop)
{
    struct Case
    {
        const char* what;
        int rowsAfter;
        bool keep;
        int positionAfter;
    };

    // Twenty rows are 480 high and the view shows 234, so 100 is a valid position. Twelve rows are
    // 288 high, which leaves 288 - 234 = 54 as the furthest position; three rows leave nothing to
    // scroll.
    const std::vector<Case> cases {
        { "kept in a list of the same length", 20, true, 100 },
        { "kept in a longer list", 40, true, 100 },
        { "clamped in a shorter list", 12, true, 12 * 24 - 234 },
        { "clamped to the top in a list that fits", 3, true, 0 },
        { "not kept: the top", 20, false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ListRig rig;
        rig.fill (20);
        rig.scroller.setViewPosition (0, 100);
        // Without a real offset to start from, the cases that end at the top would prove nothing.
        ASSERT_EQ (rig.scroller.getViewPositionY(), 100);

        rig.list.clearItems();
        for (int i = 0; i < c.rowsAfter; ++i)
            rig.list.addItem ("P", i, false, false);

        rig.scroller.updateListBounds (c.keep);
        EXPECT_EQ (rig.scroller.getViewPositionY(), c.positionAfter);
    }
}

TEST (PMListLayout, ResizingTheViewportShowsTheTop)
{
    ListRig rig;
    rig.fill (20);
    rig.scroller.setViewPosition (0, 100);

    // Position 100 would still be valid, since 480 - 200 leaves 280 to scroll; going to the top is
    // a rule of its own.
    rig.scroller.setBounds (10, 10, 124, 200);
    EXPECT_EQ (rig.scroller.getViewPositionY(), 0);
    EXPECT_EQ (rig.list.getHeight(), 480);
}

TEST (PMListSelection, SetSelectedItemHighlightsEveryRowWithTheIdAndNoOther)
{
    ListRig rig;

    for (int id : { 11, 12, 13 })
        rig.list.addItem ("P", id, false, id == 11);

    // Ids need not be unique: rows 1 and 3 now share id 12 and are highlighted together.
    rig.list.addItem ("twin", 12, false, false);
    rig.list.resized();

    EXPECT_EQ (highlightedRows (rig.list), (std::vector<int> { 0 }));
    rig.list.setSelectedItem (12);
    EXPECT_EQ (highlightedRows (rig.list), (std::vector<int> { 1, 3 }));
    rig.list.setSelectedItem (-1);
    EXPECT_TRUE (highlightedRows (rig.list).empty());
}

TEST_F (PMListMouse, ClicksSelectOtherRowsAndReportDeletesWithoutMovingTheHighlight)
{
    struct Case
    {
        const char* what;
        int row;
        float x;
        std::vector<std::string> calls;
        std::vector<int> highlightedAfter;
    };

    // Rows 0 to 4 (ids 10 to 14); rows 2 on are user presets; row 1 is highlighted.
    const std::vector<Case> cases {
        { "another row", 3, 40, { "select 1 13" }, { 3 } },
        { "the highlighted row", 1, 40, {}, { 1 } },
        { "the right end of a row without a delete button", 0, 110, { "select 1 10" }, { 0 } },
        { "a delete button", 4, 106, { "delete 1 14" }, { 1 } },
        { "the delete button of the highlighted row", 1, 106, {}, { 1 } },
        { "just left of a delete button", 2, 95, { "select 1 12" }, { 2 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        rig.owner.log.calls.clear();
        // Clicks move the highlight, so the list is rebuilt with row 1 (id 11) highlighted before
        // each case. Rows 2 to 4 have a button from x 96 on, so 95 is the last column that selects
        // them.
        rig.fill (5, 2, 11);
        auto rows = rig.rows();
        widgettest::MouseDriver driver (rig.window, *rows[(size_t) c.row]);

        driver.click ({ c.x, 12.0f });

        EXPECT_EQ (rig.owner.log.calls, c.calls);
        EXPECT_EQ (highlightedRows (rig.list), c.highlightedAfter);
    }
}

TEST_F (PMListMouse, TheRowIsHighlightedBeforeTheOwnerHears)
{
    rig.fill (4, 1000, 10);
    widgettest::MouseDriver driver (rig.window, *rig.rows()[2]);

    driver.click ({ 40.0f, 12.0f });

    ASSERT_EQ (rig.owner.log.calls, (std::vector<std::string> { "select 1 12" }));
    EXPECT_EQ (rig.owner.highlightedWhenTold, (std::vector<int> { 2 }));
}

TEST_F (PMListMouse, APressDuringWhichTheListScrolledIsNoClick)
{
    struct Case
    {
        int scrolledBy;
        bool clicks;
    };

    // One pixel of scrolling still counts as a click, two do not. From position 40 the largest
    // step ends at 70, well short of the limit of 246, so no step is clamped.
    for (const auto& c : { Case { 0, true }, Case { 1, true }, Case { 2, false }, Case { 30, false } })
    {
        SCOPED_TRACE (c.scrolledBy);
        rig.owner.log.calls.clear();
        rig.fill (20);
        rig.scroller.setViewPosition (0, 40);
        auto* row = rig.rows()[5];
        widgettest::MouseDriver driver (rig.window, *row);

        driver.press ({ 40.0f, 12.0f });
        // The row moves up under a still mouse, so the release y falls from 12 by the scrolled
        // amount. For 30 that would be -18, outside the row; adding one row height gives 6, so a
        // missing report is due to the scrolling and not to leaving the row.
        rig.scroller.setViewPosition (0, 40 + c.scrolledBy);
        // Released over the same row where it now is.
        driver.release ({ 40.0f, 12.0f - (float) c.scrolledBy + (c.scrolledBy >= 12 ? 24.0f : 0.0f) });

        EXPECT_EQ (rig.owner.log.calls.size(), c.clicks ? 1u : 0u);
    }
}

TEST_F (PMListMouse, AWheelTurnDuringAPressIsNoClick)
{
    rig.fill (20);
    auto* row = rig.rows()[3];
    widgettest::MouseDriver driver (rig.window, *row);

    driver.press ({ 40.0f, 12.0f });
    // The list is at the top, so only a negative turn, which scrolls down, can move it.
    driver.wheel ({ 40.0f, 12.0f }, -0.5f);
    const int scrolled = rig.scroller.getViewPositionY();
    // How far one turn scrolls is not fixed here; two pixels is the least that cancels a click.
    ASSERT_GE (scrolled, 2);
    const auto over = rig.window.getLocalPoint (row, juce::Point<float> (40.0f, 12.0f));
    driver.release (row->getLocalPoint (&rig.window, over));

    EXPECT_TRUE (rig.owner.log.calls.empty());
}

TEST (PMListPaint, AnEmptyListSaysSoAtTheFontHeightOfItsHistory)
{
    // A list that never had a row draws at the default height, one emptied at the
    // row height.
    auto reference = [] (float height)
    {
        auto image = widgettest::solid (116, 229, juce::Colours::transparentBlack);
        juce::Graphics g (image);
        auto font = makeEmbeddedFont (PMBinaryData::pm_overpass_semibold_ttf, PMBinaryData::pm_overpass_semibold_ttfSize);
        font.setHeight (height);
        g.setColour (juce::Colour (0xff202020));
        g.setFont (font);
        g.drawText ("[EMPTY]", juce::Rectangle<float> (0.0f, 0.0f, 116.0f, 229.0f), juce::Justification::centred, true);
        return image;
    };

    ListRig fresh;
    fresh.fill (0);
    const auto neverFilled = widgettest::paintComponent (fresh.list);
    // Guards against two blank images passing as equal.
    EXPECT_GT (widgettest::countVisiblePixels (neverFilled), 0);
    EXPECT_TRUE (sameImage (neverFilled, reference (14.0f)));

    ListRig emptied;
    emptied.fill (3);
    emptied.fill (0);
    EXPECT_TRUE (sameImage (widgettest::paintComponent (emptied.list), reference (13.0f)));

    ListRig filled;
    filled.fill (3);
    // Three rows end at y 72. The area below holds the middle of the list, where the empty text
    // would be, so nothing may be painted there.
    EXPECT_EQ (widgettest::countVisiblePixels (widgettest::paintComponent (filled.list), { 0, 100, 116, 129 }), 0);
}

TEST (PMListPaint, RowsShowTheNameInWhiteOverTheHighlight)
{
    ListRig rig;
    rig.fill (2, 1000, 10);
    const auto rows = rig.rows();

    const auto selected = widgettest::paintComponent (*rows[0]);
    const auto plain = widgettest::paintComponent (*rows[1]);

    EXPECT_EQ (pixel (selected, 110, 20), highlight);
    EXPECT_EQ (pixel (plain, 110, 20), 0u);
    // Some of the name's pixels are pure white, left-aligned from x 5.
    int whiteLeft = 1000;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 116; ++x)
            if (pixel (plain, x, y) == 0xffffffff)
                whiteLeft = std::min (whiteLeft, x);

    // If no pixel is pure white, whiteLeft is still 1000 and the upper limit fails. The few pixels
    // of play allow for the soft left edge of the first letter.
    EXPECT_GE (whiteLeft, 5);
    EXPECT_LE (whiteLeft, 8);
}

TEST (ScrollerLookAndFeel, DrawsTheTrackAndTheThumbWithFixedColours)
{
    struct Case
    {
        const char* what;
        int thumbStart, thumbSize;
    };

    for (const auto& c : { Case { "a thumb", 20, 30 }, Case { "no room for a thumb", 0, 0 } })
    {
        SCOPED_TRACE (c.what);
        ScrollerLookAndFeel lookAndFeel;
        juce::ScrollBar bar (true);
        auto image = widgettest::solid (4, 100, juce::Colours::transparentBlack);
        {
            juce::Graphics g (image);
            // The position, orientation and mouse state do not count.
            lookAndFeel.drawScrollbar (g, bar, 7, 9, 4, 100, false, c.thumbStart, c.thumbSize, true, true);
        }

        for (int y = 3; y < 96; ++y)
        {
            // For a thumb at 20 of size 30, rows 22 to 45 must have the thumb colour, and 3 to 18
            // and 50 to 95 the track colour. Those between, 19 to 21 and 46 to 49, are left
            // unchecked around the thumb's ends. With size 0 the whole range must be track.
            const bool onThumb = c.thumbSize > 0 && y >= c.thumbStart + 2 && y < c.thumbStart + c.thumbSize - 4;
            const bool nearThumbEnd = c.thumbSize > 0 && y >= c.thumbStart - 1 && y < c.thumbStart + c.thumbSize;

            if (onThumb)
                EXPECT_EQ (pixel (image, 2, y), 0xffccccccu) << y;
            else if (! nearThumbEnd)
                EXPECT_EQ (pixel (image, 2, y), 0xff4e4e4eu) << y;
        }

        // The track leaves the bottom two rows free.
        EXPECT_EQ (widgettest::countVisiblePixels (image, { 0, 98, 4, 2 }), 0);
    }
}

TEST_F (PMListMouse, AnOwnerMayRefillTheListWhenARowIsChosen)
{
    // The owner rebuilds the list inside the report, deleting the clicked row.
    struct RefillingOwner : PMList::Delegate
    {
        void listItemSelected (int, int itemId) override
        {
            // This deletes the row whose mouse handling is still under way, so that code must not
            // use the row once it has reported.
            list->clearItems();
            list->addItem ("chosen " + juce::String (itemId), itemId, false, true);
            ++reports;
        }

        void listItemDeleteClicked (int, int) override {}

        PMList* list = nullptr;
        int reports = 0;
    } refilling;

    PMList list (&refilling, 1);
    refilling.list = &list;
    list.setBounds (10, 10, 116, 229);
    rig.window.addAndMakeVisible (list);

    for (int i = 0; i < 3; ++i)
        list.addItem ("P", i, false, false);

    list.resized();
    // Aimed at the list, which outlives the click, and not at a row, which does not. y 36 is the
    // middle of row 1 (24 to 47).
    widgettest::MouseDriver driver (rig.window, list);
    driver.click ({ 40.0f, 36.0f });

    EXPECT_EQ (refilling.reports, 1);
    EXPECT_EQ (list.getNumItems(), 1);
}
