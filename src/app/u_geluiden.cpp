/*
 * Turns a request for a sound into one call on a player, or into a log line when nothing can be
 * played. SpeelGeluid looks at the flags first, finds the file with GeluidPad and lets
 * BepaalGeluidSoort choose between the effect player, the media player and the desktop. The two Qt
 * players are separate, so a wave and an audio file can sound together. What Qt reports later
 * arrives by signal and reaches the log through the TGeluiden that owns the players.
 */
#include "u_geluiden.h"

#include <QAudioOutput>
#include <QBuffer>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QMimeDatabase>
#include <QSoundEffect>
#include <QUrl>
#include <cmath>

#include "U_basis.h"
#include "ansi.h"
#include "mappen.h"
#include "u_varia.h"

namespace u_geluiden {

namespace {

constexpr uint32_t kLogGeluidFout = 64;
constexpr uint32_t kLogGeluid = 2048;

// The file name without its folder (both separators count: names come from
// databases made on other systems too).
std::string GeluidZonderMap(const std::string& Bestand) {
  const auto p = Bestand.find_last_of("/\\");
  return p == std::string::npos ? Bestand : Bestand.substr(p + 1);
}

// The built-in "KRAK": a short crackle, 8 kHz mono 16-bit, made here.
QByteArray MaakKrak() {
  constexpr int kRate = 8000, kAantal = kRate / 8;  // 125 ms
  QByteArray data;
  uint32_t lcg = 12345;  // a fixed sequence: the same crackle every time
  for (int i = 0; i < kAantal; ++i) {
    lcg = lcg * 1103515245u + 12345u;
    // Fifteen bits give 0 to 32767, so ruis runs from -1 to just below 1.
    const double ruis = static_cast<double>((lcg >> 16) & 0x7fff) / 16384.0 - 1.0;
    // The fade has a time constant of 1000 / 6, about 167 samples, and about 0.25 % is left at the
    // last sample. Scaled by 20000 the value stays within an int16_t.
    const double verval = std::exp(-static_cast<double>(i) / (kAantal / 6.0));
    const auto s = static_cast<int16_t>(ruis * verval * 20000.0);
    data.append(static_cast<char>(s & 0xff));
    data.append(static_cast<char>((s >> 8) & 0xff));
  }
  auto le32 = [](QByteArray& b, uint32_t w) {
    for (int i = 0; i < 4; ++i) b.append(static_cast<char>((w >> (8 * i)) & 0xff));
  };
  auto le16 = [](QByteArray& b, uint16_t w) {
    b.append(static_cast<char>(w & 0xff));
    b.append(static_cast<char>(w >> 8));
  };
  QByteArray wav("RIFF");
  // 36 is the rest of the header behind this field: 4 bytes "WAVE", 24 for the format chunk and 8
  // for the head of the data chunk. With 2000 bytes of samples the field holds 2036.
  le32(wav, static_cast<uint32_t>(36 + data.size()));
  wav.append("WAVEfmt ");
  le32(wav, 16);
  le16(wav, 1);  // PCM
  le16(wav, 1);  // mono
  le32(wav, kRate);
  // Bytes per second, 8000 * 2 = 16000; this must agree with the 2 bytes per frame and the 16 bits
  // per sample that follow.
  le32(wav, kRate * 2);
  le16(wav, 2);
  le16(wav, 16);
  wav.append("data");
  le32(wav, static_cast<uint32_t>(data.size()));
  wav.append(data);
  return wav;
}

}  // namespace

TGeluidSoort BepaalGeluidSoort(const std::string& Bestand) {
  const QString pad = platform::NaarQString(Bestand);
  const QFileInfo fi(pad);
  // A ".wav" is only ever decoded by the program's own player.
  if (fi.suffix().toLower() == "wav") return TGeluidSoort::Wave;
  // Anything else goes by its content, never by its name, and nothing that
  // can be run is handed on.
  if (fi.isExecutable()) return TGeluidSoort::Geweigerd;
  const QMimeType soort = QMimeDatabase().mimeTypeForFile(fi, QMimeDatabase::MatchContent);
  // Ogg types are recognised by their common parent type, whatever their own name begins with.
  if (soort.name().startsWith("audio/") || soort.inherits("application/ogg")) return TGeluidSoort::Audio;
  if (soort.name().startsWith("video/")) return TGeluidSoort::Video;
  return TGeluidSoort::Geweigerd;
}

std::string GeluidPad(const std::string& Bestand) {
  // Where the program was started from does not matter.
  if (Bestand.empty() || Bestand.find_first_of("/\\") != std::string::npos ||
      (u_varia::DatabaseNaam.empty() && !u_varia::DemoDatabase))
    return Bestand;
  const std::string map = U_basis::GeefDatabaseMap(u_varia::DatabaseNaam, u_varia::DemoDatabase);
  const std::string pad = platform::ZoekInMap(map, Bestand);
  // Without a match in the folder the name comes back unchanged, so the caller must still check
  // that the file exists.
  return platform::BestaatBestand(pad) ? pad : Bestand;
}

// The program's players: Qt Multimedia, and the desktop for videos. A
// failure to play is logged with the file's name.
class TGeluiden::TQtSpelers : public TSpelers {
 public:
  TQtSpelers(TGeluiden& Geluiden, QObject* Ouder) : geluiden_(Geluiden), ouder_(Ouder) {}
  // The players go with the part: none of them can report to it afterwards.
  ~TQtSpelers() override {
    // The signal handlers hold this object's address, so the players may not outlive it. Deleting
    // a child takes it off its parent, so Ouder does not free it again; Ouder itself must still
    // exist at this point.
    delete wave_;
    delete speler_;
    delete uitgang_;
  }
  TQtSpelers(const TQtSpelers&) = delete;
  TQtSpelers& operator=(const TQtSpelers&) = delete;

