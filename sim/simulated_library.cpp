/*
 * Plays the acquisition library: calls check and change the state under one mutex while a producer
 * thread fills a double buffer at the sampling pace. A caller registers a card, turns double
 * buffering on, may add a callback, and starts a read. Produce then fills the halves in turn,
 * marks each full and calls back, and DblBufferTransfer copies a full half out and frees it.
 * AsyncClear and ReleaseCard end the run through StopAcquisition. After an overflow or a stop of
 * its own the run still counts as active, so a new start needs one of those two first.
 */
#include "simulated_library.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <new>
#include <system_error>

#include "converter_clock.h"
#include "sim_errors.h"

namespace {

// Both halves, all entries: 32 MiB, far above any plan of the program.
constexpr U32 kLargestReadCount = 1u << 24;

bool IsPositiveFinite(double rate) { return rate > 0 && std::isfinite(rate); }

}  // namespace

// An unreadable configuration does not fail here; its error text is kept and makes each DeviceScan
// return kSimBadConfiguration.
SimulatedLibrary::SimulatedLibrary(ConfigReading reading)
    : config(std::move(reading.config)), configError(std::move(reading.error)) {}

SimulatedLibrary::~SimulatedLibrary() {
    StopAcquisition();
    if (producer.joinable()) producer.detach();  // only if destroyed by its own callback
}

// Asking uses up one of the limited calls, so an operation must ask once per call. With a limit of
// 2, fetch_add returns 0 and 1 for the first two calls, which get the code, and 2 for the third,
// which proceeds normally.
std::optional<I16> SimulatedLibrary::Injected(SimOperation operation) const {
    const int i = static_cast<int>(operation);
    if (!config.injected[i]) return std::nullopt;
    if (config.injectedCalls[i] && injectedAnswers[i].fetch_add(1) >= *config.injectedCalls[i])
        return std::nullopt;
    return config.injected[i];
}

// A card handle is the module's index in config.modules; -1 means that none is registered.
bool SimulatedLibrary::IsRegistered(U16 card) const {
    return registeredModule >= 0 && card == registeredModule;
}

I16 SimulatedLibrary::DeviceScan(U16* count, DeviceEntry* rows) {
    ++tally.scans;
    if (!configError.empty()) return kSimBadConfiguration;
    if (auto code = Injected(SimOperation::DeviceScan)) return *code;
    if (count == nullptr || rows == nullptr) return kSimNullPointer;
    const std::size_t reported = std::min<std::size_t>(config.modules.size(), 0xFFFF);
    *count = static_cast<U16>(reported);
    for (std::size_t i = 0; i < reported && i < kDeviceTableRows; ++i) rows[i] = config.modules[i];
    return 0;
}

I16 SimulatedLibrary::RegisterCard(U16 moduleType, U16 cardId) {
    if (auto code = Injected(SimOperation::RegisterCard)) return *code;
    std::lock_guard<std::mutex> hold(lock);
    // The index is returned as an I16 handle, and above 0x7FFF it would turn negative and read as
    // a failure code.
    for (std::size_t i = 0; i < config.modules.size() && i <= 0x7FFF; ++i) {
        const DeviceEntry& module = config.modules[i];
        if (module.moduleType != moduleType || module.cardId != cardId) continue;
        if (registeredModule >= 0) return kSimBusy;  // one card at a time
        registeredModule = static_cast<int>(i);
        tally.registered = cardId;
        tally.released = false;
        return static_cast<I16>(i);
    }
    return kSimNoSuchModule;
}

I16 SimulatedLibrary::ReleaseCard(U16 card) {
    {
        std::lock_guard<std::mutex> hold(lock);
        if (!IsRegistered(card)) return Injected(SimOperation::ReleaseCard).value_or(kSimUnknownCard);
    }
    // Called with the lock released: the producer needs it to leave its loop, so joining while
    // holding it would deadlock.
    StopAcquisition();
    std::lock_guard<std::mutex> hold(lock);
    active = false;
    registeredModule = -1;
    doubleBuffered = false;
    callback = nullptr;
    tally.released = true;
    return Injected(SimOperation::ReleaseCard).value_or(0);
}

