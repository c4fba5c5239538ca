// The new-database wizard.
#include "u_f_nwdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <tuple>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "u_varia.h"
#include "u_wizard.h"

namespace u_f_nwdb {

namespace nwdb_hulp {

// Program texts are byte strings, with "\xE4" for an accented letter, and Qt works with QString. Q
// converts on the way to a widget and A on the way back, so what Keuze returns can be compared
// with plain literals and written to the settings file.
QString Q(const std::string& s) { return platform::NaarQString(s); }
std::string A(const QString& s) { return platform::NaarAnsi(s); }

// Plain ASCII ranges keep the answer independent of the locale: "Baan-2" passes, while an
// underscore, a space or an accented letter fails. The validator on edt_dbnaam lists the same
// characters, so a change here has to be made there too.
bool IsNaamTeken(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'; }

// The address the IP field offers for a station on the network.
constexpr const char* StandaardIp = "192.168.1.100";

}  // namespace nwdb_hulp

using namespace nwdb_hulp;

// These positions get a fixed port 1 in GeefInstellingen, a disabled port list in cmb_digsysChange
// and no port check in ControleerInvoer. Of the four, 10, 11 and 12 ask for an IP address instead,
// and 5 asks for neither.
bool ZonderPoort(int DigSys) { return DigSys == 5 || DigSys == 10 || DigSys == 11 || DigSys == 12; }

// Works from the choices alone and writes nothing itself; MaakDatabase stores the result line by
// line. The keys shared by all stations come first, then the switch adds those of the chosen one.
// A position outside 0 to 15 gets just the shared keys.
std::vector<TIniRegel> GeefInstellingen(const TNwdbKeuze& k) {
  std::vector<TIniRegel> r;
  // Appends without looking for an earlier line with the same key, so the order of the calls is
  // the order in the result.
  auto zet = [&r](const char* sectie, const char* sleutel, const std::string& waarde) {
    r.push_back({sectie, sleutel, waarde});
  };
  auto b = [](bool w) { return std::string(w ? "1" : "0"); };
  auto n = [](int w) { return std::to_string(w); };
  zet("Instellingen", "digsys", n(k.DigSys));
  int poort = 0;
  // A station without a serial port gets 1, whatever k.Poort holds. Otherwise the name has to
  // start with "COM" in upper or lower case and have something after it: "COM12" gives 12, while
  // an empty name or "COM" alone stays 0.
  if (ZonderPoort(k.DigSys))
    poort = 1;
  else if (k.Poort.size() > 3 && platform::HoofdLettersAscii(k.Poort.substr(0, 3)) == "COM")
    try {
      // At most three characters after "COM" are read, and a negative number is raised to 0. Text
      // that is no number ends in the handler, which also gives 0, so a strange port name does not
      // stop the wizard.
      poort = std::max(0, platform::StriktGetal(k.Poort.substr(3, 3)));
    } catch (const std::invalid_argument&) {
      poort = 0;
    }
  zet("Instellingen", "commport", n(poort));
  zet("Instellingen", "toonsec", "1");
  zet("Instellingen", "BztNaamOld", b(false));
  zet("Instellingen", "leercomp", b(false));
  zet("Instellingen", "leerlengte", b(true));
  zet("Instellingen", "doorcmloc", b(true));
  zet("Instellingen", "lengteincloc", b(false));
  zet("Instellingen", "authndblkknp", b(true));
  zet("Instellingen", "spookuitg", b(true));
  zet("Instellingen", "oplosclaim", b(true));
  zet("AutoZoek", "uitsluit", b(true));
  for (const char* c : {"selnewbzt", "seinstelselduits", "blvn1", "sein1", "sein2"}) zet("Conv", c, b(true));
  zet("Instellingen", "masoptijk", "1");
  zet("Instellingen", "masoptstap", "1");
  // MaakDatabase creates this same folder from the same expression; the two have to stay equal.
  zet("Instellingen", "pictdir", U_basis::BepaalDataMap() + "plaatjes/");
  switch (k.DigSys) {
    case 0:
    case 1:
      zet("Instellingen", "deffunctype", "1");
      // Position 0 gets 9600 and position 1 gets 19200; the checkhand key is left out altogether
      // for position 0.
      zet("Instellingen", "baudrate", k.DigSys == 0 ? "9600" : "19200");
      if (k.DigSys == 1) zet("Instellingen", "checkhand", "1000");
      zet("instellingen", "selrhaus", b(k.SelRhaus));
      break;
    case 2:
      zet("Instellingen", "deffunctype", "2");
      zet("Instellingen", "baudrate", k.MarIbProt ? "19200" : "2400");
      zet("Marklin", "ib", b(k.MarIbProt));
      break;
    case 3:
      zet("HCCM", "deffunctype", "5");
      zet("Instellingen", "baudrate", "19200");
      zet("Instellingen", "wisselsvrij", b(true));
      break;
    case 4:
      zet("Instellingen", "deffunctype", "3");
      zet("Instellingen", "baudrate", "9600");
      // "2.x" becomes "20" and "3.x" becomes "30". Anything else, an empty text included, becomes
      // "36", so a new entry in the version list needs its own branch here.
      zet("Lenz", "Versie", k.LenzVersie == "2.x" ? "20" : k.LenzVersie == "3.x" ? "30" : "36");
      zet("Lenz", "LIUSB", b(k.LiUsb));
      zet("Lenz", "MM", b(k.LenzMM));
      break;
    case 5:
      zet("Instellingen", "deffunctype", "0");
      break;
    case 6:
    case 9:
    case 14:
      zet("Instellingen", "deffunctype", "2");
      zet("Instellingen", "baudrate", "19200");
      break;
    case 7: {
      // Just the exact text "2.1" gives 21; "3.0" and an empty text both give 30. The number
      // decides the baud rate and whether the autoappl keys can appear.
      const int versie = k.DinVersie == "2.1" ? 21 : 30;
      zet("Instellingen", "deffunctype", "7");
      zet("DIN", "Versie", n(versie));
      if (versie >= 30) {
        zet("Instellingen", "baudrate", "19200");
        // Both keys are left out when the box is not ticked, rather than written as "0". With
        // version 21 the box has no effect.
        if (k.AutoAppl) {
          zet("Instellingen", "autoappl", b(true));
          zet("Instellingen", "seinextra", "2");
        }
      } else {
        zet("Instellingen", "baudrate", "9600");
      }
      break;
    }
    case 8:
      zet("Instellingen", "deffunctype", "2");
      zet("Instellingen", "baudrate", "9600");
      break;
    case 10:
    case 11:
      zet("Instellingen", "deffunctype", "11");
      zet("ECOS", "ip", k.IpAdres);
      break;
    case 12:
      zet("Instellingen", "deffunctype", "12");
      zet("DDW", "ip", k.IpAdres);
      break;
    case 13:
      zet("Instellingen", "baudrate", k.LnNoFlowControl ? "115200" : "19200");
      // Without the tick these four keys are absent from the file; the funcbeperkt key below is
      // written either way.
      if (k.LnDigitrax) {
        zet("LN", "checkcts", b(false));
        zet("LN", "onlydcc28", b(true));
        zet("LN", "controlestap", b(false));
        zet("LN", "slotvrijna", "5");
      }
      zet("Instellingen", "deffunctype", "14");
      zet("LN", "funcbeperkt", b(true));
      break;
    case 15:
      zet("Instellingen", "baudrate", "57600");
      zet("Instellingen", "deffunctype", "15");
      break;
    default:
      break;
  }
  return r;
}

// The order matters: the name is checked before it becomes part of a path, the folder has to exist
// before its settings file, and "dbnaam" is written last. A return with a reason therefore leaves
// the previously selected database in place.
std::string MaakDatabase(const TNwdbKeuze& Keuze) {
  namespace fs = std::filesystem;
  if (!U_basis::IsEnkeleMapNaam(Keuze.Naam)) return "Naam niet toegestaan!";
  const std::string map = platform::MetSlash(u_varia::BasisDir) + Keuze.Naam;
  // Passing an error code makes the filesystem calls below report trouble through it instead of
  // throwing, so callers just have to look at the returned text.
  std::error_code ec;
  // Made here, so it is new: an entry of that name (a file too) was refused before.
  if (fs::exists(fs::symlink_status(map, ec)) || !U_basis::MaakMap(u_varia::BasisDir) ||
      ::mkdir(map.c_str(), 0777) != 0)
    return "De map '" + map + "' kan niet worden aangemaakt: " + std::strerror(errno);
  // The whole settings file in one write, so a failure leaves no half file.
  std::string inhoud;
  {
    const std::string pad = map + "/zorv.ini";
    platform::TIniFile ini(pad);
    for (const TIniRegel& r : GeefInstellingen(Keuze)) {
      if (!ini.WriteString(r.Sectie, r.Sleutel, r.Waarde)) {
        const std::string fout = ini.Fout();
        // The folder was created a moment ago by this same call, so removing it with its contents
        // takes away nothing older. The name is then free again and the user can retry from the
        // same page.
        fs::remove_all(map, ec);
        return "Het bestand '" + pad + "' kan niet worden geschreven: " + fout;
      }
    }
  }
  U_basis::MaakMap(U_basis::BepaalDataMap() + "plaatjes/");
  U_basis::SchrijfInstelling("Alg", "dbnaam", Keuze.Naam);
  return {};
}

// Builds the pages in order, so their indexes are 0 for the welcome, 1 for the input and 2 for the
// closing text. Pagina, ButNavClick and ZetKnoppen depend on those numbers. Which options are
// enabled is settled later, by FormShow.
Tf_nwdb::Tf_nwdb(const std::vector<std::string>& Poorten, QWidget* Parent) : QDialog(Parent) {
  setObjectName("f_nwdb");
  setWindowTitle(Q("Database wizard"));
  setModal(true);
  QVBoxLayout* hoofd = u_wizard::MaakKader(this, lbl_titel, nbk_pagina, Q("Nieuwe database"));
  auto pagina = [this](const char* naam) { return u_wizard::NieuwePagina(nbk_pagina, naam); };
  auto tekst = [this](const char* t) {
    auto* l = new QLabel(Q(t), this);
    l->setWordWrap(true);
    return l;
  };
  // The pointer comes in by reference: the member is filled and the new box is returned as well,
  // so that it can go straight into the layout. The combo lambda below works the same way.
  auto vink = [this](QCheckBox*& c, const char* naam, const char* t) {
    c = new QCheckBox(Q(t), this);
    c->setObjectName(naam);
    return c;
  };
  auto combo = [this](QComboBox*& c, const char* naam) {
    c = new QComboBox(this);
    c->setObjectName(naam);
    return c;
  };

  QGridLayout* g = pagina("Pag1");
  g->addWidget(tekst("Deze wizard helpt je bij het aanmaken van een nieuwe database.\r\n"
                     "Volg gewoon alle stappen en vul de gevraagde gegevens in."),
               0, 0);
  g->setRowStretch(1, 1);

  g = pagina("Pag2");
  g->addWidget(tekst("Vul hier de naam in die je aan de nieuwe database wil geven. Alleen letters en cijfers zijn "
                     "toegestaan. Spaties zijn dus ook NIET toegestaan. Je kan maximaal 15 tekens ingeven."),
               0, 0, 1, 2);
  QLabel* lblDbnaam = tekst("&Naam database");
  g->addWidget(lblDbnaam, 1, 0);
  edt_dbnaam = new QLineEdit(this);
  edt_dbnaam->setObjectName("edt_dbnaam");
  edt_dbnaam->setMaxLength(15);
  // The star lets the field be empty while typing; ControleerInvoer refuses an empty name on Next.
  // The validator has the field as its parent and is deleted with it.
  edt_dbnaam->setValidator(new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9-]*"), edt_dbnaam));
  g->addWidget(edt_dbnaam, 1, 1);
  lblDbnaam->setBuddy(edt_dbnaam);
  // A caption with its control beside it in row Rij; the caption names it.
  auto rijMet = [&g, &tekst](int Rij, const char* Kop, QWidget* Veld) {
    QLabel* l = tekst(Kop);
    l->setBuddy(Veld);
    g->addWidget(l, Rij, 0);
    g->addWidget(Veld, Rij, 1);
  };
  rijMet(2, "&Digitaal systeem", combo(cmb_digsys, "cmb_digsys"));
  // The list index is used directly as DigSys, so the items have to keep the order of
  // DigitaalSystemen.
  for (const std::string& s : platform::Splits(u_varia::DigitaalSystemen, ',')) cmb_digsys->addItem(Q(s));
  rijMet(3, "&Poortnummer", combo(cmb_commport, "cmb_commport"));
  // With no ports the list stays empty; cmb_digsysChange then keeps it disabled and
  // ControleerInvoer does not ask for a port.
  for (const std::string& p : Poorten) cmb_commport->addItem(Q(p));
  g->addWidget(tekst("IP-adres"), 4, 0);
  edt_ipadres = new QLineEdit(this);
  edt_ipadres->setObjectName("edt_ipadres");
  g->addWidget(edt_ipadres, 4, 1);
  rijMet(5, "&Software versie Lenz", combo(cmb_lenzversie, "cmb_lenzversie"));
  // GeefInstellingen compares these texts literally, and cmb_digsysChange preselects the last one,
  // so both the spelling and the order count.
  cmb_lenzversie->addItems({"2.x", "3.x", "3.6"});
  rijMet(6, "&Vanaf versie DINAMO", combo(cmb_dinversie, "cmb_dinversie"));
  // Puts a dot after the first digit: "21" is shown as "2.1" and "30" as "3.0".
  for (const std::string& v : platform::Splits("21,30", ','))
    cmb_dinversie->addItem(Q(v.substr(0, 1) + "." + v.substr(1)));
  int rij = 7;
  // Each entry carries the address of a member pointer, which lets one loop create the box, store
  // it in its member and place it. The seven boxes take rows 7 to 13.
  for (auto [c, naam, t] : {std::tuple{&chk_selrhaus, "chk_selrhaus", "Selectrix: Rautenhaus SLX852"},
                            std::tuple{&chk_maribprot, "chk_maribprot", "&Intellibox (M\xE4rklin protocol)"},
                            std::tuple{&chk_liusb, "chk_liusb", "LI-USB interface"},
                            std::tuple{&chk_lenzMM, "chk_lenzMM", "Multimaus (Roco)"},
                            std::tuple{&chk_autoappl, "chk_autoappl", "WDQ database"},
                            std::tuple{&chk_lnnoflowcontrol, "chk_lnnoflowcontrol", "Uhlenbrock Loconet USB"},
                            std::tuple{&chk_lndigitrax, "chk_lndigitrax", "Digitrax centrale"}})
    g->addWidget(vink(*c, naam, t), rij++, 0, 1, 2);
  // Qt selects the first item as soon as an empty combo box is filled. Clearing that keeps a port
  // or version from being taken without a choice.
  for (QComboBox* c : {cmb_commport, cmb_lenzversie, cmb_dinversie}) c->setCurrentIndex(-1);

  g = pagina("pag3");
  g->addWidget(tekst("De database is aangemaakt. Bij het afsluiten van dit window wordt de nieuwe database "
                     "automatisch geselecteerd."),
               0, 0);
  g->setRowStretch(1, 1);

  hoofd->addLayout(u_wizard::MaakKnoppen(this, but_prev, but_next, but_annuleer, but_help));
  u_wizard::KoppelKnoppen(this, but_prev, but_next, but_annuleer, [this](bool v) { ButNavClick(v); },
                          [this] { return Pagina() == 2; });
  // Connected last, because filling the station list already changes its index and the handler
  // touches controls that are created after it.
  connect(cmb_digsys, &QComboBox::currentIndexChanged, this, [this] { cmb_digsysChange(); });
  ZetKnoppen();
}

int Tf_nwdb::Pagina() const { return nbk_pagina->currentIndex(); }

// A dialog can receive more than one show event; the flag keeps a later one from throwing the user
// back to the first page.
void Tf_nwdb::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!getoond_) FormShow();
}

