/*
 * Turns a command line into files and flags, and reads input files under a size limit.
 * readPathOptions walks the arguments and hands each to takePathOption, which writes straight into
 * the caller's variables. File reading goes through one verdict function, judge, fed by stat on
 * the path and then by fstat on the opened descriptor. commandLineIsText works on the raw argv and
 * has to pass before arguments become JUCE strings. Failures come back as a return value plus a
 * message in error.
 */
#include "ToolSupport.h"

#include "presets/PlatformFiles.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ToolSupport
{
namespace
{
    enum class OptionResult
    {
        notThisOption, // arguments[i] is none of the options
        taken,         // the option and its path were read; i is on the path
        failed         // given twice or without a path; error says which
    };

    // On success i moves on to the path, so the caller's loop increment steps past both. With
    // "--out a.bin" at 0 and 1, i becomes 1 here and the loop goes on at 2.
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
            // A following "--" word counts as a missing path, so "--out --help" fails instead of
            // showing help. A single dash is accepted as the start of a path.
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty() || arguments[i + 1].startsWith ("--"))
            {
                error = juce::String (o.flag) + " needs a path";
                return OptionResult::failed;
            }
            // The option is const, but seen and target are references, so these writes reach the
            // caller. seen must start false, or the first use is reported as a repeat.
            o.seen = true;
            o.target = juce::File::getCurrentWorkingDirectory().getChildFile (arguments[++i]);
            return OptionResult::taken;
        }
        return OptionResult::notThisOption;
    }
}

bool readPathOptions (const juce::StringArray& arguments, std::initializer_list<PathOption> options,
                      bool& showHelp, juce::String& error)
{
    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& arg = arguments[i];
        if (arg == "--help" || arg == "-h")
        {
            // Returns before the check for required options, so help works on its own. An error in
            // an earlier argument still wins.
            showHelp = true;
            return true;
        }

        const auto taken = takePathOption (arguments, i, options, error);
        if (taken == OptionResult::failed)
            return false;
        if (taken == OptionResult::notThisOption)
        {
            error = "unknown argument: " + arg;
            return false;
        }
    }
    for (const auto& o : options)
        if (o.required && ! o.seen)
        {
            error = juce::String (o.flag) + " is required";
            return false;
        }
    return true;
}

namespace
{
    juce::String kindOf (mode_t mode)
    {
        if (S_ISDIR (mode))
            return "a folder";
        if (S_ISFIFO (mode))
            return "a FIFO";
        if (S_ISCHR (mode) || S_ISBLK (mode))
            return "a device";
        if (S_ISSOCK (mode))
            return "a socket";
        return "not a plain file";
    }

    // The verdict on what stat says of a path.
    InputFile judge (const struct stat& info, juce::int64 maximumSize, juce::String& error)
    {
        if (! S_ISREG (info.st_mode))
        {
            error = "it is " + kindOf (info.st_mode) + ", not a regular file";
            return InputFile::refused;
        }
        // A file of exactly maximumSize bytes passes.
        if ((juce::int64) info.st_size > maximumSize)
        {
            error = "it is larger than " + juce::String (maximumSize) + " bytes, the most this program reads";
            return InputFile::refused;
        }
        return InputFile::read;
    }

    InputFile statPath (const juce::File& file, juce::int64 maximumSize, juce::String& error)
    {
        struct stat info {};
        if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        {
            // ENOTDIR means that a parent in the path is not a folder, so nothing can exist there
            // either.
            const bool missing = errno == ENOENT || errno == ENOTDIR;
            error = missing ? juce::String ("no such file") : juce::String (std::strerror (errno));
            return missing ? InputFile::missing : InputFile::unreadable;
        }
        return judge (info, maximumSize, error);
    }
}

InputFile checkInputFile (const juce::File& file, juce::int64 maximumSize, juce::String& error)
{
    // stat does not need read permission on the file itself, so a verdict of read does not promise
    // that opening it will succeed.
    return statPath (file, maximumSize, error);
}

InputFile readInputFile (const juce::File& file, juce::int64 maximumSize, juce::MemoryBlock& bytes, juce::String& error)
{
    // Judged before opening, so that nothing but a regular file is ever opened;
    // and again on what was opened, in case the path changed in between.
    const auto verdict = statPath (file, maximumSize, error);
    if (verdict != InputFile::read)
        return verdict;

    // O_NONBLOCK keeps the open from waiting if a FIFO has taken the path since the first check,
    // and O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
    {
        error = std::strerror (errno);
        return errno == ENOENT ? InputFile::missing : InputFile::unreadable;
    }

    struct stat info {};
    InputFile result = ::fstat (fd, &info) == 0 ? judge (info, maximumSize, error) : InputFile::unreadable;
    // judge never returns unreadable, so that value means fstat failed and errno is its own.
    if (result == InputFile::unreadable)
        error = std::strerror (errno);

    if (result == InputFile::read)
    {
        // A file that grows while it is read still stops at the limit.
        juce::MemoryOutputStream out (bytes, false);
        char buffer[65536];
        for (;;)
        {
            const ssize_t n = ::read (fd, buffer, sizeof (buffer));
            // A signal interrupted the read before any data arrived; trying again loses nothing.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
            {
                error = std::strerror (errno);
                result = InputFile::unreadable;
                break;
            }
            if (n == 0)
                break;
            // Tested before the write, so bytes never holds more than the limit. With a limit of
            // 100000, reads of 65536 and 34464 pass, and one further byte is refused.
            if ((juce::int64) out.getDataSize() + n > maximumSize)
            {
                error = "it is larger than " + juce::String (maximumSize) + " bytes, the most this program reads";
                result = InputFile::refused;
                break;
            }
            out.write (buffer, (size_t) n);
        }
        out.flush();
    }
    ::close (fd);
    // Done after the stream's scope has ended, since the stream still writes to the block's size
    // when destroyed. A partial read is thus never handed back.
    if (result != InputFile::read)
        bytes.reset();
    return result;
}

bool readTextFile (const std::string& path, std::string& text, juce::String& error)
{
    juce::MemoryBlock bytes;
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (path));
    if (readInputFile (file, maximumInputFileSize, bytes, error) != InputFile::read)
        return false;
    // Copied by length, so NUL bytes inside the file are kept.
    text.assign (static_cast<const char*> (bytes.getData()), bytes.getSize());
    return true;
}

double toDecibels (float peak)
{
    // 1.0 gives 0 dB and 0.5 about -6.02. Negative peaks and NaN fail the comparison too and give
    // minus infinity.
    return peak > 0.0f ? 20.0 * std::log10 ((double) peak) : -INFINITY;
}

bool commandLineIsText (int argc, const char* const* argv, std::string& error)
{
    // Starts at 1 to skip the program name, so the number in the message counts from the first
    // real argument.
    for (int i = 1; i < argc; ++i)
    {
        if (! PlatformFiles::isValidText (argv[i]))
        {
            error = "argument " + std::to_string (i) + " is not valid UTF-8 text";
            return false;
        }
    }

    // A working folder that is gone leaves relative paths to the file system's
    // root in JUCE: no better than one that is not text.
    if (! PlatformFiles::workingFolder())
    {
        error = "the working folder is gone or its path is not valid UTF-8 text";
        return false;
    }

    return true;
}
} // namespace ToolSupport
