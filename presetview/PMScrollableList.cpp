/*
 * Scrolls a list it does not own and derives the list's height from its row count. setList has to
 * come first: until then a resize does only the base layout. Whoever changes the rows calls
 * updateListBounds afterwards, since the viewport does not watch the list.
 */
#include "presetview/PMScrollableList.h"

#include <algorithm>

PMScrollableList::PMScrollableList()
    : juce::Viewport (juce::String())
{
}

PMScrollableList::~PMScrollableList()
{
    // The bar must not outlive the look-and-feel it points to.
    getVerticalScrollBar().setLookAndFeel (nullptr);
}

void PMScrollableList::setList (PMList* newList)
{
    setScrollBarsShown (true, false, false, false);
    setScrollBarThickness (4);
    list = newList;
    setViewedComponent (list, false);
    getVerticalScrollBar().setLookAndFeel (&scrollerLookAndFeel);

    auto& lookAndFeel = getLookAndFeel();
    lookAndFeel.setColour (juce::ScrollBar::backgroundColourId, juce::Colour (0x00000000));
    lookAndFeel.setColour (juce::ScrollBar::trackColourId, juce::Colour (0xff4e4e4e));
    lookAndFeel.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffcccccc));
}

void PMScrollableList::updateListBounds (bool keepScrollPosition)
{
    if (list == nullptr)
        return;

    const int y = getViewPositionY();

    auto* holder = list->getParentComponent();
    const int viewedHeight = holder != nullptr ? holder->getHeight() : getMaximumVisibleHeight();
    // With 10 rows and a viewed height of 205 the larger of 200 and 240 is 240, so the list
    // scrolls; with 3 rows it is 200 and fits.
    const auto height = (int) std::max ((float) (viewedHeight - 5), (float) list->getNumItems() * 24.0f);

    // Placing the list moves the view to its top; the position is restored after.
    list->setBounds (0, 0, getWidth() - 8, height);
    setViewPosition (0, keepScrollPosition ? y : 0);
}

void PMScrollableList::resized()
{
    // The base class must lay out the holder first, because updateListBounds reads the holder's
    // new height.
    juce::Viewport::resized();
    updateListBounds (false);
}
