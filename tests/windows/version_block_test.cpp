// The program's version block carries the project's version, the one the
// build and the release's name take: numbers and texts alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver.h"
#include "osvaro_version.h"

namespace {

// The version resource is read from the built executable itself, and its fixed numeric fields and
// its strings are both compared with OSVARO_VERSION_NUMBERS.
TEST(VersionBlock, CarriesTheProjectsVersion) {
    const std::wstring program = driver::ProgramPath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    ASSERT_NE(size, 0u);
    std::vector<unsigned char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, block.data()));

    // VerQueryValueW returns pointers into block, so the vector must stay alive and unchanged
    // while they are used.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    const unsigned numbers[] = {OSVARO_VERSION_NUMBERS};
    // Two 16-bit numbers share each DWORD, the first in the high half: 1 and 2 would give
    // 0x00010002.
    EXPECT_EQ(fixed->dwFileVersionMS, numbers[0] << 16 | numbers[1]);
    EXPECT_EQ(fixed->dwFileVersionLS, numbers[2] << 16 | numbers[3]);
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);

    // The texts carry only the first two numbers, followed by a fixed suffix.
    const std::wstring text = std::to_wstring(numbers[0]) + L"." + std::to_wstring(numbers[1]) + L" (20-10)";
    for (const wchar_t* key : {L"FileVersion", L"ProductVersion"}) {
        wchar_t* value = nullptr;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904E4\\") + key;
        ASSERT_TRUE(VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length));
        EXPECT_EQ(std::wstring(value), text) << key;
    }
}

}  // namespace
