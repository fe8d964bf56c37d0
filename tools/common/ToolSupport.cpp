#include "ToolSupport.h"

#include <cmath>
#include <fstream>
#include <sstream>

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

bool readTextFile (const std::string& path, std::string& text)
{
    if (! juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (path)).existsAsFile())
        return false;
    std::ifstream in (path, std::ios::binary);
    if (! in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return ! in.bad();
}

double toDecibels (float peak)
{
    return peak > 0.0f ? 20.0 * std::log10 ((double) peak) : -INFINITY;
}

} // namespace ToolSupport
