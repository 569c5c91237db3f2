// The simulated device library: the modules that the configuration lists,
// one registered card at a time, and its continuous, double-buffered
// acquisition, produced in real time on a thread of its own.
//
// Threads and ownership:
//   - `lock` guards every field below it. The operations take it on the
//     caller's thread; the acquisition thread takes it between its steps and
//     never while it fills a half or calls back.
//   - The double buffer's halves: the acquisition thread writes a half only
//     while that half is not full (it has been taken, or never filled), and
//     marks it full under the lock once written; a transfer copies only a
//     full half, under the lock. So a half is never written and read at once.
//   - The callback runs on the acquisition thread with no lock held, so it
//     may call any operation. AsyncClear and ReleaseCard stop that thread and
//     join it, so that on return no callback runs or will run; called from
//     the callback itself they cannot join, and the thread ends as soon as
//     the callback returns.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "device/device_library.h"
#include "signal_generator.h"
#include "sim_config.h"
#include "sim_report.h"

class SimulatedLibrary {
public:
    explicit SimulatedLibrary(ConfigReading reading);
    ~SimulatedLibrary();
    SimulatedLibrary(const SimulatedLibrary&) = delete;
    SimulatedLibrary& operator=(const SimulatedLibrary&) = delete;

    // The library's operations, with the exported functions' arguments.
    I16 DeviceScan(U16* count, DeviceEntry* rows);
    I16 RegisterCard(U16 moduleType, U16 cardId);
    I16 ReleaseCard(U16 card);
    I16 ChannelConfig(U16 card, U16 cfg0, U16 cfg1, U16 cfg2, U16 cfg3);
    I16 TriggerConfig(U16 card, U16 convSrc, U16 trigMode, U16 trigCtrl, U32 retrigCount,
                      U32 delay1, U32 delay2, U32 level);
    I16 DblBufferMode(U16 card, BOOLEAN enable);
    I16 GetActualRate(U16 card, F64 requested, F64* actual);
    I16 EventCallBack(U16 card, U16 mode, U16 event, HalfBufferCallback callback);
    I16 ContReadMultiChannels(U16 card, U16 count, U16* channels, U16* ranges, I16* buffer,
                              U32 readCount, F64 rate, U16 syncMode);
    I16 DblBufferTransfer(U16 card, I16* buffer);
    I16 AsyncClear(U16 card, U32* count);
    I16 AsyncCheck(U16 card, BOOLEAN* stopped, U32* count);

    // Never blocks: safe while the process ends.
    std::string Report() const { return ReportText(tally, configError); }
    const std::string& ConfigError() const { return configError; }
    // With report_every=N: whether the transfers so far are a multiple of N.
    bool ReportDue() const { return config.reportEvery > 0 && tally.transfers % config.reportEvery == 0; }

private:
    std::optional<I16> Injected(SimOperation operation) const;
    bool IsRegistered(U16 card) const;  // lock held
    // Stops the acquisition thread; joins it unless called on it. Lock not held.
    void StopAcquisition();
    void Produce();  // the acquisition thread
    void Notify(HalfBufferCallback callback);

    const SimConfig config;
    const std::string configError;
    SimTally tally;
    // Calls that an injected code has answered, per operation; counted
    // outside the lock, since some operations check before they take it.
    mutable std::atomic<std::uint32_t> injectedAnswers[kSimOperationCount] = {};

    mutable std::mutex lock;
    std::condition_variable wake;  // a stop request for the acquisition thread
    int registeredModule = -1;     // index into config.modules; it is also the card handle
    bool doubleBuffered = false;
    HalfBufferCallback callback = nullptr;

    // The acquisition, from a start to its clear.
    bool active = false;         // started and not yet cleared
    bool stopRequested = false;  // the acquisition thread is to end
    bool overflowed = false;
    bool ended = false;          // stopped by itself after stop_after halves
    double pacedRate = 0.0;
    std::int32_t scansPerHalf = 0;
    std::int32_t halfSamples = 0;
    std::vector<I16> buffer;     // both halves, scan-major
    bool full[2] = {};
    std::uint64_t sequenceOf[2] = {};  // which half buffer of the run each half holds, from 1
    std::uint64_t samplesAcquired = 0;
    std::optional<SignalGenerator> generator;  // used only by the acquisition thread
    std::thread producer;
    std::atomic<bool> clearReturned{false};  // for the callbacks_after_clear count
};
