/*
 * Builds one stage per cell: a sample widget or group of widgets with fixed values, brought into
 * the requested pose. buildStage first lets a builder fill the stage and its delegate, then
 * refreshes the widgets from those values, and only then presses, disables or shows a tooltip.
 * Builders hand back a list of the controls to pose, and the first in that list is the one that
 * gets the tooltip. The stage owns the widgets, so the pointers in the list are good only while it
 * lives.
 */
#include "GallerySubjects.h"

#include "widgets/AssetArchive.h"
#include "widgets/EQPlate.h"
#include "widgets/ResizeableTabulaKnob.h"
#include "widgets/TabulaMeters.h"
#include "widgets/TabulaSlider.h"
#include "widgets/TabulaXYPad.h"

#include <vector>

namespace VontaGallery
{

namespace
{
    // Controls start below this band, which keeps room for the tooltip shown above them.
    constexpr int top = tooltipBand;

    // Looked up by the numeric value of Subject, so the entries must stand in the order of that
    // enum. Each holds title, detail, stage width and height, then the backdrop. The origin is
    // that of the stage, not of the widget: the pad sits 23 from the left of a stage at x = 2, so
    // it shows the panel from x = 25 on. The small EQ plate belongs to a smaller content of 570 x
    // 177.
    const SubjectInfo infos[] = {
        { "TabulaXYPad", "254 x 254, on its panel\nSPEED / DEPTH", 300, 310, { 1024, 335, { 2, 13 } } },
        { "TabulaSlider", "horizontal, 174 x 32\nL/R PHASE", 220, 102, { 1024, 335, { 274, 20 } } },
        { "TabulaSlider", "vertical, 32 x 174\nDECAY", 120, 240, { 1024, 335, { 324, 93 } } },
        { "TabulaKnob", "size S\nAIR", 120, 122, { 1024, 335, { 820, 36 } } },
        { "ResizeableTabulaKnob", "sizes XS, S, M and L\n(XS always vector)", 356, 154, { 1024, 335, { 588, 135 } } },
        { "EQPlate", "large layout: 208 x 85\nknobs M, lines shown", 254, 155, { 1024, 335, { 473, 86 } } },
        { "EQPlate", "small layout: 160 x 67\nknobs S, lines hidden", 206, 137, { 570, 177, { 211, 0 } } },
        { "TabulaMeters", "13 x 135\nleft and right, 30 LEDs", 90, 175, { 1024, 335, { 940, 104 } } },
    };

    // The sizes of the knob classes in the shipped art, for knobs whose face is
    // missing: placed by their image, they would have no size at all.
    constexpr int knobClassSide[] = { 32, 48, 64, 80 };

    // Points at a widget owned by the stage and holds no ownership itself.
    struct Control
    {
        VMParameterComponent* component;
        juce::Point<int> drag; // where a press at the centre is dragged to, relative
    };

    // Positions are relative to c, which is passed both as the event's component and as its
    // originator.
    juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> position, juce::Point<float> downPosition,
                                 bool dragged)
    {
        // A fixed time keeps the sheet the same from run to run.
        const juce::Time when;
        // A single click with the left button; the press position and time stay the same for the
        // drag, so handlers can work out the distance moved.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &c, &c, when, downPosition, when, 1, dragged);
    }

    // A press at the control's centre and one drag step away from it, delivered to
    // the control's own handlers; the button stays down.
    void pressAndDrag (const Control& control)
    {
        auto& c = *control.component;
        // For the pad of 254 x 254 the press is at (127, 127), and its drag of (40, -30) ends at
        // (167, 97).
        const auto centre = c.getLocalBounds().getCentre().toFloat();
        c.mouseDown (mouseEvent (c, centre, centre, false));
        c.mouseDrag (mouseEvent (c, centre + control.drag.toFloat(), centre, true));
    }

    // The size is checked after placeAt because that call is what may give the knob one. Setting
    // it afterwards keeps the position: a knob of class 1 without a face becomes 48 x 48 at (x,
    // y).
    void placeKnob (TabulaKnob& knob, float x, float y, int sizeIndex)
    {
        knob.placeAt (x, y);
        if (knob.getWidth() == 0 || knob.getHeight() == 0)
            knob.setSize (knobClassSide[sizeIndex], knobClassSide[sizeIndex]);
    }

