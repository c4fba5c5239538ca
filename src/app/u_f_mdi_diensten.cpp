// The main window's small services: the communication log line, the message
// box or message window, sounds and videos, the busy cursor and the small
// requests of the model and the engine.
#include <QAction>
#include <QApplication>
#include <QAudioOutput>
#include <QBuffer>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMediaPlayer>
#include <QMimeDatabase>
#include <QScreen>
#include <QSoundEffect>
#include <QUrl>
#include <cmath>

#include "ansi.h"
#include "mappen.h"
#include "U_basis.h"
#include "u_f_childini.h"
#include "u_f_klok.h"
#include "u_f_log.h"
#include "u_f_mdi.h"
#include "u_vensterfabriek.h"
#include "u_f_mdi_acties.h"
#include "u_f_mdi_hulp.h"
#include "u_f_meld.h"
#include "u_infodienst.h"
#include "u_varia.h"

namespace u_f_mdi {

namespace {

constexpr uint32_t kLogFout = 64;
constexpr uint32_t kLogGeluid = 2048;

// The file name without its folder (both separators count: names come from
// databases made on other systems too).
std::string ZonderMap(const std::string& Bestand) {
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
    const double ruis = static_cast<double>((lcg >> 16) & 0x7fff) / 16384.0 - 1.0;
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
  le32(wav, static_cast<uint32_t>(36 + data.size()));
  wav.append("WAVEfmt ");
  le32(wav, 16);
  le16(wav, 1);  // PCM
  le16(wav, 1);  // mono
  le32(wav, kRate);
  le32(wav, kRate * 2);
  le16(wav, 2);
  le16(wav, 16);
  wav.append("data");
  le32(wav, static_cast<uint32_t>(data.size()));
  wav.append(data);
  return wav;
}

}  // namespace

// ---- The log line and the messages ----

void Tf_mdi::SchrijfLog(uint32_t Categorie, const std::string& Tekst) {
  if (LogWindow)
    LogWindow->SchrijfCategorie(Categorie, Tekst);
  else
    Model().u_varrdn::TMdiModel::SchrijfLog(Categorie, Tekst);  // the diagnostic log only
}

void Tf_mdi::SchrijfLogKanaal(uint8_t Kanaal, const std::string& Tekst) {
  if (LogWindow) LogWindow->SchrijfKanaal(Kanaal, Tekst);
}

bool Tf_mdi::LogVensterOpen() { return LogWindow != nullptr; }

int Tf_mdi::GeefTestHandregelaar(int Nummer) {
  return LogWindow ? LogWindow->GeefTestWaarde(Nummer) : (Nummer == 1 ? 1 : 0);
}

void Tf_mdi::WisLogVenster() { LogWindow = nullptr; }

int Tf_mdi::MeldingRuimte() const { return centralWidget() ? centralWidget()->height() : height(); }

void Tf_mdi::ToonMelding(const std::string& Tekst) {
  bool naarVenster = u_varia::MeldWin || Tekst.size() > 5000;
  if (!naarVenster) {
    // The text as the window would draw it, wrapped at half the screen width.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const int breedte = (s ? s->geometry().width() : 1024) / 2;
    const QRect r = QFontMetrics(font()).boundingRect(QRect(0, 0, breedte, 1 << 20),
                                                      Qt::TextWordWrap | Qt::TextExpandTabs,
                                                      platform::NaarQString(Tekst));
    naarVenster = MeldingRuimte() < r.height() + 85;
  }
  if (naarVenster && MeldWindow)
    MeldWindow->ToonTekst(Tekst);
  else
    ToonMeldingBox(Tekst);
}

void Tf_mdi::MeldingNaarVenster(const std::string& Tekst) {
  if (MeldWindow)
    MeldWindow->ToonTekst(Tekst);
  else
    ToonMeldingBox(Tekst);
}

void Tf_mdi::MeldingvensterBeurt() {
  if (MeldWindow) MeldWindow->NaOphef();
}

// ---- Sounds and videos ----

Tf_mdi::TGeluidSoort Tf_mdi::BepaalGeluidSoort(const std::string& Bestand) {
  const QString pad = platform::NaarQString(Bestand);
  const QFileInfo fi(pad);
  // A ".wav" is only ever decoded by the program's own player.
  if (fi.suffix().toLower() == "wav") return TGeluidSoort::Wave;
  // Anything else goes by its content, never by its name, and nothing that
  // can be run is handed on.
  if (fi.isExecutable()) return TGeluidSoort::Geweigerd;
  const QMimeType soort = QMimeDatabase().mimeTypeForFile(fi, QMimeDatabase::MatchContent);
  if (soort.name().startsWith("audio/") || soort.inherits("application/ogg")) return TGeluidSoort::Audio;
  if (soort.name().startsWith("video/")) return TGeluidSoort::Video;
  return TGeluidSoort::Geweigerd;
}

void Tf_mdi::SpeelGeluid(const std::string& Bestand, uint8_t Vlaggen, const std::string& Omschrijving) {
  if (Vlaggen & 4) {
    if (!Omschrijving.empty()) SchrijfLog(kLogGeluid, "Stop geluid: " + Omschrijving);
    StopGeluiden();
    return;
  }
  if (Bestand.empty()) {
    SpeelKrak();
    MeldLogischeGebeurtenis(52);
    return;
  }
  if (!Omschrijving.empty()) SchrijfLog(kLogGeluid, "Geluid: " + ZonderMap(Bestand) + ": " + Omschrijving);
  const std::string pad = hulp::GeluidPad(Bestand);
  const QFileInfo fi(platform::NaarQString(pad));
  if (!fi.exists() || !fi.isFile()) {
    SchrijfLog(kLogFout, "Geluidsbestand " + Bestand + " komt niet voor!");
    return;
  }
  if (IsGeluidUit() && !(Vlaggen & 8)) return;
  const bool onderbreken = (Vlaggen & 1) != 0, herhalen = (Vlaggen & 2) != 0;
  switch (BepaalGeluidSoort(pad)) {
    case TGeluidSoort::Wave: SpeelWave(pad, onderbreken, herhalen); break;
    case TGeluidSoort::Audio: SpeelAudio(pad, onderbreken, herhalen); break;
    case TGeluidSoort::Video: OpenVideo(pad); break;
    case TGeluidSoort::Geweigerd:
      SchrijfLog(kLogFout, "Geluidsbestand " + Bestand + " is geen geluid of video en wordt niet geopend");
      break;
  }
}

std::string hulp::GeluidPad(const std::string& Bestand) {
  // Where the program was started from does not matter.
  if (Bestand.empty() || Bestand.find_first_of("/\\") != std::string::npos ||
      (u_varia::DatabaseNaam.empty() && !u_varia::DemoDatabase))
    return Bestand;
  const std::string map = U_basis::GeefDatabaseMap(u_varia::DatabaseNaam, u_varia::DemoDatabase);
  const std::string pad = platform::ZoekInMap(map, Bestand);
  return platform::BestaatBestand(pad) ? pad : Bestand;
}

void Tf_mdi::GeluidFout(const std::string& Bestand, const std::string& Fout) {
  SchrijfLog(kLogFout, "Fout '" + Fout + "' tijdens afspelen " + ZonderMap(Bestand));
}

void Tf_mdi::SpeelWave(const std::string& Bestand, bool Onderbreken, bool Herhalen) {
  if (!wave_) {
    wave_ = new QSoundEffect(this);
    connect(wave_, &QSoundEffect::statusChanged, this, [this] {
      if (wave_->status() == QSoundEffect::Error)
        GeluidFout(platform::NaarAnsi(wave_->source().toLocalFile()), "het geluid kan niet worden afgespeeld");
    });
  }
  if (wave_->isPlaying() && !Onderbreken) return;
  wave_->stop();
  wave_->setSource(QUrl::fromLocalFile(platform::NaarQString(Bestand)));
  wave_->setLoopCount(Herhalen ? QSoundEffect::Infinite : 1);
  wave_->play();
}

void Tf_mdi::MaakSpeler() {
  if (speler_) return;
  speler_ = new QMediaPlayer(this);
  uitgang_ = new QAudioOutput(this);
  speler_->setAudioOutput(uitgang_);
  connect(speler_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& tekst) {
    GeluidFout(platform::NaarAnsi(speler_->source().toLocalFile()), platform::NaarAnsi(tekst));
  });
}

