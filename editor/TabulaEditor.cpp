#include "editor/TabulaEditor.h"

#include "editor/ValueFormatters.h"
#include "presets/ProductFolders.h"
#include "processor/TabulaAudioProcessor.h"
#include "widgets/VMParameterComponent.h"

#include <cmath>

namespace
{
    // The same name the preset library finds its folders by.
    const char* const productName = "Vonta";

    juce::String archiveFilePath (const juce::String& archivePath)
    {
        return resolveProductDataPath (productName, archivePath);
    }

    float peakToDecibels (float peak)
    {
        return peak > 0.00001f ? 20.0f * std::log10 (peak) : -100.0f;
    }

    const juce::Point<int> largeLayoutSize { 1024, 335 };
    const juce::Point<int> smallLayoutSize { 570, 177 };
}

bool TabulaEditor::isLargeLayout (int editorWidth) noexcept
{
    return editorWidth > 1000;
}

juce::Point<int> TabulaEditor::layoutSize (int editorWidth) noexcept
{
    return isLargeLayout (editorWidth) ? largeLayoutSize : smallLayoutSize;
}

TabulaEditor::LayoutConstrainer::LayoutConstrainer()
{
    setSizeLimits (smallLayoutSize.x, smallLayoutSize.y, largeLayoutSize.x, largeLayoutSize.y);
}

void TabulaEditor::LayoutConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>&,
                                                   const juce::Rectangle<int>&, bool isStretchingTop,
                                                   bool isStretchingLeft, bool, bool)
{
    // The edges opposite the dragged ones stay where they are.
    const auto size = layoutSize (bounds.getWidth());
    const int x = isStretchingLeft ? bounds.getRight() - size.x : bounds.getX();
    const int y = isStretchingTop ? bounds.getBottom() - size.y : bounds.getY();
    bounds = { x, y, size.x, size.y };
}

TabulaEditor::TabulaEditor (TabulaAudioProcessor& p, const juce::String& archivePath)
    : juce::AudioProcessorEditor (p),
      archive (archiveFilePath (archivePath)),
      tabulaProcessor (&p)
{
    background.delegate = this;
    // The product replaces the fill; both pictures stay null until it sets them.
    background.fillColour = juce::Colour (0x7FFFFFFF);

    tabulaProcessor->addChangeListener (this);

    versionFont = loadAssetFont (archive, "fonts/overpass-regular.ttf").withHeight (12.0f);
}

TabulaEditor::~TabulaEditor()
{
    tabulaProcessor->removeChangeListener (this);
    stopTimer();
    controller.reset();
    tooltip.reset();
}

void TabulaEditor::initialiseEditor (float newContentWidth, float newContentHeight)
{
    if (tabs.getNumTabs() > 0)
    {
        tabs.selectTab (0);
        content.addAndMakeVisible (tabs);
    }

    addAndMakeVisible (content);
    contentWidth = newContentWidth;
    contentHeight = newContentHeight;

    // The controller builds the browser and its bar; the bar stays in the content
    // for the editor's whole life, after the controls and the tab bar.
    if (auto* library = tabulaProcessor->getPresetLibrary())
    {
        controller = std::make_unique<PresetManagerController> (*this, *library, *this, createPresetBarStyle());
        content.addAndMakeVisible (controller->getView().getPresetBar());
    }

    // The meters come after the product's controls and the tab bar among the
    // content's children.
    meters.loadImages (archive);
    content.addAndMakeVisible (meters);

    tooltip.reset (createTooltip());
    startTimer (16);
    VMParameterComponent::refreshComponentTree (this);

    if (controller != nullptr)
        controller->refresh();

    // The first resized lays the controls out and composes the background.
    setBounds (getX(), getY(), (int) contentWidth, (int) contentHeight);
}

juce::String TabulaEditor::getValueText (int, float normalisedValue)
{
    return formatPercent (normalisedValue);
}

