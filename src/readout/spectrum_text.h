// The texts read off the spectrum: the readout at the pointer's bin, each
// channel's figures for its tooltip and the measurements table, and Copy
// data's bins.
#pragma once

#include <cstdint>
#include <string>

#include "acquisition/sample_block.h"
#include "readout/readout.h"
#include "readout/readout_text.h"
#include "spectrum/spectrum_average.h"
#include "spectrum/spectrum_figures.h"

// One bin of every channel shown, as the pointer finds it.
struct SpectrumReading {
    double hz = 0.0;  // the bin's
    std::uint16_t channelCount = 0;
    std::uint16_t channels[kMaxChannels] = {};  // physical channel of each list entry
    float levelDbv[kMaxChannels] = {};
    // Where a channel's strongest peak lies in the pointer's column, its
    // interpolated frequency and its level, which no bin reads.
    const SpectrumFigures* peakHere[kMaxChannels] = {};
};

// "f = 1.004 kHz", then a line a channel: "CH0  -3.12 dBV", and on its
// peak "CH0  -3.12 dBV  peak 1.000 kHz  -3.01 dBV". Empty for no channels.
ReadoutText SpectrumReadoutText(const SpectrumReading& reading);

// A channel's figures as their cells read; "—" for each without a peak.
struct SpectrumFigureTexts {
    ReadoutLine peak;  // "1.000 kHz  -3.01 dBV"
    ReadoutLine thd;   // "-40.0 dB"
    ReadoutLine snr;
    ReadoutLine sinad;
    ReadoutLine enob;  // "15.9 bits"
};
SpectrumFigureTexts FormatSpectrumFigures(const SpectrumFigures& figures);

// The figures appended to a channel's tooltip, a line each: "Peak  1.000
// kHz  -3.01 dBV", "THD  -40.0 dB", "SNR", "SINAD", "ENOB".
void AppendSpectrumFigures(MeasurementsText& tooltip, const SpectrumFigureTexts& cells);

// Copy data of the spectrum: a header ("f (Hz), 1728 scans at 20000 Sa/s,
// Hann window", then "CH0 (dBV)" and so on in the list's order), then one
// line a bin, its frequency to a thousandth of a bin and each channel's
// level to a hundredth of a dB, in tab-separated cells, with the decimal
// separator given (readout/data_text.h). Empty without bins. May throw
// std::bad_alloc.
struct SpectrumTable {
    const SpectrumAverage* average = nullptr;  // the levels shown, every list entry's
    std::int32_t length = 0;                   // scans transformed
    double rate = 0.0;
    const wchar_t* window = L"";
    std::uint16_t channelCount = 0;
    const std::uint16_t* channels = nullptr;
};
std::wstring SpectrumDataText(const SpectrumTable& table, const std::wstring& decimalSeparator);
