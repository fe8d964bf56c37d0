#include "presetview/PresetManagerView.h"

#include "PMBinaryData.h"

namespace
{
// The two list columns share the width inside the frame's 16-pixel borders, two
// parts to three. The products are taken in double and then narrowed to float.
double categoryShare (int width) { return (width - 32) * 0.4; }
// At a width of 632 the inner width is 600, so the categories get 240 and the presets 360.
double presetShare (int width) { return (width - 32) * 0.6; }

// The image comes from JUCE's shared cache. Data that cannot be decoded gives a null image, which
// paint skips.
juce::Image embeddedImage (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}
} // namespace

//==============================================================================
void PresetManagerView::Background::mouseDown (const juce::MouseEvent&)
{
    // The background lies below the browser and fills the parent, so it receives the presses that
    // miss the browser; the press itself closes, without waiting for the release.
    delegate->backgroundPlateClicked();
}

void PresetManagerView::Background::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour::fromFloatRGBA (0.0f, 0.0f, 0.0f, 0.6f));
}

//==============================================================================
PresetManagerView::PresetManagerView (PresetLibrary& presetLibrary, juce::Component& parentComponent,
                                      Delegate& viewDelegate, const PresetBarStyle& style)
    : dialogue (this, this),
      saveAsBox (this),
      delegate (&viewDelegate),
      presetBar (this, style),
      background (*this),
      categoryList (this, 0),
      presetList (this, 1),
      panel (this),
      library (&presetLibrary),
      parent (&parentComponent)
{
    const auto categories = library->getCategories();
    const auto current = library->getCurrentPreset();

    // The current preset's category is marked even when the entry is not valid:
    // it still names the category it came from.
    for (int i = 0; i < categories.size(); ++i)
        categoryList.addItem (categories.getReference (i).displayName, categories.getReference (i).index, false,
                              current.categoryIndex == i);

    presetScroller.setList (&presetList);
    categoryScroller.setList (&categoryList);
    addAndMakeVisible (categoryScroller);
    addAndMakeVisible (presetScroller);

    using namespace PMBinaryData;
    captionCategory = embeddedImage (pm_caption_category_png, pm_caption_category_pngSize);
    captionPreset = embeddedImage (pm_caption_preset_png, pm_caption_preset_pngSize);
    frameTop = embeddedImage (pm_frame_top_png, pm_frame_top_pngSize);
    frameLeft = embeddedImage (pm_frame_left_png, pm_frame_left_pngSize);
    frameRight = embeddedImage (pm_frame_right_png, pm_frame_right_pngSize);
    frameBottom = embeddedImage (pm_frame_bottom_png, pm_frame_bottom_pngSize);
    frameTopLeft = embeddedImage (pm_frame_top_left_png, pm_frame_top_left_pngSize);
    frameTopRight = embeddedImage (pm_frame_top_right_png, pm_frame_top_right_pngSize);
    frameBottomLeft = embeddedImage (pm_frame_bottom_left_png, pm_frame_bottom_left_pngSize);
    frameBottomRight = embeddedImage (pm_frame_bottom_right_png, pm_frame_bottom_right_pngSize);
    frameCenter = embeddedImage (pm_frame_center_png, pm_frame_center_pngSize);

    selectedCategory = -1;

    if (current.isValid)
    {
        // Set before the call so that showCategory sees no change of category: the loop above has
        // already marked the row, and only the preset list is left to fill. With an invalid entry
        // the value stays -1 and the preset list stays empty until a category is chosen.
        selectedCategory = current.categoryIndex;
        showCategory (selectedCategory);
    }

    showCurrentPreset (current);
    addAndMakeVisible (panel);
}

// No overlay has to be detached by hand: a JUCE component leaves its parent when it is destroyed.
PresetManagerView::~PresetManagerView() = default;

