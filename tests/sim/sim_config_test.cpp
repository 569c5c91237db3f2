/*
 * Checks how ReadSimConfig turns a text of semicolon-separated items into a SimConfig, and how
 * GrantedRate turns a requested sampling rate into one that a 40 MHz clock can give. A reading
 * carries a config and an error text, so accepted text is first checked for an empty error and
 * then field by field. Rejected text is judged by a part of its message.
 */
#include "sim_config.h"

#include <cmath>

#include <gtest/gtest.h>

#include "converter_clock.h"

TEST(SimConfig, AbsentOrEmptyTextIsOneUsb1210WithDefaultSignals) {
    // Null, empty and blank text must all end in the same defaults: in " ; " both items are blank
    // once trimmed, and neither counts as an error.
    for (const char* text : {static_cast<const char*>(nullptr), "", " ; "}) {
        const ConfigReading reading = ReadSimConfig(text);
        EXPECT_EQ(reading.error, "");
        ASSERT_EQ(reading.config.modules.size(), 1u);
        EXPECT_EQ(reading.config.modules[0].moduleType, 8);
        EXPECT_EQ(reading.config.modules[0].cardId, 0);
        for (const ChannelSignal& signal : reading.config.signals) {
            EXPECT_GT(signal.noise, 0);
            // The default signals have to fit the narrower +-2 V range, with four times the noise
            // figure as headroom, so that clipping is not expected at either range.
            EXPECT_LT(std::fabs(signal.offset) + signal.amplitude + 4 * signal.noise, 2.0);
        }
    }
}

TEST(SimConfig, ReadsEveryKey) {
    // The uneven spaces round keys and commas are part of the test. The adjacent literals join
    // into one text, so each piece but the last has to end with its semicolon.
    const ConfigReading reading = ReadSimConfig(
        " modules = 8:0, 8:3 ,4:1 ; ch2=dc,0,0,-1.25,0 ;ch3=sine,1000,1,0,0.001,3,0.01;rate=19999.5;"
        "fail=UD_AI_Trigger_Config:-201;fail=UD_Register_Card:-7;"
        "fail=UD_AI_AsyncCheck:-5:3;stall_after=3;stop_after=0;callback_delay_ms=40;"
        "still_after=7;report_every=2");
    ASSERT_EQ(reading.error, "");
    const SimConfig& c = reading.config;
    ASSERT_EQ(c.modules.size(), 3u);
    EXPECT_EQ(c.modules[1].cardId, 3);
    EXPECT_EQ(c.modules[2].moduleType, 4);
    EXPECT_EQ(c.signals[2].shape, Shape::Dc);
    EXPECT_EQ(c.signals[2].offset, -1.25);
    EXPECT_EQ(c.signals[0].shape, Shape::Sine);  // the others keep their defaults
    EXPECT_EQ(c.signals[0].harmonic, 0);
    EXPECT_EQ(c.signals[3].harmonic, 3);
    EXPECT_EQ(c.signals[3].harmonicAmplitude, 0.01);
    EXPECT_EQ(c.signals[3].noise, 0.001);
    EXPECT_EQ(c.fixedRate, 19999.5);
    EXPECT_EQ(c.injected[static_cast<int>(SimOperation::TriggerConfig)], -201);
    EXPECT_EQ(c.injected[static_cast<int>(SimOperation::RegisterCard)], -7);
    EXPECT_FALSE(c.injected[static_cast<int>(SimOperation::ChannelConfig)]);
    EXPECT_FALSE(c.injectedCalls[static_cast<int>(SimOperation::RegisterCard)]);  // every call
    EXPECT_EQ(c.injected[static_cast<int>(SimOperation::AsyncCheck)], -5);
    EXPECT_EQ(c.injectedCalls[static_cast<int>(SimOperation::AsyncCheck)], 3u);
    EXPECT_EQ(c.stallAfter, 3u);
    EXPECT_EQ(c.stopAfter, 0u);
    EXPECT_EQ(c.callbackDelayMs, 40u);
    EXPECT_EQ(c.stillAfter, 7u);
    EXPECT_EQ(c.reportEvery, 2u);
    EXPECT_FALSE(ReadSimConfig("").config.stillAfter);
    EXPECT_EQ(ReadSimConfig("").config.reportEvery, 0u);
    // An empty list differs from an absent key: this gives no module at all, where text without
    // the key gives the default one.
    EXPECT_TRUE(ReadSimConfig("modules=").config.modules.empty());
}