float TabulaEditor::getTooltipMargin (const juce::Component*)
{
    return 2.0f;
}

void TabulaEditor::showParameterTooltip (juce::Component* control, int index)
{
    if (tooltip == nullptr)
        return;

    // Measured in the tooltip's inherited font, not the one it draws with.
    const auto text = getWidestValueText (index);
    const auto& measuringFont = static_cast<VMTooltip&> (*tooltip).font;
    const int w = (int) std::ceil (measuringFont.getStringWidthFloat (text));
    tooltip->showFor (control, w + 6, 15, VMPlacement::Top, getTooltipMargin (control), { 0.0f, 0.0f },
                      juce::Justification::centred);
}

TabulaTooltip* TabulaEditor::createTooltip()
{
    return new TabulaTooltip (archive);
}

PresetBarStyle TabulaEditor::createPresetBarStyle()
{
    return PresetBarStyle (loadAssetFont (archive, "fonts/overpass-mono-semibold.ttf"), 14.0f, juce::Image(),
                           juce::Colour (0xFF4A4A4A), juce::Colour (0xFF804A4A),
                           loadImage ("btn_presets_left_default.png"), loadImage ("btn_presets_left_mousedown.png"),
                           loadImage ("btn_presets_left_disabled.png"),
                           loadImage ("btn_presets_right_default.png"), loadImage ("btn_presets_right_mousedown.png"),
                           loadImage ("btn_presets_right_disabled.png"),
                           40.0f, 40.0f);
}

juce::Colour TabulaEditor::getFillColour()
{
    return juce::Colour (0xFF202020);
}

void TabulaEditor::setPresetBarUpperRight()
{
    if (cornerShown && presetBarAtTop)
        return;

    cornerShown = true;
    presetBarAtTop = true;
    cornerImage = loadImage ("preset_bg_upper-right.png");
}

juce::Image TabulaEditor::loadImage (const juce::String& name)
{
    return loadAssetImage (archive, name.toRawUTF8());
}

void TabulaEditor::paint (juce::Graphics& g)
{
    g.fillAll (getFillColour());

    const juce::Image* picture = background.dynamicImage != nullptr ? background.renderedImage : &background.fallbackImage;

    if (picture == nullptr || ! picture->isValid())
        return;

    // At half its pixel size over the content, unrounded like the content's centre.
    const juce::Rectangle<float> area ((float) getWidth() * 0.5f - contentWidth * 0.5f,
                                       (float) getHeight() * 0.5f - contentHeight * 0.5f,
                                       contentWidth, contentHeight);

    // On a display of one pixel per point, with the content on whole pixels, the
    // picture is scaled once and copied from then on. Scaling it for every partial
    // repaint (the meters repaint many times a second) costs time, and the
    // resampling depends on where the repainted region starts: a part repainted
    // alone came out a shade off from the same part of a whole repaint.
    const auto origin = area.getPosition().toInt();
    if (origin.toFloat() == area.getPosition() && getFillColour().isOpaque()
        && g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f)
    {
        if (! scaledBackground.isValid())
        {
            scaledBackground = juce::Image (juce::Image::ARGB, juce::roundToInt (std::ceil (contentWidth)),
                                            juce::roundToInt (std::ceil (contentHeight)), true);
            juce::Graphics scaled (scaledBackground);
            scaled.fillAll (getFillColour());
            scaled.drawImage (*picture, area.withPosition (0.0f, 0.0f), juce::RectanglePlacement::stretchToFit);
        }
        g.drawImageAt (scaledBackground, origin.x, origin.y);
        return;
    }
    g.drawImage (*picture, area, juce::RectanglePlacement::stretchToFit);
}