    // Centres a knob on (cx, cy) at its own size.
    void centreKnob (TabulaKnob& knob, float cx, float cy, int sizeIndex)
    {
        // The first placement only finds out the size, which the second needs to work out the
        // corner. For an 80 wide knob centred on 292 that is x = 252. The second call goes through
        // the size fallback again, so a knob left without a size by placeAt still ends up with
        // one.
        placeKnob (knob, 0.0f, 0.0f, sizeIndex);
        placeKnob (knob, cx - (float) knob.getWidth() / 2.0f, cy - (float) knob.getHeight() / 2.0f, sizeIndex);
    }

    // Negative y is upwards in component coordinates.
    const juce::Point<int> up { 0, -30 };

    // Values 1 and 2 are the pair that the delegate's valueText joins into one text for the pad.
    // They are only stored here; the pad takes them on at the refresh in buildStage.
    std::vector<Control> buildPad (GalleryStage& stage, AssetArchive& archive)
    {
        stage.delegate.values[1] = 0.3f;
        stage.delegate.values[2] = 0.55f;
        auto& pad = stage.add (std::make_unique<TabulaXYPad>());
        pad.setup (&stage.delegate, archive, "SPEED", "DEPTH");
        pad.setBounds (23, top, 254, 254);
        return { { &pad, { 40, -30 } } };
    }

    // Both directions share the widget but differ in parameter, bounds and drag: the horizontal
    // one is dragged 40 to the right along its track, the vertical one 30 up.
    std::vector<Control> buildFader (GalleryStage& stage, AssetArchive& archive, bool horizontal)
    {
        auto& fader = stage.add (std::make_unique<TabulaSlider>());
        if (horizontal)
        {
            stage.delegate.values[3] = 0.25f;
            fader.setup (3, &stage.delegate, archive, "L/R PHASE", true);
            // The large layout lifts the caption towards the fader.
            fader.textStyle.placement = VMPlacement::Bottom;
            fader.textStyle.offset = { 0.0f, -10.0f };
            fader.setBounds (23, top, 174, 32);
            return { { &fader, { 40, 0 } } };
        }
        stage.delegate.values[4] = 0.4f;
        fader.setup (4, &stage.delegate, archive, "DECAY", false);
        fader.textStyle.placement = VMPlacement::Bottom;
        fader.setBounds (44, top, 32, 174);
        return { { &fader, up } };
    }

    std::vector<Control> buildAirKnob (GalleryStage& stage, AssetArchive& archive)
    {
        stage.delegate.values[5] = 0.3f;
        auto& knob = stage.add (std::make_unique<TabulaKnob>());
        knob.setup (&stage.delegate, archive, "AIR");
        // 36 on either side of a 48 wide knob fills the stage width of 120.
        placeKnob (knob, 36.0f, (float) top, 1);
        return { { &knob, up } };
    }

    std::vector<Control> buildKnobSizes (GalleryStage& stage, AssetArchive& archive)
    {
        struct Specimen { int parameter; const char* caption; float value; float centreX; };
        // The centres leave even gaps for widths of 32, 48, 64 and 80: the knobs span 24 to 56, 84
        // to 132, 160 to 224 and 252 to 332, always 28 apart and 24 from the edges of the 356 wide
        // stage.
        const Specimen specimens[] = {
            { 6, "XS", 0.2f, 40.0f }, { 7, "S", 0.4f, 108.0f }, { 8, "M", 0.6f, 192.0f }, { 0, "L", 0.8f, 292.0f }
        };
        std::vector<Control> controls;
        for (int size = 0; size < 4; ++size)
        {
            const auto& s = specimens[size];
            stage.delegate.values[s.parameter] = s.value;
            auto& knob = stage.add (std::make_unique<ResizeableTabulaKnob>());
            knob.setup (s.parameter, &stage.delegate, archive, s.caption);
            knob.setKnobSize (size);
            // Comes after setKnobSize, since the centring depends on the size the knob has by
            // then. The common centre line at 40 below top puts the upper edge of an 80 high knob
            // exactly at top.
            centreKnob (knob, s.centreX, (float) top + 40.0f, size);
            controls.push_back ({ &knob, up });
        }
        // The largest leads, so the tooltip goes to it.
        std::swap (controls.front(), controls.back());
        return controls;
    }

