/*
 * Converts WAV files to mono float samples at 44100 Hz and writes such samples back as 16-bit mono
 * PCM. Reading loads the whole file, walks its chunks to find the format and the data, averages
 * the channels of each frame and then resamples linearly. Writing builds the complete file in
 * memory first. Integers are assembled byte by byte in little-endian order, whatever the host
 * uses.
 */
#include "platform/audio/wav.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace mech {

namespace {
// The top byte is widened to unsigned first, since shifting a value of 128 or more by 24 would
// overflow an int.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; i++) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
}  // namespace

std::optional<std::vector<float>> ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  int format = 0, channels = 0, rate = 0, bits = 0;
  const unsigned char* data = nullptr;
  size_t dataSize = 0;
  // A chunk is a four-byte name, a four-byte size and the body. The condition guarantees that the
  // eight header bytes are there to read.
  for (size_t at = 12; at + 8 <= d.size();) {
    uint32_t size = U32(&d[at + 4]);
    const unsigned char* body = &d[at + 8];
    // The declared size is held to what the file has left: 1000 declared with 200 bytes remaining
    // gives 200.
    size_t available = std::min<size_t>(size, d.size() - at - 8);
    if (std::memcmp(&d[at], "fmt ", 4) == 0 && available >= 16) {
      format = U16(body);
      channels = U16(body + 2);
      rate = static_cast<int>(U32(body + 4));
      bits = U16(body + 14);
      if (format == 0xFFFE && available >= 26) format = U16(body + 24);  // extensible: the sub-format
    } else if (std::memcmp(&d[at], "data", 4) == 0) {
      data = body;
      // Streamed writers leave the size unset; take what is there.
      dataSize = size == 0 || size == 0xFFFFFFFFu ? d.size() - at - 8 : available;
    }
    // Chunks are padded to an even length, so a size of 5 moves on by 14 bytes: 8 of header, 5 of
    // body and 1 of padding.
    at += 8 + size + (size & 1);
    // An unset size does not tell where a next chunk would start, so the walk ends here.
    if (size == 0xFFFFFFFFu) break;
  }
  if (!data || channels <= 0 || rate <= 0) return std::nullopt;
  // Besides choosing the formats, this guarantees at least one byte per sample, so the division by
  // frameBytes below cannot be by zero.
  bool ok = (format == 1 && (bits == 8 || bits == 16 || bits == 32)) || (format == 3 && bits == 32);
  if (!ok) return std::nullopt;
  size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
  // A cut-off last frame is dropped: 10 bytes of 4-byte frames give 2.
  size_t frames = dataSize / frameBytes;
  std::vector<float> mono(frames);
  for (size_t f = 0; f < frames; f++) {
    float sum = 0.0f;
    for (int c = 0; c < channels; c++) {
      const unsigned char* p = data + f * frameBytes + static_cast<size_t>(c) * (bits / 8);
      // 8-bit samples are unsigned with silence at 128; the wider integer ones are signed. Float
      // samples are taken as they are, without clamping.
      float v;
      if (bits == 8)
        v = (static_cast<float>(*p) - 128.0f) / 128.0f;
      else if (bits == 16)
        v = static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
      else if (format == 3)
        std::memcpy(&v, p, 4);
      else
        v = static_cast<float>(static_cast<int32_t>(U32(p))) / 2147483648.0f;
      sum += v;
    }
    mono[f] = sum / static_cast<float>(channels);
  }
  // The empty case must leave here, because frames - 1 below would wrap around.
  if (rate == 44100 || mono.empty()) return mono;
  double step = static_cast<double>(rate) / 44100.0;
  // At 22050 Hz the step is 0.5, so 3 frames become 6. The last reads position 2.5, where i1 is
  // held to frame 2.
  auto outFrames = static_cast<size_t>(static_cast<double>(frames) / step);
  std::vector<float> out(outFrames);
  for (size_t i = 0; i < outFrames; i++) {
    double src = static_cast<double>(i) * step;
    auto i0 = static_cast<size_t>(src);
    size_t i1 = std::min(i0 + 1, frames - 1);
    auto u = static_cast<float>(src - static_cast<double>(i0));
    out[i] = mono[i0] * (1.0f - u) + mono[i1] * u;
  }
  return out;
}

bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate) {
  std::string s = "RIFF";
  auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  // The RIFF size leaves out its own first 8 bytes: 36 of the 44 header bytes plus the samples.
  Put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);
  Put16(s, 1);
  Put32(s, static_cast<uint32_t>(rate));
  Put32(s, static_cast<uint32_t>(rate) * 2);
  Put16(s, 2);
  Put16(s, 16);
  s += "data";
  Put32(s, dataBytes);
  // Clamping comes first because a louder sample would not fit 16 bits. Full scale maps to 32767
  // and -32767.
  for (float v : samples) Put16(s, static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
  std::ofstream out(path, std::ios::binary);
  out.write(s.data(), static_cast<std::streamsize>(s.size()));
  return static_cast<bool>(out);
}

}  // namespace mech
