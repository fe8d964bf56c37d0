#include "EditorTestSupport.h"

namespace editortest
{
DataFolder::DataFolder (Archive kind, const juce::MemoryBlock& bytes)
{
    if (kind == noArchive)
        return;

    archiveFile().getParentDirectory().createDirectory();
    archiveFile().replaceWithData (kind == builtArchive ? builtArchiveBytes().getData() : bytes.getData(),
                                   kind == builtArchive ? builtArchiveBytes().getSize() : bytes.getSize());
}

juce::File DataFolder::archiveFile() const
{
    return root.root.getChildFile ("Vellmarck/Vonta/appdata/Assets.vma");
}

juce::MemoryBlock builtArchiveBytes()
{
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
