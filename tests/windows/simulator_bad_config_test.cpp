// The simulated module refuses a configuration it cannot read instead of
// running with defaults: the scan fails, so the program shows message 1,
// and the report names the bad item.
#include <gtest/gtest.h>

#include "driver.h"

TEST(SimulatorBadConfig, BadTextFailsTheScanAndNamesTheBadItem) {
    driver::Program program("modules=8:0;ch1=sine,fast,1,0,0");
    ASSERT_TRUE(program.started);
    HWND box = driver::WaitForMessageBox(program);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(driver::MessageText(box), L"UD_Device_Scan() failed, error code = -1");
    ASSERT_TRUE(driver::PressOk(program, box));
    EXPECT_EQ(driver::WaitForExit(program), std::optional<DWORD>(0));
    auto report = driver::ReadReport(program);  // written as the library unloads
    EXPECT_EQ(report["config_error"], "item \"ch1=sine,fast,1,0,0\": bad number \"fast\"");
    EXPECT_EQ(report["registered"], "-1");
}
