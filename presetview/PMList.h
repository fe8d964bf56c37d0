#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "presetview/PMSimpleButton.h"

/** A row's view of its list. */
class PMListItemDelegate
{
public:
    virtual ~PMListItemDelegate() = default;
    virtual void itemClicked (int itemId) = 0;
    virtual void itemDeleteClicked (int itemId) = 0;
};

/**
    A column of 24-pixel rows with one highlighted row: the categories or the
    presets of the browser. A click on a row that is not highlighted highlights it
    and reports (list id, item id) to the owner; rows of user presets carry a delete
    button whose click is reported the same way. The rows are laid out only when the
    list runs resized().
*/
class PMList : public juce::Component,
               public PMListItemDelegate
{
public:
    /** The list's view of its owner. */
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void listItemSelected (int listId, int itemId) = 0;
        virtual void listItemDeleteClicked (int listId, int itemId) = 0;
    };

    /** One row: its name, left-aligned, highlighted when selected. */
    class Item : public juce::Component,
                 public PMSimpleButton::Delegate
    {
    public:
        /** Sets the list's font to the row height's text size and keeps a copy. */
        Item (juce::String name, int itemId, bool deletable, bool selected,
              PMListItemDelegate* delegate, juce::Font* listFont);
        ~Item() override = default;

        void mouseDown (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        void paint (juce::Graphics& g) override;
        void resized() override;

        void buttonClicked (PMSimpleButton* button) override;

    private:
        friend class PMList;

        juce::Font font;
        int listYAtPress = 0;  // where the list stood in its viewport when the press began
        bool pressed = false;
        PMListItemDelegate* delegate;
        PMSimpleButton deleteButton;
        juce::String name;
        int itemId;
        bool deletable;
        bool selected;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Item)
    };

    /** listId: 0 for the categories, 1 for the presets. */
    PMList (Delegate* delegate, int listId);
    ~PMList() override;

    void addItem (juce::String name, int itemId, bool deletable, bool selected);
    void clearItems();
    /** Highlights the rows with that id only; -1 highlights none. */
    void setSelectedItem (int itemId);
    int getNumItems() const { return items.size(); }

    void itemClicked (int itemId) override;
    void itemDeleteClicked (int itemId) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Font font;
    int listId;
    Delegate* delegate;
    juce::Array<Item*> items; // owned, in display order

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMList)
};
