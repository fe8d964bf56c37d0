/*
 * Keeps a list of categories and their presets in step with the files on disk, and a separate copy
 * of the preset that is current. The constructor scans at once; saving and deleting change the
 * disk first and then rescan the user category, so entries come from files that were read and
 * checked, not from the request. Selection and stepping go through index checks and copy an entry
 * into the current preset, which later scans find again by category and name. Data from a listed
 * file or an import passes one acceptance test before its header is cut off.
 */
#include "presets/PresetLibrary.h"

#include "presets/PresetFileHeader.h"

namespace
{
    const char* const productName = "Vonta";

    PresetEntry makePlaceholder (const juce::String& name)
    {
        // The valid flag stays false, so callers can tell this entry from a listed preset whatever
        // its name says.
        PresetEntry entry;
        entry.name = name;
        return entry;
    }

    bool startsWithMagic (const juce::MemoryBlock& data)
    {
        // The size test must come first, because littleEndianInt reads four bytes without knowing
        // where the block ends.
        return data.getSize() >= 4
            && juce::ByteOrder::littleEndianInt (data.getData()) == PresetFileHeader::expectedMagic;
    }
}

PresetLibrary::PresetLibrary (const juce::String& extension, int legacySize, const juce::String& applicationGroupId)
    : formatVersion (PresetFileHeader::currentFormatVersion),
      fileExtension (extension),
      legacyPresetSize (legacySize),
      folders (productName, applicationGroupId),
      factoryFolderName ("Factory Presets"),
      userFolderName ("User Presets")
{
    // Runs in the body because the scan needs the folder names and folders, which are all
    // initialised by then.
    rescan();
}

PresetLibrary::~PresetLibrary() = default;

//==============================================================================
void PresetLibrary::rescan()
{
    categories.clear();
    // Cleared before the scan, so that scanCategory's match by name cannot carry the old preset
    // into the rebuilt list.
    currentPreset.isValid = false;
    currentPreset.name = "missing preset";

    juce::File factoryFolder;

    if (folders.locateInFactoryFolder (factoryFolderName, factoryFolder))
    {
        // Every sub-folder is a category, hidden and empty ones too.
        for (const auto& folder : folders.listFolder (factoryFolder, juce::File::findDirectories, "*"))
        {
            PresetCategory category;
            category.isUserCategory = false;
            category.displayName = makeDisplayName (folder.getFileName(), false);
            category.folderName = folder.getFileName();
            // The size before the add is the position the category gets: with two categories
            // present, the third takes index 2.
            category.index = categories.size();
            // Added before it is scanned, since scanCategory fills the element stored in the
            // array; this local copy stays without presets.
            categories.add (category);
            scanCategory (category.index);
        }
    }

    // The user category exists even when its folder does not.
    PresetCategory user;
    user.isUserCategory = true;
    user.displayName = userFolderName;
    user.folderName = userFolderName;
    user.index = categories.size();
    categories.add (user);
    scanCategory (user.index);
}

bool PresetLibrary::scanCategory (int categoryIndex)
{
    if (! categoryExists (categoryIndex))
        return false;

    // The reference stays good for the whole scan because nothing below adds to or removes from
    // categories.
    auto& category = categories.getReference (categoryIndex);
    juce::File folder;
    const bool found = category.isUserCategory
                           ? folders.locateInUserFolder (category.folderName, folder)
                           : folders.locateInFactoryFolder (factoryFolderName + "/" + category.folderName, folder);

    if (! found)
        return false;

    // Emptied only after the folder was found, so an unreachable folder does not wipe the list.
    category.presets.clear();

    for (const auto& file : folders.listFolder (folder, juce::File::findFiles, "*." + fileExtension))
    {
        // Reads the whole file, so a scan costs as much as loading every preset in the folder. A
        // refused file takes no index: with files A, a broken B and C, the entries are A at 0 and
        // C at 1.
        if (! isValidPresetFile (file))
            continue;

        PresetEntry entry;
        entry.isValid = true;
        entry.name = makeDisplayName (file.getFileName(), category.isUserCategory);
        entry.index = category.presets.size();
        entry.categoryIndex = categoryIndex;
        entry.isUserPreset = category.isUserCategory;
        entry.filePath = file.getFullPathName();
        category.presets.add (entry);

        // Keeps a valid current preset on its file when the indices move; with
        // two equal names the later file wins.
        if (currentPreset.isValid && currentPreset.categoryIndex == categoryIndex && currentPreset.name == entry.name)
            currentPreset = entry;
    }

    return true;
}

