/*
 * Checks the confirmation dialogue shown over the browser: where it puts its texts, what a click
 * at a given point does, and how it paints. The fixture covers the browser area with a component
 * that counts presses, so clicks that get through the dialogue are noticed. Mouse tests call
 * show(), click in the dialogue's own coordinates, then read the owner's log.
 */
#include "PMTestSupport.h"

#include "presetview/PMModalDialogue.h"

using namespace pmtest;
using widgettest::pixel;

namespace
{
struct DialogueOwner : PMModalDialogue::Delegate
{
    void dialogueFinished (int result, int category, int presetIndex) override
    {
        log.add ("finished " + std::to_string (result) + " " + std::to_string (category) + " "
                 + std::to_string (presetIndex));
    }

    CallLog log;
};

// Something below the dialogue that notes every press it gets.
struct Below : juce::Component
{
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    int presses = 0;
};

// The browser's 322 x 325 area with a widget covering it, and the dialogue over
// its inner part as the browser places it.
class PMModalDialogueTest : public widgettest::MouseTest
{
protected:
    void SetUp() override
    {
        widgettest::MouseTest::SetUp();
        browser.setBounds (0, 0, 322, 325);
        below.setBounds (browser.getLocalBounds());
        browser.addAndMakeVisible (below);
        dialogue.setBounds (13, 13, 296, 299);
        driver = std::make_unique<widgettest::MouseDriver> (browser);
    }

    void TearDown() override { driver.reset(); }

    // Needs both, so either hiding the dialogue or removing it from the browser counts as closed.
    bool isShown() { return dialogue.getParentComponent() == &browser && dialogue.isVisible(); }

    // A click at a point of the dialogue's own area.
    void clickAt (float x, float y) { driver->click ({ 13.0f + x, 13.0f + y }); }

    std::vector<juce::Label*> labels() { return childrenOf<juce::Label> (dialogue); }

    // dialogue is given pointers to browser and owner, so both are declared before it and
    // destroyed after it.
    DialogueOwner owner;
    juce::Component browser;
    Below below;
    PMModalDialogue dialogue { &browser, &owner };
    std::unique_ptr<widgettest::MouseDriver> driver;
};
} // namespace

TEST_F (PMModalDialogueTest, ShowPutsTheTextsOnTopOfTheParent)
{
    EXPECT_EQ (dialogue.getParentComponent(), nullptr);
    dialogue.show ("Delete preset?", "Warm Tines", 3, 5);

    ASSERT_TRUE (isShown());
    // The last child is the front-most one in JUCE, so the dialogue lies above the component added
    // earlier.
    EXPECT_EQ (browser.getChildren().getLast(), &dialogue);

    const auto texts = labels();
    ASSERT_EQ (texts.size(), 2u);
    EXPECT_EQ (texts[0]->getText(), "Delete preset?");
    EXPECT_EQ (texts[1]->getText(), "Warm Tines");
    EXPECT_EQ (texts[0]->getBounds(), juce::Rectangle<int> (28, 99, 240, 20));
    EXPECT_EQ (texts[1]->getBounds(), juce::Rectangle<int> (28, 134, 240, 15));
    EXPECT_EQ (texts[0]->getFont().getHeight(), 22.0f);
    EXPECT_EQ (texts[1]->getFont().getHeight(), 16.0f);
}

TEST_F (PMModalDialogueTest, ClicksConfirmCancelOrAreSwallowed)
{
    // Result 1 stands for Delete; Cancel closes without a report. Delete covers x 215 to 262 and y
    // 175 to 198, so (262, 198) is its last pixel, and x 210 falls in the gap between Cancel's end
    // at 205 and 215.
    struct Case
    {
        const char* what;
        float x, y;
        std::vector<std::string> calls;
        bool shownAfter;
    };

    // Delete (215, 175, 48, 24), Cancel (157, 175, 48, 24), box (23, 89.5, 250, 120).
    const std::vector<Case> cases {
        { "Delete", 239, 187, { "finished 1 3 5" }, false },
        { "Delete's bottom-right pixel", 262, 198, { "finished 1 3 5" }, false },
        { "Cancel", 181, 187, {}, false },
        { "between Cancel and Delete", 210, 187, {}, true },
        { "the box", 60, 120, {}, true },
        { "the dimmed layer beside the box", 5, 5, {}, true },
        { "the title", 140, 105, {}, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        owner.log.calls.clear();
        dialogue.show ("Delete preset?", "Warm Tines", 3, 5);

        clickAt (c.x, c.y);

        EXPECT_EQ (owner.log.calls, c.calls);
        EXPECT_EQ (isShown(), c.shownAfter);
        EXPECT_EQ (below.presses, 0) << "nothing below the dialogue is reached";
        // Some cases leave the dialogue open; taking it out makes the next show() start from a
        // detached one again.
        browser.removeChildComponent (&dialogue);
    }
}

TEST_F (PMModalDialogueTest, EachShowingReportsItsOwnPreset)
{
    dialogue.show ("Delete preset?", "A", 3, 5);
    clickAt (239, 187);
    dialogue.show ("Delete preset?", "B", 4, 0);
    clickAt (239, 187);

    EXPECT_EQ (owner.log.calls, (std::vector<std::string> { "finished 1 3 5", "finished 1 4 0" }));
    // The labels keep their texts after closing.
    EXPECT_EQ (labels()[1]->getText(), "B");
}

TEST_F (PMModalDialogueTest, ItDimsTheBrowserAroundADarkBox)
{
    dialogue.show ("Delete preset?", "Warm Tines", 3, 5);
    const auto image = widgettest::paintComponent (dialogue);

    // Painted on its own, the dialogue keeps its own alpha: 0xaa is 170 of 255, about two thirds
    // black. The box spans x 23 to 273, so 22 and 274 are just outside it. Its top edge at 89.5
    // cuts a pixel row in half, so the inner samples keep clear of the edges.
    EXPECT_EQ (pixel (image, 5, 5), 0xaa000000u);
    EXPECT_EQ (pixel (image, 26, 93), 0xff333333u);
    EXPECT_EQ (pixel (image, 22, 150), 0xaa000000u);
    EXPECT_EQ (pixel (image, 271, 205), 0xff333333u);
    EXPECT_EQ (pixel (image, 274, 150), 0xaa000000u);
}
