// vonta-presets: turns the factory preset table into the tree of preset files
// that the product folder's "Factory Presets" holds.

#include "FactoryPresetTable.h"
#include "ToolSupport.h"

#include <iostream>

namespace
{
    const char* usage =
        "usage: vonta-presets --table FILE --out FOLDER\n"
        "  --table FILE   the factory preset table (category | name | nine values)\n"
        "  --out FOLDER   the \"Factory Presets\" folder to fill; created when missing\n";

    // Returns the exit code as well as printing, so a caller can report and leave main in one
    // statement, return fail (...).
    int fail (const juce::String& message)
    {
        std::cerr << "vonta-presets: " << message << "\n";
        return 2;
    }
}

// Options are read first, then the whole table is read and parsed, and only then is the tree
// written, so a malformed table stops the run before writeTree is called.
int main (int argc, char** argv)
{
    std::string notText;
    if (! ToolSupport::commandLineIsText (argc, argv, notText))
    {
        std::cerr << "vonta-presets: " << notText << "\n";
        return ToolSupport::badInputExitCode;
    }

    juce::String tablePath, outPath;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        // Tested before the check for a value, because help takes none and may be the last
        // argument.
        if (arg == "--help" || arg == "-h")
        {
            std::cout << usage;
            return 0;
        }

        if (i + 1 >= argc)
            return fail ("missing value after " + arg + "\n" + usage);

        // The increment consumes the value, so the loop's own step lands on the next option: with
        // "--table a --out b", i goes from 1 to 2 here and to 3 in the loop. A repeated option
        // keeps its last value.
        const juce::String value (argv[++i]);

        if (arg == "--table")
            tablePath = value;
        else if (arg == "--out")
            outPath = value;
        else
            return fail ("unknown option " + arg + "\n" + usage);
    }

    // An option given an empty value counts as missing too, since only the resulting strings are
    // tested.
    if (tablePath.isEmpty() || outPath.isEmpty())
        return fail (juce::String ("both --table and --out are needed\n") + usage);

    // getChildFile returns an absolute path as it is, so both options accept relative and absolute
    // paths.
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto tableFile = cwd.getChildFile (tablePath);

    juce::MemoryBlock table;
    juce::String error;

    if (ToolSupport::readInputFile (tableFile, ToolSupport::maximumInputFileSize, table, error) != ToolSupport::InputFile::read)
        return fail ("cannot read the table " + tableFile.getFullPathName() + ": " + error);

    std::vector<FactoryPresetTable::Category> categories;

    if (! FactoryPresetTable::parse (juce::String::createStringFromData (table.getData(), (int) table.getSize()), categories, error))
        return fail (tableFile.getFileName() + ", " + error);

    if (! FactoryPresetTable::writeTree (categories, cwd.getChildFile (outPath), error))
        return fail (error);

    return 0;
}
