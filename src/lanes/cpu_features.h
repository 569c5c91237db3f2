// What the processor that runs the program offers beyond the build's
// instruction set, asked once.
#pragma once

// Whether the processor has AVX2, which the vector passes then take.
bool HasAvx2();
