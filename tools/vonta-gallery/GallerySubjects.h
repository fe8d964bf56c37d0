#pragma once

#include "GalleryStage.h"

#include <memory>

class AssetArchive;

namespace VontaGallery
{

/** What a stage shows: each of the editor's widgets, in the sizes and groups the
    editor gives them. */
enum class Subject
{
    xyPad,           // TabulaXYPad with its panel, 254 x 254
    horizontalFader, // TabulaSlider "L/R PHASE", 174 x 32
    verticalFader,   // TabulaSlider "DECAY", 32 x 174
    airKnob,         // TabulaKnob "AIR", size S
    knobSizes,       // ResizeableTabulaKnob at XS, S, M and L
    eqLarge,         // EQPlate 208 x 85 with LOW, MID and HIGH at size M, lines shown
    eqSmall,         // EQPlate 160 x 67 with the knobs at size S, lines hidden
    meters           // TabulaMeters, 13 x 135
};

/** What the stage's controls are doing. */
enum class Pose
{
    rest,     // values set, nothing pressed
    pressed,  // every control pressed and dragged, the button still down
    disabled, // every control disabled, then pressed and dragged to no effect
    tooltip   // the lead control mid-drag with its value tooltip faded in
};

struct CellSetup
{
    Subject subject = Subject::xyPad;
    Pose pose = Pose::rest;
    bool withAssets = true;  // false: drawn from an archive without entries
    float leftDb = -100.0f;  // the meters' levels
    float rightDb = -100.0f;
};

struct SubjectInfo
{
    const char* title;  // the widget's class
    const char* detail; // its size and caption
    int stageWidth;     // the stage around it, room for captions and tooltip included
    int stageHeight;
    Backdrop backdrop;  // where that stage lies in the editor
};

const SubjectInfo& subjectInfo (Subject subject);

/** Every stage keeps this band at its top free for the tooltip, which stands
    2 px above its control and is 36 px high; the controls start below it. */
constexpr int tooltipBand = 44;

/** A stage with the subject set up from archive, placed as the editor places it,
    its values pulled in as the editor's refresh does, then posed. A knob that gets
    no size from a missing face image is given its size class's size, so that its
    vector fallback shows. */
std::unique_ptr<GalleryStage> buildStage (const CellSetup& setup, AssetArchive& archive);

} // namespace VontaGallery
