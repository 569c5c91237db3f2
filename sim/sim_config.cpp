/*
 * Turns one text of semicolon-separated key=value items into a SimConfig. ReadSimConfig cuts the
 * text into items, and Reader takes them in order, picks a handler by key and writes the values
 * straight into the config. The first bad item ends the reading: its message goes into the result,
 * while what was written before it stays in the config. The pieces handed around are views of the
 * caller's text, which must therefore stay alive until the call returns; only error messages copy
 * from it.
 */
#include "sim_config.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <string_view>

// The position of a name is also the index of its slot in config.injected and
// config.injectedCalls, so reordering the table moves faults to other slots.
const char* const kOperationNames[kSimOperationCount] = {
    "UD_Device_Scan",          "UD_Register_Card",
    "UD_Release_Card",         "UD_AI_Channel_Config",
    "UD_AI_Trigger_Config",    "UD_AI_AsyncDblBufferMode",
    "UD_GetActualRate",        "UD_AI_EventCallBack",
    "UD_AI_ContReadMultiChannels", "UD_AI_AsyncDblBufferTransfer",
    "UD_AI_AsyncClear",        "UD_AI_AsyncCheck",
};

namespace {

std::string_view Trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// n separators give n + 1 parts, so the result has at least one, and callers may read parts[0]
// unchecked. Empty parts are kept: "a,,b" gives three, the second empty.
std::vector<std::string_view> Split(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = s.find(separator);
        parts.push_back(Trim(s.substr(0, at)));
        if (at == std::string_view::npos) return parts;
        s.remove_prefix(at + 1);
    }
}

// Whole-token conversions: trailing characters make a bad number.
template <typename T>
bool ToInteger(std::string_view s, T& out) {
    const auto end = s.data() + s.size();
    // from_chars accepts neither a leading plus nor a minus for an unsigned T, and reports a value
    // too large for T through the status. For "12x" it has already stored 12 in out when the stop
    // check refuses the token.
    const auto [stop, status] = std::from_chars(s.data(), end, out);
    return !s.empty() && status == std::errc() && stop == end;
}