// Splits at every separator and joins what is left with the same one, so only the first "_" and
// the last "." have an effect. With keepWhole false, "01_Warm_Pad.v2.vontapreset" becomes
// "Warm_Pad.v2". Folder names lose their last dotted part too: "02_Vol.2" is shown as "Vol".
juce::String PresetLibrary::makeDisplayName (juce::String name, bool keepWhole)
{
    auto working = name;

    if (! keepWhole)
    {
        // Everything after the ordering prefix, which ends at the first "_".
        juce::StringArray parts;
        parts.addTokens (name, "_", "");

        if (parts.size() < 2)
            return "Unknown name";

        parts.remove (0);
        working = parts.joinIntoString ("_");
    }

    juce::StringArray parts;
    parts.addTokens (working, ".", "");

    if (parts.size() < 2)
        return working;

    parts.remove (parts.size() - 1);
    return parts.joinIntoString (".");
}

juce::Array<PresetCategory> PresetLibrary::getCategories() const
{
    return categories;
}

PresetEntry PresetLibrary::getCurrentPreset() const
{
    return currentPreset;
}

bool PresetLibrary::setCurrentPreset (int categoryIndex, int presetIndex)
{
    // Checked before anything is assigned, so a refused index leaves the current preset alone; the
    // step methods rely on this.
    if (! isValidPresetIndex (categoryIndex, presetIndex))
        return false;

    currentPreset = categories.getReference (categoryIndex).presets[presetIndex];
    return true;
}

bool PresetLibrary::setCurrentPresetByName (juce::String categoryName, juce::String presetName)
{
    // Display names may repeat: a matching category without the preset does not
    // end the search.
    for (const auto& category : categories)
    {
        if (category.displayName != categoryName)
            continue;

        for (const auto& entry : category.presets)
        {
            if (entry.name == presetName)
            {
                currentPreset = entry;
                return true;
            }
        }
    }

    currentPreset.isValid = false;
    currentPreset.name = presetName;
    return false;
}

void PresetLibrary::invalidateCurrentPreset()
{
    currentPreset.isValid = false;
}

bool PresetLibrary::setCurrentPresetByHashes (int categoryHash, int presetHash)
{
    // Points into the stored categories, which nothing changes before setCurrentPreset copies the
    // entry.
    const PresetEntry* match = nullptr;
    int matches = 0;

    for (const auto& category : categories)
    {
        if (category.displayName.hashCode() != categoryHash)
            continue;

        for (const auto& entry : category.presets)
        {
            if (entry.name.hashCode() == presetHash)
            {
                if (match == nullptr)
                    match = &entry;

                // The search goes on after the first match, across all categories, because only
                // the full count shows whether the hashes are ambiguous.
                ++matches;
            }
        }
    }

    // The count is tested first, so match is never null when it is dereferenced.
    return matches == 1 && setCurrentPreset (match->categoryIndex, match->index);
}

//==============================================================================
void PresetLibrary::addPresetHeader (juce::MemoryBlock& data) const
{
    PresetFileHeader::prependTo (data, formatVersion);
}

bool PresetLibrary::isValidPresetFile (juce::File file) const
{
    const auto data = folders.loadFile (file.getFullPathName());
    return data != nullptr && isAcceptedPresetData (*data);
}

std::unique_ptr<juce::MemoryBlock> PresetLibrary::readPresetFile (int categoryIndex, int presetIndex) const
{
    if (! isValidPresetIndex (categoryIndex, presetIndex))
        return nullptr;

    // Reads the disk again on each call, using the path noted at the last scan; the bytes still
    // carry their header, if they have one.
    return folders.loadFile (categories.getReference (categoryIndex).presets[presetIndex].filePath);
}

std::unique_ptr<juce::MemoryBlock> PresetLibrary::loadPresetData (int categoryIndex, int presetIndex) const
{
    // The file may have changed since it was listed, so bodyOf tests it again; it also passes on
    // the null of a bad index or a failed read.
    return bodyOf (readPresetFile (categoryIndex, presetIndex));
}

std::unique_ptr<juce::MemoryBlock> PresetLibrary::checkImportedData (const void* data, int size) const
{
    // The sign is tested before the cast, since a negative int would become an enormous size_t. A
    // null pointer with size 0 gets through here, but its empty block is then refused for having
    // fewer than four bytes.
    if (size < 0 || size > ProductFolders::maximumFileSize || (data == nullptr && size > 0))
        return nullptr;

    return bodyOf (std::make_unique<juce::MemoryBlock> (data, (size_t) size));
}