  void SpeelWave(const std::string& Bestand, bool Onderbreken, bool Herhalen) override {
    if (!wave_) {
      wave_ = new QSoundEffect(ouder_);
      // A source can load in the background, so an error may come after SpeelWave has returned.
      // The connection is made once, together with the player.
      QObject::connect(wave_, &QSoundEffect::statusChanged, wave_, [this] {
        if (wave_->status() == QSoundEffect::Error)
          Fout(platform::NaarAnsi(wave_->source().toLocalFile()), "het geluid kan niet worden afgespeeld");
      });
    }
    // Without Onderbreken the new request is dropped, not queued.
    if (wave_->isPlaying() && !Onderbreken) return;
    wave_->stop();
    wave_->setSource(QUrl::fromLocalFile(platform::NaarQString(Bestand)));
    wave_->setLoopCount(Herhalen ? QSoundEffect::Infinite : 1);
    wave_->play();
  }

  void SpeelAudio(const std::string& Bestand, bool Onderbreken, bool Herhalen) override {
    MaakSpeler();
    if (speler_->playbackState() == QMediaPlayer::PlayingState && !Onderbreken) return;
    speler_->stop();
    speler_->setSource(QUrl::fromLocalFile(platform::NaarQString(Bestand)));
    speler_->setLoops(Herhalen ? QMediaPlayer::Infinite : 1);
    speler_->play();
  }

  void SpeelKrak() override {
    MaakSpeler();
    // The player reads from the buffer while it plays and does not take ownership of it, so the
    // buffer is made its child and outlives this call.
    auto* buffer = new QBuffer(speler_);
    buffer->setData(MaakKrak());
    buffer->open(QIODevice::ReadOnly);
    speler_->stop();
    // The sound comes from the buffer; the name merely hints at the format.
    speler_->setSourceDevice(buffer, QUrl("krak.wav"));
    speler_->setLoops(1);
    speler_->play();
  }