//==============================================================================
void PresetManagerView::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    const auto draw = [&g] (const juce::Image& image, float x, float y, float width, float height)
    {
        if (image.isValid())
            g.drawImage (image, { x, y, width, height }, juce::RectanglePlacement::stretchToFit);
    };

    // The corners keep their 16 pixels, the edges stretch along one axis and the centre along
    // both. At 632 x 400 the top edge is 600 wide and the centre 600 x 368.
    draw (frameTopLeft, 0.0f, 0.0f, 16.0f, 16.0f);
    draw (frameTop, 16.0f, 0.0f, w - 32.0f, 16.0f);
    draw (frameTopRight, w - 16.0f, 0.0f, 16.0f, 16.0f);
    draw (frameRight, w - 16.0f, 16.0f, 16.0f, h - 32.0f);
    draw (frameBottomRight, w - 16.0f, h - 16.0f, 16.0f, 16.0f);
    draw (frameBottom, 16.0f, h - 16.0f, w - 32.0f, 16.0f);
    draw (frameBottomLeft, 0.0f, h - 16.0f, 16.0f, 16.0f);
    draw (frameLeft, 0.0f, 16.0f, 16.0f, h - 32.0f);
    draw (frameCenter, 16.0f, 16.0f, w - 32.0f, h - 32.0f);

    // The header bar: rounded at the top only, where it meets the frame.
    juce::Path header;
    header.addRoundedRectangle (12.0f, 12.0f, w - 24.0f, 40.0f, 2.0f, 2.0f, true, true, false, false);
    g.setColour (juce::Colour (0xff141414));
    g.fillPath (header);

    // The caption, the plate and the preset scroller in resized share this x, so a change here
    // must be made there too. At a width of 632 it is 276, seven pixels right of the category
    // plate, which ends at 19 + 250 = 269.
    const auto presetColumnX = (float) (categoryShare (getWidth()) + 36);
    draw (captionCategory, 19.0f, 60.0f, 41.0f, 7.0f);
    draw (captionPreset, presetColumnX, 60.0f, 30.0f, 7.0f);

    g.setColour (juce::Colour (0xff2b2b2b));
    g.fillRoundedRectangle (19.0f, 70.0f, (float) (categoryShare (getWidth()) + 8) + 2.0f, h - 91.0f, 2.0f);
    g.fillRoundedRectangle (presetColumnX, 70.0f, (float) (presetShare (getWidth()) - 26) + 2.0f, h - 91.0f, 2.0f);
}

void PresetManagerView::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // The background is a sibling of this view inside the parent, not a child, so its bounds are
    // in the parent's coordinates.
    background.setBounds (0, 0, parent->getWidth(), parent->getHeight());
    panel.setBounds (23, 20, (int) ((float) w - 45.0f), 24);
    // One pixel below their plates; the category list two pixels narrower.
    categoryScroller.setBounds (19, 71, (int) (float) (categoryShare (w) + 8), h - 91);
    presetScroller.setBounds ((int) (float) (categoryShare (w) + 36), 71, (int) (float) (presetShare (w) - 26), h - 91);
    // The overlays are placed even while detached, so they already have the right size when they
    // are added.
    saveAsBox.setBounds (13, 13, w - 26, h - 26);
    dialogue.setBounds (13, 13, w - 26, h - 26);
}

void PresetManagerView::placeBackground()
{
    background.setBounds (0, 0, parent->getWidth(), parent->getHeight());
}

