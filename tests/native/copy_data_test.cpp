// "Copy data": the text of a picture's scans, and how the scans come with
// the frame from the processing to the picture shown, held or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "acquisition_fixture.h"
#include "readout/data_text.h"
#include "split_text.h"

namespace {

// Scans as a frame shows them, here without a store.
struct Scans {
    Scans(const std::vector<std::int16_t>& samples, std::uint16_t channelCount) : samples(samples) {
        shown.samples = this->samples.data();
        shown.scanCount = static_cast<std::int32_t>(samples.size()) / channelCount;
        shown.channelCount = channelCount;
    }
    std::vector<std::int16_t> samples;
    ShownScans shown;
};

PlotPlan PlanOf(std::uint16_t rangeCode, double rate, std::initializer_list<std::uint16_t> channels) {
    PlotPlan plan;
    for (std::uint16_t ch : channels) {
        plan.voltsPerCount[plan.channelCount] = VoltsPerCountFor(rangeCode);
        plan.channels[plan.channelCount++] = ch;
    }
    plan.actualRate = rate;
    return plan;
}

// CH1 and CH3, both ends of the range, the counts beside 0 and beside the
// ends: the header, the times and every digit.
TEST(CopyDataText, HeaderTimesAndVoltsOnBothRanges) {
    struct Row {
        const char* desc;
        std::uint16_t rangeCode;
        const wchar_t* text;
    };
    const Row rows[] = {
        {"+-10 V", kRangeBipolar10V,
         L"t (s) at 20000 Sa/s\tCH1 (V, \u00B110 V)\tCH3 (V, \u00B110 V)\r\n"
         L"0.00000\t-10.0000\t9.9997\r\n"
         L"0.00005\t-0.0003\t0.0003\r\n"
         L"0.00010\t0.0000\t9.9994\r\n"
         L"0.00015\t0.0003\t-9.9997\r\n"},
        {"+-2 V", kRangeBipolar2V,
         L"t (s) at 20000 Sa/s\tCH1 (V, \u00B12 V)\tCH3 (V, \u00B12 V)\r\n"
         L"0.00000\t-2.00000\t1.99994\r\n"
         L"0.00005\t-0.00006\t0.00006\r\n"
         L"0.00010\t0.00000\t1.99988\r\n"
         L"0.00015\t0.00006\t-1.99994\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        const Scans scans({-32768, 32767, -1, 1, 0, 32766, 1, -32767}, 2);
        EXPECT_EQ(std::wstring(row.text), DataText(PlanOf(row.rangeCode, 20000, {1, 3}), scans.shown, L"."));
    }
}

// Every count of the range, one per scan, at a granted rate that is no
// whole number: each line reads back within half a count of its volts and
// half a scan of its time, so that no two neighbours read the same.
TEST(CopyDataText, EveryCountAndEveryScanReadsApartFromItsNeighbours) {
    for (const std::uint16_t rangeCode : {kRangeBipolar10V, kRangeBipolar2V}) {
        SCOPED_TRACE(rangeCode);
        std::vector<std::int16_t> counts;
        for (int c = -32768; c <= 32767; ++c) counts.push_back(static_cast<std::int16_t>(c));
        const Scans scans(counts, 1);
        const double rate = 19999.5;
        const PlotPlan plan = PlanOf(rangeCode, rate, {2});
        const std::wstring text = DataText(plan, scans.shown, L".");

        const std::vector<std::wstring> lines = Split(text, L"\r\n");
        ASSERT_EQ(counts.size() + 2, lines.size()) << "a header, a line a scan, and the last line's end";
        EXPECT_EQ(L"", lines.back());
        EXPECT_EQ(L"t (s) at 19999.5 Sa/s\tCH2 (V, " + std::wstring(rangeCode == kRangeBipolar10V ? L"\u00B110" : L"\u00B12") +
                      L" V)",
                  lines[0]);
        const double voltsPerCount = plan.voltsPerCount[0];
        int misread = 0;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            const std::vector<std::wstring> cells = Split(lines[i + 1], L"\t");
            ASSERT_EQ(2u, cells.size()) << i;
            const double seconds = std::wcstod(cells[0].c_str(), nullptr);
            const double volts = std::wcstod(cells[1].c_str(), nullptr);
            misread += std::abs(seconds - i / rate) >= 0.5 / rate;
            misread += std::abs(volts - counts[i] * voltsPerCount) >= 0.5 * voltsPerCount;
        }
        EXPECT_EQ(0, misread);
    }
}

TEST(CopyDataText, NoScansNoText) {
    const ShownScans none;
    EXPECT_EQ(L"", DataText(PlanOf(kRangeBipolar10V, 20000, {0}), none, L"."));
}

// Every number, the granted rate's too, takes the separator given; the
// cells stay apart by tabs, the signs and digits as they were.
// Part of the scans (those between the cursors, or a zoom's span) reads as
// the same lines of the whole text, times from the picture's left edge; a
// part beyond the scans is cut to them.
TEST(CopyDataText, PartOfTheScansIsThoseLinesOfTheWhole) {
    std::vector<std::int16_t> samples;
    for (int s = 0; s < 50; ++s) samples.insert(samples.end(), {static_cast<std::int16_t>(s * 100 - 2000), 7});
    const Scans scans(samples, 2);
    const PlotPlan plan = PlanOf(kRangeBipolar10V, 20000, {0, 2});
    const std::vector<std::wstring> whole = Split(DataText(plan, scans.shown, L"."), L"\r\n");
    struct Row {
        const char* desc;
        std::int32_t first, count;
        std::int32_t from, to;  // the scans expected
    };
    const Row rows[] = {
        {"from A to B", 12, 9, 12, 21},
        {"one scan", 30, 1, 30, 31},
        {"past the end", 45, 20, 45, 50},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        std::vector<std::wstring> expected = {whole[0]};
        expected.insert(expected.end(), whole.begin() + 1 + row.from, whole.begin() + 1 + row.to);
        expected.push_back(L"");
        EXPECT_EQ(expected, Split(DataText(plan, scans.shown, L".", ShownSpan{row.first, row.count}), L"\r\n"));
    }
    EXPECT_EQ(L"", DataText(plan, scans.shown, L".", ShownSpan{50, 3}));
    EXPECT_EQ(L"", DataText(plan, scans.shown, L".", ShownSpan{10, 0}));
}

TEST(CopyDataText, TheUsersSeparatorInEveryNumberTabsBetweenCells) {
    struct Row {
        const char* desc;
        const wchar_t* separator;
        const wchar_t* text;
    };
    const Row rows[] = {
        {"decimal comma", L",",
         L"t (s) at 19999,5 Sa/s\tCH0 (V, \u00B12 V)\tCH2 (V, \u00B12 V)\r\n"
         L"0,00000\t-2,00000\t1,99994\r\n"
         L"0,00005\t-0,00006\t0,00000\r\n"},
        {"a separator of two characters", L"\u066B\u066B",
         L"t (s) at 19999\u066B\u066B5 Sa/s\tCH0 (V, \u00B12 V)\tCH2 (V, \u00B12 V)\r\n"
         L"0\u066B\u066B00000\t-2\u066B\u066B00000\t1\u066B\u066B99994\r\n"
         L"0\u066B\u066B00005\t-0\u066B\u066B00006\t0\u066B\u066B00000\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        const Scans scans({-32768, 32767, -1, 0}, 2);
        const PlotPlan plan = PlanOf(kRangeBipolar2V, 19999.5, {0, 2});
        EXPECT_EQ(std::wstring(row.text), DataText(plan, scans.shown, row.separator));
    }
}

// The user's separator unless it would split a cell, end a line or read
// as part of a number.
TEST(CopyDataText, SeparatorsThatWouldBreakACellGiveAPoint) {
    struct Row {
        const wchar_t* users;
        const wchar_t* taken;
    };
    const Row rows[] = {
        {L",", L","},    {L".", L"."}, {L"\u066B", L"\u066B"}, {L"", L"."},  {L"\t", L"."},
        {L",\r\n", L"."}, {L"1", L"."}, {L"-", L"."},           {L"+", L"."}, {L"abcd", L"."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.users)));
        EXPECT_EQ(std::wstring(row.taken), CellDecimalSeparator(row.users));
    }
}

