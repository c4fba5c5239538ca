#include "U_basis.h"

namespace U_basis {

// ---- Text lists, fields, wait and formatters ----

// (end of text lists, fields, wait and formatters)

// ---- Numbering per command-station kind ----

}  // namespace U_basis

#include <QComboBox>
#include <QSpinBox>
#include <climits>
#include <stdexcept>

#include "ansi.h"
#include "berichten.h"
#include "u_varia.h"

namespace U_basis {

uint8_t GeefBasisDigsys(int gekozen) {
  switch (gekozen) {
    case 9:   // Tams Easy Control
    case 14:  // MRdirect
      return 6;
    case 11:  // Marklin CS
    case 16:
      return 10;
    default:
      if (gekozen < 0) return 0;
      if (gekozen > 255)
        throw std::out_of_range("GeefBasisDigsys: systeem " + std::to_string(gekozen) +
                                " valt buiten het bereik");
      return static_cast<uint8_t>(gekozen);
  }
}

int GetBezetNr(int n) {
  if (n < 0) {
    // HSI-88 contact, whatever the command station: -(module * 100 + contact).
    if (n == INT_MIN) throw std::overflow_error("GetBezetNr: " + std::to_string(n));
    const int m = -n;
    if (m / 100 == 0) return 0;  // no module: no contact
    return (m / 100 - 1) * 16 + m % 100;
  }
  switch (u_varia::DigitaalSysteem) {
    case 3:
      return (n / 10) * 4 + n % 10;
    case 0:
    case 1:
    case 4:
      return (n / 10) * 8 + n % 10;
    case 2:
    case 6:
    case 8:
    case 10:
    case 12:
    case 13:
      // Modules count from 1; a stored number below 100 (0: no detector) has
      // no contact in the feedback data.
      if (n < 100) return 0;
      return (n / 100 - 1) * 16 + n % 100;
    case 5:
    case 7:
      return n;
    case 15:
      if (n <= 10 || n % 10 == 0) return 0;
      return (n / 10 - 1) * 8 + (n % 10 - 1);
    default:
      platform::ToonMelding("U_basis.GetBezetNr: aanvullen!");
      return n;
  }
}

std::string VerwijderBezetPrefix(const std::string& tekst) {
  if (tekst.rfind("Rijden", 0) == 0) return tekst;
  std::string s = tekst;
  while (!s.empty() && (s[0] == 'B' || s[0] == 'V')) s = s.substr(1, 99);
  return s;
}

bool IsBezetmelderSoort(const std::string& code) {
  static const char* const soorten[] = {"B",   "BL", "2BK", "BM", "DBA", "DBL",
                                        "HS",  "BE", "BS",  "BLC", "BMS"};
  for (const char* s : soorten)
    if (code == s) return true;
  return false;
}

void MaxDecoderAdres(QSpinBox* edit, uint8_t waardeSoort) {
  if (!edit) return;
  auto zet = [edit](int min, int max) {
    edit->setMinimum(min);
    edit->setMaximum(max);
  };
  const bool dinNieuw = u_varia::DinVersie >= 30;
  switch (u_varia::DigitaalSysteem) {
    case 0: zet(0, 111); break;
    case 1: zet(0, 103); break;
    case 2: zet(1, 80); break;
    case 3:
      if (waardeSoort == 0)
        zet(0, 9999);
      else if (waardeSoort <= 2)
        zet(0, 127);
      break;
    case 4:
      if (u_varia::LenzVersie == 20)
        zet(0, 99);
      else
        zet(0, 9999);
      break;
    case 5: break;
    case 6: zet(1, 9999); break;
    case 7:
      if (waardeSoort == 0) {
        if (!dinNieuw)
          zet(0, 9999);
        else if (u_varia::IsWdqDatabase)
          zet(1, 4095);
        else
          zet(0, 10239);
      } else if (waardeSoort == 1) {
        zet(0, dinNieuw ? 2048 : 256);
      } else if (waardeSoort == 2) {
        zet(1, dinNieuw ? 128 : 64);
      }
      break;
    case 8: zet(1, 255); break;
    case 10: zet(0, 16384); break;
    case 12: zet(1, 10239); break;
    case 13: zet(1, 16383); break;
    case 15: zet(1, 10239); break;
    default:
      platform::ToonMelding("u_basis.MaxDecoderAdres: aanvullen!");
      break;
  }
}

uint16_t AlleFunctieDecPerDigsys(bool metBezetmelders, QComboBox* combo,
                                 std::vector<std::string>* codes, bool zonderOm32Serial) {
  if (combo) combo->clear();
  if (codes) codes->clear();
  auto voeg = [&](const std::string& naam, const std::string& code) {
    if (!metBezetmelders && (code.rfind('B', 0) == 0 || code == "2BK" || code == "DBA" ||
                             code == "DBL" || code == "HS"))
      return;
    if (combo) combo->addItem(platform::NaarQString(naam));
    if (codes) codes->push_back(code);
  };

  uint16_t hoogste = 1;
  switch (u_varia::DigitaalSysteem) {
    case 0:
    case 1:
      voeg("Bezetmelder", "B");
      voeg("Functiedecoder", "F");
      voeg("Decoder63", "W");
      hoogste = u_varia::DigitaalSysteem == 0 ? 111 : 103;
      break;
    case 2:
    case 6:
    case 8:
      voeg("Bezetmelder(s)", "BM");
      voeg("Wisseldecoder(s)", "WM");
      hoogste = 64;
      break;
    case 3:
      voeg("2BK (Tweerail blokkaart)", "2BK");
      voeg("IOK (Input/output kaart)", "IOK");
      voeg("LKK (Latch keuze kaart)", "LKK");
      hoogste = 127;
      break;
    case 4:
      voeg("Bezetmelder", "BL");
      if (metBezetmelders) {
        voeg("Wisseldecoder (2 uitgangen)", "WL2");
        voeg("Wisseldecoder (4 uitgangen)", "WL4");
        voeg("Wisseldecoder (6 uitgangen)", "WL6");
      } else {
        voeg("Wisseldecoder Lenz", "WL4");
      }
      hoogste = u_varia::LenzVersie > 20 ? 256 : 128;
      break;
    case 5:
      hoogste = 4;
      break;
    case 7: {
      const bool nieuw = u_varia::DinVersie >= 30;
      if (!u_varia::IsWdqDatabase)
        voeg(nieuw ? "TM-H (aansturing 8 blokken)" : "TM51 (aansturing 8 blokken)", "DBA");
      voeg(nieuw ? "TM-H (inlezen 128 schakelaars)" : "TM51 (inlezen 256 schakelaars)", "DBL");
      voeg(nieuw ? "RM-H (virtuele uitgang)" : "RM51 (virtuele uitgang)",
           u_varia::DecoderSoorten[9].Code);
      voeg(nieuw ? "PM32 (32 magneet artikelen)" : "RM51 (128 magneet artikelen)", "DRM");
      voeg("OM16 (16 digitale uitgangen)", "DOM16");
      voeg("OM32 (32 digitale uitgangen)", "DOM32");
      hoogste = 63;
      break;
    }
    case 10:
      voeg("Bezetmelder(s)", "BE");
      voeg("Wisseldecoder(s)", "WE");
      hoogste = 2048;
      break;
    case 12:
      voeg("Bezetmelder(s) S88", "BS");
      voeg("Wisseldecoders(s) Motorola", "WO");
      voeg("Wisseldecoders(s) DCC", "WD");
      hoogste = 1;
      break;
    case 13:
      voeg("Bezetmelder(s)", "BLC");
      voeg("Wisseldecoder(s)", "WLC");
      hoogste = 1;
      break;
    case 15:
      voeg("Bezetmelder(s)", "BMS");
      voeg("Wisseldecoders(s)", "WMS");
      hoogste = 1;
      break;
    default:
      platform::ToonMelding("u_basis.AlleFunctieDecPerDigsys: aanvullen!");
      hoogste = 1;
      break;
  }

  // Offered on every command station.
  if (u_varia::HccmWisProt) {
    voeg("HCCM: " + u_varia::DecoderSoorten[4].Naam, "IOK");
    voeg("HCCM: " + u_varia::DecoderSoorten[5].Naam, "LKK");
  }
  voeg("Decoder63 (Parallel/OM32)", "WP");
  voeg("HSI-88 (Littfinski)", "HS");
  if (!zonderOm32Serial) voeg("OM32 Serial", "SOM");
  return hoogste;
}

uint8_t CorrigeerDecoderSoort(uint8_t soort) {
  if (u_varia::DigitaalSysteem == 10) return soort == 2 ? 11 : soort;
  return soort == 11 ? 2 : soort;
}

// (end of numbering per command-station kind)

// ---- Folders, program-wide settings and versions ----

// (end of folders, program-wide settings and versions)

// ---- Database folder utilities, info texts and system queries ----

// (end of database folder utilities, info texts and system queries)

}  // namespace U_basis
