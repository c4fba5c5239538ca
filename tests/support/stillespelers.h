#pragma once
// Players that play nothing and note what they were asked: the test machines
// have no sound device, and Qt's media backends crash without one (GStreamer
// in the player's constructor, FFmpeg in its render thread).
#include <string>
#include <vector>

#include "u_geluiden.h"

namespace testhulp {

class StilleSpelers : public u_geluiden::TSpelers {
 public:
  // Each request: "wave <file>[ o][ h]" (o interrupts, h loops),
  // "audio <file>[ o][ h]", "video <file>", "krak" or "stop".
  std::vector<std::string> Gespeeld;

  void SpeelWave(const std::string& Bestand, bool Onderbreken, bool Herhalen) override {
    Gespeeld.push_back("wave " + Bestand + Vlaggen(Onderbreken, Herhalen));
  }
  void SpeelAudio(const std::string& Bestand, bool Onderbreken, bool Herhalen) override {
    Gespeeld.push_back("audio " + Bestand + Vlaggen(Onderbreken, Herhalen));
  }
  void SpeelKrak() override { Gespeeld.push_back("krak"); }
  void StopGeluiden() override { Gespeeld.push_back("stop"); }
  void OpenVideo(const std::string& Bestand) override { Gespeeld.push_back("video " + Bestand); }

 private:
  static std::string Vlaggen(bool Onderbreken, bool Herhalen) {
    return std::string(Onderbreken ? " o" : "") + (Herhalen ? " h" : "");
  }
};

}  // namespace testhulp
