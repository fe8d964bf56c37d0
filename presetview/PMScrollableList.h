#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "presetview/PMList.h"
#include "presetview/ScrollerLookAndFeel.h"

/**
    The viewport of one browser list, with a 4-pixel vertical scroll bar that shows
    only when the rows need it. The list is viewed, not owned. Every resize scrolls
    the list back to its top.
*/
class PMScrollableList : public juce::Viewport
{
public:
    PMScrollableList();
    ~PMScrollableList() override;

    /** Makes the list the viewed component and styles the scroll bar. */
    void setList (PMList* list);
    /** Sizes the list to its rows (at least the viewed height less 5, width less 8);
        keeps the scroll position where it can, or shows the top. */
    void updateListBounds (bool keepScrollPosition);

    void resized() override;

private:
    ScrollerLookAndFeel scrollerLookAndFeel;
    PMList* list = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMScrollableList)
};
