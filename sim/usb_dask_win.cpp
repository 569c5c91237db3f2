// The exported operations of the simulated USB-DASK.dll: each hands its
// arguments to the one SimulatedLibrary, which reads OSVARO_SIM when the DLL
// loads; the report file (OSVARO_SIM_REPORT) is rewritten at every clear,
// every release, when the DLL unloads and, with report_every, after every
// so many transfers.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "device/device_library.h"
#include "simulated_library.h"

namespace {

// Made once and never destroyed: at process exit its acquisition thread may
// already be gone, and a destructor would try to stop it.
SimulatedLibrary& Library() {
    static SimulatedLibrary* const library = new SimulatedLibrary(ReadSimConfig(std::getenv("OSVARO_SIM")));
    return *library;
}

std::mutex reportLock;

void WriteReportHolding() {
    const char* const path = std::getenv("OSVARO_SIM_REPORT");
    if (path == nullptr || *path == '\0') return;
    const std::string text = Library().Report();
    // Written beside and moved into place, so that a reader never sees half
    // a report. Binary mode: the lines end in a line feed only.
    const std::string partial = std::string(path) + ".partial";
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) return;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written) return;
    // A test reading the report at this moment keeps it open, and the move
    // fails while it does; the reader lets go within moments.
    constexpr int kMoveAttempts = 50;
    constexpr DWORD kMoveRetryMs = 10;
    for (int attempt = 0; attempt < kMoveAttempts; ++attempt) {
        if (MoveFileExA(partial.c_str(), path, MOVEFILE_REPLACE_EXISTING)) return;
        Sleep(kMoveRetryMs);
    }
}

void WriteReport() {
    std::lock_guard<std::mutex> hold(reportLock);
    WriteReportHolding();
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        const std::string& error = Library().ConfigError();
        if (!error.empty()) std::fprintf(stderr, "OSVARO_SIM: %s\n", error.c_str());
    } else if (reason == DLL_PROCESS_DETACH) {
        // Threads that were killed on the way out may have held the lock.
        std::unique_lock<std::mutex> hold(reportLock, std::try_to_lock);
        if (hold.owns_lock()) WriteReportHolding();
    }
    return TRUE;
}

extern "C" {

I16 DASK_CALL UD_Device_Scan(U16* count, DeviceEntry* rows) { return Library().DeviceScan(count, rows); }

I16 DASK_CALL UD_Register_Card(U16 moduleType, U16 cardId) {
    return Library().RegisterCard(moduleType, cardId);
}

I16 DASK_CALL UD_Release_Card(U16 card) {
    const I16 result = Library().ReleaseCard(card);
    WriteReport();
    return result;
}

I16 DASK_CALL UD_AI_Channel_Config(U16 card, U16 cfg0, U16 cfg1, U16 cfg2, U16 cfg3) {
    return Library().ChannelConfig(card, cfg0, cfg1, cfg2, cfg3);
}

I16 DASK_CALL UD_AI_Trigger_Config(U16 card, U16 convSrc, U16 trigMode, U16 trigCtrl,
                                   U32 retrigCount, U32 delay1, U32 delay2, U32 level) {
    return Library().TriggerConfig(card, convSrc, trigMode, trigCtrl, retrigCount, delay1, delay2,
                                   level);
}

I16 DASK_CALL UD_AI_AsyncDblBufferMode(U16 card, BOOLEAN enable) {
    return Library().DblBufferMode(card, enable);
}

I16 DASK_CALL UD_GetActualRate(U16 card, F64 requested, F64* actual) {
    return Library().GetActualRate(card, requested, actual);
}

I16 DASK_CALL UD_AI_EventCallBack(U16 card, U16 mode, U16 event, HalfBufferCallback callback) {
    return Library().EventCallBack(card, mode, event, callback);
}

I16 DASK_CALL UD_AI_ContReadMultiChannels(U16 card, U16 count, U16* channels, U16* ranges,
                                          I16* buffer, U32 readCount, F64 rate, U16 syncMode) {
    return Library().ContReadMultiChannels(card, count, channels, ranges, buffer, readCount, rate,
                                           syncMode);
}

I16 DASK_CALL UD_AI_AsyncDblBufferTransfer(U16 card, I16* buffer) {
    const I16 result = Library().DblBufferTransfer(card, buffer);
    if (result == 0 && Library().ReportDue()) WriteReport();
    return result;
}

I16 DASK_CALL UD_AI_AsyncClear(U16 card, U32* count) {
    const I16 result = Library().AsyncClear(card, count);
    WriteReport();
    return result;
}

I16 DASK_CALL UD_AI_AsyncCheck(U16 card, BOOLEAN* stopped, U32* count) {
    return Library().AsyncCheck(card, stopped, count);
}

}  // extern "C"
