#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** What a radio button tells its owner when it is clicked. */
class VMRadioButtonDelegate
{
public:
    virtual ~VMRadioButtonDelegate() = default;
    virtual void radioButtonSelected (int buttonId) = 0;
};

/**
    A row of up to ten tab buttons, each paired with a page. In the small layout it
    shows the bar and the selected page; in the large one every page and no bar.
    The pages and the page area belong to the owner, the buttons to the bar.
    Message thread only.
*/
class TabulaTabs : public juce::Component,
                   public VMRadioButtonDelegate
{
public:
    /** A tab's button: an id and a selected flag; a click selects its tab. How it
        looks is up to a derived class. */
    class TabButton : public juce::Component
    {
    public:
        explicit TabButton (int buttonId) : id (buttonId) {}

        void mouseUp (const juce::MouseEvent& e) override;

        const int id;
        bool selected = false;
        VMRadioButtonDelegate* delegate = nullptr; // not owned; the bar sets it

    private:
        JUCE_DECLARE_NON_COPYABLE (TabButton)
    };

    struct TabItem
    {
        juce::Component* page = nullptr; // not owned
        std::unique_ptr<TabButton> button;
        float width = 0.0f;
        float height = 0.0f; // the first tab's height is the bar's
    };

    static constexpr int maximumTabs = 10;

    TabulaTabs() = default;
    ~TabulaTabs() override = default;

    /** The component whose size every page takes; its parent is laid out again
        when the selection changes. */
    void setPageArea (juce::Component* area) { pageArea = area; }
    /** Appends a tab; false (and the button is dropped) when the bar is full or
        there is no button. */
    bool addTab (juce::Component* page, std::unique_ptr<TabButton> button, float width, float height);
    int getNumTabs() const noexcept { return count; }
    int getSelectedId() const noexcept { return selectedId; }

    /** Shows the page whose button carries the id and hides the others; an id no
        button carries hides every page. */
    void selectTab (int id);
    /** true: every page and no bar; false: the bar and the selected page only. */
    void setShowAllPages (bool showAll);
    /** The buttons in a row 5 apart from the bar's left; the bar's top left at
        (x, y) in its parent, truncated. */
    void layoutTabs (float x, float y);
    void resized() override;
    void radioButtonSelected (int buttonId) override { selectTab (buttonId); }

private:
    juce::Component* pageArea = nullptr; // not owned
    TabItem items[maximumTabs];
    int selectedId = 0;
    int count = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabulaTabs)
};
