// The operations of the module's device library (USB-DASK.dll) that the
// program calls, with the library's own C types. The program, the simulated
// module under sim/ and any other stand-in share this one binary interface:
// C linkage, __stdcall, exported undecorated.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define DASK_CALL __stdcall
#else
#define DASK_CALL
#endif

typedef std::int16_t I16;
typedef std::uint16_t U16;
typedef std::uint32_t U32;
typedef double F64;
typedef std::uint8_t BOOLEAN;

struct DeviceEntry {
    U16 moduleType;
    U16 cardId;
};

typedef void(DASK_CALL* HalfBufferCallback)(void);

// Module type of the USB-1210, and the library's codes the program passes.
constexpr U16 kModuleUsb1210 = 8;
constexpr U16 kRangeBipolar10V = 1;
constexpr U16 kRangeBipolar2V = 23;
constexpr I16 kErrorFifoOverflow = -409;
constexpr int kDeviceTableRows = 8;

extern "C" {
I16 DASK_CALL UD_Device_Scan(U16* count, DeviceEntry* rows);  // rows: room for 8
I16 DASK_CALL UD_Register_Card(U16 moduleType, U16 cardId);
I16 DASK_CALL UD_Release_Card(U16 card);
I16 DASK_CALL UD_AI_Channel_Config(U16 card, U16 cfg0, U16 cfg1, U16 cfg2, U16 cfg3);
I16 DASK_CALL UD_AI_Trigger_Config(U16 card, U16 convSrc, U16 trigMode, U16 trigCtrl,
                                   U32 retrigCount, U32 delay1, U32 delay2, U32 level);
I16 DASK_CALL UD_AI_AsyncDblBufferMode(U16 card, BOOLEAN enable);
I16 DASK_CALL UD_GetActualRate(U16 card, F64 requested, F64* actual);
I16 DASK_CALL UD_AI_EventCallBack(U16 card, U16 mode, U16 event, HalfBufferCallback callback);
I16 DASK_CALL UD_AI_ContReadMultiChannels(U16 card, U16 count, U16* channels, U16* ranges,
                                          I16* buffer, U32 readCount, F64 rate, U16 syncMode);
I16 DASK_CALL UD_AI_AsyncDblBufferTransfer(U16 card, I16* buffer);
I16 DASK_CALL UD_AI_AsyncClear(U16 card, U32* count);
I16 DASK_CALL UD_AI_AsyncCheck(U16 card, BOOLEAN* stopped, U32* count);
}