I16 SimulatedLibrary::ChannelConfig(U16 card, U16, U16, U16, U16) {
    if (auto code = Injected(SimOperation::ChannelConfig)) return *code;
    std::lock_guard<std::mutex> hold(lock);
    if (!IsRegistered(card)) return kSimUnknownCard;
    return active ? kSimBusy : 0;
}

I16 SimulatedLibrary::TriggerConfig(U16 card, U16, U16, U16, U32, U32, U32, U32) {
    if (auto code = Injected(SimOperation::TriggerConfig)) return *code;
    std::lock_guard<std::mutex> hold(lock);
    if (!IsRegistered(card)) return kSimUnknownCard;
    return active ? kSimBusy : 0;
}

I16 SimulatedLibrary::DblBufferMode(U16 card, BOOLEAN enable) {
    if (auto code = Injected(SimOperation::DblBufferMode)) return *code;
    std::lock_guard<std::mutex> hold(lock);
    if (!IsRegistered(card)) return kSimUnknownCard;
    if (active) return kSimBusy;
    doubleBuffered = enable != 0;
    return 0;
}

I16 SimulatedLibrary::GetActualRate(U16 card, F64 requested, F64* actual) {
    if (auto code = Injected(SimOperation::GetActualRate)) return *code;
    std::lock_guard<std::mutex> hold(lock);
    if (!IsRegistered(card)) return kSimUnknownCard;
    if (actual == nullptr) return kSimNullPointer;
    *actual = config.fixedRate.value_or(GrantedRate(requested));
    tally.requestedRate = requested;
    tally.grantedRate = *actual;
    return 0;
}

// May be called during a run. Produce copies the pointer for each half, so a change applies from
// the next copy on, and a callback already copied can still be made after its removal.
I16 SimulatedLibrary::EventCallBack(U16 card, U16 mode, U16 event, HalfBufferCallback function) {
    if (auto code = Injected(SimOperation::EventCallBack)) return *code;
    std::lock_guard<std::mutex> hold(lock);
    if (!IsRegistered(card)) return kSimUnknownCard;
    // The double-buffer event is the only one simulated.
    if (event != kEventHalfBuffer) return kSimBadArgument;
    if (mode == kCallbackRemove) {
        callback = nullptr;
        return 0;
    }
    if (mode != kCallbackAdd) return kSimBadArgument;
    if (function == nullptr) return kSimNullPointer;
    callback = function;
    return 0;
}