bool ToNumber(std::string_view s, double& out) {
    const auto end = s.data() + s.size();
    // This also accepts "inf" and "nan", so a caller that needs a finite value must check for it.
    const auto [stop, status] = std::from_chars(s.data(), end, out);
    return !s.empty() && status == std::errc() && stop == end;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

struct Reader {
    SimConfig& config;
    std::string error;

    // Returns false so that a handler can record its message and give up in one return statement.
    bool Fail(std::string_view item, const std::string& why) {
        error = "item " + Quoted(item) + ": " + why;
        return false;
    }

    bool Modules(std::string_view item, std::string_view value) {
        config.modules.clear();
        // Split would give one empty entry here, which the loop would refuse as a bad module.
        if (value.empty()) return true;  // no module at all
        for (const auto entry : Split(value, ',')) {
            const auto parts = Split(entry, ':');
            DeviceEntry module{};
            if (parts.size() != 2 || !ToInteger(parts[0], module.moduleType) ||
                !ToInteger(parts[1], module.cardId))
                return Fail(item, "bad module " + Quoted(entry) + ", expected type:cardId");
            config.modules.push_back(module);
        }
        return true;
    }

    // Fields are stored as they are parsed, so a refused item can leave its channel partly
    // changed. For example, "sine,50,1,0,0.01,3,0.2" is a 50 Hz sine of 1 V with 0.2 V at its
    // third harmonic, 150 Hz.
    bool Channel(std::string_view item, int channel, std::string_view value) {
        static const std::pair<const char*, Shape> shapes[] = {
            {"sine", Shape::Sine}, {"square", Shape::Square}, {"triangle", Shape::Triangle},
            {"saw", Shape::Saw},   {"dc", Shape::Dc},
        };
        const auto fields = Split(value, ',');
        if (fields.size() != 5 && fields.size() != 7)
            return Fail(item, "expected shape,frequencyHz,amplitudeV,offsetV,noiseV[,harmonic,harmonicV]");
        ChannelSignal& signal = config.signals[channel];
        bool known = false;
        for (const auto& [name, shape] : shapes)
            if (fields[0] == name) signal.shape = shape, known = true;
        if (!known) return Fail(item, "unknown shape " + Quoted(fields[0]));
        // In the order of the text: numbers[i] takes fields[i + 1], since the shape comes first.
        double* const numbers[] = {&signal.frequency, &signal.amplitude, &signal.offset,
                                   &signal.noise};
        for (int i = 0; i < 4; ++i)
            if (!ToNumber(fields[i + 1], *numbers[i]) || !std::isfinite(*numbers[i]))
                return Fail(item, "bad number " + Quoted(fields[i + 1]));
        if (signal.frequency < 0) return Fail(item, "negative frequency");
        if (signal.noise < 0) return Fail(item, "negative noise");
        // The short form of five fields must leave no harmonic behind; the generator adds one only
        // from order 2 up.
        signal.harmonic = 0;
        signal.harmonicAmplitude = 0.0;
        if (fields.size() == 7) {
            if (!ToInteger(fields[5], signal.harmonic) || signal.harmonic < 2)
                return Fail(item, "bad harmonic " + Quoted(fields[5]) + ", expected 2 or more");
            if (!ToNumber(fields[6], signal.harmonicAmplitude) || !std::isfinite(signal.harmonicAmplitude))
                return Fail(item, "bad number " + Quoted(fields[6]));
        }
        return true;
    }

    // operation:code, or operation:code:calls for a fault that lasts that
    // many calls.
    bool Injected(std::string_view item, std::string_view value) {
        const auto parts = Split(value, ':');
        const auto name = parts[0];
        // For "UD_AI_AsyncCheck:-5:3" the search gives index 11, whose slots then take code -5 and
        // 3 calls.
        int index = -1;
        for (int i = 0; i < kSimOperationCount; ++i)
            if (name == kOperationNames[i]) index = i;
        if (parts.size() < 2 || index < 0) return Fail(item, "unknown operation " + Quoted(name));
        if (parts.size() > 3) return Fail(item, "expected operation:code or operation:code:calls");
        I16 code = 0;
        if (!ToInteger(parts[1], code)) return Fail(item, "bad code " + Quoted(parts[1]));
        std::uint32_t calls = 0;
        if (parts.size() == 3 && !ToInteger(parts[2], calls))
            return Fail(item, "bad number of calls " + Quoted(parts[2]));
        // Item lets the key "fail" repeat, so a second fault for the same operation has to be
        // caught here.
        if (config.injected[index]) return Fail(item, "second code for " + Quoted(name));
        config.injected[index] = code;
        // Without a third part the number of calls keeps the config's default.
        if (parts.size() == 3) config.injectedCalls[index] = calls;
        return true;
    }

    bool Count(std::string_view item, std::string_view value, std::uint32_t& out) {
        if (!ToInteger(value, out)) return Fail(item, "bad number " + Quoted(value));
        return true;
    }

    bool Item(std::string_view item, std::set<std::string_view>& seen) {
        // Only the first equals sign separates; later ones belong to the value.
        const auto equals = item.find('=');
        if (equals == std::string_view::npos) return Fail(item, "expected key=value");
        const auto key = Trim(item.substr(0, equals));
        const auto value = Trim(item.substr(equals + 1));
        // Several operations can each have their own "fail" item; any other key may come once.
        if (key != "fail" && !seen.insert(key).second)
            return Fail(item, "key " + Quoted(key) + " given twice");
        if (key == "modules") return Modules(item, value);
        if (key.size() == 3 && key.substr(0, 2) == "ch" && key[2] >= '0' && key[2] <= '3')
            return Channel(item, key[2] - '0', value);
        if (key == "rate") {
            double rate = 0;
            if (!ToNumber(value, rate)) return Fail(item, "bad number " + Quoted(value));
            config.fixedRate = rate;
            return true;
        }
        if (key == "fail") return Injected(item, value);
        std::uint32_t count = 0;
        // The field is assigned only after the number has parsed, and the comma expression makes
        // the result true even for a count of 0.
        if (key == "stall_after") return Count(item, value, count) && (config.stallAfter = count, true);
        if (key == "stop_after") return Count(item, value, count) && (config.stopAfter = count, true);
        if (key == "callback_delay_ms") return Count(item, value, config.callbackDelayMs);
        if (key == "still_after") return Count(item, value, count) && (config.stillAfter = count, true);
        if (key == "report_every") return Count(item, value, config.reportEvery);
        return Fail(item, "unknown key " + Quoted(key));
    }
};

}  // namespace

ConfigReading ReadSimConfig(const char* text) {
    ConfigReading reading;
    if (text == nullptr) return reading;
    Reader reader{reading.config, {}};
    std::set<std::string_view> seen;
    for (const auto item : Split(text, ';')) {
        // Allows a trailing or doubled semicolon, and an empty text, which leaves the defaults.
        if (item.empty()) continue;
        if (!reader.Item(item, seen)) {
            reading.error = reader.error;
            break;
        }
    }
    return reading;
}
