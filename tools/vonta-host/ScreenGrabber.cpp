/*
 * Copies a window's pixels from the X server into a JUCE image, and compares and saves such
 * images. grab takes a direct row copy when the server's pixel layout matches JUCE's, and
 * otherwise converts pixel by pixel through the channel masks. A failed grab gives a null image,
 * which isUniform and samePicture accept as input.
 */
#include "ScreenGrabber.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace
{
    // Where a colour channel sits in a pixel, from its mask.
    struct Channel
    {
        // Counts the zero bits below the mask and keeps the rest as the largest value: 0xf800
        // gives shift 11 and maximum 31.
        explicit Channel (unsigned long mask)
        {
            // A zero mask has no set bit to stop the loop below; maximum stays 0 and from then
            // returns 0.
            if (mask == 0)
                return;
            while ((mask & 1) == 0)
            {
                mask >>= 1;
                ++shift;
            }
            maximum = mask;
        }

        juce::uint8 from (unsigned long pixel) const
        {
            // Scales to 0..255 whatever the channel's width: with a maximum of 31, a value of 16
            // becomes 16 * 255 / 31 = 131.
            return maximum == 0 ? 0 : (juce::uint8) (((pixel >> shift) & maximum) * 255 / maximum);
        }

        int shift = 0;
        unsigned long maximum = 0;
    };
}

juce::Image ScreenGrabber::grab (unsigned long window) const
{
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable
        || attributes.width <= 0 || attributes.height <= 0)
        return {};

    // Fails (BadMatch, which the forgiving error handler swallows) when part of
    // the window lies off the screen.
    XImage* pixels = XGetImage (display, window, 0, 0, (unsigned int) attributes.width,
                                (unsigned int) attributes.height, AllPlanes, ZPixmap);
    if (pixels == nullptr)
        return {};

    // The pixels are left uncleared, since both branches below write every one.
    juce::Image image (juce::Image::ARGB, attributes.width, attributes.height, false);
    {
        juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
        // A whole-word copy is right only if size, byte order, channel positions and the target's
        // stride all agree.
        const bool sameLayout = pixels->bits_per_pixel == 32 && pixels->byte_order == LSBFirst
                             && pixels->red_mask == 0xff0000 && pixels->green_mask == 0xff00 && pixels->blue_mask == 0xff
                             && out.pixelStride == 4;
        if (sameLayout)
        {
            // The usual 24-bit TrueColor screen: JUCE's own pixel layout, without alpha.
            for (int y = 0; y < attributes.height; ++y)
            {
                // Rows are found through bytes_per_line because X may pad them beyond the visible
                // width.
                const auto* from = reinterpret_cast<const juce::uint32*> (pixels->data + y * pixels->bytes_per_line);
                auto* to = reinterpret_cast<juce::uint32*> (out.getLinePointer (y));
                for (int x = 0; x < attributes.width; ++x)
                    to[x] = from[x] | 0xff000000u;
            }
        }
        else
        {
            const Channel red (pixels->red_mask), green (pixels->green_mask), blue (pixels->blue_mask);
            for (int y = 0; y < attributes.height; ++y)
                for (int x = 0; x < attributes.width; ++x)
                {
                    const unsigned long p = XGetPixel (pixels, x, y);
                    out.setPixelColour (x, y, juce::Colour (red.from (p), green.from (p), blue.from (p)));
                }
        }
    }
    // Frees the pixel data along with the structure, so it must follow the last read.
    XDestroyImage (pixels);
    return image;
}

bool ScreenGrabber::isUniform (const juce::Image& image)
{
    if (! image.isValid())
        return true;
    // Each pixel is compared with the top left one, and the first difference ends the search.
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    const size_t pixelBytes = (size_t) data.pixelStride;
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
            if (std::memcmp (data.getPixelPointer (x, y), data.getPixelPointer (0, 0), pixelBytes) != 0)
                return false;
    return true;
}

bool ScreenGrabber::samePicture (const juce::Image& a, const juce::Image& b)
{
    if (a.isValid() != b.isValid())
        return false;
    // Both are null here, which counts as the same picture.
    if (! a.isValid())
        return true;
    // The byte comparison below has meaning only for equal sizes and pixel formats.
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return false;
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    // Covers the pixels alone, so padding at the end of a line cannot make equal pictures differ.
    const size_t lineBytes = (size_t) da.width * (size_t) da.pixelStride;
    for (int y = 0; y < da.height; ++y)
        if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), lineBytes) != 0)
            return false;
    return true;
}

bool ScreenGrabber::writePng (const juce::Image& image, const juce::File& file)
{
    const juce::File partial = file.getSiblingFile (file.getFileName() + ".partial");
    partial.deleteFile();
    bool written = false;
    {
        // This scope closes the file before it is moved or deleted.
        juce::FileOutputStream out (partial);
        juce::PNGImageFormat png;
        written = out.openedOk() && png.writeImageToStream (image, out);
        out.flush();
        // The status is read after the flush, so that an error in writing the last buffered bytes
        // counts too.
        written = written && ! out.getStatus().failed();
    }
    if (written && partial.moveFileTo (file))
        return true;
    partial.deleteFile();
    return false;
}