I16 SimulatedLibrary::ContReadMultiChannels(U16 card, U16 count, U16* channels, U16* ranges,
                                            I16*, U32 readCount, F64 rate, U16 syncMode) {
    if (auto code = Injected(SimOperation::ContReadMultiChannels)) return *code;
    std::unique_lock<std::mutex> hold(lock);
    if (!IsRegistered(card)) return kSimUnknownCard;
    if (active) return kSimBusy;
    if (channels == nullptr || ranges == nullptr) return kSimNullPointer;
    if (count < 1 || count > kSimChannels) return kSimBadChannel;
    for (int j = 0; j < count; ++j) {
        if (channels[j] >= kSimChannels) return kSimBadChannel;
        if (ranges[j] != kRangeBipolar10V && ranges[j] != kRangeBipolar2V) return kSimBadRange;
    }
    // For 4 channels the count must be a multiple of 8: 80,000 samples make two halves of 40,000,
    // or 10,000 scans each.
    if (readCount == 0 || readCount % (2u * count) != 0 || readCount > kLargestReadCount)
        return kSimBadReadCount;
    if (syncMode != kAsynchronous) return kSimBadArgument;
    if (!doubleBuffered) return kSimOutOfOrder;
    const double paced = config.fixedRate.value_or(GrantedRate(rate));
    // The requested rate needs its own test because GrantedRate turns even NaN or a negative into
    // the slowest clock. Testing the paced rate catches a bad fixed rate, which would spoil the
    // due times.
    if (!IsPositiveFinite(rate) || !IsPositiveFinite(paced)) return kSimBadRate;
    if (producer.joinable()) {
        // A run cleared from its own callback: its thread has been told to
        // end and does so once that callback returns.
        if (producer.get_id() == std::this_thread::get_id()) return kSimBusy;
        // The lock is given up because that thread needs it to end. Another caller can start a run
        // in the gap, hence the test after relocking.
        std::thread ending = std::move(producer);
        hold.unlock();
        ending.join();
        hold.lock();
        if (active || producer.joinable()) return kSimBusy;  // started meanwhile elsewhere
    }

    try {
        buffer.assign(readCount, 0);
    } catch (const std::bad_alloc&) {
        return kSimNoMemory;
    }
    pacedRate = paced;
    halfSamples = static_cast<std::int32_t>(readCount / 2);
    scansPerHalf = halfSamples / count;
    // Built anew, so each run begins at phase 0 with the same noise seed.
    generator.emplace(config.signals, count, channels, ranges, paced);
    full[0] = full[1] = false;
    samplesAcquired = 0;
    stopRequested = overflowed = ended = false;
    clearReturned = false;
    try {
        // The run's state has to be complete before this line. The new thread blocks on the lock
        // held here until this function returns, so it also finds active and the tally already
        // set.
        producer = std::thread(&SimulatedLibrary::Produce, this);
    } catch (const std::system_error&) {
        return kSimNoMemory;
    }
    active = true;

    ++tally.starts;
    tally.channelCount = count;
    for (int j = 0; j < count; ++j) {
        tally.channels[j] = channels[j];
        tally.ranges[j] = ranges[j];
    }
    tally.readCount = readCount;
    return 0;
}

// Frees the half it copies, unless stalling is configured. With a stall after 3, halves 1 to 3 are
// freed, but half 4 stays full, so the producer reports an overflow once it has filled half 5.
I16 SimulatedLibrary::DblBufferTransfer(U16 card, I16* destination) {
    if (auto code = Injected(SimOperation::DblBufferTransfer)) return *code;
    std::lock_guard<std::mutex> hold(lock);
    if (!IsRegistered(card)) return kSimUnknownCard;
    if (destination == nullptr) return kSimNullPointer;
    int half = -1;
    for (int h = 0; h < 2; ++h)
        if (full[h] && (half < 0 || sequenceOf[h] < sequenceOf[half])) half = h;
    if (half < 0) return kSimOutOfOrder;
    std::memcpy(destination, buffer.data() + half * halfSamples, sizeof(I16) * halfSamples);
    ++tally.transfers;
    // A stalled consumer copies but never frees a half, as if it were too slow.
    if (!(config.stallAfter && sequenceOf[half] > *config.stallAfter)) full[half] = false;
    return 0;
}

I16 SimulatedLibrary::AsyncClear(U16 card, U32* count) {
    {
        std::lock_guard<std::mutex> hold(lock);
        if (!IsRegistered(card)) return Injected(SimOperation::AsyncClear).value_or(kSimUnknownCard);
        if (count == nullptr) return Injected(SimOperation::AsyncClear).value_or(kSimNullPointer);
    }
    // From within the callback this returns without joining, yet no further half is counted:
    // stopRequested stays set until the next start, which refuses or waits while that thread is
    // left over.
    StopAcquisition();
    std::lock_guard<std::mutex> hold(lock);
    *count = static_cast<U32>(samplesAcquired);
    active = false;
    full[0] = full[1] = false;
    overflowed = ended = false;
    ++tally.clears;
    return Injected(SimOperation::AsyncClear).value_or(0);
}

