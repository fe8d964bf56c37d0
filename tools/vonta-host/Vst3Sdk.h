#pragma once

// The VST3 SDK's interface headers, as JUCE's own hosting includes them. The
// interface identifiers and the SDK's helper sources are compiled into vonta_juce.
#include <juce_core/juce_core.h>

#ifndef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY
 #define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#endif
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#include <pluginterfaces/base/smartpointer.h>