void Tf_mdi::SpeelAudio(const std::string& Bestand, bool Onderbreken, bool Herhalen) {
  MaakSpeler();
  if (speler_->playbackState() == QMediaPlayer::PlayingState && !Onderbreken) return;
  speler_->stop();
  speler_->setSource(QUrl::fromLocalFile(platform::NaarQString(Bestand)));
  speler_->setLoops(Herhalen ? QMediaPlayer::Infinite : 1);
  speler_->play();
}

void Tf_mdi::SpeelKrak() {
  MaakSpeler();
  auto* buffer = new QBuffer(speler_);
  buffer->setData(MaakKrak());
  buffer->open(QIODevice::ReadOnly);
  speler_->stop();
  speler_->setSourceDevice(buffer, QUrl("krak.wav"));
  speler_->setLoops(1);
  speler_->play();
}

void Tf_mdi::StopGeluiden() {
  if (wave_) wave_->stop();
  if (speler_) speler_->stop();
}

void Tf_mdi::OpenVideo(const std::string& Bestand) {
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(platform::NaarQString(Bestand))))
    GeluidFout(Bestand, "geen programma om het bestand te tonen");
}

bool Tf_mdi::IsGeluidUit() const { return ma_mute && ma_mute->isChecked(); }

void Tf_mdi::ZetGeluid(uint8_t Soort) {
  if (!ma_mute) return;
  if (Soort == 0 || (Soort == 1 && ma_mute->isChecked()) || (Soort == 2 && !ma_mute->isChecked()))
    ma_mute->trigger();
}

