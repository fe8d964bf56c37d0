/*
 * Sets up what an editor test needs: a temporary data folder with an archive in it, a processor
 * with its editor, and a picture of that editor. The folder has to be made before the editor,
 * since it supplies the art. The built archive is read once and shared by every folder of the
 * process.
 */
#include "EditorTestSupport.h"

namespace editortest
{
DataFolder::DataFolder (Archive kind, const juce::MemoryBlock& bytes, bool withFactoryPresets)
    : root (withFactoryPresets)
{
    if (kind == noArchive)
        return;

    const auto& content = kind == builtArchive ? builtArchiveBytes() : bytes;
    // Without the build's art every size that comes from a picture would be 0 and
    // compare equal to the 0 the test expects.
    if (kind == builtArchive && content.isEmpty())
        ADD_FAILURE() << "no archive at " << VONTA_BUILT_ARCHIVE;

    archiveFile().getParentDirectory().createDirectory();
    archiveFile().replaceWithData (content.getData(), content.getSize());
}

juce::File DataFolder::archiveFile() const
{
    return root.root.getChildFile ("Vellmarck/Vonta/appdata/Assets.vma");
}

const juce::MemoryBlock& builtArchiveBytes()
{
    // The first call reads the file and later calls reuse the bytes. A failed read leaves the
    // block empty, which is what DataFolder tests for.
    static const juce::MemoryBlock bytes = []
    {
        juce::MemoryBlock b;
        juce::File (VONTA_BUILT_ARCHIVE).loadFileAsData (b);
        return b;
    }();
    return bytes;
}

OpenEditor::OpenEditor()
    : editor (std::make_unique<EditorPeer> (processor))
{
}

OpenEditor::~OpenEditor()
{
    processor.editorBeingDeleted (editor.get());
    editor.reset();
}

juce::Component& OpenEditor::content() const
{
    return *editor->getChildComponent (0);
}

juce::Component& OpenEditor::child (int index) const
{
    // The index must be below numChildren: JUCE returns null for one out of range, and it is
    // dereferenced here.
    return *content().getChildComponent (index);
}

juce::Image snapshot (juce::Component& editor)
{
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    editor.paintEntireComponent (g, true);
    return image;
}
} // namespace editortest
