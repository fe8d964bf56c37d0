#pragma once

#include "presets/PresetCategory.h"
#include "presets/PresetEntry.h"
#include "presets/ProductFolders.h"

#include <memory>

// The in-memory picture of the presets on disk and of the current preset: one
// category per sub-folder of "Factory Presets" in listing order, then the user
// category ("User Presets"), always last. Built by the processor, which scans
// the folders at once; afterwards only single categories are rescanned, after a
// save or a delete. Message thread only.
//
// Data blocks handed out are new blocks owned by the caller; null means failure.
class PresetLibrary
{
public:
    // Both texts are copied: the processor that hands them over destroys its own
    // before it deletes the library. legacyPresetSize is the accepted size of
    // headerless preset data, -1 for any size of four bytes or more.
    PresetLibrary (const juce::String& fileExtension, int legacyPresetSize,
                   const juce::String& applicationGroupId);
    ~PresetLibrary();

    //==========================================================================
    // Model and scanning

    // Rebuilds every category; the current preset becomes invalid, "missing preset".
    void rescan();

    // Re-reads one category's folder; false when the category or its folder does
    // not exist (its entries then stay as they were).
    bool scanCategory (int categoryIndex);

    // The name shown for a file or folder: without the ordering prefix up to the
    // first "_" (unless kept whole; "Unknown name" when there is none) and without
    // the last extension.
    static juce::String makeDisplayName (juce::String name, bool keepWhole);

    juce::Array<PresetCategory> getCategories() const;
    PresetEntry getCurrentPreset() const;

    // The preset files' extension, without the dot ("vontapreset").
    const juce::String& getFileExtension() const { return fileExtension; }

    bool setCurrentPreset (int categoryIndex, int presetIndex);

    // Exact names, case counts. When nothing matches, the current preset becomes
    // invalid and takes presetName; its other fields stay.
    bool setCurrentPresetByName (juce::String categoryName, juce::String presetName);

    // Selects the one preset whose category display name and own name have these
    // juce::String hashes. Different names can share a hash, so when more than one
    // preset matches, none is taken: a later save must never overwrite a preset the
    // user did not choose. False when nothing was taken; nothing changes then.
    bool setCurrentPresetByHashes (int categoryHash, int presetHash);

    // Clears the current preset's valid flag; its other fields stay. A restored
    // state whose preset is not found leaves the library without a current preset.
    void invalidateCurrentPreset();

    //==========================================================================
    // File format

    // The block grows by 16 bytes and starts with a header that describes it.
    void addPresetHeader (juce::MemoryBlock& data) const;

    // Whether the whole file is acceptable preset data.
    bool isValidPresetFile (juce::File file) const;

    // The listed preset file's raw bytes.
    std::unique_ptr<juce::MemoryBlock> readPresetFile (int categoryIndex, int presetIndex) const;

    // The body of the listed preset, header checked and removed.
    std::unique_ptr<juce::MemoryBlock> loadPresetData (int categoryIndex, int presetIndex) const;

    // The body of imported bytes, checked like a preset file (and refused above
    // ProductFolders::maximumFileSize, as files are).
    std::unique_ptr<juce::MemoryBlock> checkImportedData (const void* data, int size) const;

    //==========================================================================
    // Navigation, saving and deleting

    bool hasNextPreset() const;
    bool hasPreviousPreset() const;

    // A copy of the current preset after the step, or the "error" entry when no
    // step is possible. Stepping stops in front of an empty category.
    PresetEntry stepToNextPreset();
    PresetEntry stepToPreviousPreset();

    // Index of the first user category, -1 when there is none.
    int getUserCategoryIndex() const;

    // Deletes a user preset's file; true when it is gone. Deleting the current
    // preset leaves it invalid, whatever the outcome.
    bool deletePreset (int categoryIndex, int presetIndex);

    // Whether a name can become a user preset's file name: no path separator,
    // character that Windows forbids in file names, control character or Windows
    // device name, so that the file is always one file in "User Presets".
    static bool isSafePresetName (const juce::String& name);

    // The one rule of a name Save can write: a safe name whose file name (with
    // the extension) the user folder's file system can hold. The save-as box and
    // the Save button are inactive for any other name, and savePreset refuses it.
    bool canSaveAs (const juce::String& name) const;

    // Whether "User Presets" on disk holds a file that saving under this name
    // would replace (its file name ignoring case), whether or not it is listed.
    bool userPresetFileExists (const juce::String& name) const;

    // Saves a state (written without the preset identity, no header yet; the
    // header is added in place) as the user preset `name`, replacing an existing
    // preset of that name ignoring case. True when the file was written and the
    // saved preset is listed and current. Refuses other categories and names
    // canSaveAs refuses (false, block untouched, nothing written).
    bool savePreset (juce::MemoryBlock& state, juce::String name, int categoryIndex);

    // After an import that is not saved: the current preset becomes invalid and
    // is named after the file without its last extension.
    void setUnsavedPreset (juce::String fileName);

    juce::String getPresetName (int categoryIndex, int presetIndex) const;

    // The first entry of the category whose name matches ignoring case, else an
    // empty entry.
    PresetEntry findPresetByName (juce::String name, int categoryIndex) const;

    bool isValidPresetIndex (int categoryIndex, int presetIndex) const;

private:
    bool isAcceptedPresetData (const juce::MemoryBlock& data) const;
    static void takeBody (juce::MemoryBlock& acceptedData);
    std::unique_ptr<juce::MemoryBlock> bodyOf (std::unique_ptr<juce::MemoryBlock> data) const;
    bool categoryExists (int categoryIndex) const;
    bool isUserCategoryIndex (int categoryIndex) const;
    int sizeOf (int categoryIndex) const; // number of presets, 0 for no such category
    juce::String userFileNameFor (const juce::String& name) const;

    const juce::uint32 formatVersion;
    const juce::String fileExtension;
    const int legacyPresetSize;
    PresetEntry currentPreset;
    juce::Array<PresetCategory> categories;
    ProductFolders folders;
    const juce::String factoryFolderName;
    const juce::String userFolderName;

    JUCE_DECLARE_NON_COPYABLE (PresetLibrary)
};
