#pragma once

// Frequency in hertz of each MIDI note 0 to 127, equal temperament at A4 = 440 Hz.
extern const double NoteFrequencyTable[128];
