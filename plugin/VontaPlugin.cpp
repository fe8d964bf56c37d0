// The plug-in module. JUCE's VST3 client supplies the module's entry points, its
// factory, component and edit controller, and asks createPluginFilter for the
// processor of each new instance; the instance's editor is the product's.

#include "editor/VontaAudioProcessorEditor.h"
#include "processor/VontaAudioProcessor.h"

namespace
{
    juce::AudioProcessorEditor* createProductEditor (VontaAudioProcessor& processor)
    {
        return new VontaAudioProcessorEditor (processor);
    }
}

// Each plug-in instance the host creates.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new VontaAudioProcessor();
    processor->setEditorFactory (&createProductEditor);
    return processor;
}
