// Replaces the allocation function of arrays that may fail, in the test
// variant only; every other allocation is the library's.
#include "ui/probe/memory_probe.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <new>

namespace {

std::size_t LargestArray() {
    wchar_t text[24] = {};
    const DWORD length = GetEnvironmentVariableW(kLargestArrayVariable, text, 24);
    if (length == 0 || length >= 24) return SIZE_MAX;
    return static_cast<std::size_t>(std::wcstoull(text, nullptr, 10));
}

}  // namespace

// What the library's throwing form allocates, so that delete[] frees it.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    static const std::size_t largest = LargestArray();
    if (size > largest) return nullptr;
    try {
        return ::operator new[](size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
