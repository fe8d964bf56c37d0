#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The product's data folder in the machine-wide application-data folder
// ("Vellmarck" / <product name>) and the few file operations the preset
// library needs. Message thread only.
class ProductFolders
{
public:
    // Files larger than this are never read: a stray huge file in a preset
    // folder must not exhaust the host's memory. Presets are 60 bytes.
    static constexpr juce::int64 maximumFileSize = 1024 * 1024;

    // The application-group text is copied: it may die before this object.
    ProductFolders (juce::String productName, const juce::String& applicationGroupId);

    // Sets result to the root's child at relativePath (an absolute path names
    // itself); true when something of that path exists.
    bool locateInUserFolder (juce::String relativePath, juce::File& result) const;
    bool locateInFactoryFolder (juce::String relativePath, juce::File& result) const;

    // The whole file at path (relative to the user root, or absolute), or null when
    // it is missing, not a regular file, larger than maximumFileSize or unreadable.
    std::unique_ptr<juce::MemoryBlock> loadFile (juce::String path) const;

    // The folder's entries of the given kind (juce::File::findFiles or
    // findDirectories) matching the wildcard, hidden ones included, ordered by
    // path ignoring case with an exact comparison breaking ties. Names that are
    // not valid UTF-8 are left out: they cannot be shown or written under that
    // name. Empty when the folder does not exist.
    juce::Array<juce::File> listFolder (const juce::File& folder, int kind, juce::String wildcard) const;

    // Writes data as the file fileName in relativeFolder ("/"-separated, below
    // the user root), creating missing folders. The old file is replaced in one
    // step only after the new bytes are safely on disk; on any failure it stays
    // whole and the result is false. An existing file whose name differs only in
    // letter case is the one replaced, and takes the new name, as on a file system
    // that ignores case. Empty data removes the file. When a folder on the way is
    // a file, prints "Invalid path (pathname is file)\n" and writes nothing.
    bool writeFile (juce::String relativeFolder, juce::String fileName, const juce::MemoryBlock& data);

    // Whether writeFile (relativeFolder, fileName, ...) would replace something:
    // an entry of that name, or a file whose name differs from it only in case.
    bool fileExists (juce::String relativeFolder, juce::String fileName) const;

    // Whether relativeFolder, created or not, can hold a file of that name: its
    // length and that of its whole path within what the file system allows.
    bool canHoldFile (juce::String relativeFolder, juce::String fileName) const;

    // The file fileName (one name, no separator) in folder, whatever the name
    // starts with.
    static juce::File childFile (const juce::File& folder, const juce::String& fileName);

    // The write behind writeFile, for a target anywhere: the bytes go to a
    // hidden temporary file beside the target, are flushed and checked, and the
    // temporary file is renamed over the target. Empty data deletes the target.
    static bool replaceFileContents (const juce::File& target, const juce::MemoryBlock& data);

private:
    // root's child at relativePath; none for a relative path when there is no
    // root.
    static juce::File below (const juce::File& root, const juce::String& relativePath);
    void initialiseFolders();
    juce::File userFolder (const juce::String& relativeFolder) const; // created or not

    const juce::String applicationGroupId;
    juce::File productFolder;
    juce::File userRoot;
    juce::File factoryRoot;
    juce::String productName;

    JUCE_DECLARE_NON_COPYABLE (ProductFolders)
};

// The product folder, whether it exists or not.
juce::File getProductDataFolder (juce::String productName);

// The full path of the file or folder at relativePath ("/"-separated) in the
// product folder, or an empty text unless the product folder and every step of
// the path exist.
juce::String resolveProductDataPath (juce::String productName, juce::String relativePath);