  void StopGeluiden() override {
    if (wave_) wave_->stop();
    if (speler_) speler_->stop();
  }

  void OpenVideo(const std::string& Bestand) override {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(platform::NaarQString(Bestand))))
      Fout(Bestand, "geen programma om het bestand te tonen");
  }

 private:
  void Fout(const std::string& Bestand, const std::string& Tekst) {
    geluiden_.omgeving_->SchrijfLog(kLogGeluidFout,
                                    "Fout '" + Tekst + "' tijdens afspelen " + GeluidZonderMap(Bestand));
  }
  void MaakSpeler() {
    // Player and output are made together, so this one test covers both.
    if (speler_) return;
    speler_ = new QMediaPlayer(ouder_);
    uitgang_ = new QAudioOutput(ouder_);
    speler_->setAudioOutput(uitgang_);
    QObject::connect(speler_, &QMediaPlayer::errorOccurred, speler_,
                     [this](QMediaPlayer::Error, const QString& tekst) {
                       Fout(platform::NaarAnsi(speler_->source().toLocalFile()), platform::NaarAnsi(tekst));
                     });
  }

  TGeluiden& geluiden_;  // its surroundings hear of a failure
  QObject* ouder_;
  // Children of Ouder, made when first used; freed with the part.
  QSoundEffect* wave_ = nullptr;
  QMediaPlayer* speler_ = nullptr;
  QAudioOutput* uitgang_ = nullptr;
};

TGeluiden::TGeluiden(TGeluidOmgeving& Omgeving, QObject* Ouder)
    : omgeving_(&Omgeving), spelers_(std::make_unique<TQtSpelers>(*this, Ouder)) {}

TGeluiden::~TGeluiden() = default;

void TGeluiden::SpeelGeluid(const std::string& Bestand, uint8_t Vlaggen, const std::string& Omschrijving) {
  // Stopping goes before the other flags and the name: flags 6 (4 + 2) stop the sounds and start
  // no loop.
  if (Vlaggen & 4) {
    if (!Omschrijving.empty()) omgeving_->SchrijfLog(kLogGeluid, "Stop geluid: " + Omschrijving);
    spelers_->StopGeluiden();
    return;
  }
  // This branch returns before the sounds-off test, so the crackle is not subject to it.
  if (Bestand.empty()) {
    spelers_->SpeelKrak();
    omgeving_->MeldLogischeGebeurtenis(52);
    return;
  }
  if (!Omschrijving.empty())
    omgeving_->SchrijfLog(kLogGeluid, "Geluid: " + GeluidZonderMap(Bestand) + ": " + Omschrijving);
  const std::string pad = GeluidPad(Bestand);
  const QFileInfo fi(platform::NaarQString(pad));
  if (!fi.exists() || !fi.isFile()) {
    omgeving_->SchrijfLog(kLogGeluidFout, "Geluidsbestand " + Bestand + " komt niet voor!");
    return;
  }
  // The test comes after the file check, so a missing file is logged even when sounds are off.
  // Flags 9 (1 + 8) play in spite of the setting and interrupt what plays.
  if (omgeving_->IsGeluidUit() && !(Vlaggen & 8)) return;
  const bool onderbreken = (Vlaggen & 1) != 0, herhalen = (Vlaggen & 2) != 0;
  switch (BepaalGeluidSoort(pad)) {
    case TGeluidSoort::Wave: spelers_->SpeelWave(pad, onderbreken, herhalen); break;
    case TGeluidSoort::Audio: spelers_->SpeelAudio(pad, onderbreken, herhalen); break;
    case TGeluidSoort::Video: spelers_->OpenVideo(pad); break;
    case TGeluidSoort::Geweigerd:
      omgeving_->SchrijfLog(kLogGeluidFout,
                           "Geluidsbestand " + Bestand + " is geen geluid of video en wordt niet geopend");
      break;
  }
}

}  // namespace u_geluiden
