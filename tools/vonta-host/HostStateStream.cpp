/*
 * Lets a plug-in write its state to memory or read it from there. Reads, writes and seeks share
 * one position over one memory block, so reading back what was just written needs a seek in
 * between. Neither the position nor the size can pass maximumSize. Lifetime goes by reference
 * count: the object starts with one reference, its creator's, and deletes itself when the last is
 * released.
 */
#include "HostStateStream.h"

#include <cstring>

using namespace Steinberg;

tresult PLUGIN_API HostStateStream::queryInterface (const TUID iid, void** object)
{
    if (object == nullptr)
        return kInvalidArgument;

    // Both bases derive from FUnknown, so a request for FUnknown is always answered through
    // IBStream: callers that compare identities then get the same pointer each time.
    if (FUnknownPrivate::iidEqual (iid, IBStream::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
        *object = static_cast<IBStream*> (this);
    else if (FUnknownPrivate::iidEqual (iid, ISizeableStream::iid))
        *object = static_cast<ISizeableStream*> (this);
    else
    {
        *object = nullptr;
        return kNoInterface;
    }
    addRef();
    return kResultOk;
}

uint32 PLUGIN_API HostStateStream::addRef()
{
    return ++refCount;
}

uint32 PLUGIN_API HostStateStream::release()
{
    // Kept in a local, since the member is gone after the delete.
    const uint32 remaining = --refCount;
    if (remaining == 0)
        delete this;
    return remaining;
}

tresult PLUGIN_API HostStateStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytesRead != nullptr)
        *numBytesRead = 0;
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0))
        return kInvalidArgument;

    const int64 size = (int64) data.getSize();
    // The position can lie past the end after a seek or a shrink; the read then succeeds with 0
    // bytes. With 10 bytes held and position 8, a request for 4 gives 2.
    const int64 available = position < size ? size - position : 0;
    const int32 count = (int32) std::min<int64> (numBytes, available);
    if (count > 0)
        std::memcpy (buffer, static_cast<const char*> (data.getData()) + position, (size_t) count);
    position += count;
    if (numBytesRead != nullptr)
        *numBytesRead = count;
    return kResultTrue;
}

tresult PLUGIN_API HostStateStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytesWritten != nullptr)
        *numBytesWritten = 0;
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0))
        return kInvalidArgument;
    // Checked before anything is resized, so a refused write leaves data and position as they
    // were.
    if (position + numBytes > maximumSize)
        return kOutOfMemory;

    const int64 end = position + numBytes;
    if (end > (int64) data.getSize())
        data.setSize ((size_t) end, true); // a gap left by seeking past the end reads as zeros
    if (numBytes > 0)
        std::memcpy (static_cast<char*> (data.getData()) + position, buffer, (size_t) numBytes);
    position = end;
    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;
    return kResultTrue;
}

tresult PLUGIN_API HostStateStream::seek (int64 pos, int32 mode, int64* result)
{
    int64 target = 0;
    switch (mode)
    {
        case kIBSeekSet: target = pos; break;
        case kIBSeekCur: target = position + pos; break;
        case kIBSeekEnd: target = (int64) data.getSize() + pos; break;
        default: return kInvalidArgument;
    }
    // Landing past the end is allowed, and a refused seek leaves the position alone. With 100
    // bytes held, kIBSeekEnd with -20 lands on 80.
    if (target < 0 || target > maximumSize)
        return kResultFalse;

    position = target;
    if (result != nullptr)
        *result = position;
    return kResultTrue;
}

tresult PLUGIN_API HostStateStream::tell (int64* pos)
{
    if (pos == nullptr)
        return kInvalidArgument;
    *pos = position;
    return kResultTrue;
}

tresult PLUGIN_API HostStateStream::getStreamSize (int64& size)
{
    size = (int64) data.getSize();
    return kResultTrue;
}

tresult PLUGIN_API HostStateStream::setStreamSize (int64 size)
{
    if (size < 0 || size > maximumSize)
        return kResultFalse;
    data.setSize ((size_t) size, true);
    return kResultTrue;
}