bool PresetLibrary::isAcceptedPresetData (const juce::MemoryBlock& data) const
{
    const auto n = (juce::uint64) data.getSize();

    if (n < 4)
        return false;

    // Data without the magic counts as headerless: with a legacy size of 100, only blocks of
    // exactly 100 bytes pass. A negative size other than -1 becomes a huge unsigned number and
    // matches nothing.
    if (! startsWithMagic (data))
        return legacyPresetSize == -1 || n == (juce::uint64) (juce::int64) legacyPresetSize;

    // A header needs at least one byte of body behind it, so 17 bytes is the smallest block
    // accepted with a header.
    if (n < PresetFileHeader::size + 1)
        return false;

    const auto header = PresetFileHeader::readFrom (data.getData());
    // The stored length must equal the real one, which catches cut or extended files: a 200-byte
    // body gives 216, and a file of 215 bytes is refused. The format version plays no part.
    return header.productTag == PresetFileHeader::expectedProductTag && (juce::uint64) header.totalLength == n;
}

void PresetLibrary::takeBody (juce::MemoryBlock& acceptedData)
{
    // Call this only on accepted data: there the magic guarantees 17 bytes or more, so the cut
    // leaves a body. Headerless data is already a body and stays as it is.
    if (startsWithMagic (acceptedData))
        acceptedData.removeSection (0, PresetFileHeader::size);
}

std::unique_ptr<juce::MemoryBlock> PresetLibrary::bodyOf (std::unique_ptr<juce::MemoryBlock> data) const
{
    if (data == nullptr || ! isAcceptedPresetData (*data))
        return nullptr;

    takeBody (*data);
    return data;
}

//==============================================================================
bool PresetLibrary::hasNextPreset() const
{
    if (! currentPreset.isValid)
        return false;

    const int last = categories.size() - 1;
    const int category = currentPreset.categoryIndex;
    const int preset = currentPreset.index;

    // Nothing follows the last preset of the last category. For an empty last category the limit
    // is -1, so any index counts as the end.
    if (category >= last && preset >= sizeOf (last) - 1)
        return false;

    // Only the last category, the user category, is looked at for being empty.
    if (category == last - 1)
        return preset < sizeOf (category) - 1 || sizeOf (last) >= 1;

    return true;
}

bool PresetLibrary::hasPreviousPreset() const
{
    return currentPreset.isValid && (currentPreset.categoryIndex > 0 || currentPreset.index > 0);
}

// The "error" entry is only returned, never stored, so the current preset survives a step that is
// not possible.
PresetEntry PresetLibrary::stepToNextPreset()
{
    if (! hasNextPreset())
        return makePlaceholder ("error");

    const int category = currentPreset.categoryIndex;
    const int preset = currentPreset.index;

    // Fails, leaving the current preset where it is, in front of an empty category.
    if (preset == sizeOf (category) - 1)
        setCurrentPreset (category + 1, 0);
    else
        setCurrentPreset (category, preset + 1);

    return currentPreset;
}

PresetEntry PresetLibrary::stepToPreviousPreset()
{
    if (! hasPreviousPreset())
        return makePlaceholder ("error");

    const int category = currentPreset.categoryIndex;
    const int preset = currentPreset.index;

    if (preset != 0)
        setCurrentPreset (category, preset - 1);
    else
        setCurrentPreset (category - 1, sizeOf (category - 1) - 1);

    return currentPreset;
}

int PresetLibrary::getUserCategoryIndex() const
{
    for (const auto& category : categories)
        if (category.isUserCategory)
            return category.index;

    return -1;
}

bool PresetLibrary::deletePreset (int categoryIndex, int presetIndex)
{
    if (! isUserCategoryIndex (categoryIndex))
        return false;

    // Before the range test and whatever the outcome: the preset the user asked
    // to remove is no longer one to save over.
    if (categoryIndex == currentPreset.categoryIndex && presetIndex == currentPreset.index)
        currentPreset.isValid = false;

    if (! isValidPresetIndex (categoryIndex, presetIndex))
        return false;

    // The path is taken out before the rescan, which rebuilds the entries and renumbers those
    // behind the deleted one.
    const juce::File file (categories.getReference (categoryIndex).presets[presetIndex].filePath);

    if (! file.deleteFile())
        return false;

    // Rescanned only after a successful delete; a current preset further down the list gets its
    // new index here.
    scanCategory (categoryIndex);
    return true;
}

