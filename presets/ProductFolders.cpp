#include "presets/ProductFolders.h"

#include "presets/PlatformFiles.h"

#include <algorithm>
#include <iostream>

namespace
{
    const char* const makerFolderName = "Vellmarck";

    juce::StringArray splitRelativePath (const juce::String& relativePath)
    {
        // Empty parts stay in the list (they leave the walk where it is); an
        // empty text gives no parts at all.
        juce::StringArray parts;
        parts.addTokens (relativePath, "/", "");
        return parts;
    }

    // Paths ignoring case, as the product's first platform orders them; paths
    // that differ only in case (possible where names keep case) are ordered
    // exactly, so the order never depends on the order the system lists them.
    bool comesBefore (const juce::File& a, const juce::File& b)
    {
        const auto& pathA = a.getFullPathName();
        const auto& pathB = b.getFullPathName();
        const auto ignoringCase = pathA.compareIgnoreCase (pathB);
        return ignoringCase != 0 ? ignoringCase < 0 : pathA.compare (pathB) < 0;
    }

    juce::File makeTemporarySibling (const juce::File& target)
    {
        // Hidden, and without the target's extension, so that a folder scan never
        // takes a half-written or left-over temporary file for a preset. Its name
        // is 14 characters whatever the target's, so a folder that holds a preset
        // file's name (14 or more) holds the temporary file's too.
        auto& random = juce::Random::getSystemRandom();

        for (;;)
        {
            const auto candidate = ProductFolders::childFile (target.getParentDirectory(),
                                                              "." + juce::String::toHexString (random.nextInt())
                                                                        .paddedLeft ('0', 8)
                                                                  + ".tmp");
            if (! candidate.exists())
                return candidate;
        }
    }

    // The existing file in folder whose name equals fileName ignoring case, the
    // exact name first; fileName's own child when there is none.
    juce::File findFileIgnoringCase (const ProductFolders& folders, const juce::File& folder,
                                     const juce::String& fileName)
    {
        const auto exact = ProductFolders::childFile (folder, fileName);

        if (exact.exists())
            return exact;

        for (const auto& file : folders.listFolder (folder, juce::File::findFiles, "*"))
            if (file.getFileName().equalsIgnoreCase (fileName))
                return file;

        return exact;
    }
}

ProductFolders::ProductFolders (juce::String name, const juce::String& groupId)
    : applicationGroupId (groupId), productName (std::move (name))
{
    initialiseFolders();
}

void ProductFolders::initialiseFolders()
{
    productFolder = getProductDataFolder (productName);
    userRoot = productFolder;
    factoryRoot = productFolder;
}

bool ProductFolders::locateInUserFolder (juce::String relativePath, juce::File& result) const
{
    result = below (userRoot, relativePath);
    return result.getFullPathName().isNotEmpty() && result.exists();
}

bool ProductFolders::locateInFactoryFolder (juce::String relativePath, juce::File& result) const
{
    result = below (factoryRoot, relativePath);
    return result.getFullPathName().isNotEmpty() && result.exists();
}

juce::File ProductFolders::below (const juce::File& root, const juce::String& relativePath)
{
    // Without a root (its folder could not be named), a relative path names
    // nothing: JUCE would take it from the file system's root.
    if (root.getFullPathName().isEmpty() && ! juce::File::isAbsolutePath (relativePath))
        return {};

    return root.getChildFile (relativePath);
}

std::unique_ptr<juce::MemoryBlock> ProductFolders::loadFile (juce::String path) const
{
    juce::File file;

    if (! locateInUserFolder (path, file) || ! PlatformFiles::isRegularFile (file))
        return nullptr;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return nullptr;

    const auto size = in.getTotalLength();

    if (size < 0 || size > maximumFileSize)
        return nullptr;

    auto block = std::make_unique<juce::MemoryBlock>();

    if (in.readIntoMemoryBlock (*block, (ssize_t) size) != (size_t) size)
        return nullptr;

    return block;
}

