#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// Paths that name something other than a regular file of a sane size: inputs a
// program must refuse at once, never wait on or read without end.
namespace OddInputs
{
    struct Input
    {
        std::string what;
        juce::File path;
        const char* reason; // part of the program's message
    };

    // Made in folder (which must exist): a FIFO nobody writes to, a folder, a link
    // to /dev/zero, and a sparse regular file of tooLarge bytes.
    inline std::vector<Input> make (const juce::File& folder, juce::int64 tooLarge)
    {
        const auto fifo = folder.getChildFile ("fifo");
        const auto subfolder = folder.getChildFile ("folder");
        const auto zero = folder.getChildFile ("zero");
        const auto large = folder.getChildFile ("large");
        ::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600);
        subfolder.createDirectory();
        ::symlink ("/dev/zero", zero.getFullPathName().toRawUTF8());
        large.create();
        ::truncate (large.getFullPathName().toRawUTF8(), (off_t) tooLarge);
        return { { "a FIFO", fifo, "it is a FIFO, not a regular file" },
                 { "a folder", subfolder, "it is a folder, not a regular file" },
                 { "a link to /dev/zero", zero, "it is a device, not a regular file" },
                 { "a file over the size limit", large, "it is larger than " } };
    }
}