//==============================================================================
void PresetManagerView::showCategory (int category)
{
    // The old value separates two uses. The same category again is a refresh after a save and
    // keeps the preset list's scroll position; another category moves the mark and starts at the
    // top.
    const auto old = selectedCategory;

    if (category != old)
    {
        categoryList.setSelectedItem (category);
        selectedCategory = category;
        categoryScroller.updateListBounds (false);
    }

    // The category number serves both as the row's id and as the position in this array, so the
    // two must agree.
    const auto categories = library->getCategories();
    juce::Array<PresetEntry> presets;

    // A number outside the array, such as -1, leaves the presets empty, and the list is then
    // simply cleared.
    if (juce::isPositiveAndBelow (category, categories.size()))
        presets = categories.getReference (category).presets;

    const auto current = library->getCurrentPreset();
    presetList.clearItems();

    // Preset indices repeat between categories, so both numbers must match: with preset 3 of
    // category 1 current, row 3 of category 0 stays unmarked.
    for (const auto& preset : presets)
        presetList.addItem (preset.name, preset.index, preset.isUserPreset,
                            current.isValid && category == current.categoryIndex && preset.index == current.index);

    showCurrentPreset (current);
    presetScroller.updateListBounds (category == old);
    // JUCE calls resized only when a size changes, and two short categories give the list the same
    // height. The explicit call makes it run after the items were replaced.
    presetList.resized();
}

void PresetManagerView::showCurrentPreset (PresetEntry entry)
{
    presetBar.setCurrentPreset (entry);
    panel.setCurrentPreset (entry, library->canSaveAs (entry.name));
}

//==============================================================================
void PresetManagerView::revealButtonClicked()
{
    // Measured again on each opening, as the parent may have changed size while this view did not.
    // The background is added first so that the browser lands above it.
    background.setBounds (0, 0, parent->getWidth(), parent->getHeight());
    parent->addAndMakeVisible (background);
    parent->addAndMakeVisible (this);
}

void PresetManagerView::nextPresetClicked()
{
    // The library's current preset changes before anything is loaded; loadSteppedPreset then
    // either follows with the parameters or invalidates the entry.
    loadSteppedPreset (library->stepToNextPreset());
}

void PresetManagerView::previousPresetClicked()
{
    loadSteppedPreset (library->stepToPreviousPreset());
}

void PresetManagerView::loadSteppedPreset (const PresetEntry& entry)
{
    // An invalid entry means that there was nothing to step to, and everything stays as it was.
    if (! entry.isValid)
        return;

    // A step from category 0 into category 1 must switch the list first: the load below passes
    // selectedCategory, and the row to mark has to be in the list.
    if (entry.categoryIndex != selectedCategory)
        showCategory (entry.categoryIndex);

    if (delegate->selectPreset (selectedCategory, entry.index))
    {
        presetList.setSelectedItem (entry.index);
        showCurrentPreset (entry);
        return;
    }

    // The library has moved on but the parameters have not: the entry must not
    // stay valid, or Save would write the old parameters under the new name.
    library->invalidateCurrentPreset();
    // showCategory may already have marked the new entry, so the mark is taken away again.
    presetList.setSelectedItem (-1);
    showCurrentPreset (library->getCurrentPreset());
}

bool PresetManagerView::hasNextPreset()
{
    // The bar asks this while it takes a new entry, so the library must be up to date before
    // showCurrentPreset is called.
    return library->hasNextPreset();
}

bool PresetManagerView::hasPreviousPreset()
{
    return library->hasPreviousPreset();
}

void PresetManagerView::backgroundPlateClicked()
{
    // The state and both overlays go too, so the browser opens again without a half-finished
    // question. Removing a component that is not a child has no effect, which is why nothing is
    // tested first.
    saveAsBox.releasePendingState();
    removeChildComponent (&saveAsBox);
    removeChildComponent (&dialogue);
    parent->removeChildComponent (this);
    parent->removeChildComponent (&background);
}

