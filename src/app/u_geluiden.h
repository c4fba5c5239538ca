#pragma once
// The sounds and videos of the program. A request (a file, its flags and what
// asked for it) becomes a log line and a player's turn, or a refusal in the
// log; the part owns the players, which play through Qt Multimedia and hand
// videos to the desktop. A test puts players of its own in place.
#include <cstdint>
#include <memory>
#include <string>

class QObject;

namespace u_geluiden {

// What a sound file is, by its name and its content.
enum class TGeluidSoort { Wave, Audio, Video, Geweigerd };
TGeluidSoort BepaalGeluidSoort(const std::string& Bestand);

// The file a sound's name stands for: a name without a folder is the file of
// that name (in any letter case) in the open database's folder when there is
// one; any other name is taken as it is.
std::string GeluidPad(const std::string& Bestand);

// The players.
class TSpelers {
 public:
  virtual ~TSpelers() = default;
  virtual void SpeelWave(const std::string& Bestand, bool Onderbreken, bool Herhalen) = 0;
  virtual void SpeelAudio(const std::string& Bestand, bool Onderbreken, bool Herhalen) = 0;
  // The built-in crackle.
  virtual void SpeelKrak() = 0;
  virtual void StopGeluiden() = 0;
  virtual void OpenVideo(const std::string& Bestand) = 0;
};

// What the sounds ask of the rest of the program.
class TGeluidOmgeving {
 public:
  virtual ~TGeluidOmgeving() = default;
  virtual void SchrijfLog(uint32_t Categorie, const std::string& Tekst) = 0;
  // "Geen gel&uid of video's" is checked.
  virtual bool IsGeluidUit() = 0;
  // A logical-action event (52: the crackle played).
  virtual void MeldLogischeGebeurtenis(int Soort) = 0;
};

class TGeluiden {
 public:
  // The program's players belong to Ouder (made when first used).
  TGeluiden(TGeluidOmgeving& Omgeving, QObject* Ouder);
  ~TGeluiden();
  TGeluiden(const TGeluiden&) = delete;
  TGeluiden& operator=(const TGeluiden&) = delete;

  // Flags: 1 interrupts what plays, 2 plays looped, 4 stops every sound,
  // 8 plays also when sounds are off. An empty name plays the crackle. A
  // file that is missing, or neither sound nor video, is logged and left.
  void SpeelGeluid(const std::string& Bestand, uint8_t Vlaggen, const std::string& Omschrijving);

  TSpelers& Spelers() { return *spelers_; }
  void ZetSpelers(std::unique_ptr<TSpelers> Spelers) { spelers_ = std::move(Spelers); }
  // Other surroundings in place of the first (the program's players, too,
  // report to them from now on).
  void ZetOmgeving(TGeluidOmgeving& Omgeving) { omgeving_ = &Omgeving; }

 private:
  class TQtSpelers;
  TGeluidOmgeving* omgeving_;
  std::unique_ptr<TSpelers> spelers_;
};

}  // namespace u_geluiden
