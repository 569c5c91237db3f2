// The buffers that the sample block's transfers write and that frames then
// show, handed from the processing to painting without a copy. The block
// writes one buffer at a time; with a picture made from it, the processing
// hands that buffer over to the published frame as it is and takes a free
// one for the next transfer. The published frame, a paint's copy of it and a
// held picture then share the buffer, and nobody writes it while a frame
// refers to it. A buffer that the last frame lets go of is free for the
// block again.
//
// Ownership: the store owns every buffer. Its lock guards the slots (which
// buffer, its size, its users, whether the block has it) and nothing else:
// it is held to find, mark or count a slot, never while samples are
// written or memory is allocated or freed. A buffer's samples are written
// only while the block has it and no frame refers to it, by the thread that
// the block's owner is (frame_exchange.h); a frame's buffer is only read.
// Only the dialog thread allocates and frees buffers (at Start, at Stop, and
// after each paint takes a frame), so that the device thread finds a free
// buffer without ever allocating or waiting. Frames must let go of their
// scans before the store goes.
#pragma once

#include <cstdint>
#include <mutex>

constexpr int kSampleBufferSlots = 8;
// Free buffers kept for the block: one for the next picture's hand-over,
// and one for the one after, should a paint take the newest meanwhile.
constexpr int kFreeSampleBuffers = 2;

struct SampleBufferSlot {
    std::int16_t* samples = nullptr;  // owned by the store; null for an empty slot
    std::int32_t capacity = 0;        // samples
    std::int32_t users = 0;           // frames that refer to the buffer
    bool inBlock = false;             // the sample block writes it
};

struct SampleBufferStore {
    std::mutex lock;
    SampleBufferSlot slots[kSampleBufferSlots];
    std::int32_t capacity = 0;  // samples of this run's buffers; 0 while idle

    SampleBufferStore() = default;
    ~SampleBufferStore();
    SampleBufferStore(const SampleBufferStore&) = delete;
    SampleBufferStore& operator=(const SampleBufferStore&) = delete;
};

// A frame's share of a store's buffer: scanCount scans of channelCount
// samples each, scan-major, from `samples`. Empty (no store, no scans) when
// the frame has none. Let go of on destruction.
struct ShownScans {
    SampleBufferStore* store = nullptr;
    int slot = -1;
    const std::int16_t* samples = nullptr;
    std::int32_t scanCount = 0;
    std::uint16_t channelCount = 0;

    bool Empty() const { return scanCount == 0; }
    std::int16_t At(std::int32_t scan, int entry) const { return samples[scan * channelCount + entry]; }

    ShownScans() = default;
    ~ShownScans();
    ShownScans(const ShownScans&) = delete;
    ShownScans& operator=(const ShownScans&) = delete;
};

// Dialog thread, at Start while the gate is closed: this run's buffers of
// `capacity` samples, all silence, and the one that the block writes first
// (its slot in `slot`); null when the memory cannot be had.
std::int16_t* PrepareSampleBuffers(SampleBufferStore& store, std::int32_t capacity, int& slot);
// Dialog thread, at Stop while the gate is closed: the block gives its
// buffer back (slot -1: it has none), and every buffer that no frame refers
// to is freed; those of held pictures go once they are let go of.
void ReleaseSampleBuffers(SampleBufferStore& store, int& slot);
// Dialog thread, after a frame took a share: tops the free buffers up, and
// frees what this run cannot use. Never throws.
void ReplenishSampleBuffers(SampleBufferStore& store);

// Device thread, with a picture made from the block's buffer (`data` in
// `slot`): `into` shares that buffer, with scanCount scans from firstSample
// on, and lets go of its former share; the block takes a free buffer in its
// place. When no free buffer is at hand the block keeps its buffer and
// `into` is empty: the processing never allocates or waits.
void HandOverBlockBuffer(SampleBufferStore& store, std::int16_t*& data, int& slot, std::int32_t firstSample,
                         std::int32_t scanCount, std::uint16_t channelCount, ShownScans& into);

// `to` lets go of its share and shares from's buffer (empty when from is).
void ShareScans(const ShownScans& from, ShownScans& to);
// `to` lets go of its share and takes over from's, which becomes empty.
void MoveScans(ShownScans& from, ShownScans& to);
void DropScans(ShownScans& scans);
