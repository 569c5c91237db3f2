// The main dialog's rules for turning the user's input into settings, at
// their edges: the spin control's step at 100,000, the rate field's reading
// when it holds no valid rate, the range list's codes and the channel boxes'
// bits. The end-to-end tests drive the same rules through the real controls.
#include <gtest/gtest.h>

#include <cstdint>

#include "device/device_library.h"
#include "res/resource.h"
#include "ui/dialog_settings.h"

namespace {

TEST(DialogSettings, SpinStepsByThousandsBelowAHundredThousandAndByTenThousandsFromThere) {
    struct Row {
        const char* desc;
        std::int32_t position;  // before the step
        std::int32_t delta;     // the control's own, one per arrow press
        std::int32_t scaled;
    } rows[] = {
        {"up from the bottom", 1000, 1, 1000},
        {"down at the bottom", 1000, -1, -1000},
        {"up just below the edge", 99000, 1, 1000},
        {"up from one short of the edge", 99999, 1, 1000},
        {"up from the edge", 100000, 1, 10000},
        // The step follows the position before the step, so a step down
        // from the edge is a large one.
        {"down from the edge", 100000, -1, -10000},
        {"down just below the edge", 99000, -1, -1000},
        {"up near the top", 1995000, 1, 10000},
        {"an accelerated step", 20000, 5, 5000},
        {"no step", 50000, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        EXPECT_EQ(ScaledSpinDelta(row.position, row.delta), row.scaled);
    }
}

// The reading comes from the spin control, which flags a text that is no
// number inside its range.
TEST(DialogSettings, RateFieldChangesTheRateOnlyToAValidReading) {
    struct Row {
        const char* desc;
        double current;
        std::int32_t position;
        bool error;
        double rate;
    } rows[] = {
        {"a valid reading", 20000.0, 150000, false, 150000.0},
        {"the bottom of the range", 20000.0, 1000, false, 1000.0},
        {"the top of the range", 20000.0, 2000000, false, 2000000.0},
        {"a flagged reading", 20000.0, 150000, true, 20000.0},
        {"no control yet: nothing read, flagged", 100000.0, 0, true, 100000.0},
        {"a zero reading", 30000.0, 0, false, 30000.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        EXPECT_EQ(RateFromSpinReading(row.current, row.position, row.error), row.rate);
    }
}

TEST(DialogSettings, RangeListGivesTheRangeCodeOfItsEntry) {
    struct Row {
        const char* desc;
        std::intptr_t selection;
        std::uint16_t current;
        std::uint16_t code;
    } rows[] = {
        {"+-10 V", 0, 0, kRangeBipolar10V},
        {"+-2 V", 1, kRangeBipolar10V, kRangeBipolar2V},
        {"+-10 V again", 0, kRangeBipolar2V, kRangeBipolar10V},
        {"no selection (CB_ERR) keeps the code", -1, kRangeBipolar2V, kRangeBipolar2V},
        {"no selection before any code", -1, 0, 0},
        {"an entry beyond the list keeps the code", 2, kRangeBipolar10V, kRangeBipolar10V},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        EXPECT_EQ(RangeCodeForSelection(row.selection, row.current), row.code);
    }
}

TEST(DialogSettings, ChannelBoxTogglesItsOwnBitOnly) {
    struct Row {
        const char* desc;
        std::uint32_t mask;
        int box;
        std::uint32_t toggled;
    } rows[] = {
        {"CH0 off", 15, IDC_CH0, 14},
        {"CH3 off", 15, IDC_CH3, 7},
        {"CH1 on", 0, IDC_CH1, 2},
        {"CH2 off, the others stay", 5, IDC_CH2, 1},
        {"the last channel off", 8, IDC_CH3, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        EXPECT_EQ(ToggledChannelMask(row.mask, row.box), row.toggled);
        EXPECT_EQ(ToggledChannelMask(row.toggled, row.box), row.mask) << "a second click undoes the first";
    }
}

}  // namespace
