// Texts that the program shows, as a user reads them, for the tests that
// expect them in more than one place. Written out here rather than read from
// the program's string table, so that a changed string fails the tests.
#pragma once

namespace texts {

// The title of every message box.
constexpr const wchar_t* kMessageTitle = L"Osvaro";
// The module's FIFO overflowed while acquiring (message 7).
constexpr const wchar_t* kFifoFull = L"AI FIFO Full, the acquisition data will be interrupted";
// The scan found no USB-1210.
constexpr const wchar_t* kNoModule = L"No USB-1210 module was found.";

}  // namespace texts
