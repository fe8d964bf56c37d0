/*
 * Tests the preset panel's four buttons in two ways: with mouse clicks sent through a window, and
 * by comparing painted pixels. PanelOwner is the panel's delegate and turns its callbacks into
 * words in a log; the click tests compare the whole log, so a missing call and an extra one both
 * fail. The paint tests need no window and hold the panel's first 53 columns against a separate
 * button painted from the same embedded images. Save's state is steered through setCurrentPreset,
 * by the entry's two flags and a separate flag for the name.
 */
#include "PMTestSupport.h"

#include "PMBinaryData.h"
#include "presetview/PMPanel.h"

#include <optional>

using namespace pmtest;

namespace
{
struct PanelOwner : PMPanel::Delegate
{
    void saveAsClicked() override { log.add ("save as"); }
    void saveClicked() override { log.add ("save"); }
    void loadClicked() override { log.add ("load"); }
    void exportClicked() override { log.add ("export"); }
    CallLog log;
};

PresetEntry preset (bool valid, bool user)
{
    PresetEntry e;
    e.name = "Warm";
    e.isValid = valid;
    e.isUserPreset = user;
    return e;
}

juce::Image embedded (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}

// The Save button as it looks in the given image.
juce::Image saveButtonShowing (const char* data, int size)
{
    const auto image = embedded (data, size);
    // One image serves as normal, down and disabled, so the reference looks the same whichever
    // state the button draws.
    return paintedButton (image, image, image, 53.0f, 24.0f, 53, 24);
}

// The product's 277 x 24 panel in a window.
class PMPanelMouse : public widgettest::MouseTest
{
protected:
    void SetUp() override
    {
        widgettest::MouseTest::SetUp();
        window.setBounds (0, 0, 320, 60);
        panel.setBounds (23, 20, 277, 24);
        window.addAndMakeVisible (panel);
    }

    // Declared before the panel, which is given its address: members are destroyed in reverse
    // order, so the owner outlives the panel.
    PanelOwner owner;
    juce::Component window;
    PMPanel panel { &owner };
};
} // namespace

TEST_F (PMPanelMouse, EachButtonReportsItsOwnClickAndSaveOnlyForAValidUserPreset)
{
    struct Case
    {
        const char* what;
        std::optional<PresetEntry> current; // none: before the first preset
        float x;
        std::vector<std::string> calls;
        // Becomes the second argument of setCurrentPreset; without a current preset it goes
        // unused.
        bool nameCanBeSaved = true;
    };

    // Save 0..52, Save-as 61..132, Load 141..200, Export 209..276.
    const std::vector<Case> cases {
        { "Save before any preset", std::nullopt, 26, { "save" } },
        { "Save for a valid user preset", preset (true, true), 26, { "save" } },
        { "Save for a factory preset", preset (true, false), 26, {} },
        { "Save for an invalid user preset", preset (false, true), 26, {} },
        { "Save for an invalid factory preset", preset (false, false), 26, {} },
        { "Save for a user preset whose name cannot be saved", preset (true, true), 26, {}, false },
        { "Save-as for a user preset whose name cannot be saved", preset (true, true), 61, { "save as" }, false },
        { "Save's last column", preset (true, true), 52, { "save" } },
        { "the gap after Save", preset (true, true), 56, {} },
        { "Save-as", preset (true, true), 61, { "save as" } },
        { "Save-as for a factory preset", preset (true, false), 97, { "save as" } },
        { "Save-as for an invalid preset", preset (false, false), 132, { "save as" } },
        { "the gap in the middle", preset (true, true), 137, {} },
        { "Load", preset (true, true), 141, { "load" } },
        { "Load for an invalid preset", preset (false, false), 171, { "load" } },
        { "Export", preset (true, true), 209, { "export" } },
        { "Export for a factory preset", preset (true, false), 276, { "export" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new panel for each case, so that the first case really clicks a panel that was told no
        // preset, and none inherits the state of the case before.
        PMPanel fresh (&owner);
        fresh.setBounds (23, 20, 277, 24);
        // The fixture's panel has the same bounds and the same owner; hidden, it cannot answer a
        // click meant for the new one.
        panel.setVisible (false);
        window.addAndMakeVisible (fresh);

        if (c.current)
            fresh.setCurrentPreset (*c.current, c.nameCanBeSaved);

        // Points count from the panel's corner: (26, 12) is (49, 32) in the window.
        widgettest::MouseDriver driver (window, fresh);
        owner.log.calls.clear();
        driver.click ({ c.x, 12.0f });
        EXPECT_EQ (owner.log.calls, c.calls);
    }
}

TEST_F (PMPanelMouse, SaveComesBackForAUserPreset)
{
    // Save is active before any preset arrives, so a factory preset has to switch it off first;
    // without this call the click below would prove nothing.
    panel.setCurrentPreset (preset (true, false), true);
    panel.setCurrentPreset (preset (true, true), true);
    widgettest::MouseDriver driver (window, panel);

    driver.click ({ 26.0f, 12.0f });
    EXPECT_EQ (owner.log.calls, (std::vector<std::string> { "save" }));
}

TEST (PMPanelPaint, TheInactiveSaveShowsItsDisabledImage)
{
    using namespace PMBinaryData;
    PanelOwner owner;
    PMPanel panel (&owner);
    panel.setSize (277, 24);

    const auto active = saveButtonShowing (btn_pm_save_default_png, btn_pm_save_default_pngSize);
    const auto inactive = saveButtonShowing (btn_pm_save_disabled_png, btn_pm_save_disabled_pngSize);
    // If the two images were alike, the comparisons below could not tell an active Save from an
    // inactive one.
    ASSERT_FALSE (sameImage (active, inactive));

    EXPECT_TRUE (showsImage (widgettest::paintComponent (panel), { 0, 0, 53, 24 }, active));
    panel.setCurrentPreset (preset (true, false), true);
    EXPECT_TRUE (showsImage (widgettest::paintComponent (panel), { 0, 0, 53, 24 }, inactive));
    panel.setCurrentPreset (preset (true, true), true);
    EXPECT_TRUE (showsImage (widgettest::paintComponent (panel), { 0, 0, 53, 24 }, active));
}

TEST (PMPanelPaint, ANarrowPanelLetsLoadOverlapSaveAs)
{
    PanelOwner owner;
    PMPanel panel (&owner);
    panel.setSize (200, 24);
    auto buttons = childrenOf<PMSimpleButton> (panel); // Save-as, Save, Load, Export
    ASSERT_EQ (buttons.size(), 4u);

    // Save-as keeps its distance from the left edge, Load and Export theirs from the right: Export
    // starts at 200 - 68 = 132 and Load at 132 - 8 - 60 = 64, within Save-as's columns 61..132. At
    // 277 wide the same sums give 209 and 141.
    EXPECT_EQ (buttons[0]->getBounds(), juce::Rectangle<int> (61, 0, 72, 24));
    EXPECT_EQ (buttons[2]->getBounds(), juce::Rectangle<int> (64, 0, 60, 24));
    EXPECT_EQ (buttons[3]->getBounds(), juce::Rectangle<int> (132, 0, 68, 24));
}