// The handler is called directly because setting index 0 sends no signal when the index is 0
// already, as it is after filling the list.
void Tf_nwdb::FormShow() {
  getoond_ = true;
  nbk_pagina->setCurrentIndex(0);
  cmb_digsys->setCurrentIndex(0);
  cmb_digsysChange();
  ZetKnoppen();
}

// Enables what belongs to the chosen station and empties the rest, so Keuze does not carry over a
// tick, port, address or version that the new station has no use for.
void Tf_nwdb::cmb_digsysChange() {
  const int p = cmb_digsys->currentIndex();
  auto zet = [](QCheckBox* c, bool aan) {
    c->setEnabled(aan);
    if (!aan) c->setChecked(false);
  };
  zet(chk_selrhaus, p == 0 || p == 1);
  zet(chk_maribprot, p == 2);
  const bool poort = cmb_commport->count() > 0 && !ZonderPoort(p);
  cmb_commport->setEnabled(poort);
  if (!poort) cmb_commport->setCurrentIndex(-1);
  // An address already typed survives a switch among 10, 11 and 12; leaving that range clears it.
  // The default is filled in just when the field is empty.
  const bool ip = p >= 10 && p <= 12;
  edt_ipadres->setEnabled(ip);
  if (!ip)
    edt_ipadres->clear();
  else if (edt_ipadres->text().isEmpty())
    edt_ipadres->setText(p == 12 ? QHostInfo::localHostName() : QString(StandaardIp));
  cmb_lenzversie->setEnabled(p == 4);
  zet(chk_liusb, p == 4);
  zet(chk_lenzMM, p == 4);
  if (p != 4)
    cmb_lenzversie->setCurrentIndex(-1);
  else if (cmb_lenzversie->currentIndex() < 0)
    cmb_lenzversie->setCurrentIndex(cmb_lenzversie->count() - 1);
  cmb_dinversie->setEnabled(p == 7);
  zet(chk_autoappl, p == 7);
  if (p != 7)
    cmb_dinversie->setCurrentIndex(-1);
  else if (cmb_dinversie->currentIndex() < 0)
    cmb_dinversie->setCurrentIndex(cmb_dinversie->count() - 1);
  zet(chk_lnnoflowcontrol, p == 13);
  zet(chk_lndigitrax, p == 13);
}

