// What reading values off the plot shows, from a frame of a processed half
// buffer: the column under a pixel, its readout lines, and a channel's
// measurements, each from the frame alone.
#include <gtest/gtest.h>

#include <string>

#include "acquisition_fixture.h"
#include "readout/readout.h"

namespace {

// CH1 and CH3 at 20,000 Sa/s (1,792 columns of one scan) on +-2 V, over the
// data area of a 500 x 300 plot control: columns 0 to 1,791 on pixels 44
// to 489.
struct Frame : Acquisition {
    Frame() {
        EXPECT_TRUE(Prepare(0b1010, 20000, kRangeBipolar2V));
        Fill([](std::int32_t s, int j) -> std::int16_t {
            if (j == 0) return s % 100 < 50 ? 16384 : -8192;  // 1 V, -0.5 V
            return s == 700 ? 32767 : -1638;
        });
        ProcessHalfBuffer(*state);
        PublishFrame(*state);
        TakeFrame(state->exchange, frame);
    }

    PlotFrame frame;
};

TEST(ReadoutTest, ColumnUnderAPixel) {
    Frame f;
    EXPECT_EQ(0, ColumnAt(f.frame, 44));
    EXPECT_EQ(1791, ColumnAt(f.frame, 489));
    EXPECT_EQ(402, ColumnAt(f.frame, 144));  // 100 x 1,791 / 445 = 402.47, to the nearest
    // Beyond the data area, the nearest edge column.
    EXPECT_EQ(0, ColumnAt(f.frame, 3));
    EXPECT_EQ(1791, ColumnAt(f.frame, 700));
    PlotFrame none;
    EXPECT_EQ(-1, ColumnAt(none, 100));
}

TEST(ReadoutTest, LinesOfAColumnFromTheFrame) {
    Frame f;
    // Column 60 is scan 60 (3 ms), where CH1 reads -0.5 V and CH3 -0.1 V;
    // CH3's one sample at the top makes the value axis +-2 V.
    EXPECT_EQ(std::wstring(L"t = 3.00 ms\nCH1  -0.500 V  (-0.500 \u2026 -0.500 V)\n"
                           L"CH3  -0.100 V  (-0.100 \u2026 -0.100 V)"),
              ReadoutAt(f.frame, 60).text);
    // CH3's single sample at the range's top is marked.
    const std::wstring at700 = ReadoutAt(f.frame, 700).text;
    EXPECT_NE(std::wstring::npos, at700.find(L"CH3  2.000 V  (2.000 \u2026 2.000 V)  clipped")) << at700.size();
    EXPECT_EQ(std::wstring(), ReadoutAt(f.frame, -1).text);
    EXPECT_EQ(std::wstring(), ReadoutAt(f.frame, 1792).text);
}

TEST(ReadoutTest, MeasurementsOfAPhysicalChannel) {
    Frame f;
    const std::wstring ch1 = MeasurementsOf(f.frame, 1).text;
    EXPECT_EQ(0u, ch1.find(L"CH1\nMinimum  -0.50000 V\nMaximum  1.00000 V\n")) << ch1.size();
    EXPECT_NE(std::wstring::npos, ch1.find(L"\nFrequency  200.0 Hz\nPeriod  5.000 ms"));
    EXPECT_EQ(std::wstring::npos, ch1.find(L"clipped"));
    EXPECT_NE(std::wstring::npos, std::wstring(MeasurementsOf(f.frame, 3).text).find(L"\nclipped"));
    // Channels outside the frame have none.
    EXPECT_EQ(std::wstring(), MeasurementsOf(f.frame, 0).text);
    EXPECT_EQ(std::wstring(), MeasurementsOf(f.frame, 2).text);
}

}  // namespace
