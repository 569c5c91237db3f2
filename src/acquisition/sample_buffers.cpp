#include "acquisition/sample_buffers.h"

#include <new>

namespace {

bool IsFree(const SampleBufferSlot& slot) { return slot.samples != nullptr && slot.users == 0 && !slot.inBlock; }

int FreeBuffersOfThisRun(const SampleBufferStore& store) {
    int free = 0;
    for (const SampleBufferSlot& slot : store.slots) free += IsFree(slot) && slot.capacity == store.capacity;
    return free;
}

void Refer(ShownScans& scans, SampleBufferStore* store, int slot, const std::int16_t* samples,
           std::int32_t scanCount, std::uint16_t channelCount) {
    scans.store = store;
    scans.slot = slot;
    scans.samples = samples;
    scans.scanCount = scanCount;
    scans.channelCount = channelCount;
}

// Buffers taken out of their slots under the lock, or made without it; what
// is left in here is freed after the lock.
struct Loose {
    std::int16_t* buffers[kSampleBufferSlots] = {};
    int count = 0;

    void Take(SampleBufferSlot& slot) {
        buffers[count++] = slot.samples;
        slot = SampleBufferSlot{};
    }
    ~Loose() {
        for (int i = 0; i < count; ++i) delete[] buffers[i];
    }
};

// Under the lock: takes out the free buffers that this run cannot use or
// does not need, and returns how many it keeps.
int KeepFreeBuffers(SampleBufferStore& store, Loose& unused) {
    int kept = 0;
    for (SampleBufferSlot& slot : store.slots) {
        if (!IsFree(slot)) continue;
        if (slot.capacity == store.capacity && kept < kFreeSampleBuffers) {
            ++kept;
        } else {
            unused.Take(slot);
        }
    }
    return kept;
}

// Tops the free buffers up to kFreeSampleBuffers, made without the lock, and
// frees the unused ones. Returns whether the store has them all.
bool TopUp(SampleBufferStore& store) {
    std::int32_t capacity = 0;
    int missing = 0;
    {
        Loose unused;
        const std::lock_guard<std::mutex> hold(store.lock);
        const int kept = KeepFreeBuffers(store, unused);
        capacity = store.capacity;
        missing = capacity > 0 ? kFreeSampleBuffers - kept : 0;
    }
    if (missing <= 0) return true;

    Loose made;
    for (int i = 0; i < missing; ++i) {
        // Silence: nothing that the memory held before is ever read as samples.
        std::int16_t* buffer = new (std::nothrow) std::int16_t[capacity]();
        if (!buffer) break;
        made.buffers[made.count++] = buffer;
    }
    const std::lock_guard<std::mutex> hold(store.lock);
    // What another run's size or a lack of room leaves over, `made` frees.
    if (store.capacity != capacity) return false;
    for (SampleBufferSlot& slot : store.slots) {
        if (made.count == 0) break;
        if (slot.samples != nullptr) continue;
        slot.samples = made.buffers[--made.count];
        slot.capacity = capacity;
    }
    // Counted again: another thread may have topped up meanwhile.
    return FreeBuffersOfThisRun(store) >= kFreeSampleBuffers;
}

// Under the lock: a free buffer of this run, marked as the block's; -1 when
// there is none.
int ClaimFreeBuffer(SampleBufferStore& store) {
    for (int i = 0; i < kSampleBufferSlots; ++i) {
        SampleBufferSlot& slot = store.slots[i];
        if (IsFree(slot) && slot.capacity == store.capacity) {
            slot.inBlock = true;
            return i;
        }
    }
    return -1;
}

}  // namespace

SampleBufferStore::~SampleBufferStore() {
    for (SampleBufferSlot& slot : slots) delete[] slot.samples;
}

ShownScans::~ShownScans() { DropScans(*this); }

std::int16_t* PrepareSampleBuffers(SampleBufferStore& store, std::int32_t capacity, int& slot) {
    slot = -1;
    {
        const std::lock_guard<std::mutex> hold(store.lock);
        store.capacity = capacity;
    }
    if (!TopUp(store)) return nullptr;
    std::int16_t* samples = nullptr;
    {
        const std::lock_guard<std::mutex> hold(store.lock);
        slot = ClaimFreeBuffer(store);
        if (slot >= 0) samples = store.slots[slot].samples;
    }
    // The block's own buffer came out of the free ones.
    if (samples && !TopUp(store)) ReleaseSampleBuffers(store, slot);
    return slot >= 0 ? samples : nullptr;
}

void ReleaseSampleBuffers(SampleBufferStore& store, int& slot) {
    {
        const std::lock_guard<std::mutex> hold(store.lock);
        if (slot >= 0) store.slots[slot].inBlock = false;
        store.capacity = 0;
    }
    slot = -1;
    TopUp(store);
}

void ReplenishSampleBuffers(SampleBufferStore& store) { TopUp(store); }

void HandOverBlockBuffer(SampleBufferStore& store, std::int16_t*& data, int& slot, std::int32_t firstSample,
                         std::int32_t scanCount, std::uint16_t channelCount, ShownScans& into) {
    DropScans(into);
    if (slot < 0) return;
    {
        const std::lock_guard<std::mutex> hold(store.lock);
        const int next = ClaimFreeBuffer(store);
        if (next < 0) return;
        SampleBufferSlot& handed = store.slots[slot];
        handed.inBlock = false;
        handed.users = 1;
        Refer(into, &store, slot, data + firstSample, scanCount, channelCount);
        slot = next;
        data = store.slots[next].samples;
    }
}

void ShareScans(const ShownScans& from, ShownScans& to) {
    if (&from == &to) return;
    if (from.store) {
        const std::lock_guard<std::mutex> hold(from.store->lock);
        ++from.store->slots[from.slot].users;
    }
    DropScans(to);
    Refer(to, from.store, from.slot, from.samples, from.scanCount, from.channelCount);
}

void MoveScans(ShownScans& from, ShownScans& to) {
    if (&from == &to) return;
    DropScans(to);
    Refer(to, from.store, from.slot, from.samples, from.scanCount, from.channelCount);
    Refer(from, nullptr, -1, nullptr, 0, 0);
}

void DropScans(ShownScans& scans) {
    if (scans.store) {
        const std::lock_guard<std::mutex> hold(scans.store->lock);
        --scans.store->slots[scans.slot].users;
    }
    Refer(scans, nullptr, -1, nullptr, 0, 0);
}
