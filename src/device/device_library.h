// The module's device library (USB-DASK.dll): the operations the program
// calls, with the library's own C types, and the codes it passes. This list
// is the one description of the binary interface: C linkage, __stdcall,
// exported undecorated. The program binds the operations at start
// (BindDeviceLibrary) and calls them by their own names through the table;
// the simulated module under sim/ exports the same list.
#pragma once

#include <cstdint>

#include "scaling/input_ranges.h"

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

// Module type of the USB-1210, and the library's codes the program passes;
// the range codes are the input ranges' (scaling/input_ranges.h).
constexpr U16 kModuleUsb1210 = 8;
constexpr I16 kErrorFifoOverflow = -409;
// The scan is not told how many rows it may write: the table has room for
// as many as the library writes.
constexpr int kDeviceTableRows = 64;
constexpr U16 kAllChannelsConfig = 4;
constexpr U16 kTriggerSource = 1;
constexpr U16 kTriggerMode = 0;
constexpr U16 kTriggerControl = 896;
constexpr BOOLEAN kDoubleBufferOn = 1;
// The notification's modes: 1 adds a callback for the event, 0 removes it.
constexpr U16 kCallbackRemove = 0;
constexpr U16 kCallbackAdd = 1;
constexpr U16 kEventHalfBuffer = 1;
constexpr U16 kAsynchronous = 2;

// Each operation: its name, its parameters, and their names as a call hands
// them on. Every operation returns the library's signed 16-bit code.
#define USB_DASK_OPERATIONS(OPERATION)                                                          \
    OPERATION(UD_Device_Scan, (U16 * count, DeviceEntry * rows), (count, rows))                 \
    OPERATION(UD_Register_Card, (U16 moduleType, U16 cardId), (moduleType, cardId))             \
    OPERATION(UD_Release_Card, (U16 card), (card))                                              \
    OPERATION(UD_AI_Channel_Config, (U16 card, U16 cfg0, U16 cfg1, U16 cfg2, U16 cfg3),         \
              (card, cfg0, cfg1, cfg2, cfg3))                                                   \
    OPERATION(UD_AI_Trigger_Config,                                                             \
              (U16 card, U16 convSrc, U16 trigMode, U16 trigCtrl, U32 retrigCount, U32 delay1,  \
               U32 delay2, U32 level),                                                          \
              (card, convSrc, trigMode, trigCtrl, retrigCount, delay1, delay2, level))          \
    OPERATION(UD_AI_AsyncDblBufferMode, (U16 card, BOOLEAN enable), (card, enable))             \
    OPERATION(UD_GetActualRate, (U16 card, F64 requested, F64 * actual),                        \
              (card, requested, actual))                                                        \
    OPERATION(UD_AI_EventCallBack, (U16 card, U16 mode, U16 event, HalfBufferCallback callback), \
              (card, mode, event, callback))                                                    \
    OPERATION(UD_AI_ContReadMultiChannels,                                                      \
              (U16 card, U16 count, U16 * channels, U16 * ranges, I16 * buffer, U32 readCount,  \
               F64 rate, U16 syncMode),                                                         \
              (card, count, channels, ranges, buffer, readCount, rate, syncMode))               \
    OPERATION(UD_AI_AsyncDblBufferTransfer, (U16 card, I16 * buffer), (card, buffer))           \
    OPERATION(UD_AI_AsyncClear, (U16 card, U32 * count), (card, count))                         \
    OPERATION(UD_AI_AsyncCheck, (U16 card, BOOLEAN * stopped, U32 * count), (card, stopped, count))

// The bound operations, one entry per operation; empty until bound.
struct DeviceLibrary {
#define USB_DASK_ENTRY(name, parameters, arguments) I16(DASK_CALL* name) parameters = nullptr;
    USB_DASK_OPERATIONS(USB_DASK_ENTRY)
#undef USB_DASK_ENTRY
};

#if defined(USB_DASK_EXPORTS)
// A stand-in for the library exports the operations.
extern "C" {
#define USB_DASK_EXPORT(name, parameters, arguments) I16 DASK_CALL name parameters;
USB_DASK_OPERATIONS(USB_DASK_EXPORT)
#undef USB_DASK_EXPORT
}
#else
// Written once at start, before any call and before any other thread runs;
// only read afterwards, from every thread.
extern DeviceLibrary deviceLibrary;

// The program calls each operation by its name, through the table.
#define USB_DASK_CALL(name, parameters, arguments) \
    inline I16 DASK_CALL name parameters { return deviceLibrary.name arguments; }
USB_DASK_OPERATIONS(USB_DASK_CALL)
#undef USB_DASK_CALL
#endif

// Why the library could not be bound.
enum class BindingFailure {
    None,
    NotFound,            // no USB-DASK.dll on the search path
    OtherProcessorType,  // a library built for the other processor type
    MissingOperation,    // the library lacks an operation; `missing` names it
    Other,               // loading failed otherwise; `error` is the system's number
};

struct DeviceLibraryBinding {
    BindingFailure failure = BindingFailure::None;
    unsigned long error = 0;          // the system's error number when loading failed
    const wchar_t* missing = nullptr;  // the first operation the library lacks
};

// Loads USB-DASK.dll by the standard search order and fills deviceLibrary
// with its operations, looked up by their undecorated names. The library
// stays loaded until the process ends.
DeviceLibraryBinding BindDeviceLibrary();
