/*
 * Tests the box that asks for a name and saves a preset under it, with SaveAsOwner scripted to
 * play the browser. The box asks the owner whether a name is taken and writable, shows Save or
 * Overwrite accordingly, and hands over the state it got at setup when the user confirms. Keys
 * typed into the field reach the box through the message queue, so a test has to pump before it
 * looks at their effect, while clicks take effect at once. The tests change the owner's lists and
 * its saves flag to stage collisions, unwritable names and failed saves, then read its logs.
 */
#include "PMTestSupport.h"

#include "presets/PresetLibrary.h"
#include "presetview/PMSaveAs.h"

using namespace pmtest;
using widgettest::pixel;

namespace
{
// The browser's part: it answers whether a name is taken (ignoring case, as the
// preset files are replaced) and whether it can be written, and removes the box
// when a save succeeds or the box is cancelled.
struct SaveAsOwner : PMSaveAs::Delegate
{
    bool presetNameExists (int category, juce::String name) override
    {
        // The name is recorded exactly as received, before the answer, so a test can see whether
        // blanks were trimmed on the way.
        asked.push_back (std::to_string (category) + " " + name.toStdString());
        return taken.contains (name, true);
    }

    bool canSaveUnderName (int, juce::String name) override
    {
        // Two separate reasons to refuse: the library's real rule for names, such as \"a/b\", and
        // the scripted list, which stands for a folder that cannot take the name. Unlike the taken
        // list, this one is compared with letter case.
        return PresetLibrary::isSafePresetName (name) && ! unwritable.contains (name);
    }

    void saveAsCancelled() override
    {
        log.add ("cancel");
        close();
    }

    bool saveAsConfirmed (int category, juce::String name, juce::MemoryBlock* state) override
    {
        log.add ("save " + std::to_string (category) + " " + name.toStdString());
        // The bytes are copied into a string, so they can still be compared once the box has let
        // go of the block. A missing state leaves a visible mark instead of crashing the test.
        savedStates.push_back (state != nullptr ? state->toString().toStdString() : "<none>");

        // On success the box loses its parent before this returns, so whatever the box does after
        // the call runs while it is no longer shown.
        if (saves)
            close();

        return saves;
    }

    void close()
    {
        // A box that is already out of the window has no parent, and closing it again does
        // nothing.
        if (auto* parent = box->getParentComponent())
            parent->removeChildComponent (box);
    }

    // Filled in by SetUp, because the owner is constructed before the box that takes its address.
    PMSaveAs* box = nullptr;
    juce::StringArray taken { "Warm Tines" };
    juce::StringArray unwritable { "Too Long For The Folder" };
    bool saves = true;
    std::vector<std::string> asked;
    std::vector<std::string> savedStates;
    CallLog log;
};

std::unique_ptr<juce::MemoryBlock> stateBlock (const char* text)
{
    // The terminating zero is left out, so the block holds just the characters of the text.
    return std::make_unique<juce::MemoryBlock> (text, std::strlen (text));
}

PresetEntry preset (const juce::String& name)
{
    PresetEntry e;
    e.name = name;
    e.isValid = true;
    return e;
}

// The box as the product's browser shows it: 296 x 299, in a window.
class PMSaveAsTest : public widgettest::MouseTest
{
protected:
    void SetUp() override
    {
        widgettest::MouseTest::SetUp();
        owner.box = &box;
        window.setBounds (0, 0, 296, 299);
        box.setBounds (0, 0, 296, 299);
        driver = std::make_unique<widgettest::MouseDriver> (window);
    }

    // The driver was built on the window, so it goes while the window and the box still exist.
    void TearDown() override { driver.reset(); }

    // The default state is made anew for each call, since setup takes ownership of it. The closing
    // pump matters: the field's notification about the text from setup is still queued, and has to
    // arrive before a test types or presses anything.
    void open (const juce::String& current = "Warm Tines", std::unique_ptr<juce::MemoryBlock> state = stateBlock ("state"))
    {
        box.setup (7, preset (current), std::move (state));
        window.addAndMakeVisible (box);
        pump();
    }

    juce::TextEditor& field()
    {
        auto fields = childrenOf<juce::TextEditor> (box);
        EXPECT_EQ (fields.size(), 1u);
        return *fields.front();
    }

