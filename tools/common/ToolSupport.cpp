#include "ToolSupport.h"

#include "presets/PlatformFiles.h"

#include <cmath>

namespace ToolSupport
{

OptionResult takePathOption (const juce::StringArray& arguments, int& i,
                             std::initializer_list<PathOption> options, juce::String& error)
{
    const auto& arg = arguments[i];
    for (const auto& o : options)
    {
        if (arg != o.flag)
            continue;
        if (o.seen)
        {
            error = juce::String (o.flag) + " given twice";
            return OptionResult::failed;
        }
        if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty() || arguments[i + 1].startsWith ("--"))
        {
            error = juce::String (o.flag) + " needs a path";
            return OptionResult::failed;
        }
        o.seen = true;
        o.target = juce::File::getCurrentWorkingDirectory().getChildFile (arguments[++i]);
        return OptionResult::taken;
    }
    return OptionResult::notThisOption;
}

bool readInputFile (const juce::File& file, juce::MemoryBlock& data, juce::String& why)
{
    if (! file.exists())
        why = "no such file";
    else if (! PlatformFiles::isRegularFile (file))
        why = "not a regular file";
    else if (file.getSize() > maximumInputFileSize)
        why = "larger than " + juce::String (maximumInputFileSize / (1024 * 1024)) + " MiB";
    else if (! file.loadFileAsData (data))
        why = "unreadable";
    else
        return true;
    return false;
}

bool readTextFile (const std::string& path, std::string& text, juce::String& why)
{
    juce::MemoryBlock data;
    if (! readInputFile (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (path)), data, why))
        return false;
    text.assign (static_cast<const char*> (data.getData()), data.getSize());
    return true;
}

bool readTextFile (const std::string& path, std::string& text)
{
    juce::String why;
    return readTextFile (path, text, why);
}

double toDecibels (float peak)
{
    return peak > 0.0f ? 20.0 * std::log10 ((double) peak) : -INFINITY;
}

} // namespace ToolSupport
