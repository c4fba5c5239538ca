#pragma once
// A small valid wave file: RIFF header and 8 samples of silence.
#include <cstdint>
#include <string>

namespace testhulp {

inline std::string WaveBestand() {
  std::string w = "RIFF";
  auto le32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto le16 = [&](uint16_t v) {
    w += static_cast<char>(v & 0xff);
    w += static_cast<char>(v >> 8);
  };
  le32(36 + 16);
  w += "WAVEfmt ";
  le32(16);
  le16(1);
  le16(1);
  le32(8000);
  le32(16000);
  le16(2);
  le16(16);
  w += "data";
  le32(16);
  w += std::string(16, '\0');
  return w;
}

}  // namespace testhulp
