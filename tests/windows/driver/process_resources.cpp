// What the program holds: GDI objects and private memory, for leak checks.
#include "driver.h"

#include <psapi.h>
#include <winternl.h>

#include <cstdint>

namespace driver {
namespace {

// One row of the GDI handle table, as Windows lays it out and Wine copies.
struct GdiHandleEntry {
  std::uint64_t object;
  std::uint32_t owner;
  std::uint16_t unique;  // bit 7: a stock object
  std::uint8_t type;     // 0: a free row
  std::uint8_t flags;
  std::uint64_t user;
};
static_assert(sizeof(GdiHandleEntry) == 24, "the table's rows are 24 bytes on x64");

constexpr std::size_t kGdiHandleRows = 0x10000;
constexpr std::size_t kPebGdiHandleTableOffset = 0xF8;  // x64

// Wine counts no GDI objects for GetGuiResources, but keeps every process's
// objects in a handle table of its own that the process's PEB points to.
int CountGdiHandleTable(HANDLE process) {
  PROCESS_BASIC_INFORMATION basics{};
  ULONG size = 0;
  if (NtQueryInformationProcess(process, ProcessBasicInformation, &basics, sizeof basics, &size) != 0) return -1;
  std::uint64_t table = 0;
  SIZE_T read = 0;
  const auto* tableField = static_cast<const char*>(static_cast<void*>(basics.PebBaseAddress)) +
                           kPebGdiHandleTableOffset;
  if (!ReadProcessMemory(process, tableField, &table, sizeof table, &read) || table == 0) return -1;
  std::vector<GdiHandleEntry> rows(kGdiHandleRows);
  if (!ReadProcessMemory(process, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(table)), rows.data(),
                         rows.size() * sizeof(GdiHandleEntry), &read)) {
    return -1;
  }
  int used = 0;
  for (const GdiHandleEntry& row : rows) {
    if (row.type != 0 && (row.unique & 0x80) == 0) ++used;
  }
  return used;
}

}  // namespace

int GdiObjects(const Program& program) {
  if (program.process == nullptr) return -1;
  WaitUntilPainted(program);
  SetLastError(0);
  const DWORD count = GetGuiResources(program.process, GR_GDIOBJECTS);
  if (count != 0 || GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return static_cast<int>(count);
  return CountGdiHandleTable(program.process);
}

// Wine reports private memory as the page-file usage only (resident
// anonymous memory and swap); on Windows the two figures are the same.
long long PrivateBytes(const Program& program) {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (program.process == nullptr ||
      !GetProcessMemoryInfo(program.process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters)) {
    return -1;
  }
  return static_cast<long long>(counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage);
}

}  // namespace driver
