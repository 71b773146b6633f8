// Wave files as Csound leaves them, for the tests that copy or check a render.
#pragma once

#include <cstdint>
#include <string>

namespace envelope_test {

inline void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A 16-bit stereo wave of `frames` frames as a finished render leaves it; with `finished` false
// its header still counts no sound data, as while Csound writes it.
inline std::string Wave(std::uint32_t frames, bool finished = true) {
  const std::uint32_t data = frames * 4;
  std::string w = "RIFF";
  Put32(w, finished ? 36 + data : 36);
  w += "WAVEfmt ";
  Put32(w, 16);
  w += std::string("\x01\x00\x02\x00", 4);
  Put32(w, 44100);
  Put32(w, 44100 * 4);
  w += std::string("\x04\x00\x10\x00", 4);
  w += "data";
  Put32(w, finished ? data : 0);
  for (std::uint32_t i = 0; i < data; ++i) w += static_cast<char>(i * 7);
  return w;
}

}  // namespace envelope_test
