// The OK of "Instellingen per database": the checks of combinations that
// would not work, two questions about risky options, and the writing of
// every changed setting with the kind of change it makes; moving the loco
// pictures to a new common folder.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <set>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_inst.h"
#include "u_f_inst_intern.h"
#include "u_f_mdi.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varfil_tabel.h"
#include "u_varia.h"

namespace u_f_inst {

namespace v = u_varia;
using platform::NaarAnsi;
using platform::NaarQString;

namespace {

// The number of a "COM" name (its fourth to sixth characters), 1 when those
// are no number ("Aansturen").
int OkePoortNummer(const std::string& naam) {
  // A COM name yields up to three digits: "COM3" gives "3" and "COM12" gives "12". "Aansturen"
  // gives "stu". A name of three characters or fewer gives an empty text.
  const std::string deel = naam.size() > 3 ? naam.substr(3, 3) : std::string();
  try {
    // StriktGetal throws on a text that is no number, which is why the call sits in a try.
    return platform::StriktGetal(deel);
  } catch (...) {
    // The entry "Aansturen" thus counts as port 1. Number 0 stays reserved for "Testen", which the
    // caller handles before it comes here.
    return 1;
  }
}

// Turns the text of a list entry into the number that is stored, so "19200" becomes 19200. A text
// that is no number gives 0 instead of an exception in the middle of saving.
int OkeGetalVanTekst(const QString& tekst) {
  try {
    return platform::StriktGetal(NaarAnsi(tekst));
  } catch (...) {
    return 0;
  }
}

// These three overloads let the macro in SlaKopieOp write a field of whatever type with one call.
// The exact bool overload wins for a bool, so such a field is written with WriteBool.
bool OkeSchrijf(platform::TIniFile& ini, const char* s, const char* k, bool w) { return ini.WriteBool(s, k, w); }
bool OkeSchrijf(platform::TIniFile& ini, const char* s, const char* k, const std::string& w) {
  return ini.WriteString(s, k, w);
}
// Catches the remaining types, such as uint8_t and int. Without it an integer would convert
// silently to bool and be written as a truth value.
template <typename T>
bool OkeSchrijf(platform::TIniFile& ini, const char* s, const char* k, T w) {
  return ini.WriteInteger(s, k, static_cast<int>(w));
}

// The file name of a stored picture text, whose folders may be separated by
// "/" or "\".
std::string OkeBestandsnaam(const std::string& pad) {
  // With mixed separators the last one counts: "a\b/c.bmp" gives "c.bmp". A text without a folder
  // comes back whole, one that ends in a separator gives an empty name.
  const size_t p = pad.find_last_of("/\\");
  return p == std::string::npos ? pad : pad.substr(p + 1);
}
// Tells a picture with its own path from a bare file name, which VerplaatsPlaatjes looks up in the
// common folder.
bool OkeHeeftMap(const std::string& pad) { return pad.find_first_of("/\\") != std::string::npos; }
// A stored path as this system opens it.
std::string OkeAlsPad(std::string pad) {
  // Works on a copy (the parameter is passed by value), so the stored text keeps its own
  // separators.
  std::replace(pad.begin(), pad.end(), '\\', '/');
  return pad;
}

}  // namespace

// Keeps only the first failure of an OK, so but_okeClick can show one message however many writes
// fail. It must be called right after the failed write, because it reads the error text from the
// ini object.
void Tf_inst::NoteerFout(const platform::TIniFile& Ini) {
  if (SchrijfFout.empty()) SchrijfFout = "\"" + Ini.FileName() + "\": " + Ini.Fout();
}

// Bestand is the value in the unit of the file. Returns true only when the value differed and was
// written; false covers "unchanged", "no ini file" and "write failed". Callers use the result to
// decide whether something must follow at once.
bool Tf_inst::SchrijfAlsAnders(const u_instellingen::TInstSleutel& Sleutel, int64_t Bestand, TVlag Vlag) {
  platform::TIniFile* ini = v::IniFile.get();
  if (!ini) return false;
  // The comparison is made in the unit of the program variable, so the file value is converted
  // first.
  const int64_t nieuw = InstNaarVariabele(Sleutel, Bestand);
  // An unchanged value is not written and sets no flag, so pressing OK without changes causes no
  // reload or restart.
  if (nieuw == InstGetal(Sleutel)) return false;
  // The file gets the unconverted Bestand, while the variable below gets the converted value.
  // Mixing up the two would shift the setting at the next start.
  const bool goed = Sleutel.Soort == u_instellingen::TInstSoort::Boolean
                        ? ini->WriteBool(Sleutel.Sectie, Sleutel.Sleutel, Bestand != 0)
                        : ini->WriteInteger(Sleutel.Sectie, Sleutel.Sleutel, static_cast<int>(Bestand));
  if (!goed) {
    NoteerFout(*ini);
    return false;
  }
  // Only after a successful write, so that program and file keep agreeing when the write fails.
  ZetInstGetal(Sleutel, nieuw);
  VlagVan(Vlag) = true;
  return true;
}

// The text counterpart of SchrijfAlsAnders, with the same result and the same order of file first,
// variable after.
bool Tf_inst::SchrijfTekstAlsAnders(const u_instellingen::TInstSleutel& Sleutel, const std::string& Tekst, TVlag Vlag) {
  platform::TIniFile* ini = v::IniFile.get();
  // Gives null when the key is bound to a variable of another type. The test below checks this
  // before it dereferences, so such a key is left alone and false is returned.
  auto* var = std::get_if<std::string*>(&Sleutel.Variabele);
  if (!ini || !var || **var == Tekst) return false;
  if (!ini->WriteString(Sleutel.Sectie, Sleutel.Sleutel, Tekst)) {
    NoteerFout(*ini);
    return false;
  }
  **var = Tekst;
  VlagVan(Vlag) = true;
  return true;
}

// ---------------------------------------------------------------------------
// Checks

void Tf_inst::Mislukt(const std::string&, QWidget* Besturing) {
  // A check without a control passes null; the dialog then stays on the tab where the user is.
  if (!Besturing) return;
  const int tab = TabVan(Besturing);
  // The tab comes to the front before the focus is set, because a control on a hidden page cannot
  // visibly take it.
  if (tab >= 0) pagecontrol1->setCurrentIndex(tab);
  // A disabled control cannot take the focus; its tab is shown all the same.
  if (Besturing->isEnabled()) Besturing->setFocus();
}

// Returns the message of the failed check, or an empty text when the combination is accepted. It
// changes no setting, but does bring the control concerned into view. The chain stops at its first
// hit, so its order decides which message the user sees.
std::string Tf_inst::Controleer() {
  // Gives 0 both for the first system and for no choice, so the first check below reads the
  // position of the list itself.
  const int p = GeefDigitaalSysteem();
  const QComboBox* poort = Keuze("cmb_commport1");
  const QString baud = Keuze("cmb_baudrate1")->currentText();
  const bool hccmProt = Vink("chk_hccmwisprot")->isChecked();
  QComboBox* poort2 = Keuze("cmb_commport2");
  std::string melding;
  QWidget* plaats = nullptr;
  // Only remembers text and control. Moving the focus waits until the end, since the last check
  // can still replace both.
  auto faal = [&](const std::string& tekst, QWidget* w) {
    melding = tekst;
    plaats = w;
  };
  if (Keuze("cmb_digsys")->currentIndex() < 0) {
    faal("Er is nog geen digitaal systeem ingevuld!", Keuze("cmb_digsys"));
  } else if (p == 3 && poort->currentIndex() >= 1 && baud != "9600" && baud != "19200") {
    // Position 0 of the port list is "Testen", where the speed does not matter; hence the
    // condition that the position is at least 1.
    faal("Bij HCCM is alleen baudrate van 9600 of 19200 van toepassing!", nullptr);
  } else if (p == 2 && poort->currentIndex() >= 1 && U_basis::ZoekItem("2400,4800,19200", NaarAnsi(baud)) == 0) {
    // ZoekItem giving 0 is taken as "not in the list", so 9600 is refused here. but_okeClick
    // recognises this message by its first words.
    faal("Bij M\xe4rklin zijn de volgende waarden van de baudrate toegestaan:\n"
         "-2400: bij het gebruik van de standaard M\xe4rklin interface\n"
         "-4800: het 'oude' EDiTS kan op deze snelheid werken\n"
         "-19200: een Intellibox waarvan het protocol volledig op M\xe4rklin staat ingesteld",
         nullptr);
  } else if (p == 4 && Kopie.LenzLiUsb && baud != "57600") {
    // Kopie is tested and not the saved setting, so a USB choice made in this same session of the
    // dialog counts already.
    faal("Bij de USB interface van Lenz is het verplicht om de baudrate op 57600 in te stellen!",
         Keuze("cmb_baudrate1"));
  } else if (p == 15 && baud != "57600") {
    faal("Bij Massoth is het verplicht om de baudrate op 57600 in te stellen!", Keuze("cmb_baudrate1"));
  } else if (hccmProt && poort2->count() > 0 && poort2->currentIndex() < 0) {
    // An empty port list offers nothing to choose, so the choice is demanded only when there are
    // entries.
    faal("Poortnummer van HCCM wisselprotocol is niet ingevuld!", poort2);
  } else if (hccmProt && Keuze("cmb_baudrate2")->currentIndex() < 0) {
    faal("Baudrate van HCCM wisselprotocol is niet ingevuld!", Keuze("cmb_baudrate2"));
  } else if (hccmProt && poort2->count() > 0 && poort2->currentText() == poort->currentText()) {
    // The entries are compared by text, as the positions in the two lists need not match.
    faal("Poortnummer van HCCM wisselprotocol mag niet dezelfde zijn als van het digitale systeem!", poort2);
  } else if (Keuze("cmb_defaultfunc")->currentIndex() < 0) {
    faal("Er is geen default functiedecoder vastgelegd!", Keuze("cmb_defaultfunc"));
  } else if (p == 8 && Getal("spn_wiswachttyd")->value() == 0) {
    // The spin box has 0 as its lowest value, so 0 is the only value that has to be refused.
    faal("Bij EDiTS-Pro is het verplicht om een \"rustperiode tussen opdrachten\" in te geven. Dit voorkomt het "
         "doorbranden van wisselspoelen!",
         Getal("spn_wiswachttyd"));
  } else if (!Vink("chk_savewis")->isChecked() && Keuze("cmb_initsw")->currentIndex() != 0) {
    // With saving switched off only position 0, "Altijd na opbouw baanoverzicht", is accepted.
    faal("De gekozen initialisatiemethode voor wissels en seinen is niet geldig als wisselstand niet wordt "
         "gesaved!",
         Keuze("cmb_initsw"));
  } else if (Vink("chk_pictdir")->isChecked() && Tekst("det_pictdir")->text().isEmpty()) {
    faal("Er is geen directory opgegeven waar de locomotiefafbeeldingen opgeslagen moeten worden!",
         Tekst("det_pictdir"));
  } else if (Keuze("cmb_wdq_comb")->currentIndex() >= 1 &&
             platform::Trim(NaarAnsi(Tekst("edt_wdq_ip")->text())).empty()) {
    // Position 0 is "N.v.t." and needs no address. The text is trimmed, so spaces alone count as
    // empty.
    faal("Er is geen IP-adres opgegeven!", Tekst("edt_wdq_ip"));
  } else if ((Keuze("cmb_wdq_comb")->currentIndex() == 2 || Keuze("cmb_wdq_comb")->currentIndex() == 3) &&
             platform::KleineLetters(platform::Trim(NaarAnsi(Tekst("edt_wdq_ip")->text()))) == "localhost") {
    // Positions 2 and 3 are "Op andere Pc" and "Via server". For position 1, "Op 1 Pc",
    // "localhost" is accepted. Capitals and surrounding spaces make no difference.
    faal("IP-adres \"localhost\" vewijst naar eigen Pc!", Tekst("edt_wdq_ip"));
  }
  // The last check runs always; its message replaces an earlier one.
  if (Getal("spn_varminsnel")->value() >= 1 && !Vink("chk_doorcmloc")->isChecked())
    faal("Er is een berekende stopplaats opgegeven. Het is dan ook verplicht om de optie \"Doorrijden CM houdt "
         "rekening met afremmen locomotief\" te activeren!",
         Vink("chk_doorcmloc"));
  // Called once, with the control that belongs to the message that is finally returned.
  if (!melding.empty()) Mislukt(melding, plaats);
  return melding;
}

// ---------------------------------------------------------------------------
// OK

void Tf_inst::but_okeClick() {
  // The flags describe this press of OK alone. ma_instelClick hands them on, so one left set would
  // make the main window apply a change that was not made.
  for (TVlag vl : {TVlag::Kleuren, TVlag::Wissels, TVlag::Communicatie, TVlag::Protocol, TVlag::Spook,
                   TVlag::WisselstraatVrij, TVlag::Weergave, TVlag::Refresh, TVlag::Massa, TVlag::Rijwindows,
                   TVlag::Herladen, TVlag::Statistiek})
    VlagVan(vl) = false;
  // Every early return below leaves this 0, so a refused OK is not reported as mrOk.
  ModalResult = 0;
  SchrijfFout.clear();
  const std::string fout = Controleer();
  if (!fout.empty()) {
    // Matches on the opening words of a text in Controleer. Reword that text and this one must
    // follow, or the message goes out with 0 instead of 96195.
    const bool metHelp = fout.rfind("Bij M\xe4rklin", 0) == 0;
    platform::Bericht(fout, platform::BerichtSoort::Fout, platform::mbOK, metHelp ? 96195 : 0);
    return;
  }
  // The questions: Yes keeps the dialog open.
  const std::string pictdir = NaarAnsi(Tekst("det_pictdir")->text());
  // With an error code is_directory does not throw; a folder that cannot be examined counts as
  // absent and leads to the question.
  std::error_code ec;
  if (!pictdir.empty() && !std::filesystem::is_directory(OkeAlsPad(pictdir), ec) &&
      platform::Bericht("De directory van de plaatjes komt niet voor!\nWil je dit alsnog aanpassen?",
                        platform::BerichtSoort::Waarschuwing, platform::mbYesNo) == platform::mrYes) {
    // Mislukt ignores its text, so the empty one is enough to bring the folder field into view.
    Mislukt({}, Tekst("det_pictdir"));
    return;
  }
  // Asked only when the option goes from off to on. With it already on, OK passes without the
  // question.
  if (!v::Uitgebreid && Vink("chk_uitgebreid")->isChecked() &&
      platform::Bericht("Door het activeren van de uitgebreide mogelijkheden worden verborgen opties zichtbaar. Omdat "
                        "deze opties voor fijne regeling of zeer specifieke zaken worden gebruikt, is het voor een "
                        "beginnende gebruiker niet aan te bevelen om deze optie te activeren. \n\nBen jij een "
                        "beginnende gebruiker?",
                        platform::BerichtSoort::Waarschuwing, platform::mbYesNo, 96255) == platform::mrYes) {
    // Yes takes the tick away and leaves the dialog open; the other changes are kept in the
    // controls until OK is pressed again.
    Vink("chk_uitgebreid")->setChecked(false);
    return;
  }
  if (!v::SeinVertrekBij0 && Vink("chk_seinvertrekbij0")->isChecked() &&
      platform::Bericht("Als deze optie wordt geactiveerd, kan het voorkomen dat treinen op de baan zichtbaar door een "
                        "onjuiste seinstand heen rijden. Zet deze optie alleen aan als je weet waarom je deze optie "
                        "wilt aanzetten!",
                        platform::BerichtSoort::Waarschuwing, platform::mbYesNo) == platform::mrYes) {
    Mislukt({}, Vink("chk_seinvertrekbij0"));
    return;
  }
  // Without an ini file nothing is saved and no flag is set, but the dialog still closes with
  // mrOk.
  if (platform::TIniFile* ini = v::IniFile.get()) {
    // 1. Controls that the chosen kind forces.
    const int p = GeefDigitaalSysteem();
    // Raises both times to the minimum and leaves higher ones alone: with a minimum of 100, a
    // value of 50 becomes 100 and 250 stays. This step must precede SlaTabelOp, which reads the
    // controls.
    if (p == 2) {
      for (const char* n : {"spn_wisinterval", "spn_seininterval"})
        if (Getal(n)->value() < Kopie.MarklinMintWis) Getal(n)->setValue(Kopie.MarklinMintWis);
    }
    // Delayed initialising of signals is stored only together with initialising them again after
    // an emergency stop.
    if (!Vink("chk_initseinopn")->isChecked()) Vink("chk_seinlater")->setChecked(false);
    if (p == 3) {
      Getal("spn_wiswachttyd")->setValue(0);
      Vink("chk_wisvrijna")->setChecked(true);
      Vink("chk_wisdetall")->setChecked(true);
    }
    // 2. Every setting of the tabs, 3. the working copy, 4. removed schemes.
    SlaTabelOp(*ini);
    // Handles the rows marked Eigen that SlaTabelOp passes over, so both calls are needed to cover
    // the table.
    SlaEigenOp(*ini);
    SlaKopieOp(*ini);
    VerwijderKleurenschemas(*ini);
    // Looked at after all four steps, so one failed key does not keep the others from being saved.
    if (!SchrijfFout.empty()) {
      // Told once; what could not be written keeps its old value in the program too.
      Mdi.SchrijfLog(64, "Instellingen per database: opslaan mislukt in " + SchrijfFout);
      platform::Bericht("Niet alle instellingen konden worden opgeslagen in " + SchrijfFout,
                        platform::BerichtSoort::Fout);
    }
  }
  // Also after a partly failed save: the keys that were written have set their flags, and
  // ma_instelClick passes those on only with mrOk.
  ModalResult = platform::mrOk;
  accept();
}

// Saves the plain rows of the table. A row added there with a known key is saved here without
// further code.
void Tf_inst::SlaTabelOp(platform::TIniFile& Ini) {
  for (const TInstBinding& b : InstBindingen()) {
    // Skips group boxes, rows without a key (made by Zonder) and rows with their own saving code
    // (made by Eigen).
    if (!b.Sectie || b.Eigen || b.Soort == TBesturing::Groep) continue;
    const u_instellingen::TInstSleutel* s = ZoekInstSleutel(b.Sectie, b.Sleutel);
    // A row whose key is not in the key table is passed over without a message, so a typing error
    // in a row shows up as a setting that does not stick.
    if (!s) continue;
    if (b.Soort == TBesturing::Tekst) {
      SchrijfTekstAlsAnders(*s, NaarAnsi(Tekst(b.Naam)->text()), b.Vlag);
      continue;
    }
    const int64_t c = ControleWaarde(b);
    // An empty choice gives a negative position. It is skipped so that the stored value survives.
    if (b.Soort == TBesturing::Keuze && c < 0) continue;
    int64_t f = c;
    // From the unit shown to that of the file: 5 seconds become 5000, 2 minutes 120000, 10
    // centimetres 100, and position 1 becomes 2. LijstGetal takes the number in the text, not the
    // position. Zelfde and SecBestand fall to the default and go to the file as shown.
    switch (b.Eenheid) {
      case TEenheid::Seconden: f = c * 1000; break;
      case TEenheid::Minuten: f = c * 60000; break;
      case TEenheid::Centimeter: f = c * 10; break;
      case TEenheid::Positie1: f = c + 1; break;
      case TEenheid::LijstGetal: f = OkeGetalVanTekst(Keuze(b.Naam)->currentText()); break;
      default: break;
    }
    SchrijfAlsAnders(*s, f, b.Vlag);
  }
  (void)Ini;
}

// Saves the settings that need more than a compare and a write. The order matters: the port is
// saved before "testautom" looks at it, and the old system is remembered before it is replaced.
void Tf_inst::SlaEigenOp(platform::TIniFile& Ini) {
  // Dereferences the result of the lookup without a test, so each section and name passed here
  // must occur in the key table.
  auto sleutel = [](const char* sectie, const char* naam) -> const u_instellingen::TInstSleutel& {
    return *ZoekInstSleutel(sectie, naam);
  };
  const char* I = "Instellingen";
  const int p = GeefDigitaalSysteem();
  // Needed further on for "seinmar", by which time IngesteldDigitaalSysteem may hold the new
  // choice.
  const uint8_t oudGekozen = v::IngesteldDigitaalSysteem;

  // "commport": compared with the file; written only with a port chosen.
  if (QComboBox* c = Keuze("cmb_commport1"); c->currentIndex() >= 0) {
    // "Testen" at position 0 becomes 0, "COM3" becomes 3 and "Aansturen" becomes 1.
    const int nieuw = c->currentIndex() == 0 ? 0 : OkePoortNummer(NaarAnsi(c->currentText()));
    // The default of -1 can equal no port number, so a missing key is written even when the choice
    // is 0.
    if (Ini.ReadInteger(I, "commport", -1) != nieuw) {
      if (Ini.WriteInteger(I, "commport", nieuw)) {
        // The variable is one byte; without the clamp port 256 would wrap round to 0, which means
        // no port. The file keeps the full number.
        v::CommPort = static_cast<uint8_t>(std::clamp(nieuw, 0, 255));
        CommunicatieGewijzigd = true;
      } else {
        NoteerFout(Ini);
      }
    }
  }
  // "digsys".
  if (p >= 0 && p != v::IngesteldDigitaalSysteem && Ini.WriteInteger(I, "digsys", p)) {
    // Both the chosen kind and the basic kind derived from it are kept, and they must change
    // together.
    v::IngesteldDigitaalSysteem = static_cast<uint8_t>(p);
    v::DigitaalSysteem = U_basis::GeefBasisDigsys(p);
    CommunicatieGewijzigd = true;
  } else if (p != v::IngesteldDigitaalSysteem && p >= 0) {
    // Reached with a different kind only when the write above failed, since success would have
    // made the two equal but also taken the other branch.
    NoteerFout(Ini);
  }
  // "testautom": a communication change only without a port.
  {
    // CommPort may have been renewed a moment ago, so this judges the port as it will be used
    // after OK.
    const bool zonder = ZonderPoort || v::CommPort == 0;
    SchrijfAlsAnders(sleutel(I, "testautom"), Vink("chk_testautom")->isChecked(),
                     zonder ? TVlag::Communicatie : TVlag::Geen);
  }
  // "testtijd": the test timer follows at once.
  if (SchrijfAlsAnders(sleutel(I, "testtijd"), Getal("spn_testtijd")->value(), TVlag::Geen) && Mdi.tim_test)
    Mdi.tim_test->setInterval(v::TestTijd);
  // "rangeer": the id carried by the entry, looked up now (a reload may have
  // removed the type while the dialog was open).
  {
    // An entry without data, or no entry at all, gives 0, which stands for no type.
    int id = Keuze("cmb_treintype")->currentData().toInt();
    if (id != 0 && u_varfil::ZoekIndex(id, u_varfil::LijstType) < 0) id = 0;
    SchrijfAlsAnders(sleutel(I, "rangeer"), id, TVlag::Geen);
  }
  // "defaultfunc".
  if (Keuze("cmb_defaultfunc")->currentIndex() >= 0)
    SchrijfAlsAnders(sleutel(I, "defaultfunc"), GeefFunctieDecoderSoort(), TVlag::Geen);
  // "seinmar": also written when the kind changed.
  if (const int pos = Keuze("cmb_sein_mar")->currentIndex(); pos >= 0) {
    // The second condition writes the position again for a new system even when it is the same,
    // and so makes that change reload the database.
    if (pos != v::SeinMar || p != oudGekozen) {
      if (Ini.WriteInteger(I, "seinmar", pos)) {
        v::SeinMar = static_cast<uint8_t>(pos);
        DatabaseHerladen = true;
      } else {
        NoteerFout(Ini);
      }
    }
  }
  // The speed measurement: written when changed from what was shown.
  {
    // The texts of the detectors are converted for the newly chosen system, not for the one that
    // was active when the dialog opened.
    const uint8_t soort = U_basis::GeefBasisDigsys(p);
    auto bztm = [&](const char* naam, int getoond, const char* key) {
      QComboBox* c = Keuze(naam);
      // Compared with the position recorded when it was shown, as this block keeps no program
      // variable to compare with.
      if (c->currentIndex() == getoond || c->currentIndex() < 0) return;
      // A text that cannot be converted throws invalid_argument; the key then keeps its value and
      // the saving goes on.
      try {
        if (!Ini.WriteInteger(I, key, u_prcfil::BezetNaarNummerDigsys(NaarAnsi(c->currentText()), soort)))
          NoteerFout(Ini);
      } catch (const std::invalid_argument&) {
      }
    };
    bztm("cmb_bztm1", GetoondBztm1, "snel-bztm1");
    bztm("cmb_bztm2", GetoondBztm2, "snel-bztm2");
    // Writes the number only to the file: no variable is renewed and no flag is set.
    auto getal = [&](int w, int getoond, const char* key) {
      if (w != getoond && !Ini.WriteInteger(I, key, w)) NoteerFout(Ini);
    };
    getal(Getal("spn_snelkeer")->value(), GetoondKeer, "snel-keer");
    getal(Getal("spn_snelneut")->value(), GetoondNeut, "snel-neut");
    getal(Getal("spn_lengte")->value(), GetoondLengte, "snel-lengte");
    if (Keuze("cmb_snelmeting")->currentIndex() >= 0)
      getal(Keuze("cmb_snelmeting")->currentIndex(), GetoondMeting, "snel-meting");
  }
  // "hccmwisprot" and its port.
  {
    const bool aan = Vink("chk_hccmwisprot")->isChecked();
    // Switching the protocol on or off sets the communication flag here, so the clean-up in the
    // else branch need not do so.
    SchrijfAlsAnders(sleutel(I, "hccmwisprot"), aan, TVlag::Communicatie);
    if (aan) {
      if (Keuze("cmb_baudrate2")->currentIndex() >= 0)
        SchrijfAlsAnders(sleutel(I, "baudrate2"), OkeGetalVanTekst(Keuze("cmb_baudrate2")->currentText()),
                         TVlag::Communicatie);
      if (Keuze("cmb_commport2")->currentIndex() >= 0)
        SchrijfAlsAnders(sleutel(I, "commport2"), OkePoortNummer(NaarAnsi(Keuze("cmb_commport2")->currentText())),
                         TVlag::Communicatie);
    } else {
      Ini.DeleteKey(I, "baudrate2");
      Ini.DeleteKey(I, "commport2");
      // The variables go back to fixed values along with the deleted keys, so the running program
      // does not hold on to the old second port.
      v::BaudRate2 = 19200;
      v::CommPort2 = 0;
    }
  }
  // "AutoZoek".
  {
    // No choice (-1) counts as position 0, "Niet van toepassing".
    const int autom = std::max(0, Keuze("cmb_dvheauto")->currentIndex());
    SchrijfAlsAnders(sleutel("AutoZoek", "auto"), autom, TVlag::Geen);
    if (autom != 0) {
      // The list has two positions but the stored values are 0 and 6: position 1 gives 6, anything
      // else 0.
      SchrijfAlsAnders(sleutel("AutoZoek", "gedrag"), Keuze("cmb_dvhegedrag")->currentIndex() == 1 ? 6 : 0,
                       TVlag::Geen);
      SchrijfAlsAnders(sleutel("AutoZoek", "maxdiep"), Getal("spn_dvhemaxdiep")->value(), TVlag::Geen);
      SchrijfAlsAnders(sleutel("AutoZoek", "maxtijd"), Getal("spn_dvhemaxtijd")->value() * 1000, TVlag::Geen);
      SchrijfAlsAnders(sleutel("AutoZoek", "message"), Getal("spn_dvhemessage")->value(), TVlag::Geen);
      SchrijfAlsAnders(sleutel("AutoZoek", "blkhand"), Vink("chk_dvheblkhand")->isChecked(), TVlag::Geen);
      SchrijfAlsAnders(sleutel("AutoZoek", "uitsluit"), Vink("chk_dvheuitsluit")->isChecked(), TVlag::Geen);
    } else {
      for (const char* k : {"gedrag", "maxdiep", "maxtijd", "message", "blkhand"}) Ini.DeleteKey("AutoZoek", k);
    }
  }
  // "Dec63" "Stop": from 0 to a value or back reloads the database.
  {
    // Taken before the write, which replaces Dec63Stop. From 0 to 5 seconds (0 to 5000) reloads;
    // from 5 to 8 seconds does not.
    const int oud = v::Dec63Stop;
    if (SchrijfAlsAnders(sleutel("Dec63", "Stop"), static_cast<int64_t>(Getal("spn_dec63stop")->value()) * 1000,
                         TVlag::Geen) &&
        (oud == 0) != (v::Dec63Stop == 0))
      DatabaseHerladen = true;
  }
  // "SOM" "commport1".
  if (QComboBox* c = Keuze("cmb_commport_som32"); c->currentIndex() >= 0)
    SchrijfAlsAnders(sleutel("SOM", "commport1"),
                     c->currentIndex() == 0 ? 0 : OkePoortNummer(NaarAnsi(c->currentText())), TVlag::Communicatie);
  // "pictdir": a folder ends in "/"; a new one moves the pictures.
  {
    std::string map = NaarAnsi(Tekst("det_pictdir")->text());
    // VerplaatsPlaatjes glues file names straight onto the folder, so it must end in a separator.
    // An empty text stays empty, because that means no common folder.
    if (!map.empty() && map.back() != '/' && map.back() != '\\') map += '/';
    if (map != v::PlaatjesDir) {
      const std::string oud = v::PlaatjesDir;
      // The setting goes first: were the pictures moved while this write failed, the loco records
      // would name files relative to a folder the settings do not know.
      if (Ini.WriteString("instellingen", "pictdir", map)) {
        VerplaatsPlaatjes(oud, map);
        v::PlaatjesDir = map;
      } else {
        NoteerFout(Ini);
      }
    }
  }
  // "wdq" "database".
  {
    QComboBox* c = Keuze("cmb_wdq_dat");
    // A name counts only when a database and a combination are both chosen; otherwise an empty
    // name replaces the stored one.
    const std::string naam = c->currentIndex() > 0 && Keuze("cmb_wdq_comb")->currentIndex() > 0
                                 ? NaarAnsi(c->currentText())
                                 : std::string();
    SchrijfTekstAlsAnders(sleutel("wdq", "database"), naam, TVlag::Geen);
  }
  // The colour scheme.
  SlaKleurenOp(Ini);
}

void Tf_inst::SlaKopieOp(platform::TIniFile& Ini) {
  // The ECoS train type is carried as an id: a type removed meanwhile is none.
  if (Kopie.EcosTypeId >= 0 && u_varfil::LijstType && u_varfil::ZoekIndex(Kopie.EcosTypeId, u_varfil::LijstType) < 0)
    Kopie.EcosTypeId = -1;
  const int oudeDinVersie = v::DinVersie;
  // Only the step across 30 counts: from 29 to 30 calls this, from 30 to 31 does not. It runs
  // before the macro below makes DinVersie equal to the copy.
  if (oudeDinVersie < 30 && Kopie.DinVersie >= 30) Mdi.ZetDinamo3Onderdelen();
// Expanded for each field of the list: compare, write, and only on success renew the variable, set
// the flag and note the name. It uses the local names Ini and gewijzigd, so both must exist where
// it is expanded.
#define ZORV_KOPIE_SLA_OP(Naam, Sectie, Sleutel, Vlag)    \
  if (Kopie.Naam != v::Naam) {                            \
    if (OkeSchrijf(Ini, Sectie, Sleutel, Kopie.Naam)) {   \
      v::Naam = Kopie.Naam;                               \
      VlagVan(TVlag::Vlag) = true;                        \
      gewijzigd.insert(#Naam);                            \
    } else {                                              \
      NoteerFout(Ini);                                    \
    }                                                     \
  }
  std::set<std::string> gewijzigd;
  ZORV_KOPIE_VELDEN(ZORV_KOPIE_SLA_OP)
#undef ZORV_KOPIE_SLA_OP
  if (gewijzigd.count("DinLicht") && Mdi.com_digitaal) Mdi.com_digitaal->DinZetLichtNiveau(v::DinLicht);
}

// ---------------------------------------------------------------------------
// Loco pictures

void Tf_inst::VerplaatsPlaatjes(const std::string& Oud, const std::string& Nieuw) {
  if (!u_varfil::LijstLoko) return;
  // Within one move a target is written once: a second source with the same
  // file name does not overwrite the first, and keeps its own path.
  std::set<std::string> doelen;
  std::vector<std::string> mislukt;
  for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i) {
    u_varfil::TFileLoko* r = u_varfil::LijstLoko->Records(i);
    if (r->picture.empty()) continue;
    const std::string naam = OkeBestandsnaam(r->picture);
    // Starts as the present path, so a picture that could not be copied keeps pointing at its old
    // file.
    std::string nieuw = r->picture;
    if (!Nieuw.empty()) {
      // With the old folder "p/old/" and picture "v200.bmp" the source is "p/old/v200.bmp". A
      // picture with its own path is taken from there instead.
      const std::string bron = OkeAlsPad(OkeHeeftMap(r->picture) ? r->picture : Oud + naam);
      const std::string doel = OkeAlsPad(Nieuw + naam);
      std::error_code ec;
      if (!std::filesystem::exists(bron, ec)) {
        // Nothing to copy: the record names its file in the new folder.
        nieuw = naam;
      } else if (std::filesystem::equivalent(bron, doel, ec)) {
        // Source and target are the same file already. Copying a file onto itself would fail, so
        // only the record is shortened.
        nieuw = naam;
        // Marks the target as taken, so a later loco with the same file name does not overwrite
        // it.
        doelen.insert(doel);
      } else if (doelen.count(doel)) {
        mislukt.push_back(r->picture + " (\"" + naam + "\" is al overgenomen van een andere locomotief)");
      } else if (std::filesystem::copy_file(bron, doel, std::filesystem::copy_options::overwrite_existing, ec)) {
        // A file that was in the new folder before the move is replaced; the set only protects
        // those handled during it.
        nieuw = naam;
        doelen.insert(doel);
      } else {
        mislukt.push_back(r->picture + " (" + ec.message() + ")");
      }
    } else {
      // Without a common folder a bare name could not be found any more, so the old folder is put
      // in front: "p/old/" and "v200.bmp" give "p/old/v200.bmp". No file is copied.
      nieuw = Oud + naam;
    }
    // Only records whose text changed are stored again.
    if (nieuw != r->picture) {
      r->picture = nieuw;
      if (SchrijfLoko) SchrijfLoko(r);
    }
  }
  if (!mislukt.empty()) {
    std::string tekst = "De volgende afbeeldingen zijn niet gekopieerd naar \"" + Nieuw + "\":";
    for (const std::string& m : mislukt) tekst += "\n" + m;
    Mdi.SchrijfLog(64, tekst);
    platform::Bericht(tekst, platform::BerichtSoort::Waarschuwing);
  }
}

}  // namespace u_f_inst