juce::Array<juce::File> ProductFolders::listFolder (const juce::File& folder, int kind, juce::String wildcard) const
{
    if (! folder.isDirectory())
        return {};

    // Not juce::RangedDirectoryIterator: it makes a juce::String of every name
    // it finds, valid text or not.
    auto result = PlatformFiles::listFolder (folder, kind, wildcard);
    std::sort (result.begin(), result.end(), comesBefore);
    return result;
}

juce::File ProductFolders::childFile (const juce::File& folder, const juce::String& fileName)
{
    // Joined rather than resolved: juce::File::getChildFile takes a name with a
    // leading "~" for a path in a home folder.
    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + fileName);
}

juce::File ProductFolders::userFolder (const juce::String& relativeFolder) const
{
    if (userRoot.getFullPathName().isEmpty())
        return {};

    auto folder = userRoot;

    for (const auto& part : splitRelativePath (relativeFolder))
        folder = folder.getChildFile (part);

    return folder;
}

bool ProductFolders::fileExists (juce::String relativeFolder, juce::String fileName) const
{
    const auto folder = userFolder (relativeFolder);
    return folder.isDirectory() && findFileIgnoringCase (*this, folder, fileName).exists();
}

bool ProductFolders::canHoldFile (juce::String relativeFolder, juce::String fileName) const
{
    const auto folder = userFolder (relativeFolder);
    return folder.getFullPathName().isNotEmpty() && PlatformFiles::canHoldFileName (folder, fileName);
}

bool ProductFolders::writeFile (juce::String relativeFolder, juce::String fileName, const juce::MemoryBlock& data)
{
    if (userRoot.getFullPathName().isEmpty())
        return false;

    auto folder = userRoot;

    for (const auto& part : splitRelativePath (relativeFolder))
    {
        folder = folder.getChildFile (part);

        if (folder.exists() && ! folder.isDirectory())
        {
            std::cout << "Invalid path (pathname is file)\n" << std::flush;
            return false;
        }

        // When the folder cannot be made, the write below fails.
        if (! folder.exists())
            folder.createDirectory();
    }

    const auto target = childFile (folder, fileName);
    const auto existing = findFileIgnoringCase (*this, folder, fileName);

    // An empty folder in the file's place makes way, as deleting the old entry
    // always did; a folder with content stays, and the write then fails.
    if (existing.isDirectory())
        existing.deleteFile();

    if (! replaceFileContents (existing, data))
        return false;

    // The bytes are safe under the old spelling; taking the new one can only fail
    // by leaving that spelling in place.
    if (! data.isEmpty() && existing.getFullPathName() != target.getFullPathName())
        PlatformFiles::replaceFileAtomically (existing, target);

    return true;
}

bool ProductFolders::replaceFileContents (const juce::File& target, const juce::MemoryBlock& data)
{
    if (data.isEmpty())
        return target.deleteFile();

    const auto temporary = makeTemporarySibling (target);
    bool written = false;

    {
        juce::FileOutputStream out (temporary);
        written = out.openedOk() && out.write (data.getData(), data.getSize());
        out.flush(); // also syncs the file to the disk
        written = written && out.getStatus().wasOk();
    }

    // A short write leaves the stream's status untouched: check what arrived.
    written = written && temporary.getSize() == (juce::int64) data.getSize();

    if (written && PlatformFiles::replaceFileAtomically (temporary, target))
        return true;

    temporary.deleteFile();
    return false;
}

juce::File getProductDataFolder (juce::String productName)
{
    const auto machineFolder = PlatformFiles::getMachineDataFolder();

    // No machine folder, no product folder: not one below the file system's root.
    if (machineFolder.getFullPathName().isEmpty())
        return {};

    return machineFolder.getChildFile (makerFolderName).getChildFile (productName);
}

juce::String resolveProductDataPath (juce::String productName, juce::String relativePath)
{
    auto current = getProductDataFolder (productName);

    if (current.getFullPathName().isEmpty() || ! current.exists())
        return {};

    for (const auto& part : splitRelativePath (relativePath))
    {
        current = current.getChildFile (part);

        if (current.getFullPathName().isEmpty() || ! current.exists())
            return {};
    }

    return current.getFullPathName();
}
