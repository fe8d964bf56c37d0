#pragma once

#include "editor/VontaAudioProcessorEditor.h"
#include "processor/VontaAudioProcessor.h"
#include "tests/processor/ProcessorTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace editortest
{
/** The data folder of one test (VONTA_DATA_ROOT) with the product folder and in
    its appdata/Assets.vma the build's archive, given bytes, or nothing. */
class DataFolder
{
public:
    enum Archive { builtArchive, noArchive, archiveBytes };

    explicit DataFolder (Archive kind = builtArchive, const juce::MemoryBlock& bytes = {},
                         bool withFactoryPresets = false);

    juce::File archiveFile() const;

private:
    ProcessorTestSupport::DataRoot root;
};

/** The bytes of the archive the build drew. */
const juce::MemoryBlock& builtArchiveBytes();

/** The processor with its output peaks in reach, as the audio thread leaves them. */
class PeakProcessor : public VontaAudioProcessor
{
public:
    void setPeaks (float left, float right)
    {
        outputPeakLeft.store (left);
        outputPeakRight.store (right);
    }

    float peakLeft() const { return outputPeakLeft.load(); }
    float peakRight() const { return outputPeakRight.load(); }
};

/** The product editor with the base's state in reach of the tests. */
class EditorPeer : public VontaAudioProcessorEditor
{
public:
    using VontaAudioProcessorEditor::VontaAudioProcessorEditor;

    using TabulaEditor::background;
    using TabulaEditor::contentHeight;
    using TabulaEditor::contentWidth;
    using TabulaEditor::controller;
    using TabulaEditor::cornerImage;
    using TabulaEditor::cornerShown;
    using TabulaEditor::logoImage;
    using TabulaEditor::logoPosition;
    using TabulaEditor::presetBarAtTop;
    using TabulaEditor::titleImage;
    using TabulaEditor::titlePlacement;
    using TabulaEditor::titleShown;
    using TabulaEditor::tooltip;
};

/** The content's children, in the order the editor adds them. */
enum Child
{
    xyPadChild = 0,
    phaseChild,
    decayChild,
    eqChild,
    lowChild,
    midChild,
    highChild,
    airChild,
    volumeChild,
    presetBarChild,
    metersChild,
    numChildren
};

/** A processor and its editor, closed the way a host closes it: the processor
    hears of the editor's end before the editor goes. */
struct OpenEditor
{
    OpenEditor();
    ~OpenEditor();

    juce::Component& content() const;
    juce::Component& child (int index) const;

    template <typename Control>
    Control& control (int index) const
    {
        return dynamic_cast<Control&> (child (index));
    }

    PeakProcessor processor;
    std::unique_ptr<EditorPeer> editor;
};

/** The editor painted into an image of its size, as a host's window shows it. */
juce::Image snapshot (juce::Component& editor);
} // namespace editortest
