// The plug-in module. JUCE's VST3 client supplies the module's entry points, its
// factory, component and edit controller, and asks createPluginFilter (in the
// processor library) for the processor of each new instance.

#include "processor/VontaAudioProcessor.h"
