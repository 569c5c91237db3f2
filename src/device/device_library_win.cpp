#include "device/device_library.h"

#include <windows.h>

DeviceLibrary deviceLibrary;

namespace {

// An operation's address in the table's own type. GetProcAddress hands out
// every export as one generic function type; the detour through void(*)()
// says that the conversion is meant.
template <typename Operation>
bool Look(HMODULE library, const char* name, Operation& entry) {
    const FARPROC address = GetProcAddress(library, name);
    entry = reinterpret_cast<Operation>(reinterpret_cast<void (*)()>(address));
    return address != nullptr;
}

DeviceLibraryBinding LoadFailure(DWORD error) {
    DeviceLibraryBinding binding;
    binding.error = error;
    if (error == ERROR_MOD_NOT_FOUND) binding.failure = BindingFailure::NotFound;
    else if (error == ERROR_BAD_EXE_FORMAT) binding.failure = BindingFailure::OtherProcessorType;
    else binding.failure = BindingFailure::Other;
    return binding;
}

}  // namespace

DeviceLibraryBinding BindDeviceLibrary() {
    HMODULE library = LoadLibraryW(L"USB-DASK.dll");
    if (library == nullptr) return LoadFailure(GetLastError());
    DeviceLibrary bound;
    DeviceLibraryBinding binding;
#define USB_DASK_LOOK(name, parameters, arguments)                          \
    if (binding.missing == nullptr && !Look(library, #name, bound.name)) { \
        binding.failure = BindingFailure::MissingOperation;                \
        binding.missing = L"" #name;                                       \
    }
    USB_DASK_OPERATIONS(USB_DASK_LOOK)
#undef USB_DASK_LOOK
    // All or nothing: a library without every operation is let go unused.
    if (binding.missing != nullptr) {
        FreeLibrary(library);
        return binding;
    }
    deviceLibrary = bound;
    return binding;
}
