/*
 * Checks a tab bar against three plain pages: where it puts its buttons, which page it shows, how
 * it sizes pages and how it answers clicks. Each test builds its own Bar, adds tabs through it and
 * then reads back bounds, visibility and the selected flags. Tabs are selected by id, while
 * buttons and pages are looked up by index, so the tests often give the two different numbers.
 */
#include "editor/TabulaTabs.h"

#include "ControlTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A page area inside a parent that counts its layouts.
struct CountingParent : juce::Component
{
    void resized() override { ++layouts; }
    int layouts = 0;
};

// The bar holds pointers to the area and the pages, so it is declared last and destroyed first. It
// is no child of the parent until a test adds it.
struct Bar
{
    Bar()
    {
        parent.addAndMakeVisible (area);
        area.setBounds (0, 0, 300, 200);
        tabs.setPageArea (&area);
        for (auto& page : pages)
            area.addChildComponent (page);
    }

    bool add (int page, int id, float width, float height)
    {
        // The new button is handed over to the bar; the result tells whether the tab was taken.
        return tabs.addTab (&pages[page], std::make_unique<TabulaTabs::TabButton> (id), width, height);
    }

    TabulaTabs::TabButton& button (int i) { return dynamic_cast<TabulaTabs::TabButton&> (*tabs.getChildComponent (i)); }

    std::vector<bool> visiblePages()
    {
        std::vector<bool> v;
        for (auto& page : pages)
            v.push_back (page.isVisible());
        return v;
    }

    CountingParent parent;
    juce::Component area;
    juce::Component pages[3];
    TabulaTabs tabs;
};
} // namespace

// A button starts five past the end of the one before: 50 + 5 = 55, and the bar ends at 55 + 70 =
// 125. The bar is 20 high although the second button is 24.
TEST (TabulaTabs, LaysTheButtonsOutInARowFiveApart)
{
    Bar bar;
    ASSERT_TRUE (bar.add (0, 1, 50.0f, 20.0f));
    ASSERT_TRUE (bar.add (1, 2, 70.0f, 24.0f));
    bar.tabs.layoutTabs (16.0f, 6.0f);

    EXPECT_EQ (bar.button (0).getBounds(), juce::Rectangle<int> (0, 0, 50, 20));
    EXPECT_EQ (bar.button (1).getBounds(), juce::Rectangle<int> (55, 0, 70, 24));
    EXPECT_EQ (bar.tabs.getBounds(), juce::Rectangle<int> (16, 6, 125, 20));

    // Sizes and places truncate; a width below zero makes a button of no width.
    Bar odd;
    // The negative width still counts in the running position: the second button starts at 30 + 5
    // = 35, the third at 35 - 10 + 5 = 30. The bar then ends at 30 + 40 = 70.
    odd.add (0, 1, 30.9f, 20.7f);
    odd.add (1, 2, -10.0f, 20.0f);
    odd.add (2, 3, 40.0f, 20.0f);
    odd.tabs.layoutTabs (3.9f, 1.5f);
    EXPECT_EQ (odd.button (0).getBounds(), juce::Rectangle<int> (0, 0, 30, 20));
    EXPECT_EQ (odd.button (1).getBounds(), juce::Rectangle<int> (35, 0, 0, 20));
    EXPECT_EQ (odd.button (2).getBounds(), juce::Rectangle<int> (30, 0, 40, 20));
    EXPECT_EQ (odd.tabs.getBounds(), juce::Rectangle<int> (3, 1, 70, 20));
}

TEST (TabulaTabs, SelectingShowsOnePageAndLaysOutThePageAreasParent)
{
    Bar bar;
    bar.add (0, 4, 50.0f, 20.0f);
    bar.add (1, 7, 50.0f, 20.0f);
    bar.add (2, 9, 50.0f, 20.0f);

    bar.tabs.selectTab (7);
    EXPECT_EQ (bar.visiblePages(), (std::vector<bool> { false, true, false }));
    EXPECT_FALSE (bar.button (0).selected);
    EXPECT_TRUE (bar.button (1).selected);
    EXPECT_EQ (bar.tabs.getSelectedId(), 7);
    // The parent is never given a size in this test, so the one layout counted comes from
    // selectTab.
    EXPECT_EQ (bar.parent.layouts, 1);

    // An id no button carries: no page and no button.
    bar.tabs.selectTab (5);
    EXPECT_EQ (bar.visiblePages(), (std::vector<bool> { false, false, false }));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE (bar.button (i).selected) << i;
}