    // Replaces the text key by key, as typing does, or all at once, as pasting
    // does (the only way to enter a control character).
    void type (const juce::String& name, bool paste = false)
    {
        // The point is local to the field: with the field at (48, 140) it lands on (148, 152) in
        // the window.
        driver->click (window.getLocalPoint (&field(), juce::Point<float> (100.0f, 12.0f)));
        field().selectAll();
        // Deleting the selection first makes the empty name work too: the loop below then has no
        // character to send.
        field().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));

        if (paste)
            field().insertTextAtCaret (name);
        else
            for (auto t = name.getCharPointer(); ! t.isEmpty();)
                field().keyPressed (juce::KeyPress (0, {}, t.getAndAdvance()));

        pump();
    }

    // Doesn't pump, so several keys can be queued before the box hears of the first; the caller
    // pumps when it wants their effect.
    void key (int keyCode) { field().keyPressed (juce::KeyPress (keyCode)); }

    struct Buttons
    {
        bool saveShown, saveActive, overwriteShown;
        bool operator== (const Buttons& o) const
        {
            return saveShown == o.saveShown && saveActive == o.saveActive && overwriteShown == o.overwriteShown;
        }
    };

    Buttons buttons()
    {
        auto all = childrenOf<PMSimpleButton> (box); // Cancel, Save, Overwrite
        EXPECT_EQ (all.size(), 3u);
        // Relies on the order in which the box added its children. Save and Overwrite lie at the
        // same place, so visibility tells which of them a click there would reach.
        return { all.at (1)->isVisible(), all.at (1)->active, all.at (2)->isVisible() };
    }

    // The box fills the window from (0, 0), so box and window coordinates are the same.
    void clickInBox (float x, float y) { driver->click ({ x, y }); }

    SaveAsOwner owner;
    juce::Component window;
    PMSaveAs box { &owner };
    std::unique_ptr<widgettest::MouseDriver> driver;
};
} // namespace

