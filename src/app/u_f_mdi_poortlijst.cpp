// Services of the main window around the command station's side and the
// desktop: the list of serial ports (the station's window side's), the OM32
// Serial configuration file, a back-up dropped on the window, and printing
// the active window.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

#include "ToviComm.h"
#include "ansi.h"
#include "berichten.h"
#include "mappen.h"
#include "u_f_mdi.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_mdi_runwerk.h"
#include "u_loopstand.h"
#include "u_om32.h"
#include "u_varia.h"
#include "u_varrdn_dec.h"
#include "u_vensterfabriek.h"
#include "veilig.h"
#include "verbinding.h"

namespace u_f_mdi {

// ---- The serial ports ----

std::vector<int> Tf_mdi::TCentraleHaken::BestaandePoorten() {
  // Port n is /dev/ttyS<n-1> or the device ZORV_COM<n> names.
  std::vector<int> poorten;
  for (int n = 1; n <= 255; ++n)
    if (platform::BestaatBestand(platform::ApparaatPad("com" + std::to_string(n)))) poorten.push_back(n);
  return poorten;
}

void Tf_mdi::VulCommPoorten(std::vector<std::string>& Lijst) { CentraleHaken().VulCommPoorten(Lijst); }

void Tf_mdi::TCentraleHaken::VulCommPoorten(std::vector<std::string>& Lijst) {
  if (u_varia::CommAantal > 0) {
    for (int n = 1; n <= u_varia::CommAantal; ++n) Lijst.push_back("COM" + std::to_string(n));
    return;
  }
  const std::vector<int> poorten = BestaandePoorten();
  for (int n : poorten) Lijst.push_back("COM" + std::to_string(n));
  if (!poorten.empty() || !meldGeenCommpoort_ || u_varia::DigitaalSysteem == 10 || u_varia::DigitaalSysteem == 12)
    return;
  meldGeenCommpoort_ = false;
  platform::Bericht(
      "Er is geen commpoort gevonden op jouw computer. Wanneer er wel een commpoort aanwezig is, check de bios van "
      "de PC of de commpoorten zijn geactiveerd.",
      platform::BerichtSoort::Fout, platform::mbOK, 96105);
}

// ---- The OM32 Serial configuration file ----

void Tf_mdi::TRunWerk::LaadOm32Configuratie() {
  Tf_mdi& m = mdi_;
  constexpr uint8_t kOm32 = 10;
  for (u_varrdn::TWisselDec* d : m.WisselDecoders)
    if (d && d->Soort == kOm32) d->OM32SerialClear();
  const std::string bestand = u_varia::SomConfig1;
  if (bestand.empty() || !platform::BestaatBestand(bestand)) return;
  const std::optional<std::string> inhoud = platform::LeesBestand(bestand);
  if (!inhoud) {
    m.ToonMelding("Configfile kan niet worden gelezen: " + bestand);
    return;
  }
  const u_om32::TConfiguratie c = u_om32::LeesConfiguratie(*inhoud, bestand);
  for (const std::string& regel : c.Overgeslagen) m.SchrijfLog(64, regel);
  for (const u_om32::TRegel& r : c.Regels) {
    if (r.Uitgang == 0) {
      // The module set-up commands are not built on this system: the line
      // is logged and nothing is sent.
      m.SchrijfLog(32, "OM32 module " + std::to_string(r.Module) + " instelling: " + r.Rest);
      continue;
    }
    const int adres = (r.Module - 1) * 32 + r.Uitgang;
    if (u_varrdn::TWisselDec* d = m.Model().ZoekWisselDecoder(kOm32, adres))
      d->OM32SerialConfig(static_cast<uint8_t>(r.Module - 1), static_cast<uint8_t>(r.Uitgang), r.Rest,
                          static_cast<uint8_t>(r.Waarde));
  }
  if (!c.Fout.empty()) m.ToonMelding(c.Fout);
}

// ---- A dropped back-up ----

void Tf_mdi::dragEnterEvent(QDragEnterEvent* e) {
  // While communication runs no file is taken.
  if (e->mimeData()->hasUrls() && !(ma_centrale && ma_centrale->isChecked()))
    e->acceptProposedAction();
  else
    e->ignore();
}

void Tf_mdi::dropEvent(QDropEvent* e) {
  if (ma_centrale && ma_centrale->isChecked()) {
    e->ignore();
    return;
  }
  std::vector<std::string> bestanden;
  for (const QUrl& url : e->mimeData()->urls())
    if (url.isLocalFile()) bestanden.push_back(platform::NaarAnsi(url.toLocalFile()));
  e->acceptProposedAction();
  VerwerkGesleeptBestand(bestanden);
}

void Tf_mdi::VerwerkGesleeptBestand(const std::vector<std::string>& Bestanden) {
  if (Bestanden.size() != 1) return;
  const std::string& naam = Bestanden.front();
  const size_t punt = naam.rfind('.');
  const std::string extensie = punt == std::string::npos ? std::string() : naam.substr(punt);
  if (extensie != ".bck" && extensie != ".zip") {
    ToonMelding("Dit bestand is geen Zorvalen back-up!");
    return;
  }
  TeHerstellenBestand = naam;
  platform::PostMessage(this, WM_HerstelBackup);
}

bool Tf_mdi::event(QEvent* e) {
  if (e->type() == static_cast<QEvent::Type>(WM_HerstelBackup)) {
    HerstelBackup();
    return true;
  }
  return QMainWindow::event(e);
}

void Tf_mdi::HerstelBackup() {
  // The wizard reads TeHerstellenBestand when it opens on the restore path;
  // without the wizard the file stays named.
  const bool wizard = static_cast<bool>(u_vensterfabriek::ZoekOpener("bare"));
  const bool oke = OpenDialoog("bare", "Tf_bare");
  if (wizard) TeHerstellenBestand.clear();
  if (oke) {
    VolledigHerladen = true;
    Loopstand().DatabaseHersteld = true;
    Instellingen().LeesAlgInstellingen();
  } else if (!u_varia::DatabaseGeldig) {
    Instellingen().LeesAlgInstellingen();
  }
}

// ---- Printing the active window ----

bool Tf_mdi::DrukVensterAf(QWidget* Venster) {
  if (!Venster) return false;
  QPrinter printer;
  QPrintDialog dialoog(&printer, this);
  if (ToonModaal(dialoog) != QDialog::Accepted) return false;
  const QPixmap beeld = Venster->grab();
  QPainter p;
  if (!p.begin(&printer)) {
    ToonMelding("Printen is mislukt.");
    return false;
  }
  const QRect pagina = p.viewport();
  QSize maat = beeld.size();
  if (u_varia::PrScale)
    maat.scale(pagina.size(), Qt::KeepAspectRatio);
  else if (maat.width() > pagina.width() || maat.height() > pagina.height())
    maat.scale(pagina.size(), Qt::KeepAspectRatio);
  p.drawPixmap(QRect(QPoint(0, 0), maat), beeld);
  p.end();
  return true;
}

}  // namespace u_f_mdi
