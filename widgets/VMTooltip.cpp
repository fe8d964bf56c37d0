/*
 * Hosts, places, draws and fades a small text box beside a target component. A call to showFor
 * attaches the box, computes its position and starts the timer, whose callback then moves alpha
 * one step at a time and applies it to the component. The shown flag alone picks the direction, so
 * clearing it is enough to start the fade-out on the next tick. Text has to be set after showFor,
 * which empties it.
 */
#include "widgets/VMTooltip.h"

#include "widgets/VMTooltipParent.h"

#include <algorithm>

VMTooltip::VMTooltip()
{
    setInterceptsMouseClicks (false, false);
    setAlpha (0.0f);
}

VMTooltip::~VMTooltip()
{
    stopTimer();
}

void VMTooltip::paint (juce::Graphics& g)
{
    paintBox (g);
    paintText (g);
}

void VMTooltip::timerCallback()
{
    if (shown)
    {
        // The range above 1 acts as a hold time: with a step of 0.1, falling from 1.5 to 1.0 takes
        // about five ticks, roughly 80 ms, before the box starts to look fainter.
        alpha = std::min (alpha + fadeStep, 1.5f);
    }
    else
    {
        // Already faded out: nothing left to do, so the timer need not run on.
        if (alpha == 0.0f)
        {
            stopTimer();
            return;
        }

        alpha = std::max (alpha - fadeStep, 0.0f);
    }

    setAlpha (std::min (alpha, 1.0f));

    // The exact comparison works because the clamp above yields precisely 0 at the end of a
    // fade-out.
    if (alpha == 0.0f)
        stopTimer();
}

void VMTooltip::paintBox (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    if (cornerRadius > 0)
    {
        g.setColour (juce::Colour (outlineColour));
        g.fillRoundedRectangle ({ 0.0f, 0.0f, w, h }, outlineWidth / 2 + cornerRadius);
        g.setColour (juce::Colour (fillColour));
        // Painted over the full-size outline shape, leaving a rim outlineWidth wide: at 0.5, a 100
        // x 20 box gets a 99 x 19 fill.
        g.fillRoundedRectangle ({ outlineWidth, outlineWidth,
                                  std::max (w - 2 * outlineWidth, 0.0f), std::max (h - 2 * outlineWidth, 0.0f) },
                                cornerRadius);
    }
    else
    {
        g.fillAll (juce::Colour (fillColour));
        g.setColour (juce::Colour (outlineColour));
        g.drawRect (getLocalBounds(), 1);
    }
}

void VMTooltip::paintText (juce::Graphics& g)
{
    g.setColour (juce::Colour (textColour));
    g.setFont (font);
    // The final true shortens text that is too wide with an ellipsis.
    g.drawText (text, getLocalBounds(), juce::Justification (justification), true);
}

void VMTooltip::showFor (juce::Component* target, int width, int height, VMPlacement placement,
                         float margin, juce::Point<float> offset, int newJustification)
{
    justification = newJustification;
    shown = true;
    text = {};

    if (target != nullptr)
    {
        // Detaching first matters when the host stays the same: adding a child to the parent it
        // already has would not move it to the front.
        if (auto* parent = getParentComponent())
            parent->removeChildComponent (this);

        // The host is the nearest tooltip parent above the target; without one, the
        // target's ancestor just below its top-level component.
        auto* const topLevel = target->getTopLevelComponent();
        juce::Component* current = target;
        juce::Component* host = nullptr;
        juce::Point<float> sum;

        for (;;)
        {
            sum += current->getPosition().toFloat();
            auto* const parent = current->getParentComponent();

            // Tested before the top-level check, so a top-level component carrying the mark is
            // still chosen. A null parent simply fails the cast.
            if (dynamic_cast<VMTooltipParent*> (parent) != nullptr)
            {
                host = parent;
                break;
            }

            if (parent == nullptr || parent == topLevel)
            {
                host = current;
                break;
            }

            current = parent;
        }

        setVisible (true);
        host->addChildComponent (this, -1);

        const auto tw = (float) target->getWidth();
        const auto th = (float) target->getHeight();
        const auto bw = (float) width;
        const auto bh = (float) height;
        // Example: a 40 x 20 target with sum (110, 55), no offset and margin 4 has its centre at
        // (130, 65). A 60 x 16 box placed Right lands at x = 130 + 4 + 20 = 154, y = 65 - 8 = 57.
        const float cx = sum.x + tw / 2 + offset.x;
        const float cy = sum.y + th / 2 + offset.y;
        const float leftX = cx - margin - tw / 2 - bw;
        const float rightX = cx + margin + tw / 2;
        const float topY = cy - margin - th / 2 - bh;
        const float bottomY = cy + margin + th / 2;

        float x = cx - bw / 2;
        float y = cy - bh / 2;

        switch (placement)
        {
            case VMPlacement::Top:         x = cx - bw / 2; y = topY;         break;
            case VMPlacement::Right:       x = rightX;      y = cy - bh / 2;  break;
            case VMPlacement::Bottom:      x = cx - bw / 2; y = bottomY;      break;
            case VMPlacement::Left:        x = leftX;       y = cy - bh / 2;  break;
            case VMPlacement::TopLeft:     x = leftX;       y = topY;         break;
            case VMPlacement::TopRight:    x = rightX;      y = topY;         break;
            case VMPlacement::BottomLeft:  x = leftX;       y = bottomY;      break;
            case VMPlacement::BottomRight: x = rightX;      y = bottomY;      break;
            case VMPlacement::Centre:
            default:                       break; // centred on the reference point
        }

        setBounds ((int) x, (int) y, width, height);
    }

    // Alpha is not reset, so a box shown again during its fade-out brightens from its current
    // level.
    startTimer (16);
}

void VMTooltip::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}