// ---- Cursors ----

void Tf_mdi::ZetCursor(int Cursor) {
  // Only a change of cursor has something to show.
  const bool gewijzigd = Cursor != cursor_;
  cursor_ = Cursor;
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  if (Cursor == -11)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else if (Cursor == -19)
    QApplication::setOverrideCursor(Qt::BusyCursor);
  else if (Cursor != 0)
    QApplication::setOverrideCursor(Qt::ArrowCursor);
  if (gewijzigd) QCoreApplication::processEvents();
}

void Tf_mdi::ZetNormaleCursor() {
  if (!BezigMetOpstarten) ZetCursor(0);
}

void Tf_mdi::ZetZandloper() { ZetCursor(-11); }

void Tf_mdi::ZetLaden(bool Bezig) {
  BezigMetLaden = Bezig;
  if (Bezig) {
    ZetCursor(-19);
    return;
  }
  infodienst_->StuurInfoNaLaden();
  if (Baanoverzicht) {
    if (QWidget* w = Baanoverzicht->Venster()) {
      w->showNormal();
      w->raise();
      w->setFocus();
      w->update();
    }
  }
  ZetNormaleCursor();
}

// ---- Requests of the model and the engine ----

void Tf_mdi::MeldNoodstopCentrale() { MeldLogischeGebeurtenis(51); }

void Tf_mdi::VerlengBezetmeldingControle(int Ms) {
  const int64_t tot = u_tick::GeefTickCount() + Ms;
  if (tot > MeldingControleMoment) MeldingControleMoment = tot;
}

void Tf_mdi::ZetSnelheidsmeting(bool Aan) {
  ZetBedieningGeblokkeerd(Aan);
  Snelheidsmeting = Aan;
}

// The loco editor measures a speed: its turn of the cycle.
void Tf_mdi::LokonderhoudPerCyclus() {
  if (!Snelheidsmeting) return;
  if (auto o = u_vensterfabriek::ZoekOpener("loko_meetcyclus")) o(*this);
}

void Tf_mdi::EcosKoppelHandregelaars() {
  if (auto o = u_vensterfabriek::ZoekOpener("ecos_koppel_ids")) o(*this);
}

void Tf_mdi::ModelklokPauze(bool Pauze) {
  if (u_f_klok::f_klok) u_f_klok::f_klok->ZetGestopt(Pauze);
}

void Tf_mdi::KlokTijdEvent(const std::string& Sleutel, int ActieId) {
  VerwerkKlokTijdActies(*this, Sleutel, ActieId);
  // While communication is off the cycle does not run: the delayed jobs now.
  if (!IsCommunicatieAan() && HeeftVertraagdeActies()) CyclusActieVertraag();
}

}  // namespace u_f_mdi