TEST (TabulaTabs, ShowingAllPagesHidesTheBarUntilOnePageIsShownAgain)
{
    Bar bar;
    bar.add (0, 1, 50.0f, 20.0f);
    bar.add (1, 2, 50.0f, 20.0f);
    bar.add (2, 3, 50.0f, 20.0f);
    // Selected beforehand to show that the choice outlives the spell with all pages visible.
    bar.tabs.selectTab (3);

    bar.tabs.setShowAllPages (true);
    EXPECT_FALSE (bar.tabs.isVisible());
    EXPECT_EQ (bar.visiblePages(), (std::vector<bool> { true, true, true }));

    bar.tabs.setShowAllPages (false);
    EXPECT_TRUE (bar.tabs.isVisible());
    EXPECT_EQ (bar.visiblePages(), (std::vector<bool> { false, false, true }));
}

TEST (TabulaTabs, PagesTakeThePageAreasSize)
{
    Bar bar;
    bar.add (0, 1, 50.0f, 20.0f);
    bar.add (2, 2, 50.0f, 20.0f);
    bar.area.setBounds (10, 10, 120, 80);
    bar.tabs.setBounds (0, 0, 100, 20);
    bar.tabs.resized();

    // Pages are children of the area, so they sit at 0, 0 although the area itself is at 10, 10.
    EXPECT_EQ (bar.pages[0].getBounds(), juce::Rectangle<int> (0, 0, 120, 80));
    EXPECT_EQ (bar.pages[2].getBounds(), juce::Rectangle<int> (0, 0, 120, 80));
    EXPECT_EQ (bar.pages[1].getBounds(), juce::Rectangle<int>()); // no tab of its own
}

TEST (TabulaTabs, HoldsTenTabsAtMost)
{
    Bar bar;
    // All these tabs share page 0, so one page may stand behind several tabs. A refused tab leaves
    // both the count and the child list as they were.
    for (int i = 0; i < TabulaTabs::maximumTabs; ++i)
        EXPECT_TRUE (bar.add (0, i, 10.0f, 10.0f)) << i;
    EXPECT_FALSE (bar.add (0, 10, 10.0f, 10.0f));
    EXPECT_FALSE (bar.tabs.addTab (&bar.pages[0], nullptr, 10.0f, 10.0f));
    EXPECT_EQ (bar.tabs.getNumTabs(), TabulaTabs::maximumTabs);
    EXPECT_EQ (bar.tabs.getNumChildComponents(), TabulaTabs::maximumTabs);
}

class TabulaTabsMouse : public widgettest::MouseTest
{
};

TEST_F (TabulaTabsMouse, AClickOnAButtonSelectsItsTab)
{
    Bar bar;
    bar.add (0, 1, 50.0f, 20.0f);
    bar.add (1, 2, 50.0f, 20.0f);
    bar.parent.setBounds (0, 0, 300, 200);
    bar.parent.addAndMakeVisible (bar.tabs);
    bar.tabs.layoutTabs (0.0f, 0.0f);
    bar.tabs.selectTab (1);
    {
        // Button 1 starts at x = 55, so a click at 10, 10 hits it only because the points are in
        // the button's own coordinates.
        widgettest::MouseDriver driver (bar.parent, bar.button (1));
        driver.hover ({ 10.0f, 10.0f });
        driver.click ({ 10.0f, 10.0f });
    }
    EXPECT_EQ (bar.tabs.getSelectedId(), 2);
    EXPECT_EQ (bar.visiblePages(), (std::vector<bool> { false, true, false }));

    // A press that leaves the button before its release is no click.
    {
        widgettest::MouseDriver driver (bar.parent, bar.button (0));
        driver.hover ({ 10.0f, 10.0f });
        driver.press ({ 10.0f, 10.0f });
        // The button is 20 high, so y = 150 lies well below it and the release lands outside.
        driver.dragTo ({ 10.0f, 150.0f });
        driver.release ({ 10.0f, 150.0f });
    }
    EXPECT_EQ (bar.tabs.getSelectedId(), 2);
}
