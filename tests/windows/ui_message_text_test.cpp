// The formatting behind every message box: codes keep their sign, and a text
// is cut to the 255 characters a box can hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>

#include "program_texts.h"
#include "ui/show_message.h"

namespace {

// Every test formats through this helper, which forwards its arguments as a va_list and prefills
// the buffer with '#', so a terminator can only come from FormatMessageText, whose returned length
// must equal the wcslen of the result.
std::wstring Format(const wchar_t* format, ...) {
    wchar_t out[kMessageChars];
    std::fill(std::begin(out), std::end(out), L'#');
    va_list args;
    va_start(args, format);
    const int length = FormatMessageText(out, format, args);
    va_end(args);
    EXPECT_EQ(std::wcslen(out), static_cast<std::size_t>(length));
    return out;
}

TEST(MessageText, FillsTheCodeWithItsSign) {
    EXPECT_EQ(Format(L"Register_Card Error = %d", -201), L"Register_Card Error = -201");
    EXPECT_EQ(Format(L"UD_Device_Scan() failed, error code = %d", 3),
              L"UD_Device_Scan() failed, error code = 3");
}

TEST(MessageText, KeepsTextWithoutPlaceholdersUnchanged) {
    EXPECT_EQ(Format(texts::kFifoFull), texts::kFifoFull);
}

TEST(MessageText, HoldsAtMost255Characters) {
    // Lengths 254 and 255 come back whole, since substr(0, 255) leaves them as they are; 256 loses
    // one character and 400 loses 145.
    for (std::size_t length : {254u, 255u, 256u, 400u}) {
        SCOPED_TRACE(length);
        std::wstring text;
        for (std::size_t i = 0; i < length; ++i) text += static_cast<wchar_t>(L'a' + i % 26);
        EXPECT_EQ(Format(L"%ls", text.c_str()), text.substr(0, 255));
    }
}

}  // namespace