// Reports stopped when no run is active as well. An overflow also returns kErrorFifoOverflow,
// while a module that stopped by itself returns 0.
I16 SimulatedLibrary::AsyncCheck(U16 card, BOOLEAN* stopped, U32* count) {
    if (auto code = Injected(SimOperation::AsyncCheck)) return *code;
    std::lock_guard<std::mutex> hold(lock);
    if (!IsRegistered(card)) return kSimUnknownCard;
    if (stopped == nullptr || count == nullptr) return kSimNullPointer;
    *count = static_cast<U32>(samplesAcquired);
    *stopped = !active || overflowed || ended;
    return overflowed ? kErrorFifoOverflow : 0;
}

// The caller must not hold the lock. Setting the flag under it keeps the producer from missing the
// wake-up between testing and sleeping, and moving the thread out under it leaves just one of
// several callers to join it.
void SimulatedLibrary::StopAcquisition() {
    std::thread ending;
    {
        std::lock_guard<std::mutex> hold(lock);
        stopRequested = true;
        // Called from the callback, the thread cannot join itself: it stays
        // in `producer` and ends as soon as the callback returns.
        if (producer.get_id() != std::this_thread::get_id()) ending = std::move(producer);
    }
    wake.notify_all();
    if (ending.joinable()) ending.join();
    clearReturned = true;
}

void SimulatedLibrary::Produce() {
    using Clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> hold(lock);
    const Clock::time_point start = Clock::now();
    std::uint64_t produced = 0;
    // Each half is due when its last scan is, counted from the start: the
    // whole-number scan count keeps the pace exact however long the run,
    // and a late half is produced at once to catch up.
    while (!stopRequested) {
        if (config.stopAfter && produced >= *config.stopAfter) {
            ended = true;
            break;
        }
        // At 10,000 scans per half and 40,000 scans per second, the third half is due 0.75 s after
        // the start.
        const double dueSeconds = static_cast<double>((produced + 1) * scansPerHalf) / pacedRate;
        const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(dueSeconds));
        // The lock is free while waiting, so other calls can proceed; true means a stop was
        // requested, false that the half is due.
        if (wake.wait_until(hold, due, [this] { return stopRequested; })) break;

        const int half = static_cast<int>(produced % 2);
        // Equality is enough because the generator stays still afterwards: with 2, halves 1 and 2
        // carry the signal and the third is the first held one.
        if (config.stillAfter && produced == *config.stillAfter) generator->HoldStill();
        // Filling without the lock keeps transfers possible meanwhile. The two do not touch the
        // same half: the loop goes on only if the half to be filled next is no longer marked full.
        hold.unlock();
        generator->Fill(buffer.data() + half * halfSamples, scansPerHalf);
        hold.lock();
        // A half interrupted by a stop is dropped, neither counted nor announced.
        if (stopRequested) break;
        ++produced;
        ++tally.halves;
        samplesAcquired += static_cast<std::uint64_t>(halfSamples);
        if (full[1 - half]) {
            // The other half was never taken: the FIFO has overflowed.
            overflowed = true;
            ++tally.overflows;
            break;
        }
        full[half] = true;
        sequenceOf[half] = produced;
        // Copied under the lock but called without it, since the callback may call library
        // functions that lock the same mutex. It runs on this thread, so a slow one delays the
        // next half.
        const HalfBufferCallback notify = callback;
        hold.unlock();
        Notify(notify);
        hold.lock();
    }
}

void SimulatedLibrary::Notify(HalfBufferCallback notify) {
    if (config.callbackDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(config.callbackDelayMs));
    if (notify == nullptr) return;
    // Tested after the delay, right before the call, so a clear that finished during the sleep is
    // noticed.
    if (clearReturned) ++tally.callbacksAfterClear;
    ++tally.callbacks;
    notify();
}
