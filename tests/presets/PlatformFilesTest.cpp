#include "PresetTestSupport.h"

using namespace PresetTestSupport;

//==============================================================================
// Bytes from outside as text

// Well-formed UTF-8 and nothing else: at every boundary of the lead bytes'
// ranges, and with the sequences JUCE's own check lets through (overlong
// forms, surrogates), which its strings copy at one length and count at
// another, or decode into other characters.
TEST (PlatformFilesText, TellsWellFormedUtf8FromEverythingElse)
{
    struct Case
    {
        const char* bytes;
        bool valid;
        const char* shown; // as a message shows it
    };

    const Case cases[] = {
        { "", true, "" },
        { "Plain ASCII ~!", true, "Plain ASCII ~!" },
        { "\x7f", true, "\x7f" },
        { "\xc2\x80 \xdf\xbf", true, "\xc2\x80 \xdf\xbf" },
        { "\xe0\xa0\x80 \xed\x9f\xbf \xee\x80\x80 \xef\xbf\xbf", true, "\xe0\xa0\x80 \xed\x9f\xbf \xee\x80\x80 \xef\xbf\xbf" },
        { "\xf0\x90\x80\x80 \xf4\x8f\xbf\xbf", true, "\xf0\x90\x80\x80 \xf4\x8f\xbf\xbf" },
        { "Voil\xe0", false, "Voil\xef\xbf\xbd" },                 // a lead byte cut off by the end
        { "Caf\xe9.x", false, "Caf\xef\xbf\xbd.x" },               // and by an ASCII byte
        { "\x80", false, "\xef\xbf\xbd" },                         // a stray continuation byte
        { "\xff\xfe", false, "\xef\xbf\xbd\xef\xbf\xbd" },
        { "\xc0\xaf", false, "\xef\xbf\xbd\xef\xbf\xbd" },         // overlong "/"
        { "\xc1\xbf", false, "\xef\xbf\xbd\xef\xbf\xbd" },
        { "\xe0\x9f\xbf", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" }, // overlong three bytes
        { "\xf0\x8f\xbf\xbf", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
        { "\xed\xa0\x80", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" }, // a surrogate
        { "\xf4\x90\x80\x80", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" }, // above U+10FFFF
        { "\xf5\x80\x80\x80", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
        { "a\xe2\x82z", false, "a\xef\xbf\xbd\xef\xbf\xbdz" },     // three bytes cut short
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (shownName (c.bytes));
        EXPECT_EQ (PlatformFiles::isValidText (c.bytes), c.valid);
        EXPECT_EQ (PlatformFiles::textFrom (c.bytes).has_value(), c.valid);
        EXPECT_EQ (PlatformFiles::displayText (c.bytes), juce::String::fromUTF8 (c.shown));

        if (c.valid)
            EXPECT_EQ (PlatformFiles::textFrom (c.bytes)->toStdString(), c.bytes);
    }
}