    std::vector<Control> buildEq (GalleryStage& stage, AssetArchive& archive, bool large)
    {
        // Added before the knobs, so that it lies beneath them.
        auto& plate = stage.add (std::make_unique<EQPlate>());
        plate.setup (archive);
        plate.showLines = large;
        const int plateX = 23;
        if (large)
            plate.setBounds (plateX, top, 208, 85);
        else
            plate.setBounds (plateX, top, 160, 67);

        // The knobs' places relative to the plate, as the two layouts give them.
        struct Band { int parameter; const char* caption; float value; };
        // Parameters 6 to 8 also serve the row of knob sizes; that causes no clash, because each
        // stage has a delegate of its own.
        const Band bands[] = { { 6, "LOW", 0.35f }, { 7, "MID", 0.5f }, { 8, "HIGH", 0.7f } };
        const int sizeIndex = large ? 2 : 1;
        // The steps make three knobs span the plate with gaps of 8: 2 * 72 + 64 = 208 for the
        // large layout and 2 * 56 + 48 = 160 for the small one.
        const float step = large ? 72.0f : 56.0f;
        const float down = large ? 21.0f : 19.0f;

        std::vector<Control> controls;
        for (int i = 0; i < 3; ++i)
        {
            stage.delegate.values[bands[i].parameter] = bands[i].value;
            auto& knob = stage.add (std::make_unique<ResizeableTabulaKnob>());
            knob.setup (bands[i].parameter, &stage.delegate, archive, bands[i].caption);
            knob.setKnobSize (sizeIndex);
            placeKnob (knob, (float) plateX + step * (float) i, (float) top + down, sizeIndex);
            controls.push_back ({ &knob, up });
        }
        // MID leads.
        std::swap (controls[0], controls[1]);
        return controls;
    }

    // Returns no controls, as there is nothing to press; the levels are set directly and do not
    // pass through the delegate.
    void buildMeters (GalleryStage& stage, AssetArchive& archive, float leftDb, float rightDb)
    {
        auto& meters = stage.add (std::make_unique<TabulaMeters>());
        meters.loadImages (archive);
        meters.setBounds (38, 20, 13, 135);
        meters.setLevels (leftDb, rightDb);
    }

    void showTooltipFor (GalleryStage& stage, AssetArchive& archive, const Control& control)
    {
        auto& tooltip = stage.makeTooltip (archive);
        // Must come before the press: the delegate ignores a gesture whose sender it does not
        // follow yet, and the tooltip would stay unshown. The drag that follows then updates the
        // text to the dragged value.
        stage.delegate.followWithTooltip (control.component, &tooltip);
        pressAndDrag (control);

        // The fade, step by step as its timer would run it, until fully shown.
        for (int tick = 0; tick < 20 && tooltip.alpha < 1.5f; ++tick)
            tooltip.timerCallback();
        // Stops the real timer, so that no later callback changes the state reached here before
        // the stage is painted.
        tooltip.stopTimer();
    }
}

const SubjectInfo& subjectInfo (Subject subject)
{
    // Clamped to the table, so a number outside the enum gives the nearest entry instead of
    // reading past the end.
    return infos[juce::jlimit (0, (int) std::size (infos) - 1, (int) subject)];
}

std::unique_ptr<GalleryStage> buildStage (const CellSetup& setup, AssetArchive& archive)
{
    const auto& info = subjectInfo (setup.subject);
    auto stage = std::make_unique<GalleryStage> (info.stageWidth, info.stageHeight, info.backdrop);

    // Stays empty for the meters, which makes the pressed and disabled poses do nothing for them.
    std::vector<Control> controls;
    switch (setup.subject)
    {
        case Subject::xyPad: controls = buildPad (*stage, archive); break;
        case Subject::horizontalFader: controls = buildFader (*stage, archive, true); break;
        case Subject::verticalFader: controls = buildFader (*stage, archive, false); break;
        case Subject::airKnob: controls = buildAirKnob (*stage, archive); break;
        case Subject::knobSizes: controls = buildKnobSizes (*stage, archive); break;
        case Subject::eqLarge: controls = buildEq (*stage, archive, true); break;
        case Subject::eqSmall: controls = buildEq (*stage, archive, false); break;
        case Subject::meters: buildMeters (*stage, archive, setup.leftDb, setup.rightDb); break;
    }

    // What the editor does at the end of its set-up: every control takes its
    // parameter's value.
    VMParameterComponent::refreshComponentTree (stage.get());

    // Posed after the refresh, so a drag starts from the sample value and its result is not
    // overwritten by it.
    switch (setup.pose)
    {
        case Pose::rest: break;
        case Pose::pressed:
            for (const auto& c : controls)
                pressAndDrag (c);
            break;
        case Pose::disabled:
            for (const auto& c : controls)
            {
                // Disabled before the press, so the handlers already meet a disabled control.
                c.component->setEnabled (false);
                pressAndDrag (c);
            }
            break;
        case Pose::tooltip:
            if (! controls.empty())
                showTooltipFor (*stage, archive, controls.front());
            break;
    }
    // The background is not composed yet; the caller does that with its panel picture, or paintAt
    // does it without one.
    return stage;
}

} // namespace VontaGallery
