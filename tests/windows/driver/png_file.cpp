// The image data goes into deflate's stored (uncompressed) blocks: a capture
// is small, and the file needs no compressor to be valid.
#include "png_file.h"

#include <algorithm>
#include <cstdio>

namespace driver {
namespace {

using Bytes = std::vector<unsigned char>;

// Works bit by bit with the reflected polynomial. Subtracting the low bit from zero gives a mask
// of all ones or all zeros, so the polynomial is applied only when that bit was set. The
// inversions at both ends let an earlier result be passed in as crc to carry on from it.
std::uint32_t Crc32(const unsigned char* data, std::size_t size, std::uint32_t crc = 0) {
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Both sums are reduced at each byte, so they stay below 65521 and fit 16 bits each. The single
// byte 97 gives a = 98 and b = 98, so 0x00620062; no data gives 1.
std::uint32_t Adler32(const Bytes& data) {
  std::uint32_t a = 1, b = 0;
  for (unsigned char byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void PutBigEndian(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

// The length counts the data alone, but the checksum covers type and data, so start is taken after
// the length is written. Four characters of type are copied, without the literal's terminator.
void PutChunk(Bytes& out, const char type[4], const Bytes& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian(out, Crc32(out.data() + start, out.size() - start));
}

// Wraps the data in a zlib stream of stored blocks, each at most 65535 bytes because the length
// field has 16 bits. 70000 bytes become blocks of 65535 and 4465. The loop runs once even for
// empty data, since a stream needs a final block.
Bytes StoredZlib(const Bytes& raw) {
  Bytes out = {0x78, 0x01};
  std::size_t offset = 0;
  do {
    const std::size_t size = std::min<std::size_t>(raw.size() - offset, 65535);
    const bool last = offset + size == raw.size();
    out.push_back(last ? 1 : 0);
    // The length goes low byte first, followed by its complement as a check: 4465 is 0x1171 and is
    // written 71 11 8E EE.
    out.push_back(static_cast<unsigned char>(size));
    out.push_back(static_cast<unsigned char>(size >> 8));
    out.push_back(static_cast<unsigned char>(~size));
    out.push_back(static_cast<unsigned char>(~size >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
               raw.begin() + static_cast<std::ptrdiff_t>(offset + size));
    offset += size;
  } while (offset < raw.size());
  // The checksum is taken over the raw bytes, not the blocks, and is big-endian unlike the block
  // lengths.
  PutBigEndian(out, Adler32(raw));
  return out;
}

}  // namespace

bool WritePng(const std::wstring& path, int width, int height, const std::vector<std::uint32_t>& pixels) {
  // The exact count keeps each index below in range: a 4 by 3 picture needs 12 pixels.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height) return false;
  Bytes rows;
  rows.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
  for (int y = 0; y < height; ++y) {
    rows.push_back(0);  // no filter
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * width + x];
      rows.push_back(static_cast<unsigned char>(pixel >> 16));
      rows.push_back(static_cast<unsigned char>(pixel >> 8));
      rows.push_back(static_cast<unsigned char>(pixel));
    }
  }
  Bytes header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace

  Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", StoredZlib(rows));
  PutChunk(file, "IEND", {});

  FILE* out = _wfopen(path.c_str(), L"wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  // The file is closed even after a short write, and a failing close counts as failure because
  // buffered bytes may be lost there.
  return std::fclose(out) == 0 && written;
}

}  // namespace driver
