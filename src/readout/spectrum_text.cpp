/*
 * Writes a spectrum as text in three forms: the readout at one bin, the cells of a channel's
 * figures, and a table of every bin. Readout and tooltip are built piece by piece in fixed
 * buffers, with one running position handed from Append to Append, while the table grows a string
 * as long as the bins require. FormatSpectrumFigures makes the cells that AppendSpectrumFigures
 * then adds behind whatever the tooltip already holds.
 */
#include "readout/spectrum_text.h"

#include <cmath>
#include <cstdio>
#include <cwchar>

#include "readout/data_text.h"
#include "spectrum/spectrum_plan.h"

namespace {

constexpr wchar_t kNoValue[] = L"\u2014";
// A hundredth of a dB tells apart what any window's scalloping or a
// 16-bit converter's noise changes; the figures' tenth is what they are
// read to.
constexpr int kLevelDecimals = 2;

// format must hold exactly one conversion, for a double, since value is the only argument passed.
ReadoutLine Line(const wchar_t* format, double value) {
    ReadoutLine line = {};
    std::swprintf(line.text, kReadoutChars, format, value);
    return line;
}

// A piece that does not fit leaves used where it was, so the next one starts at the same place.
void Append(wchar_t* out, std::size_t size, std::size_t& used, const wchar_t* text) {
    if (used >= size) return;
    const int n = std::swprintf(out + used, size - used, L"%ls", text);
    if (n > 0) used += static_cast<std::size_t>(n);
}

}  // namespace

ReadoutText SpectrumReadoutText(const SpectrumReading& reading) {
    ReadoutText out = {};
    if (reading.channelCount == 0) return out;
    std::size_t used = 0;
    Append(out.text, kReadoutTextChars, used, L"f = ");
    Append(out.text, kReadoutTextChars, used, FormatFrequency(reading.hz).text);
    for (int i = 0; i < reading.channelCount; ++i) {
        wchar_t line[kReadoutChars];
        std::swprintf(line, kReadoutChars, L"\nCH%u  %.2f dBV", static_cast<unsigned>(reading.channels[i]),
                      static_cast<double>(reading.levelDbv[i]));
        Append(out.text, kReadoutTextChars, used, line);
        // Null means that there is no peak of this channel to show in the column. line can be
        // reused here, since its text has already been appended.
        if (const SpectrumFigures* peak = reading.peakHere[i]) {
            std::swprintf(line, kReadoutChars, L"  peak %ls  %.2f dBV", FormatFrequency(peak->peakHz).text,
                          static_cast<double>(peak->peakDbv));
            Append(out.text, kReadoutTextChars, used, line);
        }
    }
    return out;
}

SpectrumFigureTexts FormatSpectrumFigures(const SpectrumFigures& figures) {
    SpectrumFigureTexts cells = {};
    if (!figures.found) {
        for (ReadoutLine* cell : {&cells.peak, &cells.thd, &cells.snr, &cells.sinad, &cells.enob})
            std::swprintf(cell->text, kReadoutChars, L"%ls", kNoValue);
        return cells;
    }
    std::swprintf(cells.peak.text, kReadoutChars, L"%ls  %.2f dBV", FormatFrequency(figures.peakHz).text,
                  static_cast<double>(figures.peakDbv));
    cells.thd = Line(L"%.1f dB", figures.thdDb);
    cells.snr = Line(L"%.1f dB", figures.snrDb);
    cells.sinad = Line(L"%.1f dB", figures.sinadDb);
    cells.enob = Line(L"%.2f bits", figures.enobBits);
    return cells;
}

void AppendSpectrumFigures(MeasurementsText& tooltip, const SpectrumFigureTexts& cells) {
    // Starts at the terminator, so the tooltip must be a terminated text before the call.
    std::size_t used = std::wcslen(tooltip.text);
    const struct {
        const wchar_t* label;
        const ReadoutLine& cell;
    } lines[] = {{L"Peak", cells.peak}, {L"THD", cells.thd}, {L"SNR", cells.snr},
                 {L"SINAD", cells.sinad}, {L"ENOB", cells.enob}};
    for (const auto& line : lines) {
        // The 16 characters beyond a cell's size leave room for the line break, the longest label
        // and two spaces, 8 in all.
        wchar_t text[kReadoutChars + 16];
        std::swprintf(text, sizeof text / sizeof text[0], L"\n%ls  %ls", line.label, line.cell.text);
        Append(tooltip.text, kMeasurementsChars, used, text);
    }
}

std::wstring SpectrumDataText(const SpectrumTable& table, const std::wstring& decimalSeparator) {
    std::wstring out;
    if (!table.average || table.length < 2 || table.channelCount == 0 || !(table.rate > 0.0) ||
        !std::isfinite(table.rate))
        return out;
    const std::int32_t bins = table.average->bins;
    const double binHz = table.rate / table.length;
    // 20000 Sa/s over 1728 scans puts the bins 11.574 Hz apart; a thousandth of that is 0.01157,
    // which takes 2 decimals.
    const int hzDecimals = DecimalsToResolve(binHz / 1000.0);
    // Ten characters a cell is an estimate that saves regrowing; a wrong one costs only time or
    // memory.
    out.reserve(static_cast<std::size_t>(bins + 1) * (table.channelCount + 1) * 10);

    wchar_t cell[96];
    std::swprintf(cell, 96, L"f (Hz), %d scans at ", static_cast<int>(table.length));
    out += cell;
    out += RateText(table.rate, decimalSeparator);
    out += L" Sa/s, ";
    out += table.window;
    for (int i = 0; i < table.channelCount; ++i) {
        std::swprintf(cell, 96, L"\tCH%u (dBV)", static_cast<unsigned>(table.channels[i]));
        out += cell;
    }
    out += L"\r\n";
    for (std::int32_t bin = 0; bin < bins; ++bin) {
        // Multiplied afresh for each bin, so rounding errors do not add up along the table.
        AppendDecimal(out, bin * binHz, hzDecimals, decimalSeparator);
        for (int i = 0; i < table.channelCount; ++i) {
            out += L'\t';
            AppendDecimal(out, PowerToDbv(ShownPower(*table.average, i)[bin]), kLevelDecimals, decimalSeparator);
        }
        out += L"\r\n";
    }
    return out;
}
