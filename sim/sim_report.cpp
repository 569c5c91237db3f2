/*
 * Renders the tally as text, one line per figure, with the channel and range lists cut to the last
 * start's channel count. Each atomic is loaded on its own without a common lock, so a report made
 * during a run can mix moments, such as a half already counted whose callback is not.
 */
#include "sim_report.h"

#include <cstdio>

namespace {

template <typename T>
std::string ListOf(const std::atomic<T>* values, int count) {
    std::string list;
    // The comma precedes every value but the first, so channels 0 and 2 give "0,2" and a count of
    // 0 gives an empty text.
    for (int i = 0; i < count; ++i) list += (i ? "," : "") + std::to_string(values[i].load());
    return list;
}

// Seventeen significant digits let a double be read back exactly.
std::string RateText(double rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", rate);
    return text;
}

}  // namespace

std::string ReportText(const SimTally& tally, const std::string& configError) {
    const int count = tally.channelCount.load();
    std::string text;
    const auto line = [&text](const char* key, const std::string& value) {
        text += key;
        text += '=';
        text += value;
        text += '\n';
    };
    line("scans", std::to_string(tally.scans.load()));
    line("registered", std::to_string(tally.registered.load()));
    line("released", tally.released.load() ? "1" : "0");
    line("starts", std::to_string(tally.starts.load()));
    line("clears", std::to_string(tally.clears.load()));
    line("halves", std::to_string(tally.halves.load()));
    line("callbacks", std::to_string(tally.callbacks.load()));
    line("transfers", std::to_string(tally.transfers.load()));
    line("callbacks_after_clear", std::to_string(tally.callbacksAfterClear.load()));
    line("overflows", std::to_string(tally.overflows.load()));
    line("requested_rate", RateText(tally.requestedRate.load()));
    line("granted_rate", RateText(tally.grantedRate.load()));
    line("channels", ListOf(tally.channels, count));
    line("ranges", ListOf(tally.ranges, count));
    line("read_count", std::to_string(tally.readCount.load()));
    if (!configError.empty()) line("config_error", configError);
    return text;
}
