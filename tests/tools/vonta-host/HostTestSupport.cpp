/*
 * Starts programs as child processes and turns what they leave behind (exit status, output text,
 * PNG and WAV files) into values a test can compare. runHost passes its fixed executable to
 * runProgram, which captures both output streams in temporary files and reads them back after the
 * child has ended. The string from PrivateDisplay::environment() goes into that call as an
 * environment entry, and the display must outlive the run because its destructor stops the server.
 * The readers report unusable input as a null image, a zero size or an invalid Wav.
 */
#include "HostTestSupport.h"

#include <filesystem>

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <set>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

// Declared at global scope: inside the namespace it would name a different variable,
// HostTest::environ.
extern char** environ;

namespace HostTest
{

Run runHost (const std::vector<std::string>& arguments, const juce::File& workingFolder,
             const std::vector<std::string>& environment)
{
    return runProgram (VONTA_HOST_EXECUTABLE, arguments, workingFolder.getFullPathName().toStdString(), environment);
}

Run runProgram (const std::string& executable, const std::vector<std::string>& arguments,
                const std::string& workingFolder, const std::vector<std::string>& environment)
{
    Run run;
    // Beside the system's other temporary files: the working folder's path
    // need not be one JUCE can hold.
    const juce::File outFile = juce::File::createTempFile ("stdout.txt");
    const juce::File errFile = juce::File::createTempFile ("stderr.txt");

    // argv points into these strings, so words must be complete before the first pointer is taken
    // and must live until the spawn.
    std::vector<std::string> words { executable };
    words.insert (words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back (w.data());
    argv.push_back (nullptr);

    // The parent's environment, changed entry by entry in the order given.
    auto nameOf = [] (const std::string& entry) { return entry.substr (0, entry.find ('=')); };
    std::vector<std::string> variables;
    for (char** e = environ; *e != nullptr; ++e)
        variables.emplace_back (*e);
    // An entry without '=' is all name, so "DISPLAY=:5" and "DISPLAY" both drop an inherited
    // "DISPLAY=:0", and only the first puts a value back. When a name comes twice, the later entry
    // wins.
    for (const auto& change : environment)
    {
        variables.erase (std::remove_if (variables.begin(), variables.end(),
                                         [&] (const std::string& v) { return nameOf (v) == nameOf (change); }),
                         variables.end());
        if (change.find ('=') != std::string::npos)
            variables.push_back (change);
    }
    // Pointers are taken only now, since the erasing and appending above move the strings.
    std::vector<char*> envp;
    for (auto& v : variables)
        envp.push_back (v.data());
    envp.push_back (nullptr);

    // Files rather than pipes take the output: the parent reads nothing until the child ends, and
    // a full pipe would block a child that prints a lot.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 1, outFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen (&actions, 2, errFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    // The child starts in the working folder so that relative paths resolve there.
    posix_spawn_file_actions_addchdir_np (&actions, workingFolder.c_str());
    pid_t pid = 0;
    // There is no PATH search, and the folder change comes first, so a relative executable path is
    // resolved from the working folder.
    const int spawned = posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy (&actions);
    // A failed spawn returns the defaults, with signal 0; a child that was killed has a non-zero
    // signal.
    if (spawned != 0)
        return run;

    // A hang is a failure of its own, not a test that never ends.
    const auto deadline = juce::Time::getMillisecondCounter() + 120000;
    int status = 0;
    for (;;)
    {
        // WNOHANG returns 0 while the child still runs, which lets the loop reach the deadline
        // check.
        const pid_t done = waitpid (pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR))
            break;
        // The loop goes on after the kill until waitpid collects the child, so status then shows
        // SIGKILL.
        if (juce::Time::getMillisecondCounter() > deadline)
            kill (pid, SIGKILL);
        usleep (10000);
    }
    // Each value is taken from status only if its check holds: exit code 2 gives true, 2, 0, and a
    // SIGSEGV gives false, -1, 11 on Linux.
    run.exited = WIFEXITED (status);
    run.exitCode = run.exited ? WEXITSTATUS (status) : -1;
    run.signal = WIFSIGNALED (status) ? WTERMSIG (status) : 0;
    run.out = outFile.loadFileAsString().toStdString();
    run.err = errFile.loadFileAsString().toStdString();
    outFile.deleteFile();
    errFile.deleteFile();
    return run;
}

PrivateDisplay::PrivateDisplay()
{
    // Xvfb picks a free display number itself and writes it to the pipe.
    int fds[2];
    if (pipe (fds) != 0)
        return;
    // The child inherits the write end under the same number, so the number can be passed as text.
    const std::string fd = std::to_string (fds[1]);
    std::vector<std::string> words { "Xvfb", "-displayfd", fd, "-screen", "0", "1600x1000x24", "-nolisten", "tcp" };
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back (w.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addclose (&actions, fds[0]);
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp (&child, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    // With the parent's write end closed, a server that dies early gives end of file, and the loop
    // below stops at once instead of waiting out its 20 seconds.
    close (fds[1]);
    if (spawned != 0)
    {
        close (fds[0]);
        return;
    }
    // Stored before the display number is known, so the destructor also stops a server that never
    // reported one.
    pid = child;

    std::string number;
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;
    while (juce::Time::getMillisecondCounter() < deadline)
    {
        // The short poll keeps the deadline in force while nothing arrives. The bytes "7\n" end up
        // as the name ":7".
        pollfd p { fds[0], POLLIN, 0 };
        if (poll (&p, 1, 100) <= 0)
            continue;
        char c = 0;
        if (read (fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close (fds[0]);
    if (! number.empty())
        name = ":" + number;
}

PrivateDisplay::~PrivateDisplay()
{
    if (pid > 0)
    {
        kill (pid, SIGTERM);
        int status = 0;
        // Waits until the server is really gone, and starts again when a signal interrupts the
        // wait.
        while (waitpid (pid, &status, 0) < 0 && errno == EINTR) {}
    }
}

juce::Image readPng (const juce::File& file)
{
    juce::PNGImageFormat png;
    juce::FileInputStream in (file);
    if (! in.openedOk() || ! png.canUnderstand (in))
        return {};
    // canUnderstand has consumed the first bytes, and decoding needs them again.
    in.setPosition (0);
    return png.decodeImage (in);
}

size_t countColours (const juce::Image& image)
{
    // The key includes alpha, so equal RGB at different opacity counts twice. A null image has no
    // pixels and gives 0.
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            colours.insert (image.getPixelAt (x, y).getARGB());
    return colours.size();
}

juce::Point<int> printedEditorSize (const std::string& out)
{
    juce::Point<int> size;
    for (const auto& line : juce::StringArray::fromLines (juce::String (out)))
    {
        if (! line.startsWith ("editor size: "))
            continue;
        const auto words = juce::StringArray::fromTokens (line.fromFirstOccurrenceOf ("editor size: ", false, false), " ", "");
        // "editor size: 640 x 480" splits into "640", "x" and "480". A line of another shape
        // leaves the size found earlier, and a later match replaces it.
        if (words.size() >= 3 && words[1] == "x")
            size = { words[0].getIntValue(), words[2].getIntValue() };
    }
    return size;
}

juce::File fixtureBundle()
{
    // .../HostFixture.vst3/Contents/<arch>-linux/HostFixture.so
    return juce::File (VONTA_HOST_FIXTURE_OBJECT).getParentDirectory().getParentDirectory().getParentDirectory();
}

juce::String machineFolderName()
{
    struct utsname names {};
    return (uname (&names) == 0 ? juce::String (names.machine) : juce::String ("x86_64")) + "-linux";
}

Wav readWav (const juce::File& file)
{
    Wav wav;
    juce::WavAudioFormat format;
    // The reader takes over the released stream; true has it deleted as well when no reader can be
    // made.
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return wav;

    // The format is filled in before the samples are read, so a failed read still shows it, with
    // valid left false.
    wav.sampleRate = reader->sampleRate;
    wav.bitsPerSample = reader->bitsPerSample;
    wav.floatingPoint = reader->usesFloatingPointData;
    wav.numChannels = (int) reader->numChannels;
    const int n = (int) reader->lengthInSamples;
    // At least two channels, so that channel 1 can be read below for a mono file too.
    juce::AudioBuffer<float> buffer (std::max (2, wav.numChannels), n);
    buffer.clear();
    // A WAV without samples skips the read and is still valid, with empty vectors.
    if (n > 0 && ! reader->read (&buffer, 0, n, 0, true, true))
        return wav;
    wav.left.assign (buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
    wav.right.assign (buffer.getReadPointer (1), buffer.getReadPointer (1) + n);
    wav.valid = true;
    return wav;
}

TempFolder::TempFolder()
{
    // The random number keeps test processes running at the same time out of each other's folders.
    folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                 .getNonexistentChildFile ("vonta-host-test-" + juce::String (juce::Random::getSystemRandom().nextInt64()), "");
    folder.createDirectory();
}

TempFolder::~TempFolder()
{
    // Not juce::File::deleteRecursively: JUCE makes a string of every name it
    // finds, and a test may leave names that are not UTF-8, which overrun it.
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing, which would end the
    // program from a destructor.
    std::filesystem::remove_all (folder.getFullPathName().toStdString(), ignored);
}

juce::File TempFolder::write (const juce::String& name, const juce::String& text) const
{
    const juce::File f = file (name);
    // The name may hold subfolders, such as "a/b.txt", which must exist before the file can be
    // written.
    f.getParentDirectory().createDirectory();
    f.replaceWithText (text);
    return f;
}

juce::File TempFolder::write (const juce::String& name, const juce::MemoryBlock& bytes) const
{
    const juce::File f = file (name);
    f.getParentDirectory().createDirectory();
    f.replaceWithData (bytes.getData(), bytes.getSize());
    return f;
}

juce::MemoryBlock fixtureState (float level, float tone, int notesReceived)
{
    juce::MemoryOutputStream out;
    // The length 4 leaves out the terminating NUL. Three 4-byte little-endian values follow, so
    // the state is 16 bytes, and their order is part of the format.
    out.write ("VHFX", 4);
    out.writeFloat (level);
    out.writeFloat (tone);
    out.writeInt (notesReceived);
    return out.getMemoryBlock();
}

} // namespace HostTest