bool PresetLibrary::isSafePresetName (const juce::String& name)
{
    // The characters are those Windows refuses in file names, which include both
    // separators and the drive colon: without a separator the name is one file
    // name in the folder, dots and a leading "~" included (the file's path is
    // joined, never resolved).
    const juce::String forbidden ("<>:\"/\\|?*");

    for (auto t = name.getCharPointer(); ! t.isEmpty();)
    {
        const auto c = t.getAndAdvance();

        if (c < 0x20 || (c >= 0x7f && c <= 0x9f) || forbidden.containsChar (c))
            return false;
    }

    // Windows opens a device for these names whatever follows the first dot, and
    // ignores blanks in front of it.
    static const char* const deviceNames[] = {
        "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$",
        "COM0", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9",
        "LPT0", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"
    };

    // The part before the first dot decides, without trailing blanks: "nul .v2" gives "nul" and is
    // refused, while "null" passes.
    const auto stem = name.upToFirstOccurrenceOf (".", false, false).trimCharactersAtEnd (" ");

    for (auto* device : deviceNames)
        if (stem.equalsIgnoreCase (device))
            return false;

    // COM and LPT with a superscript one, two or three are devices too.
    if (stem.length() == 4 && (stem.startsWithIgnoreCase ("COM") || stem.startsWithIgnoreCase ("LPT"))
        && juce::String (juce::CharPointer_UTF8 ("\xc2\xb9\xc2\xb2\xc2\xb3")).containsChar (stem[3]))
        return false;

    return true;
}

juce::String PresetLibrary::userFileNameFor (const juce::String& name) const
{
    // makeDisplayName with keepWhole undoes this by dropping only the last extension, so "Pad 1.2"
    // comes back as "Pad 1.2" after a scan. savePreset needs that to find its file by name.
    return name + "." + fileExtension;
}

bool PresetLibrary::canSaveAs (const juce::String& name) const
{
    return isSafePresetName (name) && folders.canHoldFile (userFolderName, userFileNameFor (name));
}

bool PresetLibrary::userPresetFileExists (const juce::String& name) const
{
    return folders.fileExists (userFolderName, userFileNameFor (name));
}

bool PresetLibrary::savePreset (juce::MemoryBlock& state, juce::String name, int categoryIndex)
{
    // Both refusals come before the header is added, so the caller's block is unchanged after
    // them. Past this point the block has grown by 16 bytes, even when the write fails.
    if (! isUserCategoryIndex (categoryIndex) || ! canSaveAs (name))
        return false;

    addPresetHeader (state);
    const bool written = folders.writeFile (userFolderName, userFileNameFor (name), state);
    // Rescanned after a failed write too, so the list shows what is on disk. The new file must
    // pass the same check as any other: an empty state gives a bare 16-byte header, which is not
    // listed, and the save reports false.
    scanCategory (categoryIndex);

    // The file just written carries the name exactly; another file that matches
    // only ignoring case can exist where the file system keeps case.
    auto saved = findPresetByName (name, categoryIndex);

    for (const auto& entry : categories.getReference (categoryIndex).presets)
    {
        if (entry.name == name)
        {
            saved = entry;
            break;
        }
    }

    // An older file of that name may still be listed after a failed write: that
    // is not a success, and it must not become the current preset.
    if (! written || ! saved.isValid)
        return false;

    currentPreset = saved;
    return true;
}

void PresetLibrary::setUnsavedPreset (juce::String fileName)
{
    currentPreset.isValid = false;
    // The ordering prefix is kept, as for user presets: "01_Pad.vontapreset" becomes "01_Pad".
    currentPreset.name = makeDisplayName (fileName, true);
}

juce::String PresetLibrary::getPresetName (int categoryIndex, int presetIndex) const
{
    if (! isValidPresetIndex (categoryIndex, presetIndex))
        return {};

    return categories.getReference (categoryIndex).presets[presetIndex].name;
}

PresetEntry PresetLibrary::findPresetByName (juce::String name, int categoryIndex) const
{
    if (! categoryExists (categoryIndex))
        return {};

    for (const auto& entry : categories.getReference (categoryIndex).presets)
        if (entry.name.equalsIgnoreCase (name))
            return entry;

    return {};
}

bool PresetLibrary::isValidPresetIndex (int categoryIndex, int presetIndex) const
{
    return categoryExists (categoryIndex) && presetIndex >= 0 && presetIndex < sizeOf (categoryIndex);
}

//==============================================================================
bool PresetLibrary::categoryExists (int categoryIndex) const
{
    // Must hold before categories.getReference is called, which does no range check of its own in
    // release builds.
    return categoryIndex >= 0 && categoryIndex < categories.size();
}

bool PresetLibrary::isUserCategoryIndex (int categoryIndex) const
{
    return categoryExists (categoryIndex) && categories.getReference (categoryIndex).isUserCategory;
}

int PresetLibrary::sizeOf (int categoryIndex) const
{
    // Returning 0 for a missing category lets the range tests and the stepping code pass
    // neighbouring indices without checking them first.
    return categoryExists (categoryIndex) ? categories.getReference (categoryIndex).presets.size() : 0;
}
