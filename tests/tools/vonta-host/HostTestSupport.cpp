#include "HostTestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace HostTest
{

Run runHost (const std::vector<std::string>& arguments, const juce::File& workingFolder)
{
    Run run;
    const juce::File outFile = workingFolder.getNonexistentChildFile ("stdout", ".txt");
    const juce::File errFile = workingFolder.getNonexistentChildFile ("stderr", ".txt");

    std::vector<std::string> words { VONTA_HOST_EXECUTABLE };
    words.insert (words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back (w.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 1, outFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen (&actions, 2, errFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    // The child starts in the working folder so that relative paths resolve there.
    posix_spawn_file_actions_addchdir_np (&actions, workingFolder.getFullPathName().toRawUTF8());
    pid_t pid = 0;
    const int spawned = posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    if (spawned != 0)
        return run;

    int status = 0;
    while (waitpid (pid, &status, 0) < 0 && errno == EINTR) {}
    run.exited = WIFEXITED (status);
    run.exitCode = run.exited ? WEXITSTATUS (status) : -1;
    run.signal = WIFSIGNALED (status) ? WTERMSIG (status) : 0;
    run.out = outFile.loadFileAsString().toStdString();
    run.err = errFile.loadFileAsString().toStdString();
    outFile.deleteFile();
    errFile.deleteFile();
    return run;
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
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return wav;

    wav.sampleRate = reader->sampleRate;
    wav.bitsPerSample = reader->bitsPerSample;
    wav.floatingPoint = reader->usesFloatingPointData;
    wav.numChannels = (int) reader->numChannels;
    const int n = (int) reader->lengthInSamples;
    juce::AudioBuffer<float> buffer (std::max (2, wav.numChannels), n);
    buffer.clear();
    if (n > 0 && ! reader->read (&buffer, 0, n, 0, true, true))
        return wav;
    wav.left.assign (buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
    wav.right.assign (buffer.getReadPointer (1), buffer.getReadPointer (1) + n);
    wav.valid = true;
    return wav;
}

TempFolder::TempFolder()
{
    folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                 .getNonexistentChildFile ("vonta-host-test-" + juce::String (juce::Random::getSystemRandom().nextInt64()), "");
    folder.createDirectory();
}

TempFolder::~TempFolder()
{
    folder.deleteRecursively();
}

juce::File TempFolder::write (const juce::String& name, const juce::String& text) const
{
    const juce::File f = file (name);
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
    out.write ("VHFX", 4);
    out.writeFloat (level);
    out.writeFloat (tone);
    out.writeInt (notesReceived);
    return out.getMemoryBlock();
}

} // namespace HostTest
