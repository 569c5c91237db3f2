#pragma once

#include <cstdint>

// Channel colours as 0x00BBGGRR colour references, by physical channel.
// The traces and the channel check boxes' labels both use them.
constexpr std::uint32_t ChannelColours[4] = {
    0x000000FF,  // CH0: red
    0x0000FFFF,  // CH1: yellow
    0x00FF8080,  // CH2: light blue
    0x00408040,  // CH3: green
};

// 0xAARRGGBB for GDI+ from a colour reference and an alpha.
constexpr std::uint32_t ArgbOf(std::uint32_t colourRef, std::uint32_t alpha) {
    return alpha << 24 | (colourRef & 0xFF) << 16 | (colourRef >> 8 & 0xFF) << 8 |
           (colourRef >> 16 & 0xFF);
}
