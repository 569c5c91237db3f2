// The value axis's scale as the user chooses it: Auto, where the axis
// follows each picture's signal; a fixed span; or the span that was shown
// when the user held it. And its hand-over from the dialog thread, which
// chooses, to the device thread, which scales each picture's axis by it.
//
// Ownership: ScaleControl::chosen belongs to the dialog thread alone (the
// menu reads and writes it). The dialog thread writes the bound it gives to
// ScaleControl::bound, an atomic that the processing reads once per half
// buffer; the bound is one value that nothing else depends on, so no lock
// is taken, the reader never waits and nothing is allocated.
#pragma once

#include <atomic>
#include <cstdint>

enum class ScaleChoice : std::uint8_t { Auto, Fixed, Held };

struct ValueScale {
    ScaleChoice choice = ScaleChoice::Auto;
    int fixedSpan = 0;       // Fixed: the index of its span in kFixedSpans
    float heldBound = 0.0f;  // Held: the bound shown when the span was held
};

// The fixed spans, +-bound volts in 1-2-5 steps, with their menu texts in
// the notation of the range list.
struct FixedSpan {
    float bound;
    const wchar_t* name;
};
constexpr FixedSpan kFixedSpans[] = {
    {0.01f, L"\u00B1 10 mV"}, {0.02f, L"\u00B1 20 mV"}, {0.05f, L"\u00B1 50 mV"}, {0.1f, L"\u00B1 100 mV"},
    {0.2f, L"\u00B1 200 mV"}, {0.5f, L"\u00B1 500 mV"}, {1.0f, L"\u00B1 1 V"},    {2.0f, L"\u00B1 2 V"},
    {5.0f, L"\u00B1 5 V"},    {10.0f, L"\u00B1 10 V"},
};
constexpr int kFixedSpanCount = sizeof kFixedSpans / sizeof kFixedSpans[0];

// How many of the fixed spans an input range of this full scale offers:
// those that do not reach beyond it, at least the narrowest.
int FixedSpansWithin(double fullScale);

// The +-bound that the user's choice asks for; 0 under Auto.
float ChosenBound(const ValueScale& scale);

// The +-bound a picture's value axis shows: under Auto (a chosen bound
// that is not above 0) the autoscale's, else the chosen one, held within the
// run's full scale, so that a span chosen on a wider range never shows
// more than the converter can reach (fullScale 0: no run, no limit).
float ShownBound(float chosenBound, float autoscaleBound, double fullScale);

struct ScaleControl {
    ValueScale chosen;  // dialog thread only
    std::atomic<float> bound{0.0f};
};
static_assert(std::atomic<float>::is_always_lock_free, "reading the bound never takes a lock");

// Dialog thread: takes the choice, and its bound for the next half buffer.
void ChooseScale(ScaleControl& control, const ValueScale& scale);
// Device thread, once per half buffer: the chosen bound, 0 under Auto.
inline float ReadScaleBound(const ScaleControl& control) {
    return control.bound.load(std::memory_order_relaxed);
}
