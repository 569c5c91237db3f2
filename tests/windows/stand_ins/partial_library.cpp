// A device library with the scan alone: the program must name the first
// operation it lacks, the registration.
#include "device/device_library.h"

extern "C" I16 DASK_CALL UD_Device_Scan(U16* count, DeviceEntry*) {
    *count = 0;
    return 0;
}