// Two channels at 20,000 Sa/s, each half buffer a ramp that begins where
// the last one ended, so that every half buffer's scans differ.
struct TwoChannelRun : Acquisition {
    TwoChannelRun() { EXPECT_TRUE(Start(0b0101, 20000)); }
    void Deliver() {
        ASSERT_TRUE(Acquisition::Deliver([this](I16* buffer) {
            const SampleBlock& b = state->block;
            delivered.clear();
            for (std::int32_t i = 0; i < b.scansPerHalf * b.channelCount; ++i) {
                buffer[i] = static_cast<std::int16_t>(next++ % 60000 - 30000);
                delivered.push_back(buffer[i]);
            }
            return I16{0};
        }));
    }
    // The buffers the store has, free or shared.
    int Buffers() {
        const std::lock_guard<std::mutex> hold(state->exchange.buffers.lock);
        int count = 0;
        for (const SampleBufferSlot& slot : state->exchange.buffers.slots) count += slot.samples != nullptr;
        return count;
    }

    std::int64_t next = 0;
    std::vector<std::int16_t> delivered;  // the last half buffer's samples
};

// Untriggered, a picture shows the half buffer as it came.
bool AsDelivered(const ShownScans& scans, const TwoChannelRun& run) {
    const SampleBlock& block = run.state->block;
    const std::vector<std::int16_t>& delivered = run.delivered;
    return scans.scanCount == block.scansPerHalf && scans.channelCount == block.channelCount &&
           std::equal(delivered.begin(), delivered.end(), scans.samples);
}

