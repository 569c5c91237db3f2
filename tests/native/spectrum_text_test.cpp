// The texts read off the spectrum: the readout at a bin, the figures, and
// Copy data's bins with the user's decimal separator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cwchar>

#include "plot/measurement_table.h"
#include "readout/spectrum_text.h"
#include "split_text.h"
#include "traces/channel_colours.h"

namespace {

// Hand-filled spectrum results go into the text and table formatters, and the exact strings are
// compared, so a changed rounding, unit, separator or line end fails here. Figures pass straight
// in as plain values, while the copied data first needs powers written and added to an average
// that the table then points to. The figures also fill an on-screen table, whose box must not
// depend on what they read. Each test ends with empty input, which gives no text, dashes or no
// rows.
TEST(SpectrumText, ReadoutGivesTheBinAndEachChannelsLevelAndThePeakWhereItLies) {
    SpectrumFigures peak;
    peak.found = true;
    // Below 1000 Hz, yet expected as 1.000 kHz, since 0.99997 rounds up at three decimals.
    peak.peakHz = 999.97;
    peak.peakDbv = -3.0103f;
    SpectrumReading reading;
    reading.hz = 1004.63;
    reading.channelCount = 2;
    reading.channels[0] = 0;
    reading.channels[1] = 3;
    reading.levelDbv[0] = -3.124f;
    reading.levelDbv[1] = -120.5f;
    // Entry 1 stays unset, so CH3's line ends after its level. The reading holds a pointer, so the
    // peak must outlive it.
    reading.peakHere[0] = &peak;
    EXPECT_EQ(std::wstring(L"f = 1.005 kHz\nCH0  -3.12 dBV  peak 1.000 kHz  -3.01 dBV\nCH3  -120.50 dBV"),
              SpectrumReadoutText(reading).text);
    EXPECT_EQ(std::wstring(), SpectrumReadoutText(SpectrumReading{}).text) << "no channels, no readout";
}

TEST(SpectrumText, FiguresReadTheirUnitsOrADashWithoutAPeak) {
    SpectrumFigures figures;
    figures.found = true;
    figures.peakHz = 1000.0;
    figures.peakDbv = -3.01f;
    figures.thdDb = -40.04;
    figures.snrDb = 97.96;
    figures.sinadDb = 97.9;
    figures.enobBits = 15.968;
    MeasurementsText tooltip = {L"CH0\nMinimum  -1.0 V"};
    AppendSpectrumFigures(tooltip, FormatSpectrumFigures(figures));
    EXPECT_EQ(std::wstring(L"CH0\nMinimum  -1.0 V\nPeak  1.000 kHz  -3.01 dBV\nTHD  -40.0 dB\nSNR  98.0 dB"
                           L"\nSINAD  97.9 dB\nENOB  15.97 bits"),
              tooltip.text);

    const SpectrumFigureTexts none = FormatSpectrumFigures(SpectrumFigures{});
    for (const ReadoutLine* cell : {&none.peak, &none.thd, &none.snr, &none.sinad, &none.enob})
        EXPECT_EQ(std::wstring(L"\u2014"), cell->text);
}

TEST(SpectrumText, CopyDataGivesAHeaderThenEachBinsFrequencyAndLevels) {
    SpectrumAverage average;
    PrepareSpectrumAverage(average, 2, 3, 1, false);
    // 1 V^2 (0 dBV), 0.5 V^2 (-3.01 dBV), none; and 0.01 V^2 (-20 dBV) throughout.
    const float ch0[] = {1.0f, 0.5f, 0.0f};
    for (int bin = 0; bin < 3; ++bin) {
        LatestPower(average, 0)[bin] = ch0[bin];
        LatestPower(average, 1)[bin] = 0.01f;
    }
    // The powers must be written before this call, which takes them into the average the table
    // reads. Zero power has no finite logarithm, so -200,00 is expected for it.
    AddSpectrumPicture(average);
    const std::uint16_t channels[] = {1, 2};
    // Bins lie 19999.5 / 4 = 4999.875 Hz apart, so bin 2 at 9999.75 Hz prints as 10000.
    const SpectrumTable table = {&average, 4, 19999.5, L"Hann window", 2, channels};
    EXPECT_EQ(std::wstring(L"f (Hz), 4 scans at 19999,5 Sa/s, Hann window\tCH1 (dBV)\tCH2 (dBV)\r\n"
                           L"0\t0,00\t-20,00\r\n"
                           L"5000\t-3,01\t-20,00\r\n"
                           L"10000\t-200,00\t-20,00\r\n"),
              SpectrumDataText(table, L","))
        << "bins of 5 kHz to a thousandth: whole hertz";
    // The average still holds three bins; the larger scan count only narrows their spacing to
    // 20000 / 1728 = 11.574 Hz.
    const SpectrumTable fine = {&average, 1728, 20000.0, L"Hann window", 2, channels};
    const std::vector<std::wstring> lines = Split(SpectrumDataText(fine, L"."), L"\r\n");
    // Split returns the empty piece after the last line end too, hence five. The assertion guards
    // the index below.
    ASSERT_EQ(5u, lines.size()) << "the header, three bins and nothing after the last line end";
    // Searching back from position 0 can match only at the start, so 0 means that bin 1's line
    // begins with this text.
    EXPECT_EQ(0u, lines[2].rfind(L"11.57\t", 0)) << "bins of 11.574 Hz to a hundredth of a hertz";
    EXPECT_EQ(std::wstring(), SpectrumDataText(SpectrumTable{}, L"."));
}

// A row a channel under the heads, in its colour, at the spectrum area's
// top left; as wide as the widest figures whatever these read, so that the
// table keeps its size from picture to picture.
TEST(SpectrumText, FiguresTableKeepsItsSizeWhateverTheFiguresRead) {
    // Six pixels a character make the widths independent of an installed font.
    const TableFont font = {14, [](const wchar_t* text) { return static_cast<std::int32_t>(6 * std::wcslen(text)); }};
    const PixelRect area = {44, 150, 603, 276};
    const PlotLayout layout;
    SpectrumFigures figures[2];
    figures[0].found = true;
    figures[0].peakHz = 1000.0;
    figures[0].peakDbv = -3.01f;
    const std::uint16_t channels[] = {0, 3};
    const MeasurementTable table = LayOutFigureTable(figures, channels, 2, area, layout, font);
    ASSERT_EQ(3, table.rowCount);
    EXPECT_EQ(area.left + layout.tableInset, table.box.left);
    EXPECT_EQ(area.top + layout.tableInset, table.box.top);
    // The channel's name takes cell 0, so SINAD, the fourth figure, is in cell 4.
    EXPECT_EQ(std::wstring(L"SINAD"), table.rows[0].cells[4].text.text);
    EXPECT_EQ(std::wstring(L"CH3"), table.rows[2].cells[0].text.text);
    EXPECT_EQ(std::wstring(L"\u2014"), table.rows[2].cells[1].text.text) << "CH3 has no peak";
    // The colour goes by channel number 3, not by list position 1.
    EXPECT_EQ(ChannelColours[3], table.rows[2].colour);

    SpectrumFigures none[2];
    const MeasurementTable empty = LayOutFigureTable(none, channels, 2, area, layout, font);
    // The top left is fixed by the area, so equal right and bottom edges mean an equal size.
    EXPECT_EQ(table.box.right, empty.box.right);
    EXPECT_EQ(table.box.bottom, empty.box.bottom);
    EXPECT_EQ(0, LayOutFigureTable(none, channels, 0, area, layout, font).rowCount);
}

}  // namespace
