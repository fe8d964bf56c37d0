#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/ContentComponent.h"
#include "editor/TabulaTabs.h"
#include "presets/controller/PresetManagerController.h"
#include "presetview/PresetBarStyle.h"
#include "widgets/AssetArchive.h"
#include "widgets/TabulaMeters.h"
#include "widgets/TabulaTooltip.h"
#include "widgets/VMBackground.h"
#include "widgets/VMParameterDelegate.h"
#include "widgets/VMPlacement.h"

#include <memory>

class TabulaAudioProcessor;

/**
    The editor base of the product family. It owns the asset archive, the composed
    background, the stereo meter, the tab bar, the value tooltip and the centred
    content area that holds the product's controls; it picks the large layout
    (1024 x 335) when wider than 1000 and the small one (570 x 177) otherwise,
    and from any other size goes on to the whole layout's size. It refreshes the
    widgets and meters every 16 ms, repaints all of itself on the first tick after
    a size change on which its window has that size, and follows the processor's
    state loads. The widgets reach the parameters through it as their
    VMParameterDelegate; the preset bar and browser reach the processor's state
    through it as their controller's PresetDataProvider. Message thread only.
*/
class TabulaEditor : public juce::AudioProcessorEditor,
                     public juce::ChangeListener,
                     public PresetManagerController::PresetDataProvider,
                     public juce::Timer,
                     public VMParameterDelegate,
                     public VMBackground::Delegate
{
public:
    /** archivePath is "/"-separated, relative to the product's data folder. */
    TabulaEditor (TabulaAudioProcessor& processor, const juce::String& archivePath);
    ~TabulaEditor() override;

    /** The text of a parameter value; a percentage unless the product says otherwise. */
    virtual juce::String getValueText (int index, float normalisedValue);
    /** The text that sizes a parameter's tooltip. */
    virtual juce::String getWidestValueText (int index) = 0;
    /** The gap between a control and its tooltip. */
    virtual float getTooltipMargin (const juce::Component* control);
    /** Shows the tooltip above a control, sized by the parameter's widest text and
        empty until the first value arrives. */
    virtual void showParameterTooltip (juce::Component* control, int index);
    virtual TabulaTooltip* createTooltip();
    /** The preset bar's font, colours and arrows, from the archive. */
    virtual PresetBarStyle createPresetBarStyle();
    virtual juce::Colour getFillColour();
    /** Place the product's controls in the 1024 x 335 and the 570 x 177 content. */
    virtual void layoutLarge() = 0;
    virtual void layoutSmall() = 0;

    /** The preset bar at the top edge of the content, the corner picture behind it. */
    void setPresetBarUpperRight();
    /** An image of the archive; null when the archive or the entry is missing. */
    juce::Image loadImage (const juce::String& name);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;
    void paintBackground (juce::Graphics& g, float width, float height) override;

    // The widgets' way to the parameters: index -1 stands for none and is ignored.
    void setParameterValue (VMParameterComponent* sender, int index, float normalisedValue) override;
    void beginParameterGesture (VMParameterComponent* sender, int index) override;
    void endParameterGesture (VMParameterComponent* sender, int index) override;
    juce::String getParameterText (int index) override;
    float getParameterDefaultValue (int index) override;
    float getParameterValue (int index) override;

    // The processor's state as the preset browser reads and loads it: always
    // without the preset identity.
    std::unique_ptr<juce::MemoryBlock> getCurrentState() override;
    void setCurrentState (const void* data, int size) override;
    juce::AudioProcessorEditor* getEditor() override;
    juce::Component* getComponent() override;

protected:
    /** The layout rule: the large layout when the editor is wider than 1000, the
        small one otherwise. */
    static bool isLargeLayout (int editorWidth) noexcept;
    /** The size of the whole layout an editor of that width shows. */
    static juce::Point<int> layoutSize (int editorWidth) noexcept;

    /** Lets every size request end at a whole layout. Its limits span both
        layouts, so that a VST3 host's size check, which reads only the limits,
        clamps a request into that range; the editor then takes the whole layout's
        size and tells the host (see resized). checkBounds, which JUCE's corner
        resizers and a desktop window ask, answers the whole layout at once. */
    class LayoutConstrainer : public juce::ComponentBoundsConstrainer
    {
    public:
        LayoutConstrainer();

        void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                          const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                          bool isStretchingBottom, bool isStretchingRight) override;
    };

    /** The product's last construction step, once its controls are in the content:
        adds the meters, creates the tooltip, starts the timer and gives the editor
        its size, which lays it out. */
    void initialiseEditor (float contentWidth, float contentHeight);

    LayoutConstrainer layoutConstrainer; // the product sets it when it makes the editor resizable
    VMBackground background;
    AssetArchive archive;
    std::unique_ptr<TabulaTooltip> tooltip;
    TabulaMeters meters;
    TabulaTabs tabs;
    juce::Image logoImage;
    juce::Point<float> logoPosition;
    juce::Font versionFont;
    // Owns the preset browser; its preset bar lives in the content. Deleted first
    // in the destructor, so the bar and the browser leave their parents while
    // those still exist.
    std::unique_ptr<PresetManagerController> controller;
    ContentComponent content;
    float contentWidth = 0.0f;
    float contentHeight = 0.0f;
    juce::Image scaledBackground; // the picture at one pixel per point, over the fill
    juce::Image titleImage;
    VMPlacement titlePlacement = VMPlacement::TopLeft;
    bool titleShown = true;
    TabulaAudioProcessor* tabulaProcessor;
    juce::Image cornerImage;
    bool presetBarAtTop = false;
    bool cornerShown = false;

private:
    /** Places the preset bar in the content and the browser over the editor's
        right-hand side; cx and cy are the content's unrounded top left. */
    void placePresetBrowser (float cx, float cy);
    /** Gives the editor its whole layout's size once the current call is over. */
    void takeWholeLayoutSizeLater();
    /** Whether the native window, to whose size every repaint is clipped, holds
        the whole editor. */
    bool windowHoldsWholeEditor() const;

    /** The parameter of an index, or null for -1 and any index out of range. */
    juce::AudioProcessorParameter* parameterAt (int index) const;

    // Set by each size change until the tick that repaints the whole editor.
    bool wholeRepaintDue = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabulaEditor)
};