void TabulaEditor::resized()
{
    const bool large = isLargeLayout (getWidth());
    const auto size = layoutSize (getWidth());

    // A size no layout fills, from a host's onSize (during which JUCE's VST3
    // wrapper ignores the editor's own size changes) or from anyone else: laid
    // out centred for now, the editor then takes the whole layout's size as a
    // change of its own, which the wrapper passes on to the host.
    if (getWidth() != size.x || getHeight() != size.y)
        takeWholeLayoutSizeLater();

    // The repaints of a size change are clipped to the native window's size at
    // the time, which is the old one while the host has not answered yet; the
    // window system's notice of the newly shown part may sit unread in the
    // display connection's queue (JUCE reads it only when the host's run loop
    // finds the connection readable). So a tick repaints the whole editor once
    // the window has the new size.
    wholeRepaintDue = true;

    if (tabs.getNumTabs() > 0)
        tabs.setShowAllPages (large);

    const float hw = (float) getWidth() * 0.5f;
    const float hh = (float) getHeight() * 0.5f;
    contentWidth = (float) size.x;
    contentHeight = (float) size.y;
    const float cx = hw - contentWidth / 2.0f;
    const float cy = hh - contentHeight / 2.0f;

    // Each edge rounded on its own (halves to even), so the integer size can be
    // one more or less than the layout's.
    const int x = juce::roundToInt (cx);
    const int y = juce::roundToInt (cy);
    content.setBounds (x, y, juce::roundToInt (cx + contentWidth) - x, juce::roundToInt (cy + contentHeight) - y);

    if (large)
        layoutLarge();
    else
        layoutSmall();

    if (tabs.getNumTabs() > 0)
        tabs.layoutTabs (16.0f, 6.0f);

    if (controller != nullptr)
        placePresetBrowser (cx, cy);

    background.render (content, contentWidth, contentHeight);
    scaledBackground = {};
}

void TabulaEditor::takeWholeLayoutSizeLater()
{
    // The host or a test may close the editor before the message arrives.
    juce::MessageManager::callAsync ([editor = juce::Component::SafePointer<TabulaEditor> (this)]
    {
        if (editor != nullptr)
        {
            const auto size = layoutSize (editor->getWidth());
            editor->setSize (size.x, size.y);
        }
    });
}

void TabulaEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The processor has applied a state: every widget takes its value at once,
    // and the browser shows the category of the preset that is now current.
    VMParameterComponent::refreshComponentTree (this);

    if (controller != nullptr)
        controller->refresh();
}

void TabulaEditor::placePresetBrowser (float cx, float cy)
{
    auto& view = controller->getView();
    view.getPresetBar().setBounds ((int) (contentWidth - 282.0f - 3.0f),
                                   presetBarAtTop ? 0 : (int) (contentHeight - 32.0f), 282, 32);
    // Set even while the browser is closed: it opens at these bounds.
    view.setBounds ((int) (cx + contentWidth - 322.0f), (int) (cy + 5.0f), 322, (int) (contentHeight - 10.0f));
    view.placeBackground();
}

bool TabulaEditor::windowHoldsWholeEditor() const
{
    auto* peer = getPeer();
    return peer != nullptr && peer->getBounds().withZeroOrigin().contains (peer->getAreaCoveredBy (*this));
}

void TabulaEditor::timerCallback()
{
    if (wholeRepaintDue && windowHoldsWholeEditor())
    {
        wholeRepaintDue = false;
        repaint();
    }

    VMParameterComponent::refreshComponentTree (this);

    // Taken and reset in one step each, so no peak the audio thread raises in
    // between is lost.
    const float left = tabulaProcessor->takeOutputPeakLeft();
    const float right = tabulaProcessor->takeOutputPeakRight();
    meters.setLevels (peakToDecibels (left), peakToDecibels (right));
}

