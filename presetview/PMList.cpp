/*
 * Builds and draws a column of rows and carries their clicks to the owner. A row reports to the
 * list through PMListItemDelegate, and the list adds its own id before passing the report on, so
 * one owner can serve several lists. A click on a row moves the highlight first; a click on its
 * delete button leaves the highlight alone. The list creates the rows in addItem() and frees them
 * in clearItems().
 */
#include "presetview/PMList.h"

#include "PMBinaryData.h"
#include "presetview/PMEmbeddedFont.h"

#include <cmath>

namespace
{
constexpr float rowHeight = 24.0f;
} // namespace

//==============================================================================
PMList::Item::Item (juce::String itemName, int id, bool canDelete, bool isSelected,
                    PMListItemDelegate* d, juce::Font* listFont)
    : delegate (d),
      name (itemName),
      itemId (id),
      deletable (canDelete),
      selected (isSelected)
{
    // The list's font stays at the row size from its first row on.
    listFont->setHeight (13.0f);
    font = *listFont;

    if (deletable)
    {
        const auto normal = juce::ImageCache::getFromMemory (PMBinaryData::btn_pm_trash_default_png,
                                                             PMBinaryData::btn_pm_trash_default_pngSize);
        const auto down = juce::ImageCache::getFromMemory (PMBinaryData::btn_pm_trash_mousedown_png,
                                                           PMBinaryData::btn_pm_trash_mousedown_pngSize);
        // The normal image also fills the disabled slot, as this button is never switched off
        // here.
        deleteButton.setImages (normal, down, normal, this, 18.0f, 18.0f);
        addAndMakeVisible (deleteButton);
    }
}

void PMList::Item::mouseDown (const juce::MouseEvent&)
{
    // Scrolling moves the list inside its viewport and leaves the row's position in the list
    // unchanged, so the list's y is what has to be remembered.
    auto* list = getParentComponent();
    listYAtPress = list != nullptr ? list->getY() : 0;
    pressed = true;
    repaint();
}

void PMList::Item::mouseUp (const juce::MouseEvent& e)
{
    if (! pressed)
        return;

    pressed = false;
    repaint();

    // The position is relative to the row and can lie outside it, because JUCE sends the release
    // to the component that got the press. Letting go elsewhere therefore cancels the click. A
    // list at -48 on press and -49 on release still counts as a click; at -50 the difference is 2
    // and it does not.
    const auto p = e.getPosition();
    auto* list = getParentComponent();
    const int listY = list != nullptr ? list->getY() : 0;

    // A press during which the list scrolled is a scroll gesture, not a choice.
    // The report comes last: the owner may refill the list, deleting this row.
    if (p.x >= 0 && p.x < getWidth() && p.y >= 0 && p.y < getHeight() && ! selected
        && std::abs (listYAtPress - listY) < 2 && delegate != nullptr)
        delegate->itemClicked (itemId);
}

void PMList::Item::paint (juce::Graphics& g)
{
    if (selected)
        g.fillAll (juce::Colour (0xff555555));

    g.setColour (juce::Colour (0xffffffff));
    g.setFont (font);
    // The text reaches under the delete button.
    g.drawText (name, juce::Rectangle<float> (5.0f, 0.0f, (float) (getWidth() - 5), (float) getHeight()),
                juce::Justification::centredLeft, true);
}

void PMList::Item::resized()
{
    // The button takes the last 20 pixels: x 180 to 200 in a row 200 wide.
    if (deletable)
        deleteButton.setBounds (getWidth() - 20, 0, 20, getHeight());
}

void PMList::Item::buttonClicked (PMSimpleButton*)
{
    if (delegate != nullptr)
        delegate->itemDeleteClicked (itemId);
}

//==============================================================================
PMList::PMList (Delegate* d, int id)
    : font (makeEmbeddedFont (PMBinaryData::pm_overpass_semibold_ttf, PMBinaryData::pm_overpass_semibold_ttfSize)),
      listId (id),
      delegate (d)
{
}

PMList::~PMList()
{
    // The array holds plain pointers and would not delete the rows itself.
    clearItems();
}

void PMList::addItem (juce::String name, int itemId, bool deletable, bool selected)
{
    // The new row has empty bounds, so it can be neither seen nor clicked until resized() has run.
    auto* item = new Item (name, itemId, deletable, selected, this, &font);
    addAndMakeVisible (item);
    items.add (item);
}

void PMList::clearItems()
{
    // Until clearQuick() below, the array still holds pointers to rows already deleted, so nothing
    // called from this loop may read it.
    for (auto* item : items)
    {
        removeChildComponent (item);
        delete item;
    }

    items.clearQuick();
    items.minimiseStorageOverheads();
}

void PMList::setSelectedItem (int itemId)
{
    // Ids are not checked for uniqueness: rows sharing the id all light up, and an id that no row
    // has clears the highlight.
    for (auto* item : items)
    {
        const bool shouldBeSelected = item->itemId == itemId;

        if (item->selected != shouldBeSelected)
        {
            item->selected = shouldBeSelected;
            item->repaint();
        }
    }
}

void PMList::itemClicked (int itemId)
{
    // Highlighted before the owner hears of it, whatever the owner then does.
    setSelectedItem (itemId);

    if (delegate != nullptr)
        delegate->listItemSelected (listId, itemId);
}

void PMList::itemDeleteClicked (int itemId)
{
    if (delegate != nullptr)
        delegate->listItemDeleteClicked (listId, itemId);
}

void PMList::paint (juce::Graphics& g)
{
    if (! items.isEmpty())
        return;

    g.setColour (juce::Colour (0xff202020));
    // A list that never had a row draws this at the font's default height; one emptied later uses
    // 13, set by its first row.
    g.setFont (font);
    g.drawText ("[EMPTY]", juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth(), (float) getHeight()),
                juce::Justification::centred, true);
}

void PMList::resized()
{
    // Row 3 starts at y = 72. The list's own height is not adjusted here, so the owner must make
    // it tall enough, or the lower rows are clipped.
    for (int i = 0; i < items.size(); ++i)
        items.getUnchecked (i)->setBounds (0, (int) ((float) i * rowHeight), getWidth(), (int) rowHeight);

    repaint();
}