// Index -1 in the port and version lists becomes an empty text, which is what the checks in
// ControleerInvoer look for.
TNwdbKeuze Tf_nwdb::Keuze() const {
  TNwdbKeuze k;
  k.Naam = platform::Trim(A(edt_dbnaam->text()));
  k.DigSys = cmb_digsys->currentIndex();
  k.Poort = cmb_commport->currentIndex() >= 0 ? A(cmb_commport->currentText()) : std::string();
  k.IpAdres = platform::Trim(A(edt_ipadres->text()));
  k.LenzVersie = cmb_lenzversie->currentIndex() >= 0 ? A(cmb_lenzversie->currentText()) : std::string();
  k.DinVersie = cmb_dinversie->currentIndex() >= 0 ? A(cmb_dinversie->currentText()) : std::string();
  k.SelRhaus = chk_selrhaus->isChecked();
  k.MarIbProt = chk_maribprot->isChecked();
  k.LiUsb = chk_liusb->isChecked();
  k.LenzMM = chk_lenzMM->isChecked();
  k.AutoAppl = chk_autoappl->isChecked();
  k.LnNoFlowControl = chk_lnnoflowcontrol->isChecked();
  k.LnDigitrax = chk_lndigitrax->isChecked();
  return k;
}

// Stops at the first problem, so the user sees one message at a time with the focus on the field
// concerned. Port, address and versions are asked for under the same conditions that enable their
// fields in cmb_digsysChange.
bool Tf_nwdb::ControleerInvoer() {
  const TNwdbKeuze k = Keuze();
  auto fout = [](const std::string& tekst, QWidget* veld) {
    platform::Bericht(tekst, platform::BerichtSoort::Waarschuwing);
    if (veld) veld->setFocus();
    return false;
  };
  if (k.Naam.empty()) return fout("Geef naam van database op!", edt_dbnaam);
  // A pasted name is checked as well as a typed one.
  if (platform::KleineLettersAscii(k.Naam) == "demo" || !std::all_of(k.Naam.begin(), k.Naam.end(), IsNaamTeken))
    return fout("Naam niet toegestaan!", edt_dbnaam);
  // Any entry of that name, a file as well as a folder, in any letter case.
  const std::string bestaand = platform::ZoekInMap(platform::MetSlash(u_varia::BasisDir), k.Naam);
  // The status of a link itself is taken, not that of its target, so a link pointing nowhere also
  // occupies the name.
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(bestaand, ec)))
    return fout("Naam komt reeds voor!", edt_dbnaam);
  if (cmb_commport->count() > 0 && !ZonderPoort(k.DigSys) && k.Poort.empty())
    return fout("Je moet de commpoort nog opgeven waarop de interface is aangesloten!", cmb_commport);
  if (k.DigSys >= 10 && k.DigSys <= 12 && k.IpAdres.empty())
    return fout("Je moet het IP-adres opgeven van het digitale systeem!", edt_ipadres);
  if (k.DigSys == 4 && k.LenzVersie.empty())
    return fout("Je moet nog opgeven welke software versie Lenz heeft!", cmb_lenzversie);
  if (k.DigSys == 7 && k.DinVersie.empty())
    return fout("Je moet nog opgeven welke software versie DINAMO heeft!", cmb_dinversie);
  return true;
}