//==============================================================================
void PresetManagerView::listItemSelected (int listId, int itemId)
{
    // List 0 holds the categories and list 1 the presets, as numbered in the constructor. Choosing
    // a category only browses and loads nothing.
    if (listId == 0)
    {
        // Choosing a category never scrolls the category list.
        const auto y = categoryScroller.getViewPositionY();
        showCategory (itemId);
        categoryScroller.setViewPosition (0, y);
        return;
    }

    // Unlike a step, a click loads first and tells the library afterwards, so a failed load leaves
    // the current preset untouched.
    if (delegate->selectPreset (selectedCategory, itemId))
    {
        library->setCurrentPreset (selectedCategory, itemId);
        showCurrentPreset (library->getCurrentPreset());
        return;
    }

    // Nothing was loaded: the highlight goes back to the preset that is.
    const auto current = library->getCurrentPreset();
    // If the current preset belongs to category 0 while category 2 is listed, -1 is passed and no
    // row is marked.
    presetList.setSelectedItem (current.isValid && current.categoryIndex == selectedCategory ? current.index : -1);
}

void PresetManagerView::listItemDeleteClicked (int listId, int itemId)
{
    if (listId != 1)
        return;

    dialogue.show ("Delete preset?", library->getPresetName (selectedCategory, itemId), selectedCategory, itemId);
}

void PresetManagerView::dialogueFinished (int result, int category, int presetIndex)
{
    // Only the result 1 deletes. The preset is the one handed in with the answer, not one looked
    // up from the present selection.
    if (result == 1)
        delegate->deletePreset (category, presetIndex);
}

//==============================================================================
void PresetManagerView::saveAsClicked()
{
    // One state at a time: the box is set up only while it is hidden.
    if (isOverlayShown (saveAsBox))
        return;

    // The target is the user category, whichever one is listed. The state is taken now, so
    // parameter changes made while the box is open are not part of the save. The setup already
    // calls back into presetNameExists to choose the buttons.
    saveAsBox.setup (library->getUserCategoryIndex(), library->getCurrentPreset(), delegate->getCurrentState());
    addAndMakeVisible (saveAsBox);
}

void PresetManagerView::saveClicked()
{
    const auto current = library->getCurrentPreset();

    // The button is inactive otherwise; a deleted or unsaved preset must not be
    // written back under its old name.
    if (! current.isValid || ! current.isUserPreset)
        return;

    auto state = delegate->getCurrentState();

    if (state == nullptr)
        return;

    const bool saved = library->savePreset (*state, current.name, current.categoryIndex);
    // The rescan behind the save may have moved other presets' indices.
    showCategory (current.categoryIndex);

    if (! saved)
        delegate->presetSaveFailed (current.name);
}

void PresetManagerView::loadClicked()
{
    // Loading here means an import by the delegate; presets in the library are loaded through
    // listItemSelected or a step.
    delegate->importPreset();
}

void PresetManagerView::exportClicked()
{
    delegate->exportPreset();
}

//==============================================================================
bool PresetManagerView::presetNameExists (int category, juce::String name)
{
    // The folder itself, not the list: another instance may have written the
    // file since the list was read. Windows file names ignore case, and so does
    // the check: such a name replaces the existing file.
    if (category == library->getUserCategoryIndex())
        return library->userPresetFileExists (name);

    return library->findPresetByName (name, category).isValid;
}

bool PresetManagerView::canSaveUnderName (int category, juce::String name)
{
    return category == library->getUserCategoryIndex() && library->canSaveAs (name);
}

void PresetManagerView::saveAsCancelled()
{
    // The box has dropped its state before it calls this, so removing it is enough.
    removeChildComponent (&saveAsBox);
}

bool PresetManagerView::saveAsConfirmed (int category, juce::String name, juce::MemoryBlock* state)
{
    // A Return delivered after the box has closed has no state and saves nothing.
    if (! isOverlayShown (saveAsBox) || state == nullptr)
        return false;

    // savePreset puts the header in front of the block: a retry must start from
    // the bare state again.
    juce::MemoryBlock toWrite (*state);
    const bool saved = library->savePreset (toWrite, name, category);

    if (saved)
        removeChildComponent (&saveAsBox);

    showCategory (category);

    // A failed save keeps the box, its name and its state: nothing the user made
    // is dropped, and they can try another name or cancel.
    if (! saved)
        delegate->presetSaveFailed (name);

    return saved;
}