TEST_F (PMSaveAsTest, TheTypedNameChoosesTheButtonsAndWhetherReturnSaves)
{
    struct Case
    {
        const char* what;
        juce::String name;
        bool saveShown, saveActive, overwriteShown;
        bool paste = false;
    };

    // The shortest name that can be saved has two characters, counted as characters and not as
    // bytes: one character of two bytes leaves Save inactive. A taken name hides Save altogether,
    // and a refused one leaves it visible but inactive.
    const std::vector<Case> cases {
        { "empty", "", true, false, false },
        { "one character", "A", true, false, false },
        { "one character of two bytes", juce::String::fromUTF8 ("\xc3\xa9"), true, false, false },
        { "two characters", "AB", true, true, false },
        { "two characters of three bytes each", juce::String::fromUTF8 ("\xe6\x97\xa5\xe6\x9c\xac"), true, true, false },
        { "a new name with blanks", " Soft Keys ", true, true, false },
        { "an existing name", "Warm Tines", false, false, true },
        { "an existing name in other letter case", "WARM tines", false, false, true },
        { "a path", "../Factory Presets/x", true, false, false },
        { "a separator", "a/b", true, false, false },
        { "a backslash", "a\\b", true, false, false },
        { "a drive colon", "c:x", true, false, false },
        { "a home prefix, one file name all the same", "~x", true, true, false },
        { "dots, one file name all the same", "My..Pad", true, true, false },
        { "a name the folder cannot hold", "Too Long For The Folder", true, false, false },
        { "a device name", "CON", true, false, false },
        { "a device name with an extension", "lpt1.txt", true, false, false },
        { "a pasted control character", "ab\tc", true, false, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        owner.log.calls.clear();
        // Starts from a name that is in neither list and in none of the cases, so the buttons seen
        // later come from the typing.
        open ("Something");
        type (c.name, c.paste);

        const auto b = buttons();
        EXPECT_EQ (b.saveShown, c.saveShown);
        EXPECT_EQ (b.saveActive, c.saveActive);
        EXPECT_EQ (b.overwriteShown, c.overwriteShown);

        // Return confirms only what an active Save would; never an Overwrite.
        key (juce::KeyPress::returnKey);
        pump();
        const std::vector<std::string> expected { "save 7 " + c.name.toStdString() };
        // The name has to arrive unchanged, blanks included: \" Soft Keys \" gives \"save 7  Soft
        // Keys \".
        EXPECT_EQ (owner.log.calls, c.saveActive ? expected : std::vector<std::string> {});
    }
}

TEST_F (PMSaveAsTest, TheNameIsCheckedAsTypedInTheBoxsCategory)
{
    open ("Something");
    // Drops the questions setup asked about \"Something\", so what remains comes from typing.
    owner.asked.clear();
    type (" Ab ");

    ASSERT_FALSE (owner.asked.empty());
    // The last question counts, as the name grows key by key. The first blank after 7 is the log's
    // separator and the second belongs to the name.
    EXPECT_EQ (owner.asked.back(), "7  Ab ");
}

TEST_F (PMSaveAsTest, SetupShowsTheCurrentNameAndItsButtonsAtOnce)
{
    // There is no pump and the box is not in the window yet: the text and the buttons have to be
    // right when setup returns. The second setup then replaces a name that was never answered.
    box.setup (7, preset ("Warm Tines"), stateBlock ("state"));
    EXPECT_EQ (field().getText(), "Warm Tines");
    EXPECT_TRUE (buttons() == (Buttons { false, false, true }));

    box.setup (7, preset ("Bright"), stateBlock ("state"));
    EXPECT_EQ (field().getText(), "Bright");
    EXPECT_TRUE (buttons() == (Buttons { true, true, false }));
}

TEST_F (PMSaveAsTest, ButtonsAnswerWithTheStateTakenAtSetup)
{
    struct Case
    {
        const char* what;
        juce::String current;
        juce::Point<float> at;
        std::vector<std::string> calls;
    };

    // Save and Overwrite (192, 168, 56, 24) share a place; Cancel is (136, 168, 48, 24).
    const std::vector<Case> cases {
        { "Save", "Bright", { 220, 180 }, { "save 7 Bright" } },
        { "Save's top-left pixel", "Bright", { 192, 168 }, { "save 7 Bright" } },
        { "Overwrite", "Warm Tines", { 247, 191 }, { "save 7 Warm Tines" } },
        { "Cancel", "Bright", { 160, 180 }, { "cancel" } },
        { "Cancel's last column", "Bright", { 183, 180 }, { "cancel" } },
        { "between Cancel and Save", "Bright", { 188, 180 }, {} },
        { "the dimmed layer", "Bright", { 10, 10 }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        owner.log.calls.clear();
        owner.savedStates.clear();
        open (c.current, stateBlock ("taken at setup"));

        clickInBox (c.at.x, c.at.y);

        EXPECT_EQ (owner.log.calls, c.calls);
        // Cancel and the clicks that hit no button hand over no state, so there is nothing to
        // compare for them.
        if (! owner.savedStates.empty())
            EXPECT_EQ (owner.savedStates, (std::vector<std::string> { "taken at setup" }));

        // Takes the box out after the cases that left it open; where the owner has already removed
        // it, this does nothing.
        window.removeChildComponent (&box);
    }
}

TEST_F (PMSaveAsTest, EscapeCancelsWhateverTheName)
{
    // Covers the button states: Save inactive for the first two names, Save active for \"Bright\",
    // Overwrite for \"Warm Tines\".
    for (const auto& name : { "", "A", "Bright", "Warm Tines" })
    {
        SCOPED_TRACE (name);
        owner.log.calls.clear();
        open ("Something");
        type (name);

        key (juce::KeyPress::escapeKey);
        pump();
        EXPECT_EQ (owner.log.calls, (std::vector<std::string> { "cancel" }));
    }
}

TEST_F (PMSaveAsTest, KeysArrivingAfterTheBoxClosedDoNothing)
{
    struct Case
    {
        const char* what;
        std::vector<int> keys; // pressed before the framework delivers any of them
        std::vector<std::string> calls;
    };

    // The first key decides. By the time the second is delivered the box has been answered and
    // must neither save again nor report a cancel.
    const std::vector<Case> cases {
        { "Return twice", { juce::KeyPress::returnKey, juce::KeyPress::returnKey }, { "save 7 Bright" } },
        { "Return, then Escape", { juce::KeyPress::returnKey, juce::KeyPress::escapeKey }, { "save 7 Bright" } },
        { "Escape, then Return", { juce::KeyPress::escapeKey, juce::KeyPress::returnKey }, { "cancel" } },
        { "Escape twice", { juce::KeyPress::escapeKey, juce::KeyPress::escapeKey }, { "cancel" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        owner.log.calls.clear();
        owner.savedStates.clear();
        open ("Bright");

        for (int k : c.keys)
            key (k);

        pump();
        EXPECT_EQ (owner.log.calls, c.calls);
        // A Return hands over one state and a cancel none.
        EXPECT_LE (owner.savedStates.size(), 1u);
    }
}

TEST_F (PMSaveAsTest, AReturnAfterTheOwnerClosedTheBoxSavesNothing)
{
    // The browser closes with a click beside it: the owner drops the state and
    // removes the box while a Return is still on its way.
    open ("Bright");
    // The order is the point of the test: the key is queued first, then the state is dropped and
    // the box removed, and the pump delivers the Return last. No cancel is expected either, since
    // the owner closed the box itself.
    key (juce::KeyPress::returnKey);
    box.releasePendingState();
    window.removeChildComponent (&box);
    pump();

    EXPECT_TRUE (owner.log.calls.empty());
}

TEST_F (PMSaveAsTest, WithoutAStateNothingIsSaved)
{
    open ("Bright", nullptr);

    // The owner must not be called at all, not even with a null state: such a call would be logged
    // as \"save 7 Bright\". The box stays open, so Cancel can still be clicked below.
    clickInBox (220, 180);
    key (juce::KeyPress::returnKey);
    pump();
    EXPECT_TRUE (owner.log.calls.empty());

    clickInBox (160, 180);
    EXPECT_EQ (owner.log.calls, (std::vector<std::string> { "cancel" }));
}

TEST_F (PMSaveAsTest, AnAnsweredBoxHoldsNoStateAnyMore)
{
    // Shown again without a new setup (which the owner never does), its Save has
    // nothing left to hand over.
    for (const juce::Point<float> answer : { juce::Point<float> (220, 180), juce::Point<float> (160, 180) })
    {
        open ("Bright");
        clickInBox (answer.x, answer.y);
        // Forgets the first answer, a save or a cancel, so that a call from the second click
        // stands out.
        owner.log.calls.clear();

        window.addAndMakeVisible (box);
        clickInBox (220, 180);
        EXPECT_TRUE (owner.log.calls.empty());
        window.removeChildComponent (&box);
    }
}

// What is on disk can change while the box is open (another instance saves or
// deletes): the answer at the moment of pressing counts, so Save never replaces
// a file unasked, and a press that would do something else only shows it.
TEST_F (PMSaveAsTest, PressingAsksAgainWhatTheNameWouldDo)
{
    struct Case
    {
        const char* what;
        juce::String name;
        juce::StringArray takenWhenPressed, unwritableWhenPressed;
        bool pressReturn;
        juce::Point<float> at; // where the press lands, unless Return
        std::vector<std::string> calls;
        // Compared just for the cases that expect no call; the others leave it at its default.
        Buttons afterwards;
    };

    const juce::Point<float> confirm { 220, 180 }; // Save and Overwrite share it
    // An unwritable name outranks a taken one: in the fifth case the file still exists, yet an
    // inactive Save replaces Overwrite. When the file is gone, the press on Overwrite saves
    // straight away, as nothing is left to replace. The lower-case \"bright\" shows that the
    // second look ignores letter case too.
    const std::vector<Case> cases {
        { "Save, the name taken meanwhile", "Bright", { "Bright" }, {}, false, confirm, {}, { false, false, true } },
        { "Return, the name taken meanwhile", "Bright", { "bright" }, {}, true, {}, {}, { false, false, true } },
        { "Save, the folder unwritable meanwhile", "Bright", {}, { "Bright" }, false, confirm, {}, { true, false, false } },
        { "Overwrite, the file gone meanwhile", "Warm Tines", {}, {}, false, confirm, { "save 7 Warm Tines" }, {} },
        { "Overwrite, the folder unwritable meanwhile", "Warm Tines", { "Warm Tines" }, { "Warm Tines" }, false, confirm,
          {}, { true, false, false } },
        { "Save, nothing changed", "Bright", {}, {}, false, confirm, { "save 7 Bright" }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        owner.log.calls.clear();
        // The previous case changed both lists, so the box has to open on the usual ones again.
        owner.taken = { "Warm Tines" };
        owner.unwritable.clear();
        open (c.name);

        // The box gets no notice of this change and still shows the buttons chosen at opening; it
        // can learn of it by asking again when pressed.
        owner.taken = c.takenWhenPressed;
        owner.unwritable = c.unwritableWhenPressed;
        if (c.pressReturn)
            key (juce::KeyPress::returnKey);
        else
            clickInBox (c.at.x, c.at.y);
        pump();

        EXPECT_EQ (owner.log.calls, c.calls);
        if (c.calls.empty())
        {
            EXPECT_TRUE (box.isShowing()) << "the box waits for the user's answer";
            EXPECT_TRUE (buttons() == c.afterwards);
        }
        window.removeChildComponent (&box);
    }

    // Asked, the user agrees to replace the file that appeared.
    owner.log.calls.clear();
    owner.taken.clear();
    open ("Bright", stateBlock ("taken at setup"));
    owner.taken = { "Bright" };
    // This press finds the name taken and just turns Save into Overwrite. The next one, at the
    // same point, is the user's consent and still finds the state from setup.
    clickInBox (220, 180);
    ASSERT_TRUE (owner.log.calls.empty());
    clickInBox (220, 180);
    EXPECT_EQ (owner.log.calls, (std::vector<std::string> { "save 7 Bright" }));
    EXPECT_EQ (owner.savedStates.back(), "taken at setup");
}

TEST_F (PMSaveAsTest, AFailedSaveKeepsTheBoxTheNameAndTheState)
{
    // The owner now logs the attempt, returns false and leaves the box in the window.
    owner.saves = false;
    open ("Bright", stateBlock ("taken at setup"));
    clickInBox (220, 180);
    EXPECT_EQ (owner.log.calls, (std::vector<std::string> { "save 7 Bright" }));
    EXPECT_TRUE (box.isShowing());
    EXPECT_EQ (field().getText(), "Bright");

    // Another try, under another name, still has the state to save.
    owner.saves = true;
    type ("Bright 2");
    key (juce::KeyPress::returnKey);
    pump();
    EXPECT_EQ (owner.log.calls, (std::vector<std::string> { "save 7 Bright", "save 7 Bright 2" }));
    // Two equal entries show that the failed attempt did not use up the state.
    EXPECT_EQ (owner.savedStates, (std::vector<std::string> { "taken at setup", "taken at setup" }));
    EXPECT_FALSE (box.isShowing());
}

TEST_F (PMSaveAsTest, LayoutAndLook)
{
    // An empty name keeps glyphs off the plate, so its plain colour can be read at (150, 152).
    open ("");
    EXPECT_EQ (field().getBounds(), juce::Rectangle<int> (48, 140, 200, 24));

    const auto image = widgettest::paintComponent (box);
    EXPECT_EQ (pixel (image, 10, 10), 0xaa000000u);      // the dimmed browser
    EXPECT_EQ (pixel (image, 44, 195), 0xff333333u);     // the box, (41, 121.5, 214, 78)
    // One column left of the box, whose edge is at x = 41, the dimming shows again.
    EXPECT_EQ (pixel (image, 40, 195), 0xaa000000u);
    EXPECT_EQ (pixel (image, 150, 152), 0xffeeeeeeu);    // the plate behind the empty field
    EXPECT_EQ (pixel (image, 150, 137), 0xff333333u);
    // The caption (48, 128.9, 53, 7) shows something over the box colour.
    int captionPixels = 0;
    for (int y = 129; y < 136; ++y)
        for (int x = 48; x < 101; ++x)
            captionPixels += pixel (image, x, y) != 0xff333333u ? 1 : 0;
    // Asks just for some pixel that differs, as the check is about the caption being there, not
    // about its shape.
    EXPECT_GT (captionPixels, 0);

    // The typed name is drawn in the text colour on the plate: its darkest pixel
    // (glyph edges may fall between pixels) is close to it.
    type ("HH");
    const auto typed = widgettest::paintComponent (box);
    juce::uint32 darkest = 0xffffffff;
    // Searches the field's whole area, x 48..247 and y 140..163. The blue channel alone can serve
    // as brightness because the plate and the text are both greys, with equal channels.
    for (int y = 140; y < 164; ++y)
        for (int x = 48; x < 248; ++x)
            if ((pixel (typed, x, y) & 0xff) < (darkest & 0xff))
                darkest = pixel (typed, x, y);
    EXPECT_TRUE (widgettest::nearColour (darkest, 0xff3d3d3d, 24)) << std::hex << darkest;
}