void TabulaEditor::paintBackground (juce::Graphics& g, float width, float height)
{
    const auto halfSize = [] (const juce::Image& image)
    {
        return juce::Point<float> ((float) image.getWidth() / 2.0f, (float) image.getHeight() / 2.0f);
    };
    const auto drawAt = [&] (const juce::Image& image, float x, float y)
    {
        const auto size = halfSize (image);
        g.drawImage (image, { x, y, size.x, size.y }, juce::RectanglePlacement::stretchToFit);
    };

    if (titleImage.isValid() && titleShown && isLargeLayout (getWidth()))
    {
        const auto size = halfSize (titleImage);

        switch (titlePlacement)
        {
            case VMPlacement::TopLeft:     drawAt (titleImage, 0.0f, 0.0f); break;
            case VMPlacement::TopRight:    drawAt (titleImage, width - size.x, 0.0f); break;
            case VMPlacement::BottomLeft:  drawAt (titleImage, 0.0f, height - size.y); break;
            case VMPlacement::BottomRight: drawAt (titleImage, width - size.x, height - size.y); break;
            default:                       break; // no place of its own for the others
        }
    }

    if (cornerShown && cornerImage.isValid())
    {
        const auto size = halfSize (cornerImage);
        drawAt (cornerImage, width - size.x, presetBarAtTop ? 0.0f : height - size.y);
    }

    if (logoImage.isValid())
        drawAt (logoImage, logoPosition.x, logoPosition.y);

    // The rectangle follows the editor's width, not the content's.
    g.setFont (versionFont);
    g.setColour (juce::Colour (0xFF4A4A4A));
    g.drawText (juce::String ("v") + VONTA_VERSION_TEXT,
                juce::Rectangle<float> (0.0f, height - 14.0f, (float) getWidth() - 8.0f, 14.0f),
                juce::Justification (juce::Justification::centredRight), true);
}

//==============================================================================
juce::AudioProcessorParameter* TabulaEditor::parameterAt (int index) const
{
    const auto& parameters = processor.getParameters();
    return juce::isPositiveAndBelow (index, parameters.size()) ? parameters.getUnchecked (index) : nullptr;
}

void TabulaEditor::setParameterValue (VMParameterComponent*, int index, float normalisedValue)
{
    auto* parameter = parameterAt (index);

    if (parameter == nullptr)
        return;

    parameter->setValueNotifyingHost (normalisedValue);

    if (tooltip != nullptr)
        tooltip->setText (getParameterText (index));
}

void TabulaEditor::beginParameterGesture (VMParameterComponent* sender, int index)
{
    auto* parameter = parameterAt (index);

    if (parameter == nullptr)
        return;

    parameter->beginChangeGesture();
    showParameterTooltip (sender, index);
}

void TabulaEditor::endParameterGesture (VMParameterComponent*, int index)
{
    auto* parameter = parameterAt (index);

    if (parameter == nullptr)
        return;

    parameter->endChangeGesture();

    // The box fades out from here.
    if (tooltip != nullptr)
        tooltip->shown = false;
}

juce::String TabulaEditor::getParameterText (int index)
{
    auto* parameter = parameterAt (index);
    return parameter != nullptr ? getValueText (index, parameter->getValue()) : juce::String();
}

float TabulaEditor::getParameterDefaultValue (int index)
{
    auto* parameter = parameterAt (index);
    return parameter != nullptr ? parameter->getDefaultValue() : 0.0f;
}

float TabulaEditor::getParameterValue (int index)
{
    auto* parameter = parameterAt (index);
    return parameter != nullptr ? parameter->getValue() : 0.0f;
}

//==============================================================================
std::unique_ptr<juce::MemoryBlock> TabulaEditor::getCurrentState()
{
    auto state = std::make_unique<juce::MemoryBlock>();
    tabulaProcessor->writeState (*state, true);
    return state;
}

void TabulaEditor::setCurrentState (const void* data, int size)
{
    tabulaProcessor->readState (data, size, true);
}

juce::AudioProcessorEditor* TabulaEditor::getEditor()
{
    return this;
}

juce::Component* TabulaEditor::getComponent()
{
    return this;
}