// A paint's frame shares the newest half buffer's scans; a held frame keeps
// its own through later half buffers, which reuse a few buffers among
// them; after Stop a frame has none, and the store lets go of all.
TEST(CopyDataHandOver, FramesShareTheirHalfBuffersScansAndAHeldOneKeepsItsOwn) {
    TwoChannelRun run;
    PlotFrame paint, held;
    TakeFrame(run.state->exchange, paint);
    EXPECT_TRUE(paint.scans.Empty()) << "before the first half buffer";

    run.Deliver();
    TakeFrame(run.state->exchange, held);
    const std::vector<std::int16_t> heldScans(held.scans.samples,
                                              held.scans.samples + held.scans.scanCount * held.scans.channelCount);
    EXPECT_TRUE(AsDelivered(held.scans, run));

    for (int half = 0; half < 20; ++half) {
        run.Deliver();
        TakeFrame(run.state->exchange, paint);
        ASSERT_TRUE(AsDelivered(paint.scans, run)) << half;
        EXPECT_NE(paint.scans.samples, held.scans.samples);
    }
    EXPECT_TRUE(std::equal(heldScans.begin(), heldScans.end(), held.scans.samples));
    // The block's, the published (the paint's), the held one's and the free ones.
    EXPECT_LE(run.Buffers(), 3 + kFreeSampleBuffers);

    run.Stop();
    TakeFrame(run.state->exchange, paint);
    EXPECT_TRUE(paint.scans.Empty()) << "after Stop";
    EXPECT_TRUE(std::equal(heldScans.begin(), heldScans.end(), held.scans.samples)) << "the held picture's, still";
    EXPECT_EQ(1, run.Buffers());
    DropScans(held.scans);
    ReplenishSampleBuffers(run.state->exchange.buffers);
    EXPECT_EQ(0, run.Buffers());
}

}  // namespace
