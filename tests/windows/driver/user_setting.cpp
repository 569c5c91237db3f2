// A value of the user's settings set for the programs that start while it
// lives, and put back.
#include <gtest/gtest.h>

#include "driver.h"

namespace driver {

// Reads the current value under HKEY_CURRENT_USER into before, then writes the new one; set tells
// whether that write succeeded. The two shorter constructors only pass their value on as raw
// bytes. The destructor writes the saved type and bytes back, or deletes the value if none was
// read.
UserSetting::UserSetting(const wchar_t* key, const wchar_t* name, DWORD type, const void* data, DWORD bytes)
    : key(key), name(name) {
  DWORD beforeType = 0, beforeBytes = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY, &beforeType, nullptr, &beforeBytes) == ERROR_SUCCESS) {
    std::vector<BYTE> value(beforeBytes);
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY, &beforeType, value.data(), &beforeBytes) ==
        ERROR_SUCCESS) {
      // The size asked for beforehand may exceed what the read then fills, so the spare bytes are
      // cut off before they could be written back.
      value.resize(beforeBytes);
      before = Value{beforeType, value};
    }
  }
  set = RegSetKeyValueW(HKEY_CURRENT_USER, key, name, type, data, bytes) == ERROR_SUCCESS;
}

UserSetting::UserSetting(const wchar_t* key, const wchar_t* name, DWORD value)
    : UserSetting(key, name, REG_DWORD, &value, sizeof value) {}

// The size counts bytes and includes the terminating null: "ab" gives (2 + 1) * 2 = 6.
UserSetting::UserSetting(const wchar_t* key, const wchar_t* name, const std::wstring& value)
    : UserSetting(key, name, REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) {}

UserSetting::~UserSetting() {
  if (before) {
    EXPECT_EQ(ERROR_SUCCESS, RegSetKeyValueW(HKEY_CURRENT_USER, key, name, before->type, before->data.data(),
                                             static_cast<DWORD>(before->data.size())))
        << "the user's setting was not put back";
  } else {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key, name);
  }
}

}  // namespace driver
