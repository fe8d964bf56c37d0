#pragma once

#include <cstddef>

/**
    True when the bytes are a PNG or a JPEG that decodes from start to end, with
    neither side above 16384 pixels. JUCE's own PNG and JPEG readers, as Debian
    builds them, return from their error handlers where the libraries expect them
    not to, so damaged bytes bring the host down: only bytes that passed this check
    are handed to them. Anything else (GIF included, whose reader overruns its
    buffers) counts as no image.
*/
bool isDecodableImageData (const void* data, size_t size);
