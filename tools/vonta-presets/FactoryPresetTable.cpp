/*
 * Turns the preset table into preset files in two separate steps: parse reads the text into a
 * vector of categories without touching the disk, and writeTree walks that vector and writes one
 * file per preset with the bytes from makePresetFile. parse stops at the first line that cannot be
 * used, so a later writeTree should only follow a true result. Both steps share the ordering
 * prefix: parse tests each name in the prefixed form that writeTree will give it. The limit of 99
 * per level keeps that prefix at two digits.
 */
#include "FactoryPresetTable.h"

#include "presets/PresetFileHeader.h"
#include "presets/PresetLibrary.h"
#include "presets/ProductFolders.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace FactoryPresetTable
{
    namespace
    {
        // Held without its dot, which is added wherever a file name is built.
        const char* const fileExtension = "vontapreset";
        constexpr int maximumPerLevel = 99; // two-digit ordering prefixes

        // Takes a position counted from 0: 0 gives "01_Name" and 98 gives "99_Name". Position 99
        // would give three digits, which maximumPerLevel rules out.
        juce::String prefixed (int position, const juce::String& name)
        {
            return juce::String (position + 1).paddedLeft ('0', 2) + "_" + name;
        }

        // strtof stops at the first character it cannot use, so the end must be the terminating
        // NUL: "0.5x" is refused. Empty text would pass that test and needs its own. The value is
        // overwritten even when the result is false.
        bool parseValue (const juce::String& token, float& value)
        {
            const auto text = token.toStdString();
            char* end = nullptr;
            value = std::strtof (text.c_str(), &end);
            return ! text.empty() && *end == '\0' && std::isfinite (value) && value >= 0.0f && value <= 1.0f;
        }

        // Fills preset.values in place, so after a failure the values before the bad one are
        // already set; parse then drops the preset.
        bool parseValues (const juce::String& field, Preset& preset, juce::String& problem)
        {
            // The word must match exactly: "Defaults" goes on to the number path and fails there
            // as one value.
            if (field == "defaults")
            {
                for (int i = 0; i < ParameterTable::numParameters; ++i)
                    preset.values[(size_t) i] = ParameterTable::rows[i].normalisedDefault;
                return true;
            }

            // Runs of spaces and tabs leave empty tokens behind; dropping them lets the table
            // align its columns without changing the count.
            juce::StringArray tokens;
            tokens.addTokens (field, " \t", "");
            tokens.removeEmptyStrings();

            // Must come before the loop below, which uses the token's position as index into both
            // the preset's values and the parameter rows.
            if (tokens.size() != ParameterTable::numParameters)
            {
                problem = "expected " + juce::String (ParameterTable::numParameters)
                          + " values or \"defaults\", found " + juce::String (tokens.size()) + " values";
                return false;
            }

            for (int i = 0; i < tokens.size(); ++i)
            {
                if (! parseValue (tokens[i], preset.values[(size_t) i]))
                {
                    problem = "value " + juce::String (i + 1) + " (" + ParameterTable::rows[i].name
                              + ") is not a number from 0 to 1: \"" + tokens[i] + "\"";
                    return false;
                }
            }

            return true;
        }

        // The library must show exactly the table's names, and saving must be
        // able to use them as file names.
        bool checkName (const juce::String& name, const juce::String& listedAs, const char* what, juce::String& problem)
        {
            if (name.isEmpty())
                problem = juce::String (what) + " name is empty";
            else if (! PresetLibrary::isSafePresetName (name))
                problem = juce::String (what) + " name \"" + name + "\" cannot be a file name";
            else if (listedAs != name)
                problem = juce::String (what) + " name \"" + name + "\" would be listed as \"" + listedAs + "\"";
            else
                return true;

            return false;
        }

        // The checks at the end stop at the first failure, so the problem reported is the leftmost
        // one in the line.
        bool parseLine (const juce::String& line, juce::String& categoryName, Preset& preset, juce::String& problem)
        {
            juce::StringArray fields;
            fields.addTokens (line, "|", "");
            fields.trim();

            // Exactly two bars are needed, so a name holding a bar makes a fourth field and the
            // line is refused.
            if (fields.size() != 3)
            {
                problem = "expected \"category | name | values\"";
                return false;
            }

            categoryName = fields[0];
            preset.name = fields[1];
            // The final position is not known yet, so position 0 stands for it: "01_" has the same
            // form as any prefix writeTree adds. The preset is tested with its extension because
            // it becomes a file, the category without because it becomes a folder.
            const auto categoryListedAs = PresetLibrary::makeDisplayName (prefixed (0, categoryName), false);
            const auto presetListedAs = PresetLibrary::makeDisplayName (prefixed (0, preset.name) + "." + fileExtension, false);

            return checkName (categoryName, categoryListedAs, "category", problem)
                && checkName (preset.name, presetListedAs, "preset", problem)
                && parseValues (fields[2], preset, problem);
        }

        // Adds the preset to its category, made on first appearance; the problem, if any.
        juce::String addPreset (std::vector<Category>& categories, const juce::String& categoryName, const Preset& preset)
        {
            // Category names match by exact case, whereas the presets within one are compared
            // ignoring case.
            auto category = std::find_if (categories.begin(), categories.end(),
                                          [&] (const Category& c) { return c.name == categoryName; });

            if (category == categories.end())
            {
                // Tested only when a new category is due, so a table already at 99 categories can
                // still add presets to them.
                if ((int) categories.size() == maximumPerLevel)
                    return "more than " + juce::String (maximumPerLevel) + " categories";

                // insert may move the vector's storage, so the iterator is replaced by the one it
                // returns before it is used below.
                category = categories.insert (categories.end(), Category { categoryName, {} });
            }

            // Only this category is searched; the same preset name may stand in another one.
            for (const auto& existing : category->presets)
                if (existing.name.equalsIgnoreCase (preset.name))
                    return "preset \"" + preset.name + "\" appears twice in \"" + categoryName + "\"";

            if ((int) category->presets.size() == maximumPerLevel)
                return "more than " + juce::String (maximumPerLevel) + " presets in \"" + categoryName + "\"";

            category->presets.push_back (preset);
            return {};
        }
    }

    // Starts by emptying categories. After a failure they still hold the presets from the lines
    // before the bad one, and error is written only then.
    bool parse (const juce::String& text, std::vector<Category>& categories, juce::String& error)
    {
        categories.clear();
        juce::StringArray lines;
        lines.addLines (text);

        for (int i = 0; i < lines.size(); ++i)
        {
            const auto line = lines[i].trim();

            if (line.isEmpty() || line.startsWithChar ('#'))
                continue;

            juce::String categoryName, problem;
            Preset preset;

            // addPreset returns an empty string on success, which clears the way past the test
            // below; if parseLine fails, its own problem stands.
            if (parseLine (line, categoryName, preset, problem))
                problem = addPreset (categories, categoryName, preset);

            if (problem.isNotEmpty())
            {
                // Skipped blank and comment lines are counted too, so the number is the one an
                // editor shows.
                error = "line " + juce::String (i + 1) + ": " + problem;
                return false;
            }
        }

        // A text of nothing but blank and comment lines gets here without any other error.
        if (categories.empty())
        {
            error = "the table holds no presets";
            return false;
        }

        return true;
    }

    // With nine parameters the body is 9 * 4 + 2 * 4 = 44 bytes; the header put in front makes up
    // the rest of the 60.
    juce::MemoryBlock makePresetFile (const Preset& preset)
    {
        // The preset body: the state written without the preset identity.
        juce::MemoryBlock data;

        {
            // The stream must be gone before the header is added: it grows the block ahead of the
            // data and trims it to the written size when destroyed.
            juce::MemoryOutputStream out (data, false);

            for (auto value : preset.values)
                out.writeFloat (value);

            out.writeInt (0);
            out.writeInt (0);
        }

        PresetFileHeader::prependTo (data, PresetFileHeader::currentFormatVersion);
        return data;
    }

    // Stops at the first failure and leaves what it has written so far. Files already in the
    // folder under other names are not removed.
    bool writeTree (const std::vector<Category>& categories, const juce::File& factoryFolder, juce::String& error)
    {
        for (size_t c = 0; c < categories.size(); ++c)
        {
            // The prefix comes from the place in the vector, so reordering table lines can rename
            // folders and files.
            const auto folder = factoryFolder.getChildFile (prefixed ((int) c, categories[c].name));

            if (! folder.createDirectory())
            {
                error = "cannot create " + folder.getFullPathName();
                return false;
            }

            for (size_t p = 0; p < categories[c].presets.size(); ++p)
            {
                const auto& preset = categories[c].presets[p];
                const auto file = folder.getChildFile (prefixed ((int) p, preset.name) + "." + fileExtension);

                if (! ProductFolders::replaceFileContents (file, makePresetFile (preset)))
                {
                    error = "cannot write " + file.getFullPathName();
                    return false;
                }
            }
        }

        return true;
    }
}