TEST(SimConfig, BadTextNamesTheBadItem) {
    // Several rows sit just outside a limit: 70000 is above 65535 and -40000 below -32768, the
    // 16-bit bounds, and harmonic 1 would be the fundamental itself.
    struct Row {
        const char* text;
        const char* expected;
    } rows[] = {
        {"modules=8:0;speed=3", "item \"speed=3\": unknown key \"speed\""},
        {"modules=8:0,8", "item \"modules=8:0,8\": bad module \"8\", expected type:cardId"},
        {"modules=8:70000", "bad module \"8:70000\""},
        {"ch1=sine,1000,5,0", "item \"ch1=sine,1000,5,0\": expected shape,frequencyHz,amplitudeV,offsetV,noiseV"},
        {"ch0=wobble,1,1,0,0", "unknown shape \"wobble\""},
        {"ch0=sine,1,1,0,0,3", "expected shape,frequencyHz,amplitudeV,offsetV,noiseV[,harmonic,harmonicV]"},
        {"ch0=sine,1,1,0,0,1,0.1", "bad harmonic \"1\", expected 2 or more"},
        {"ch0=sine,1,1,0,0,2.5,0.1", "bad harmonic \"2.5\""},
        {"ch0=sine,1,1,0,0,3,nan", "bad number \"nan\""},
        {"ch3=sine,1k,1,0,0", "item \"ch3=sine,1k,1,0,0\": bad number \"1k\""},
        {"ch3=sine,1,inf,0,0", "bad number \"inf\""},
        {"ch0=sine,-5,1,0,0", "negative frequency"},
        {"ch4=sine,1,1,0,0", "unknown key \"ch4\""},
        {"rate=fast", "item \"rate=fast\": bad number \"fast\""},
        {"fail=UD_Start:-1", "unknown operation \"UD_Start\""},
        {"fail=UD_AI_AsyncCheck", "unknown operation \"UD_AI_AsyncCheck\""},
        {"fail=UD_AI_AsyncCheck:-40000", "bad code \"-40000\""},
        {"fail=UD_AI_AsyncCheck:-1;fail=UD_AI_AsyncCheck:-2", "second code for \"UD_AI_AsyncCheck\""},
        {"fail=UD_AI_AsyncCheck:-1:often", "bad number of calls \"often\""},
        {"fail=UD_AI_AsyncCheck:-1:2:3", "expected operation:code or operation:code:calls"},
        {"stall_after=-1", "item \"stall_after=-1\": bad number \"-1\""},
        {"stop_after=2;stop_after=3", "key \"stop_after\" given twice"},
        {"callback_delay_ms", "item \"callback_delay_ms\": expected key=value"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // An accepted bad text fails here too, because its empty error contains no expected part.
        EXPECT_NE(ReadSimConfig(row.text).error.find(row.expected), std::string::npos)
            << ReadSimConfig(row.text).error;
    }
}

TEST(ConverterClock, GrantsTheNearestWholeDivisorOf40MHzWithinTheModulesRange) {
    // The divisor is rounded, not the rate: 40e6 / 30000 is 1333.3, so 1333 is used, and 40e6 /
    // 1500000 is 26.7, so 27 is. Rates end at 1,000 and 2,000,000, which are the divisors 40,000
    // and 20; NaN goes to the low end and infinity to the high one.
    struct Row {
        double requested;
        double granted;
    } rows[] = {
        {20000, 20000},          {19999.5, 20000},        {20000.5, 20000},
        {30000, 40e6 / 1333},    {1500000, 40e6 / 27},    {2000000, 2000000},
        {3000000, 2000000},      {1000, 1000},            {999, 1000},
        {0, 1000},               {-5, 1000},              {NAN, 1000},
        {INFINITY, 2000000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.requested);
        EXPECT_EQ(GrantedRate(row.requested), row.granted);
    }
}
