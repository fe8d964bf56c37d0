/*
 * Keeps a row of buttons in step with the pages they stand for. A click goes from mouseUp through
 * the button's delegate to selectTab, which updates pages and buttons and then has the page area's
 * parent lay itself out. TabulaEditor::resized in turn calls setShowAllPages and layoutTabs.
 */
#include "editor/TabulaTabs.h"

#include <algorithm>

void TabulaTabs::TabButton::mouseUp (const juce::MouseEvent& e)
{
    // A click is a release over the button that was pressed.
    if (delegate != nullptr && isEnabled() && getLocalBounds().contains (e.getPosition()))
        delegate->radioButtonSelected (id);
}

bool TabulaTabs::addTab (juce::Component* page, std::unique_ptr<TabButton> button, float width, float height)
{
    if (count >= maximumTabs || button == nullptr)
        return false;

    auto& item = items[count++];
    item.page = page;
    item.button = std::move (button);
    item.width = width;
    item.height = height;
    item.button->delegate = this;
    addAndMakeVisible (*item.button);
    return true;
}

void TabulaTabs::selectTab (int id)
{
    selectedId = id;

    for (int i = 0; i < count; ++i)
    {
        auto& item = items[i];
        const bool isSelected = item.button->id == id;

        if (item.page != nullptr)
            item.page->setVisible (isSelected);

        item.button->selected = isSelected;
        item.button->repaint();
    }

    if (pageArea != nullptr)
    {
        if (auto* parent = pageArea->getParentComponent())
        {
            // Called directly because the parent's size has not changed, so JUCE would not call it
            // by itself.
            parent->resized();
            parent->repaint();
        }
    }
}

void TabulaTabs::setShowAllPages (bool showAll)
{
    setVisible (! showAll);

    // selectedId outlives the large layout, so returning to the small one brings back the last
    // selected page.
    for (int i = 0; i < count; ++i)
        if (items[i].page != nullptr)
            items[i].page->setVisible (showAll || items[i].button->id == selectedId);
}

void TabulaTabs::layoutTabs (float x, float y)
{
    float pos = 0.0f;

    for (int i = 0; i < count; ++i)
    {
        auto& item = items[i];
        item.button->setBounds ((int) pos, 0, std::max (0, (int) item.width), std::max (0, (int) item.height));
        // Widths 50 and 60 put the buttons at 0 and 55 and leave pos at 120, for a bar 115 wide.
        pos = pos + item.width + 5.0f;
    }

    // No gap after the last button.
    const float barHeight = count > 0 ? items[0].height : 0.0f;
    // Without tabs the width would be -5, hence the max.
    setBounds ((int) x, (int) y, std::max (0, (int) (pos - 5.0f)), (int) barHeight);
}

void TabulaTabs::resized()
{
    if (pageArea == nullptr)
        return;

    for (int i = 0; i < count; ++i)
        if (items[i].page != nullptr)
            items[i].page->setBounds (0, 0, pageArea->getWidth(), pageArea->getHeight());
}