// Back works from page 1 alone: once page 2 is reached the database exists and there is nothing to
// undo. A failed check or creation returns early and leaves the input page as it was, ready for
// correction.
void Tf_nwdb::ButNavClick(bool Volgende) {
  int p = Pagina();
  if (!Volgende) {
    if (p > 0 && p < 2) nbk_pagina->setCurrentIndex(p - 1);
    ZetKnoppen();
    return;
  }
  if (p == 0) {
    // Runs each time the welcome page is left, so going back and forward again clears the chosen
    // port while the other input stays.
    cmb_commport->setCurrentIndex(-1);
    nbk_pagina->setCurrentIndex(1);
    edt_dbnaam->setFocus();
  } else if (p == 1) {
    if (!ControleerInvoer()) return;
    const std::string fout = MaakDatabase(Keuze());
    if (!fout.empty()) {
      platform::Bericht(fout, platform::BerichtSoort::Fout);
      return;
    }
    aangemaakt_ = true;
    nbk_pagina->setCurrentIndex(2);
  }
  ZetKnoppen();
}

// Has to follow every change of page, since nothing else updates the buttons.
void Tf_nwdb::ZetKnoppen() {
  const int p = Pagina();
  but_prev->setEnabled(p == 1);
  but_next->setEnabled(p < 2);
  but_annuleer->setText(Q(p == 2 ? "&Einde" : "&Annuleer"));
}

}  // namespace u_f_nwdb
