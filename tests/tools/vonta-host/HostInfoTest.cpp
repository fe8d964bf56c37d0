// vonta-host info on the test plug-in: what the module's factory, the
// component and the edit controller declare, as a host sees them.

#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

namespace
{
    // Runs the host's info command once for the whole suite and lets every test read the same
    // output, since the tests change nothing. The result is held in static pointers, filled before
    // the first test and freed after the last.
    class HostInfo : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            // Removed when this function returns, which is early enough, as the output has been
            // captured in run by then.
            const HostTest::TempFolder folder;
            run = new HostTest::Run (HostTest::runHost ({ "info", HostTest::fixtureBundle().getFullPathName().toStdString() },
                                                        folder.get()));
            lines = new std::vector<std::string>();
            std::istringstream in (run->out);
            for (std::string line; std::getline (in, line);)
                lines->push_back (line);
        }

        static void TearDownTestSuite()
        {
            delete run;
            delete lines;
        }

        // Repeats the check before each test, so if the single run failed, every test reports the
        // cause and skips its body.
        void SetUp() override
        {
            ASSERT_TRUE (run->exited) << "signal " << run->signal;
            ASSERT_EQ (run->exitCode, 0) << run->err;
            EXPECT_EQ (run->err, "");
        }

        // Index of the first line equal to text at or after from, or -1.
        static int find (const std::string& text, int from = 0)
        {
            for (int i = from; i < (int) lines->size(); ++i)
                if ((*lines)[(size_t) i] == text)
                    return i;
            return -1;
        }

        static HostTest::Run* run;
        static std::vector<std::string>* lines;
    };

    HostTest::Run* HostInfo::run = nullptr;
    std::vector<std::string>* HostInfo::lines = nullptr;
}

TEST_F (HostInfo, ReportsTheFactoryAndEveryClass)
{
    // Each block of lines must appear in this order, the first line of a block
    // after the previous block.
    const std::vector<std::vector<std::string>> blocks = {
        { "factory:",
          "  vendor: \"Vonta Test Rig\"",
          "  url: \"https://fixture.example/host\"",
          "  email: \"fixture@example.org\"" },
        { "classes: 2" },
        { "  class 0:",
          "    name: \"HostFixture\"",
          "    category: \"Audio Module Class\"",
          "    sub-categories: \"Instrument|Synth\"",
          "    vendor: \"Vonta Test Rig\"",
          "    version: \"2.3.4\"",
          "    sdk-version: \"VST 3.7.2\"" },
        { "    cardinality: many instances" },
        { "  class 1:",
          "    name: \"HostFixture\"",
          "    category: \"Component Controller Class\"",
          "    sub-categories: \"Instrument|Synth\"",
          "    vendor: \"Vonta Test Rig\"",
          "    version: \"2.3.4\"",
          "    sdk-version: \"VST 3.7.2\"" },
        { "    cardinality: many instances" },
    };

    // The search for a block starts where the last one ended. This is what makes the two equal
    // cardinality lines count as two, one after each class; searching from the top would find the
    // first one twice.
    int at = 0;
    for (const auto& block : blocks)
    {
        const int first = find (block.front(), at);
        ASSERT_GE (first, 0) << "missing after line " << at << ": " << block.front() << "\n" << run->out;
        // Lines within a block must follow each other directly, while other lines may stand
        // between blocks.
        for (size_t k = 1; k < block.size(); ++k)
            ASSERT_EQ ((*lines)[(size_t) first + k], block[k]);
        at = first + (int) block.size();
    }
}

TEST_F (HostInfo, ReportsBusesLatencyAndTail)
{
    // No audio input; the latency and tail are the fixture's own (32 samples,
    // a quarter of a second at 44.1 kHz).
    for (const char* expected : { "buses: 2",
                                  "  audio output 0: \"Output\", 2 channels, main, active by default",
                                  "  event input 0: \"MIDI Input\", 16 channels, main, active by default",
                                  "latency: 32 samples at 44100 Hz, blocks of 512",
                                  "tail: 11025 samples at 44100 Hz" })
        EXPECT_GE (find (expected), 0) << expected << "\n" << run->out;
}

TEST_F (HostInfo, ReportsTheProgramListsTheComponentPublishes)
{
    // The framework publishes one list holding the fixture's one program, which has no name.
    const int header = find ("program lists: 1");
    ASSERT_GE (header, 0) << run->out;
    // Guards the two lines read below, header + 1 and header + 2.
    ASSERT_LT ((size_t) header + 2, lines->size());
    // The identifier may be any number, with a minus sign allowed; the rest of the line must match
    // exactly.
    EXPECT_TRUE (std::regex_match ((*lines)[(size_t) header + 1], std::regex ("  list 0: \"Factory Presets\" id -?[0-9]+, 1 program")))
        << (*lines)[(size_t) header + 1];
    EXPECT_EQ ((*lines)[(size_t) header + 2], "    program 0: \"\"");
    // If the parameters line is absent, find gives -1 and this fails too.
    EXPECT_LT (header, find ("parameters: 2083")) << "the program lists come before the parameters";
}

TEST_F (HostInfo, ListsEveryParameterInHostOrder)
{
    // The plug-in's own two, then the framework's bypass and its controller
    // parameters: 16 channels of 128 controllers, aftertouch and pitch bend.
    const int header = find ("parameters: 2083");
    ASSERT_GE (header, 0) << run->out;

    // The groups are index, name, identifier, default, value and text, in that order.
    const std::regex pattern ("  ([0-9]+): \"(.*)\" id ([0-9]+) default ([0-9.]+) value ([0-9.]+) text \"(.*)\"");
    struct Expected { int index; const char* name; const char* defaultValue; const char* text; };
    // A controller's index is 3 + channel x 130 + controller: 0|7 gives 10, and 15|129 gives 3 +
    // 1950 + 129 = 2082, the last one. The numbers are compared as text, so the count of decimals
    // matters as well.
    const Expected expected[] = {
        { 0, "Level", "0.500000", "0.5000000" },
        { 1, "Tone", "0.250000", "0.2500000" },
        { 2, "Bypass", "0.000000", "Off" },
        { 3, "MIDI CC 0|0", "0.000000", "0.0000" },
        { 10, "MIDI CC 0|7", "0.000000", "0.0000" },
        { 2082, "MIDI CC 15|129", "0.000000", "0.0000" },
    };

    std::set<std::string> ids;
    for (int i = 0; i < 2083; ++i)
    {
        // Fatal, so that a list cut short ends the test before a line past the end is read.
        ASSERT_LT ((size_t) (header + 1 + i), lines->size());
        const std::string& line = (*lines)[(size_t) (header + 1 + i)];
        std::smatch m;
        ASSERT_TRUE (std::regex_match (line, m, pattern)) << line;
        EXPECT_EQ (std::stoi (m[1]), i) << line;
        // Compares the printed digits, so the two agree to the precision shown.
        EXPECT_EQ (m[4], m[5]) << "a fresh instance holds its defaults: " << line;
        ids.insert (m[3]);
        for (const auto& e : expected)
        {
            if (e.index != i)
                continue;
            EXPECT_EQ (m[2], e.name) << line;
            EXPECT_EQ (m[4], e.defaultValue) << line;
            EXPECT_EQ (m[6], e.text) << line;
        }
    }
    // A set drops duplicates, so two parameters sharing an identifier would leave fewer than 2083.
    EXPECT_EQ (ids.size(), 2083u) << "every parameter has an identifier of its own";
    EXPECT_EQ ((size_t) (header + 1 + 2083), lines->size()) << "nothing follows the parameters";
}
