#pragma once
// Reading and writing plain PCM WAV files, for the speech cache.
#include <optional>
#include <string>
#include <vector>

namespace mech {

// 8-, 16- or 32-bit integer PCM or 32-bit float, any channel count and rate; mixed down to mono
// and resampled to 44100 Hz. Empty when the file is missing or not such a WAV.
std::optional<std::vector<float>> ReadWav(const std::string& path);
bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate = 44100);

}  // namespace mech
