// Decoder formats per system: the list the loco editor offers, the speed
// steps and function counts of a format code, and the system defaults.
#include <QComboBox>
#include <QVariant>

#include "ToviComm.h"
#include "ansi.h"
#include "berichten.h"

namespace ToviComm {

namespace {
// The combobox's "Tag": 1 when it holds formats, else 0.
constexpr const char* kTag = "Tag";

// Only the asked code is converted to upper case, because VoegStapFormaatToe already stores its
// codes that way. The result points into the list and dangles once WisStappenLijst has run.
const TStapLoc* Zoek(const std::vector<std::unique_ptr<TStapLoc>>& lijst, const std::string& code) {
  const std::string c = platform::HoofdLettersAscii(code);
  for (const auto& f : lijst)
    if (f->Code == c) return f.get();
  return nullptr;
}

// An item carries its format code, never the format itself: the list is
// rebuilt when communication starts (a WDQ database switches its formats),
// while an open editor still holds the combobox.
const TStapLoc* StapLocVanItem(const std::vector<std::unique_ptr<TStapLoc>>& lijst, const QComboBox* combo,
                               int index) {
  // A combobox without a selection reports index -1, so that case ends here as "no format".
  if (index < 0 || index >= combo->count()) return nullptr;
  const QVariant code = combo->itemData(index);
  if (code.typeId() != QMetaType::QString) return nullptr;
  return Zoek(lijst, code.toString().toStdString());
}
}  // namespace

void TToviCom::WisStappenLijst() { stappenLijst_.clear(); }

// Entries are appended without a check for duplicates. The order of the calls becomes the order in
// the combobox, and searches stop at the first match.
void TToviCom::VoegStapFormaatToe(const std::string& omschrijving, const std::string& code, uint8_t stappen,
                                  uint8_t functies) {
  auto f = std::make_unique<TStapLoc>();
  f->Code = platform::HoofdLettersAscii(code);
  f->Omschrijving = omschrijving;
  f->Stappen = stappen;
  f->Functies = functies;
  stappenLijst_.push_back(std::move(f));
}

// Rebuilds the list from the current system and its version settings, so it has to run again after
// one of those changes. Where a system gets no formats the list stays empty, and GetStapAant and
// GetMaxLocFuncties then answer from their own tables.
void TToviCom::ZetStappenDecoders() {
  WisStappenLijst();
  auto zelfde = [this](const char* c, uint8_t stappen, uint8_t functies) { VoegStapFormaatToe(c, c, stappen, functies); };
  switch (digitaalSysteem_) {
    case 3: {
      // Version 36 and up gives 28 functions, exactly 30 with LenzMmLocFunc gives 20, anything
      // else 12; version 35 therefore gives 12. GetMaxLocFuncties repeats this rule, so change
      // both together.
      const uint8_t g = LenzVersieInstelling >= 36                        ? 28
                        : (LenzVersieInstelling == 30 && LenzMmLocFunc) ? 20
                                                                          : 12;
      zelfde("14", 14, 12);
      zelfde("27", 27, 12);
      zelfde("28", 28, g);
      break;
    }
    case 5:
      zelfde("14", 14, 8);
      zelfde("15", 15, 8);
      zelfde("27", 27, 8);
      zelfde("28", 28, 8);
      zelfde("31", 31, 1);
      break;
    case 6:
      zelfde("14", 14, 8);
      zelfde("27", 27, 8);
      zelfde("28", 28, 8);
      break;
    case 15:
      zelfde("14", 14, 16);
      zelfde("27", 27, 16);
      zelfde("28", 28, 16);
      break;
    case 7:
      // The code DD stands for 15 steps and 7 functions here, but for 28 steps and 12 functions
      // below. A stored code thus only has a meaning together with the current settings.
      if (DinWdq) {
        VoegStapFormaatToe("Digitaal", "DD", 15, 7);
      } else {
        VoegStapFormaatToe("Analoog", "DA", 31, 0);
        if (DinVersie >= 30) VoegStapFormaatToe("Digitaal", "DD", 28, 12);
      }
      break;
    case 8:
      // These three differ only in their code. A search on 14 steps therefore finds EPB, the first
      // one.
      VoegStapFormaatToe("Zowel oud als nieuw", "EPB", 14, 4);
      VoegStapFormaatToe("Alleen oud protocol", "EPO", 14, 4);
      VoegStapFormaatToe("Alleen nieuw protocol", "EPN", 14, 4);
      break;
    case 11:
    case 12:
    case 17: {
      const bool ecos = digitaalSysteem_ == 11;
      if (digitaalSysteem_ != 17) {
        VoegStapFormaatToe("Motorola 14", "MM14", 14, 4);
        VoegStapFormaatToe("Motorola 27", "MM27", 27, 4);
        VoegStapFormaatToe("Motorola 28", "MM28", 28, 8);
        VoegStapFormaatToe("Motorola Fx 14", "MMFKT", 14, 4);
        if (ecos) VoegStapFormaatToe("MFX", "MFX", 28, 16);
      }
      VoegStapFormaatToe("DCC 14", "DCC14", 14, 8);
      VoegStapFormaatToe("DCC 28", "DCC28", 28, 20);
      // Counts as 28 steps despite its name: GetStapAant returns 28 for DCC128, and a search on
      // 128 steps finds nothing.
      VoegStapFormaatToe("DCC 128", "DCC128", 28, 20);
      if (ecos) {
        VoegStapFormaatToe("LGB", "LGB14", 14, 8);
        VoegStapFormaatToe("Selectrix", "SX32", 31, 1);
      }
      if (digitaalSysteem_ == 12) VoegStapFormaatToe("MFX", "MFX", 28, 16);
      break;
    }
    case 13:
      VoegStapFormaatToe("M1 MM Old 14 (1..80); F0", "M1", 14, 0);
      VoegStapFormaatToe("M2 MM New 14 (1..80); F0..F4", "M2", 14, 4);
      VoegStapFormaatToe("M3 MM New 28 (1..255); F0..F4", "M3", 28, 4);
      VoegStapFormaatToe("M4 MM New 14 (1..255); F0..F4", "M4", 14, 4);
      VoegStapFormaatToe("M5 MM New 27 (1..80); F0..F4", "M5", 27, 4);
      // Zero steps is a real entry: GetStapAant("MF") finds it and returns 0 instead of the system
      // default, so a caller must not divide by the result unchecked.
      VoegStapFormaatToe("MF MM Old FX (1..80); F1..F4", "MF", 0, 4);
      // From here on the code differs from the start of the description: "N1 DCC 28" is stored as
      // N3, while code N1 is this DCC 14 entry. Look formats up by code.
      VoegStapFormaatToe("NMRA Basis - DCC 14 (1..99)", "N1", 14, 0);
      VoegStapFormaatToe("N- DCC 14 (1..99); F0..F4", "N2", 14, 4);
      VoegStapFormaatToe("N1 DCC 28 (1..99); F0..F4", "N3", 28, 4);
      VoegStapFormaatToe("N2 DCC 128 (1..99); F0..F4", "N4", 28, 4);
      VoegStapFormaatToe("N3 DCC 28 (1..10239); F0..F4", "N5", 28, 4);
      VoegStapFormaatToe("N4 DCC 128 (1..10239); F0..F4", "N6", 28, 4);
      break;
    case 14:
      if (LNAlleenDcc28) {
        VoegStapFormaatToe("28", "LN28", 28, 28);
      } else {
        VoegStapFormaatToe("14", "LN14", 14, 4);
        VoegStapFormaatToe("15", "LN15", 15, 4);
        VoegStapFormaatToe("27", "LN27", 27, 8);
        VoegStapFormaatToe("28", "LN28", 28, 28);
        VoegStapFormaatToe("31", "LN31", 31, 1);
      }
      break;
    case 16:
      zelfde("14", 14, 16);
      zelfde("28", 28, 16);
      break;
    // These systems offer no choice of format. They are listed so that they don't reach the
    // message in the default branch.
    case 1:
    case 2:
    case 4:
    case 9:
    case 10:
      break;
    default:
      platform::ToonMelding("ToviCOM.ZetStappenDecoders aanvullen!");
      break;
  }
}

// A format in the list wins; an unknown code falls back on the step count of the system. For
// system 7 that is 15 with DinWdq and 28 without.
uint8_t TToviCom::GetStapAant(const std::string& code) {
  if (const TStapLoc* f = Zoek(stappenLijst_, code)) return f->Stappen;
  const uint8_t s = digitaalSysteem_;
  if (TestModus && (s == 9 || s == 10 || s > 17)) platform::ToonMelding("TToviCom.GetStapAant: aanvullen!");
  switch (s) {
    case 1:
      return 31;
    case 2:
    case 8:
      return 14;
    case 4:
      return 15;
    case 7:
      return DinWdq ? 15 : 28;
    default:
      return 14;
  }
}

// "-" means that the system has no formats at all, an empty string that the code is not among
// them.
std::string TToviCom::GeefStapOmschrijving(const std::string& code) const {
  if (stappenLijst_.empty()) return "-";
  const TStapLoc* f = Zoek(stappenLijst_, code);
  return f ? f->Omschrijving : std::string();
}

void TToviCom::VulStapCombo(QWidget* combo) const {
  auto* c = qobject_cast<QComboBox*>(combo);
  if (!c) return;
  c->clear();
  for (const auto& f : stappenLijst_)
    c->addItem(platform::NaarQString(f->Omschrijving), QString::fromStdString(f->Code));
  c->setProperty(kTag, c->count() > 0 ? 1 : 0);
}

// Items whose code has left the list since the combobox was filled are passed over.
void TToviCom::ZetComboOpStapCode(QWidget* combo, const std::string& code) const {
  auto* c = qobject_cast<QComboBox*>(combo);
  if (!c) return;
  const std::string gezocht = platform::HoofdLettersAscii(code);
  for (int i = 0; i < c->count(); ++i) {
    const TStapLoc* f = StapLocVanItem(stappenLijst_, c, i);
    if (f && f->Code == gezocht) {
      c->setCurrentIndex(i);
      return;
    }
  }
  // Without this the previous selection would remain and GeefStapCodeUitCombo would return it as
  // if it belonged to the requested code.
  c->setCurrentIndex(-1);
}

std::string TToviCom::GeefStapCodeUitCombo(QWidget* combo) const {
  auto* c = qobject_cast<QComboBox*>(combo);
  if (!c) return {};
  const TStapLoc* f = StapLocVanItem(stappenLijst_, c, c->currentIndex());
  return f ? f->Code : std::string();
}

// Without a usable item this gives the system default, so the caller always gets a step count.
uint8_t TToviCom::GeefStapAantUitCombo(QWidget* combo) {
  auto* c = qobject_cast<QComboBox*>(combo);
  const TStapLoc* f = c ? StapLocVanItem(stappenLijst_, c, c->currentIndex()) : nullptr;
  return f ? f->Stappen : GetStapAant("");
}

// An index of 255 means not found, also when the widget is no combobox. Of several formats with
// equal steps the first counts: on system 5, 28 steps gives index 3, after 14, 15 and 27.
void TToviCom::ZoekStappenInCombo(QWidget* combo, uint8_t stappen, int& index) const {
  index = 255;
  auto* c = qobject_cast<QComboBox*>(combo);
  if (!c) return;
  for (int i = 0; i < c->count(); ++i) {
    const TStapLoc* f = StapLocVanItem(stappenLijst_, c, i);
    if (f && f->Stappen == stappen) {
      index = i;
      return;
    }
  }
}

void TToviCom::KopieerStapCodes(std::vector<std::string>* lijst) const {
  if (!lijst) return;
  lijst->clear();
  for (const auto& f : stappenLijst_) lijst->push_back(f->Code);
}

// Unlike GetStapAant, an unknown code gives 0 here once the list is filled. The system table only
// serves an empty list or an empty code: on system 11, DCC14 gives 8 and no code gives 20.
uint8_t TToviCom::GetMaxLocFuncties(const std::string& formaat) {
  if (!stappenLijst_.empty() && !formaat.empty()) {
    const TStapLoc* f = Zoek(stappenLijst_, formaat);
    return f ? f->Functies : 0;
  }
  switch (digitaalSysteem_) {
    case 1:
      return 1;
    case 2:
    case 8:
      return 4;
    case 3:
      if (LenzCentraleVersie < 3.0) return 4;
      return LenzVersieInstelling >= 36 ? 28 : (LenzVersieInstelling == 30 && LenzMmLocFunc) ? 20 : 12;
    case 5:
    case 6:
      return 8;
    case 7:
      // The version is tested first, so below 30 the answer is 0 even with DinWdq set.
      return DinVersie < 30 ? 0 : DinWdq ? 7 : 12;
    case 11:
    case 12:
    case 17:
      return 20;
    case 13:
      return 4;
    case 14:
      return 28;
    case 15:
    case 16:
      return 16;
    case 0:
    case 4:
      return 0;
    default:
      platform::ToonMelding("TToviCom.GetMaxLocFuncties nog aanvullen!");
      return 0;
  }
}

// Version 0 is ignored and keeps the earlier setting. The new version is stored before
// SetDigitaalSysteem is called, so that call already sees it.
void TToviCom::ZetLenzVersie(uint8_t versie) {
  if (versie == 0 || versie == LenzVersieInstelling) return;
  LenzVersieInstelling = versie;
  FormatenVuil = true;
  if (digitaalSysteem_ == 3) SetDigitaalSysteem(3);
}

// The comparison must precede the assignment, or a change would go unnoticed. Only the flag is
// set; the list itself keeps its old formats until ZetStappenDecoders runs.
void TToviCom::ZetDinVersie(uint8_t versie) {
  if (versie != DinVersie) FormatenVuil = true;
  DinVersie = versie;
}

void TToviCom::ZetDinWdq(bool waarde) {
  if (waarde != DinWdq) FormatenVuil = true;
  DinWdq = waarde;
}

void TToviCom::ZetLNAlleenDcc28(bool waarde) {
  if (waarde != LNAlleenDcc28) FormatenVuil = true;
  LNAlleenDcc28 = waarde;
}

}  // namespace ToviComm
