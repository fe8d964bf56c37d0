// editor-snapshot OUT_FOLDER: paints the editor from the build's archive at its
// large size (1024 x 335) and its small one (570 x 177), at 1x and 2x, into
// editor-large.png, editor-small.png, editor-large@2x.png and editor-small@2x.png;
// then each size at 2x with a value tooltip shown, as mid-drag (editor-large-tooltip.png:
// the volume knob's; editor-small-tooltip.png: the XY pad's).

#include "EditorTestSupport.h"

#include <iostream>

namespace
{
// The old file goes first because a FileOutputStream on an existing file starts at its end, so a
// second run would append a new PNG behind the old one. False means that the stream did not open
// or the encoder failed.
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

// The editor keeps its logical size; only the image and the transform grow. At scale 2 a 570 x 177
// editor is drawn into 1140 x 354 pixels, with its vectors and text rendered at that resolution
// rather than stretched afterwards.
juce::Image paintAt (juce::Component& editor, float scale)
{
    const auto w = juce::roundToInt ((float) editor.getWidth() * scale);
    const auto h = juce::roundToInt ((float) editor.getHeight() * scale);
    juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    editor.paintEntireComponent (g, true);
    return image;
}
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: editor-snapshot OUT_FOLDER\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    // An absolute argument is taken as it is, a relative one from the working directory.
    const juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    out.createDirectory();

    // Tested here because DataFolder only records a test failure for an absent archive and carries
    // on, which would leave pictures without art.
    if (! juce::File (VONTA_BUILT_ARCHIVE).existsAsFile())
    {
        std::cerr << "no archive at " << VONTA_BUILT_ARCHIVE << "\n";
        return 1;
    }

    // The folder is declared ahead of the editor so that the archive is in place before the editor
    // is built and stays until it is gone.
    editortest::DataFolder data;
    editortest::OpenEditor open;

    struct Shot { const char* name; int w, h; float scale; };
    for (const Shot& shot : { Shot { "editor-large", 1024, 335, 1.0f }, Shot { "editor-small", 570, 177, 1.0f },
                              Shot { "editor-large@2x", 1024, 335, 2.0f }, Shot { "editor-small@2x", 570, 177, 2.0f } })
    {
        open.editor->setSize (shot.w, shot.h);
        const auto file = out.getChildFile (juce::String (shot.name) + ".png");
        if (! writePng (paintAt (*open.editor, shot.scale), file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
        std::cout << file.getFullPathName() << "\n";
    }

    // A gesture as a drag makes it, then the tooltip's fade-in.
    struct Tip { const char* name; int w, h, child, index; };
    for (const Tip& tip : { Tip { "editor-large-tooltip", 1024, 335, editortest::volumeChild, 0 },
                            Tip { "editor-small-tooltip", 570, 177, editortest::xyPadChild, 1 } })
    {
        open.editor->setSize (tip.w, tip.h);
        auto& control = open.control<VMParameterComponent> (tip.child);
        open.editor->beginParameterGesture (&control, tip.index);
        // Sending back the value already held makes the gesture without moving the control.
        open.editor->setParameterValue (&control, tip.index, open.editor->getParameterValue (tip.index));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (400);
        const auto file = out.getChildFile (juce::String (tip.name) + ".png");
        if (! writePng (paintAt (*open.editor, 2.0f), file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
        std::cout << file.getFullPathName() << "\n";
        // The gesture stays open until the picture is written, then ends before the next size
        // begins its own.
        open.editor->endParameterGesture (&control, tip.index);
    }
    return 0;
}
