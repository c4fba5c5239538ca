/*
 * Generates ready-made signal systems (Dutch light and semaphore, German, French, Belgian, Swiss)
 * as aspect records and signal type records. The ticked boxes lead through but_okeClick to one
 * builder per system, run by Systeem, which resets the shared state and undoes a failed run. A
 * builder makes its aspects with MaakStand first and its signal types with MaakSein after that,
 * because the rows of a signal type hold aspect ids. Both remember the ids they wrote for
 * TerugDraaien and do nothing once fout_ is set. A builder that gets through leaves its mark in
 * the INI file.
 */
#include "u_f_seaa.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_mdi.h"
#include "u_f_perc.h"
#include "u_prcfil.h"
#include "u_systemen.h"
#include "u_varfil.h"
#include "u_varia.h"

namespace u_f_seaa {

using platform::NaarQString;
using u_varfil::TFileSeBe;
using u_varfil::TFileSein;

// vink takes the member pointer by reference, so the member is filled before its toggled signal is
// connected. FormShow has to come last: it uses the six boxes and but_oke, which do not exist
// until the lines above it have run.
Tf_seaa::Tf_seaa(u_f_mdi::Tf_mdi* Mdi, QWidget* Ouder) : QDialog(Ouder), mdi_(Mdi) {
  setObjectName("f_seaa");
  setWindowTitle(NaarQString("Generatie seinstelsel"));
  setProperty("HelpContext", 19000);
  auto* hoofd = new QVBoxLayout(this);
  auto* groep = new QGroupBox(NaarQString("Welke seinstelsel aanmaken"), this);
  auto* gl = new QVBoxLayout(groep);
  auto vink = [&](QCheckBox*& c, const char* naam, const char* tekst) {
    c = new QCheckBox(NaarQString(tekst), groep);
    c->setObjectName(naam);
    gl->addWidget(c);
    connect(c, &QCheckBox::toggled, this, [this] { chkClick(); });
  };
  vink(chk_nederlands, "chk_nederlands", "Nederlands (lichtseinen)");
  vink(chk_armsein, "chk_armsein", "Nederlands (armseinen)");
  vink(chk_duits, "chk_duits", "Duits");
  vink(chk_frans, "chk_frans", "Frans");
  vink(chk_belgisch, "chk_belgisch", "Belgisch");
  vink(chk_zwitsers, "chk_zwitsers", "Zwitsers");
  hoofd->addWidget(groep);
  auto* knoppen = new QHBoxLayout;
  but_oke = new QPushButton(NaarQString("OK"), this);
  but_oke->setObjectName("but_oke");
  but_cancel = new QPushButton(NaarQString("Annuleren"), this);
  but_cancel->setObjectName("but_cancel");
  but_help = new QPushButton(NaarQString("Help"), this);
  but_help->setObjectName("but_help");
  knoppen->addStretch(1);
  knoppen->addWidget(but_oke);
  knoppen->addWidget(but_cancel);
  knoppen->addWidget(but_help);
  hoofd->addLayout(knoppen);
  connect(but_oke, &QPushButton::clicked, this, [this] { but_okeClick(); });
  connect(but_cancel, &QPushButton::clicked, this, &QDialog::reject);
  FormShow();
}

// Unticks the boxes and disables those whose system IsSeinStelselGekozen reports as chosen, so
// that a system is not generated a second time from here. The German box is tested with
// kMarkDuitsComb alone, although its builder sets two marks.
void Tf_seaa::FormShow() {
  platform::TIniFile* ini = u_varia::IniFile.get();
  const std::pair<QCheckBox*, int> vinken[] = {{chk_nederlands, kMarkNederlands}, {chk_armsein, kMarkArmsein},
                                               {chk_duits, kMarkDuitsComb},       {chk_frans, kMarkFrans},
                                               {chk_belgisch, kMarkBelgisch},     {chk_zwitsers, kMarkZwitsers}};
  for (const auto& [c, mark] : vinken) {
    // Keeps toggled quiet during the reset; otherwise chkClick would run halfway through the loop
    // and judge but_oke on boxes that are only partly reset. Because chkClick stays out, but_oke
    // is switched off separately after the loop.
    QSignalBlocker stil(c);
    c->setChecked(false);
    c->setEnabled(!U_basis::IsSeinStelselGekozen(static_cast<uint8_t>(mark), ini));
  }
  but_oke->setEnabled(false);
}

// Looks at the six boxes again on each toggle, so unticking the last one turns OK off again. When
// mdi_ is null the demo database test is skipped and one tick is enough.
void Tf_seaa::chkClick() {
  bool iets = false;
  for (QCheckBox* c : {chk_nederlands, chk_armsein, chk_duits, chk_frans, chk_belgisch, chk_zwitsers})
    iets = iets || c->isChecked();
  but_oke->setEnabled(iets && (!mdi_ || mdi_->IsGeenDemoDatabase()));
}

// Each weight is the number of records its builder writes, since Stap runs once per record. Dutch:
// 5 aspects and 4 signal types, plus 3 aspects and 1 signal type for the richtingaanwijzer, makes
// 13. German: 12 aspects and 4 signal types for each of two variants makes 20. Adding or dropping
// a MaakStand or MaakSein call means changing the weight here too, or the progress no longer ends
// at its total.
int Tf_seaa::GeefAantalStappen() const {
  int n = 0;
  if (chk_nederlands->isChecked()) n += 13;
  if (chk_armsein->isChecked()) n += 25;
  if (chk_duits->isChecked()) n += 20;
  if (chk_frans->isChecked()) n += 17;
  if (chk_belgisch->isChecked()) n += 20;
  if (chk_zwitsers->isChecked()) n += 15;
  return n;
}

// Runs the ticked builders one after the other. Each goes through its own Systeem call, so a
// failure in one undoes the records of that system only, and the next one still starts with a
// clear fout_.
void Tf_seaa::but_okeClick() {
  const int stappen = GeefAantalStappen();
  but_oke->setEnabled(false);
  geschreven_ = 0;
  if (u_f_perc::f_perc) {
    u_f_perc::f_perc->ZetAantalStappen(1);
    u_f_perc::f_perc->StartStap(stappen);
    voortgang_ = true;
  }
  if (chk_nederlands->isChecked()) MaakNederlandsStelsel();
  if (chk_armsein->isChecked()) MaakArmseinStelsel();
  if (chk_duits->isChecked()) {
    // The German builder does not clear StandIds itself, because VulDuitsStelselAan hands it ids
    // through that array. For a complete build it must be emptied here, or ids left from an
    // earlier German run would be taken for existing aspects and skipped.
    StandIds.fill(0);
    MaakDuitsStelsel();
  }
  if (chk_frans->isChecked()) MaakFransStelsel();
  if (chk_belgisch->isChecked()) MaakBelgischStelsel();
  if (chk_zwitsers->isChecked()) MaakZwitsersStelsel();
  if (u_varia::SeinExtra == 0) {
    u_varia::SeinExtra = 1;
    if (platform::TIniFile* ini = u_varia::IniFile.get()) ini->WriteInteger("Instellingen", "seinextra", 1);
  }
  if (voortgang_ && u_f_perc::f_perc) u_f_perc::f_perc->hide();
  // Stap moves the progress window only while this flag is set, so a builder started later from
  // outside but_okeClick leaves that window alone.
  voortgang_ = false;
  accept();
}

// Adds the number to the text once, wrapped in > and <. With ">1<" stored, number 12 gives
// ">1<>12<"; the wrapping keeps a search for 1 from matching inside 12. It does nothing after a
// failure, so a system that is about to be rolled back is not recorded as present.
void Tf_seaa::MarkeerStelsel(int Nummer) {
  if (fout_) return;
  platform::TIniFile* ini = u_varia::IniFile.get();
  if (!ini) return;
  std::string tekst = ini->ReadString("Seinen", "stelsel", "");
  const std::string mark = ">" + std::to_string(Nummer) + "<";
  if (tekst.find(mark) == std::string::npos) ini->WriteString("Seinen", "stelsel", tekst + mark);
}

bool Tf_seaa::Hccm() const { return u_varia::DigitaalSysteem == u_systemen::kHccm; }

void Tf_seaa::Stap() {
  ++geschreven_;
  if (voortgang_ && u_f_perc::f_perc) u_f_perc::f_perc->DoeStap();
}

// ---- Records ----

int32_t Tf_seaa::MaakStand(const std::string& Oms, uint8_t Stelsel, uint8_t Betekenis, const std::string& Plaatje,
                           const std::string& Verklaring, const std::function<void(TFileSeBe&)>& Extra) {
  // After the first failure each further call returns 0 at once. That lets the builders run
  // straight on without testing every result; Systeem looks at fout_ once at the end.
  if (fout_) return 0;
  TFileSeBe* r = u_varfil::LeesSebe("");
  if (!r) {
    fout_ = true;
    return 0;
  }
  r->oms = Oms;
  r->typestelsel = Stelsel;
  r->betekenis = Betekenis;
  r->defpict = Plaatje;
  r->verklaring = Verklaring;
  // Extra must run before the write below, so that the fields it sets for one particular system
  // are saved with the record. Coming after the general fields, it can also override them.
  if (Extra) Extra(*r);
  if (!u_varfil::SchrijfSebe(r, u_prcfil::GeefSeinStandNaam(r))) {
    // Not in the file: it leaves the table in memory too.
    u_varfil::LijstSebe->Delete(u_varfil::LijstSebe->IndexOf(r));
    fout_ = true;
    return 0;
  }
  // Reached only after a successful write, so TerugDraaien deals with records that really got into
  // the file. ids_ makes the id available under the description, which is how the semaphore and
  // Belgian builders refer to aspects made earlier in the same run.
  gemaakteStanden_.push_back(r->id);
  ids_[Oms] = r->id;
  Stap();
  return r->id;
}

void Tf_seaa::MaakSein(const std::string& Oms, uint8_t Aansturing, uint8_t Baanont, uint8_t Stelsel,
                       const std::vector<TRij>& Rijen, bool LosVoor, bool Vertakking, int32_t VorigStandaard,
                       int VorigTot) {
  // Same scheme as MaakStand: nothing happens once a step has failed. This also keeps signal types
  // from being written with the 0 that a failed MaakStand returned as aspect id.
  if (fout_) return;
  TFileSein* r = u_varfil::LeesSein("");
  if (!r) {
    fout_ = true;
    return;
  }
  r->oms = Oms;
  r->aansturing = Aansturing;
  r->baanont = Baanont;
  r->seinstelsel = Stelsel;
  r->gegenereerd = true;
  r->islosvoor = LosVoor;
  r->isvertakking = Vertakking;
  // Clears the preceding aspects of rows 0 to VorigTot before the listed rows are filled in, with
  // 12 rows as the upper bound; a negative VorigTot clears none. The German block signal lists
  // rows 0, 2, 4 and 6 with VorigTot 7, so rows 1, 3, 5 and 7 also end up with 0.
  for (int i = 0; i <= VorigTot && i < 12; ++i) r->vorig[static_cast<size_t>(i)] = 0;
  for (const TRij& rij : Rijen) {
    // A row consists of row number, aspect, picture, preceding aspect, speed and free-track flag,
    // in that order. The row number is used as an index without a range check, so it must stay
    // within the arrays; the highest one used here is 11. Rows that are not listed keep the aspect
    // and picture the new record came with.
    const size_t n = static_cast<size_t>(rij.Rij);
    r->seinbeeld[n] = rij.Stand;
    r->plaatje[n] = rij.Plaatje;
    // A 0 in the row means "not given" and is replaced by VorigStandaard. A row therefore cannot
    // ask for 0 itself when the caller passes another default, as the semaphore builder does with
    // -1.
    r->vorig[n] = rij.Vorig ? rij.Vorig : VorigStandaard;
    r->snelheidbeperkt[n] = rij.Van;
    r->vrijebaan[n] = rij.Vrij;
  }
  if (!u_varfil::SchrijfSein(r)) {
    u_varfil::LijstSein->Delete(u_varfil::LijstSein->IndexOf(r));
    fout_ = true;
    return;
  }
  gemaakteSeinen_.push_back(r->id);
  Stap();
}

// Works from the remembered ids and looks each one up again, so a record that is no longer in the
// list is passed over.
void Tf_seaa::TerugDraaien() {
  // Newest first: the signal types, then the aspects they refer to. When the
  // file cannot be rewritten the rest leaves memory only (one message is
  // enough).
  bool bestandOk = true;
  for (auto it = gemaakteSeinen_.rbegin(); it != gemaakteSeinen_.rend(); ++it)
    if (TFileSein* r = u_varfil::ZoekRecord(*it, u_varfil::LijstSein)) {
      // Once one removal has failed, the test on bestandOk comes first and no further file removal
      // is tried, for the aspects below either.
      if (!bestandOk || !u_varfil::VerwijderSein(r)) {
        bestandOk = false;
        // Looked up again by id instead of using r, because the failed removal may already have
        // taken the record out of the list; r need not be valid any more.
        if (TFileSein* nog = u_varfil::ZoekRecord(*it, u_varfil::LijstSein))
          u_varfil::LijstSein->Delete(u_varfil::LijstSein->IndexOf(nog));
      }
    }
  for (auto it = gemaakteStanden_.rbegin(); it != gemaakteStanden_.rend(); ++it)
    if (TFileSeBe* r = u_varfil::ZoekRecord(*it, u_varfil::LijstSebe)) {
      if (!bestandOk || !u_varfil::VerwijderSebe(r)) {
        bestandOk = false;
        if (TFileSeBe* nog = u_varfil::ZoekRecord(*it, u_varfil::LijstSebe))
          u_varfil::LijstSebe->Delete(u_varfil::LijstSebe->IndexOf(nog));
      }
    }
}

// Frame around every builder: clears the failure flag, the name table and both undo lists, runs
// the builder and rolls back if anything failed on the way. Calls must not be nested, since the
// inner one would wipe the undo lists of the outer one. StandIds is left untouched on purpose of
// the German route, where it carries input.
bool Tf_seaa::Systeem(bool (Tf_seaa::*Maak)()) {
  fout_ = false;
  ids_.clear();
  gemaakteStanden_.clear();
  gemaakteSeinen_.clear();
  const bool gemaakt = (this->*Maak)();
  if (fout_) {
    TerugDraaien();
    fout_ = false;
    return false;
  }
  // Also false when the builder stopped by itself before writing anything, for example without an
  // INI file. fout_ is not set then and there is nothing to undo.
  return gemaakt;
}

// ---- Dutch light signals ----

bool Tf_seaa::MaakNederlandsStelsel() { return Systeem(&Tf_seaa::NederlandsStelsel); }

bool Tf_seaa::NederlandsStelsel() {
  platform::TIniFile* ini = u_varia::IniFile.get();
  if (!ini) {
    platform::ToonMelding("INI-file kan niet worden gevonden. Aanmaken Nederlands seinstel niet uitgevoerd!");
    return false;
  }
  StandIds.fill(0);
  // The three default aspects the main window made; an id that names no
  // aspect counts as missing.
  int32_t standaard[3];
  const char* sleutels[] = {"rood", "groen", "geel"};
  // The three ids are checked before the first MaakStand, so stopping here leaves no half-made
  // system behind. A key that is absent reads as -1 and fails the same test as an id whose aspect
  // has been deleted.
  for (int i = 0; i < 3; ++i) {
    standaard[i] = ini->ReadInteger("Seinen", sleutels[i], -1);
    const TFileSeBe* b = standaard[i] > 0 ? u_varfil::ZoekRecord(standaard[i], u_varfil::LijstSebe) : nullptr;
    if (!b) {
      platform::ToonMelding(
          "Niet alle benodigde seinstanden konden gevonden worden. Aanmaken Nederlands seinstel niet uitgevoerd!");
      return false;
    }
  }
  const int32_t rood = standaard[0], groen = standaard[1], geel = standaard[2];
  const int32_t geelCijfer = MaakStand("Geel + Cijfer", 0, 4, "", "");
  const int32_t groenKnipCijfer = MaakStand("Groen knipper + cijfer", 0, 3, "", "");
  const int32_t groenKnip = MaakStand("Groen knipper", 0, 3, "", "");
  const int32_t geelKnipCijfer = MaakStand("Geel + knipperend cijfer", 0, 4, "", "");
  const int32_t geelKnip = MaakStand("Geel knipper", 0, 4, "", "", [](TFileSeBe& b) { b.nietbeveiligd = true; });
  const bool hccm = Hccm();
  // With HCCM both the name and the control value change: "NL: 2Bits" with aansturing 2 becomes
  // "NL: HCCM 2Bits" with aansturing 0. The rows stay the same for both.
  auto naam = [hccm](const char* rest) { return std::string("NL: ") + (hccm ? "HCCM " : "") + rest; };
  auto aan = [hccm](uint8_t a) { return hccm ? uint8_t{0} : a; };
  // Example of a full row: row 4 shows groenKnipCijfer with picture N8BGR6K, makes the preceding
  // signal show geelCijfer and carries speed 41. Row 3 gives 0 for the speed only to reach the
  // last field, the free-track flag.
  MaakSein(naam("+ cijfer 3Bits"), aan(3), 1, 0,
           {{0, rood, "N8BRO0", geel},
            {1, groen, "N8BGR0"},
            {2, geelCijfer, "N8BGE6"},
            {3, geel, "N8BGE0", geelCijfer, 0, true},
            {4, groenKnipCijfer, "N8BGR6K", geelCijfer, 41},
            {5, groenKnip, "N8BGR0K", geelCijfer},
            {6, geelKnipCijfer, "N8BGE6K"},
            {7, geelKnip, "N8BGE0K", geel}});
  // Row numbers without a use for this signal are still listed, with aspect 0 and a picture of
  // their own, so all eight rows get a defined content. The two signal types below do the same.
  MaakSein(naam("dwergsein 3bits"), aan(3), 1, 0,
           {{0, rood, "N4BRO0", geel},
            {1, groen, "N4BGR0", 0, 1},
            {2, 0, "N2BRO0"},
            {3, geel, "N4BGE0", geel, 0, true},
            {4, 0, "N2BRO0"},
            {5, 0, "N2BRO0"},
            {6, 0, "N2BRO0"},
            {7, geelKnip, "N4BGE0K", geel}});
  MaakSein(naam("2Bits"), aan(2), 0, 0,
           {{0, rood, "N3BRO0", geel},
            {1, geel, "N3BGE0", geel, 0, true},
            {2, groen, "N3BGR0"},
            {3, 0, "N2BRO0"},
            {4, 0, "N2BRO0"},
            {5, 0, "N2BRO0"},
            {6, 0, "N2BRO0"},
            {7, 0, "N2BRO0"}});
  MaakSein(naam("3Bits"), aan(3), 5, 0,
           {{0, rood, "N3BRO0", geel},
            {1, groen, "N3BGR0"},
            {2, 0, "N2BRO0"},
            {3, geel, "N3BGE0", geelCijfer, 0, true},
            {4, 0, "N2BRO0"},
            {5, groenKnip, "N3BGR0K", geelCijfer},
            {6, 0, "N2BRO0"},
            {7, geelKnip, "N3BGE0K", geel}});
  // Called directly and not through MaakRichtingaanwijzer, which would start a second Systeem and
  // empty the undo lists. This way a failure in these last records also takes back the Dutch
  // records made above.
  Richtingaanwijzer();
  MarkeerStelsel(kMarkNederlands);
  return !fout_;
}

bool Tf_seaa::MaakRichtingaanwijzer() { return Systeem(&Tf_seaa::Richtingaanwijzer); }

// Serves both as the tail of the Dutch system and as a separate addition to a database that
// already has it. It needs none of the three default aspects and sets its own mark.
bool Tf_seaa::Richtingaanwijzer() {
  auto vertakking = [](TFileSeBe& b) {
    b.nedvertakking = true;
    b.nietbeveiligd = false;
  };
  const int32_t uit = MaakStand("Richtingaanwijzer: uit", 0, 0, "N9BRO", "Geen rijweg ingesteld", vertakking);
  // Row number and betekenis do not run alike: rechtsaf has betekenis 2 but sits in row 1 below,
  // linksaf has betekenis 1 and sits in row 2.
  const int32_t rechts = MaakStand("Richtingaanwijzer: rechtsaf", 0, 2, "N9BRE", "Rijweg naar rechts ingesteld", vertakking);
  const int32_t links = MaakStand("Richtingaanwijzer: linksaf", 0, 1, "N9BLI", "Rijweg naar links ingesteld", vertakking);
  MaakSein("NL: richtingaanwijzer", 2, 0, 0,
           {{0, uit, "N9BRO"}, {1, rechts, "N9BRE"}, {2, links, "N9BLI"}, {3, 0, ""}, {4, 0, ""}, {5, 0, ""},
            {6, 0, ""}, {7, 0, ""}},
           false, true);
  MarkeerStelsel(kMarkRichtingaanwijzer);
  return !fout_;
}

void Tf_seaa::MeldSeinstelselUitbreiding() {
  platform::ToonMelding(
      "In jouw database is het Nederlandse seinstelsel gegenereerd. Met ingang van Zorvalen versie 7.0 is er een "
      "extra sein inclusief seinstanden bijgekomen. De richtingaanwijzer (=\"Koeienkop\") is nu beschikbaar.\n\n"
      "Deze aanvullingen worden nu gegenereerd!");
  MaakRichtingaanwijzer();
}

// ---- Dutch semaphore signals ----

bool Tf_seaa::MaakArmseinStelsel() { return Systeem(&Tf_seaa::ArmseinStelsel); }

bool Tf_seaa::ArmseinStelsel() {
  if (!u_varia::IniFile) {
    platform::ToonMelding("INI-file kan niet worden gevonden. Aanmaken Nederlands armseinstelsel niet uitgevoerd!");
    return false;
  }
  StandIds.fill(0);
  auto s = [this](const char* oms, uint8_t bet, const char* verkl, const char* beperkt = nullptr,
                  const char* veilig = nullptr) {
    // The linked aspects are found by description, so they must have been made earlier in this run
    // and be spelled exactly the same. No name given means -1. That is why each "(+ beperkt)" and
    // "(+ veilig)" aspect precedes its plain form: "Bordes links" stores the ids of the two made
    // just before it.
    const int32_t b = beperkt ? ids_[beperkt] : -1, v = veilig ? ids_[veilig] : -1;
    return MaakStand(oms, 5, bet, "", verkl, [b, v](TFileSeBe& r) {
      r.nedarmbeperkt = b;
      r.nedarmmax = v;
    });
  };
  const int32_t beperkt = s("Armsein beperkt", 1, "(Verwacht) beperkte snelheid");
  const int32_t stop = s("Armsein stop", 0, "(Verwacht) stoppen");
  const int32_t veilig = s("Armsein veilig", 2, "(Verwacht) voorbijrijden met baanvak snelheid");
  s("Bordes links (+ beperkt)", 4, "Inrijden linkerspoor + volgend sein beperkte snelheid");
  const int32_t linksV = s("Bordes links (+ veilig)", 4, "Inrijden linkerspoor + volgend sein veilig");
  const int32_t links = s("Bordes links", 2, "Inrijden linkerspoor", "Bordes links (+ beperkt)", "Bordes links (+ veilig)");
  s("Bordes midden (+ beperkt)", 4, "Inrijden middenspoor + volgend sein beperkte snelheid");
  const int32_t middenV = s("Bordes midden (+ veilig)", 4, "Inrijden middenspoor + volgend sein veilig");
  const int32_t midden =
      s("Bordes midden", 2, "Inrijden middenspoor", "Bordes midden (+ beperkt)", "Bordes midden (+ veilig)");
  s("Bordes rechts (+ beperkt)", 4, "Inrijden rechterspoor + volgend sein beperkte snelheid");
  const int32_t rechtsV = s("Bordes rechts (+ veilig)", 4, "Inrijden rechterspoor + volgend sein veilig");
  const int32_t rechts =
      s("Bordes rechts", 2, "Inrijden rechterspoor", "Bordes rechts (+ beperkt)", "Bordes rechts (+ veilig)");
  const int32_t bstop = s("Bordes stop", 0, "Voorbijrijden niet toegestaan");
  // Preceding aspects, speeds and free-track flags keep the record's defaults.
  auto sein = [this](const char* oms, uint8_t aan, const std::vector<TRij>& rijen, bool losVoor = false) {
    MaakSein(oms, aan, 0, 5, rijen, losVoor, false, -1);
  };
  sein("NL: arm 2 standen hoofdsein", 1, {{0, stop, "A2BST"}, {1, veilig, "A2BVE"}});
  sein("NL: arm 2 standen vertakking", 1, {{0, stop, "A6BST"}, {1, veilig, "A6BVE"}});
  sein("NL: arm 2 standen voorsein", 1, {{0, stop, "A3BST"}, {1, veilig, "A3BVE"}}, true);
  sein("NL: arm 3 standen hoofdsein", 2, {{0, stop, "A4BST"}, {1, veilig, "A4BVE"}, {2, beperkt, "A4BBE"}});
  sein("NL: arm 3 standen vertakking", 2, {{0, stop, "A5BST"}, {1, veilig, "A5BVE"}, {2, beperkt, "A5BBE"}});
  sein("NL: arm 3 standen voorsein", 2, {{0, stop, "A1BST"}, {1, veilig, "A1BVE"}, {2, beperkt, "A1BBE"}}, true);
  // Links starts at row 1, rechts at row 4 and midden at row 7, each with its "+ veilig" form one
  // row further. A capital in the name means that this form is present: (Ab) has rows 1 and 2 for
  // links but only row 4 for rechts. Picture numbers do not follow the rows, as rechts in row 4
  // uses A0BH5 here.
  sein("NL: armsein bordes (ABC)", 4,
       {{0, bstop, "A0BH0"}, {1, links, "A0BH1"}, {2, linksV, "A0BH2"}, {4, rechts, "A0BH5"}, {5, rechtsV, "A0BH6"},
        {7, midden, "A0BH3"}, {8, middenV, "A0BH4"}});
  sein("NL: armsein bordes (Abc)", 4,
       {{0, bstop, "A0BB0"}, {1, links, "A0BB1"}, {2, linksV, "A0BB2"}, {4, rechts, "A0BB4"}, {7, midden, "A0BB3"}});
  sein("NL: armsein bordes (AB)", 3,
       {{0, bstop, "A0BL0"}, {1, links, "A0BL1"}, {2, linksV, "A0BL2"}, {4, rechts, "A0BL3"}, {5, rechtsV, "A0BL4"}});
  sein("NL: armsein bordes (ab)", 3, {{0, bstop, "A0BI0"}, {1, links, "A0BI1"}, {4, rechts, "A0BI2"}});
  sein("NL: armsein bordes (Ab)", 3,
       {{0, bstop, "A0BJ0"}, {1, links, "A0BJ1"}, {2, linksV, "A0BJ2"}, {4, rechts, "A0BJ3"}});
  sein("NL: armsein bordes (aB)", 3,
       {{0, bstop, "A0BK0"}, {1, links, "A0BK1"}, {4, rechts, "A0BK2"}, {5, rechtsV, "A0BK3"}});
  MarkeerStelsel(kMarkArmsein);
  return !fout_;
}

// ---- German signals ----

bool Tf_seaa::MaakDuitsStelsel() { return Systeem(&Tf_seaa::DuitsStelsel); }

bool Tf_seaa::DuitsStelsel() {
  struct TDuits {
    const char* Oms;
    uint8_t Betekenis;
    int8_t Hp, Vr;
    bool Sh1;
  };
  // The position in this table is the index into StandIds, and the signal rows read it back
  // through constants such as kHp0 and kHp2Vr1. The order of the entries and those constants must
  // therefore stay in step. Sh1 has -1 for both Hp and Vr, which is why the fields are signed.
  static const TDuits kStanden[12] = {
      {"Hp0", 0, 0, 0, false},     {"Sh1", 1, -1, -1, true},    {"Hp1/Vr0", 3, 1, 0, false},
      {"Hp2/Vr0", 1, 2, 0, false}, {"Hp1/Vr1", 2, 1, 1, false}, {"Hp2/Vr1", 3, 2, 1, false},
      {"Hp1/Vr2", 3, 1, 2, false}, {"Hp2/Vr2", 3, 2, 2, false}, {"Vr0", 0, 0, 0, false},
      {"Vr1", 2, 0, 1, false},     {"Vr2", 1, 0, 2, false},     {"Vr0 (gedoofd)", 4, 0, 0, false}};
  for (size_t i = 0; i < 12; ++i) {
    // A place that is already filled belongs to an aspect found by VulDuitsStelselAan; it is
    // reused, so an addition does not duplicate it.
    if (StandIds[i] != 0) continue;
    const TDuits& d = kStanden[i];
    StandIds[i] = MaakStand(d.Oms, 1, d.Betekenis, "", "", [&d](TFileSeBe& r) {
      r.duitshp = d.Hp;
      r.duitsvr = d.Vr;
      r.duitssh1 = d.Sh1;
    });
  }
  platform::TIniFile* ini = u_varia::IniFile.get();
  // Each variant is made only if its own mark is absent. A database that has just the combined one
  // gets the separate one added and keeps its existing signal types. The marks are written after
  // both tests.
  if (!U_basis::IsSeinStelselGekozen(kMarkDuitsComb, ini)) MaakDuitseSeinen(1);
  if (!U_basis::IsSeinStelselGekozen(kMarkDuitsLos, ini)) MaakDuitseSeinen(2);
  MarkeerStelsel(kMarkDuitsLos);
  MarkeerStelsel(kMarkDuitsComb);
  return !fout_;
}

// Variant 1 is the combined form, any other value the separate one. Both use the same aspects and
// rows and differ in the pictures. In the separate form rows 2, 4 and 6 share picture D3B10,
// because Hp1 looks the same there whatever Vr is; the Vr part has its own signal type, the "los
// voorsein".
void Tf_seaa::MaakDuitseSeinen(int Variant) {
  const bool hccm = Hccm();
  const bool comb = Variant == 1;
  auto naam = [hccm](const std::string& rest) { return std::string("D: ") + (hccm ? "HCCM " : "") + rest; };
  const std::string soort = comb ? "(comb)" : "(los)";
  const uint8_t drie = hccm ? 0 : 3;
  auto id = [this](int k) { return StandIds[static_cast<size_t>(k)]; };
  auto p = [comb](const char* c, const char* l) { return comb ? c : l; };
  MaakSein(naam("uitrijsein " + soort), drie, 0, 1,
           {{0, id(kHp0), p("D7B00", "D3B00")},
            {1, id(kSh1), p("D7B99", "D3B99")},
            {2, id(kHp1Vr0), p("D7B10", "D3B10")},
            {3, id(kHp2Vr0), p("D7B20", "D3B20")},
            {4, id(kHp1Vr1), p("D7B11", "D3B10"), 0, 999},
            {5, id(kHp2Vr1), p("D7B21", "D3B20")},
            {6, id(kHp1Vr2), p("D7B12", "D3B10")},
            {7, id(kHp2Vr2), p("D7B22", "D3B20")}},
           false, false, 0, 7);
  MaakSein(naam("inrijsein " + soort), drie, 7, 1,
           {{0, id(kHp0), p("D8B00", "D4B00")},
            {1, 0, "N2BRO"},
            {2, id(kHp1Vr0), p("D8B10", "D4B10")},
            {3, id(kHp2Vr0), p("D8B20", "D4B20")},
            {4, id(kHp1Vr1), p("D8B11", "D4B10"), 0, 999},
            {5, id(kHp2Vr1), p("D8B21", "D4B20")},
            {6, id(kHp1Vr2), p("D8B12", "D4B10")},
            {7, id(kHp2Vr2), p("D8B22", "D4B20")}},
           false, false, 0, 7);
  MaakSein(naam("bloksein " + soort), drie, 2, 1,
           {{0, id(kHp0), p("D6B00", "D1B00")},
            {2, id(kHp1Vr0), p("D6B10", "D1B10")},
            {4, id(kHp1Vr1), p("D6B11", "D1B10"), 0, 999},
            {6, id(kHp1Vr2), p("D6B12", "D1B10")}},
           false, false, 0, 7);
  // The fourth signal type depends on the variant, so either one adds four records to the progress
  // count.
  if (comb)
    MaakSein(naam("rangeersein"), hccm ? 0 : 1, 0, 1, {{0, id(kHp0), "D2B00"}, {1, id(kSh1), "D2B11"}}, false, false,
             0, 7);
  else
    MaakSein(naam("los voorsein"), hccm ? 0 : 2, 0, 1,
             {{0, id(kVr0), "D5B00"}, {1, id(kVr1), "D5B01"}, {2, id(kVr2), "D5B02"}, {3, id(kVr0Gedoofd), "D5B99"}},
             true, false, 0, 7);
}

void Tf_seaa::VulDuitsStelselAan() {
  platform::ToonMelding(
      "In jouw database is het Duitse seinstelsel gegenereerd. Met ingang van Zorvalen versie 5.2 zijn er extra "
      "seinen en seinstanden bijgekomen.\n\nDeze aanvullingen worden nu gegenereerd!");
  // Matches the German aspects already present to their places in StandIds, so that DuitsStelsel
  // makes just the missing ones. An aspect with Hp 2 and Vr 1, for instance, fills place kHp2Vr1.
  // If several have the same pair, the last in the list is used. The places for the separate Vr
  // aspects are not in the pairs and stay 0, so those are made anew.
  StandIds.fill(0);
  if (u_varfil::LijstSebe)
    for (int i = 0; i < u_varfil::LijstSebe->Count(); ++i) {
      const TFileSeBe* b = u_varfil::LijstSebe->Records(i);
      if (b->typestelsel != 1) continue;
      const std::pair<std::pair<int, int>, int> paren[] = {
          {{-1, -1}, kSh1},   {{0, 0}, kHp0},     {{1, 0}, kHp1Vr0}, {{2, 0}, kHp2Vr0},
          {{1, 1}, kHp1Vr1}, {{2, 1}, kHp2Vr1}, {{1, 2}, kHp1Vr2}, {{2, 2}, kHp2Vr2}};
      for (const auto& [paar, plek] : paren)
        if (paar.first == b->duitshp && paar.second == b->duitsvr) StandIds[static_cast<size_t>(plek)] = b->id;
    }
  MaakDuitsStelsel();
}

// ---- French signals ----

bool Tf_seaa::MaakFransStelsel() { return Systeem(&Tf_seaa::FransStelsel); }

bool Tf_seaa::FransStelsel() {
  StandIds.fill(0);
  auto geel = [](TFileSeBe& r) { r.frextrageel = true; };
  const int32_t rood = MaakStand("Rood", 2, 0, "F8BRC", "C/Cv/S: Stop; voorbijrijden niet toegestaan", geel);
  // MaakStand accepts one Extra function, so this aspect sets both flags in its own and cannot
  // combine it with geel.
  const int32_t zicht = MaakStand("Rijden op zicht", 2, 4, "F8BRS0K", "M: Rijden op zicht", [](TFileSeBe& r) {
    r.frextrageel = true;
    r.frnietbeveiligd = true;
  });
  const int32_t groen = MaakStand("Groen", 2, 2, "F8BGR", "VL: Voorbijrijden toegestaan");
  const int32_t g2vk = MaakStand("Geel + 2x geel verticaal(knip)", 2, 4, "F8BG20K",
                                 "(RR) + A: 60 km/u toegestaan; rekenen op stop of beperkte snelheid", geel);
  const int32_t g2v = MaakStand("Geel + 2x geel verticaal", 2, 4, "F8BG2",
                                "RR + A: 30 km/u toegestaan; rekenen op stop of beperkte snelheid", geel);
  const int32_t gl = MaakStand("Geel", 2, 1, "F8BGE", "A: Snelheid verminderen tot lage snelheid en rekenen op stop");
  const int32_t vk = MaakStand("2x geel verticaal (knip)", 2, 3, "F8BG30K", "(RR): Voorbijrijden met 60 km/u toegestaan", geel);
  const int32_t v = MaakStand("2x geel verticaal", 2, 3, "F8BG3", "RR: Voorbijrijden met 30 km/u toegestaan", geel);
  const int32_t hk = MaakStand("2x geel horizontaal (knip)", 2, 4, "F8BG40K", "(R): Snelheid verminderen tot 60 km/u");
  const int32_t h = MaakStand("2x geel horizontaal", 2, 4, "F8BG4", "R: Snelheid verminderen tot 30 km/u ");
  MaakSein("F: Aankondiging (C)", 3, 0, 2,
           {{0, rood, "F6BRC", gl}, {1, zicht, "F6BRS0K", gl}, {2, groen, "F6BGR"}, {3, gl, "F6BGE"}, {4, h, "F6BG4"},
            {5, hk, "F6BG40K"}});
  MaakSein("F: Aankondiging (S)", 3, 0, 2,
           {{0, rood, "F6BRS", gl}, {2, groen, "F6BGR"}, {3, gl, "F6BGE"}, {4, h, "F6BG4"}, {5, hk, "F6BG40K"}});
  // Its designer row is the red aspect's row: row 1 holds no aspect.
  MaakSein("F: Bloksein", 3, 0, 2, {{0, rood, "F3BRS", gl}, {2, groen, "F3BGR"}, {3, gl, "F3BGE"}});
  MaakSein("F: Normaal (hoofdsporen)", 2, 0, 2,
           {{0, rood, "F4BRC", gl}, {1, zicht, "F4BWI", gl}, {2, groen, "F4BGR"}, {3, gl, "F4BGE"}});
  MaakSein("F: Normaal (rangeersporen)", 2, 0, 2,
           {{0, rood, "F4BVI", gl}, {1, zicht, "F4BWI", gl}, {2, groen, "F4BGR"}, {3, gl, "F4BGE"}});
  MaakSein("F: Rangeer", 1, 0, 2, {{0, rood, "F2BVI", gl}, {1, zicht, "F2BWI", gl}});
  // The speeds follow the explanations of the aspects: v and g2v allow 30 km/u, vk and g2vk 60
  // km/u. The preceding aspect fits the same limit: h announces 30 and hk announces 60, so row 6
  // pairs v with h and row 7 pairs vk with hk.
  MaakSein("F: Meer standen", 5, 0, 2,
           {{0, rood, "F8BRC", gl},
            {1, zicht, "F8BRS0K", gl},
            {2, groen, "F8BGR"},
            {3, gl, "F8BGE"},
            {4, h, "F8BG4"},
            {5, hk, "F8BG40K"},
            {6, v, "F8BG3", h, 30},
            {7, vk, "F8BG30K", hk, 60},
            {8, g2v, "F8BG2", h, 30},
            {9, g2vk, "F8BG20K", hk, 60}});
  MarkeerStelsel(kMarkFrans);
  return !fout_;
}

// ---- Belgian signals ----

bool Tf_seaa::MaakBelgischStelsel() { return Systeem(&Tf_seaa::BelgischStelsel); }

bool Tf_seaa::BelgischStelsel() {
  StandIds.fill(0);
  auto b = [this](const char* oms, uint8_t bet, const char* pl, const char* verkl, const char* sebe = nullptr,
                  const char* keper = nullptr, const char* kopsp = nullptr, bool nietBeveiligd = false) {
    // Links by description as in the semaphore builder, with -1 for none, so the most detailed
    // aspects are made first. "Groen + cijfer + keper" comes before "Groen + cijfer", which in
    // turn comes before "Groen". Capitals count: "Dubbel geel + Cijfer + U" is written with a
    // capital C in both places.
    const int32_t s = sebe ? ids_[sebe] : -1, k = keper ? ids_[keper] : -1, u = kopsp ? ids_[kopsp] : -1;
    return MaakStand(oms, 3, bet, pl, verkl, [=](TFileSeBe& r) {
      r.belgsebeid = s;
      r.belgsebeidkeper = k;
      r.belgsebeidkopsp = u;
      r.belgnietbeveiligd = nietBeveiligd;
    });
  };
  const int32_t rood = b("Rood", 0, "B9BRD", "Voorbijrijden niet toegestaan");
  const int32_t rw = b("Rood/Wit verticaal", 4, "B9BRW", "Verlaat beveiligde baan naar onbeveiligd gebied", nullptr,
                       nullptr, nullptr, true);
  const int32_t geC = b("Groen/Geel horizontaal + Cijfer", 4, "B9BRE4", "Volgend sein legt lagere snelheid op");
  const int32_t ge = b("Groen/Geel horizontaal", 4, "B9BRE", "Volgend sein legt lagere snelheid op",
                       "Groen/Geel horizontaal + Cijfer");
  const int32_t grCK = b("Groen + cijfer + keper", 4, "B9BGR4V", "Voorbijrijden met snelheidsbeperking + spoorwisseling");
  const int32_t grK = b("Groen + keper", 4, "B9BGR0V", "Voorbijrijden met max. toegestande snelheid + spoorwisseling");
  const int32_t grC = b("Groen + cijfer", 3, "B9BGR4", "Voorbijrijden met snelheidsbeperking", nullptr,
                        "Groen + cijfer + keper");
  const int32_t gr = b("Groen", 2, "B9BGR", "Voorbijrijden met max. toegestande snelheid", "Groen + cijfer",
                       "Groen + keper");
  const int32_t ggCK = b("Dubbel geel + cijfer + keper", 4, "B9BGG4V",
                         "Volgend sein is rood + snelheidsbeperking + Spoorwisseling");
  const int32_t ggCU = b("Dubbel geel + Cijfer + U", 4, "B9BGG4U",
                         "Volgend sein is rood + snelheidsbeperking + inrijden kopspoor");
  const int32_t ggU = b("Dubbel geel + U", 4, "B9BGG0U", "Volgend sein is rood + inrijden kopspoor");
  const int32_t ggK = b("Dubbel geel + keper", 4, "B9BGG0V", "Volgend sein is rood + spoorwisseling");
  const int32_t ggC = b("Dubbel geel + cijfer", 3, "B9BGG4", "Volgend sein is rood + snelheidsbeperking", nullptr,
                        "Dubbel geel + cijfer + keper", "Dubbel geel + Cijfer + U");
  const int32_t gg = b("Dubbel geel", 1, "B9BGG", "Volgend sein is rood", "Dubbel geel + cijfer", "Dubbel geel + keper",
                       "Dubbel geel + U");
  MaakSein("B: Norm", 3, 0, 3,
           {{0, rood, "B3BRD", gg}, {1, rw, "B3BRW", gg}, {2, gr, "B3BGR"}, {3, gg, "B3BGG"}, {4, ge, "B3BRE"}});
  const std::vector<TRij> cijfer = {{0, rood, "B8BRD", gg}, {1, rw, "B8BRW", gg},     {2, gr, "B8BGR"},
                                    {3, gg, "B8BGG"},       {4, ge, "B8BRE"},         {5, grC, "B8BGR4", ge},
                                    {6, ggC, "B8BGG4", ge}, {7, geC, "B8BRE4", ge}};
  MaakSein("B: Norm + Cijfer", 4, 0, 3, cijfer);
  // The same eight rows as cijfer, 0 to 7, but with the B9 pictures. It is the shared base that
  // the next two signal types copy and extend.
  const std::vector<TRij> negen = {{0, rood, "B9BRD", gg}, {1, rw, "B9BRW", gg},     {2, gr, "B9BGR"},
                                   {3, gg, "B9BGG"},       {4, ge, "B9BRE"},         {5, grC, "B9BGR4", ge},
                                   {6, ggC, "B9BGG4", ge}, {7, geC, "B9BRE4", ge}};
  std::vector<TRij> v = negen;
  v.insert(v.end(), {{8, grK, "B9BGR0V"}, {9, ggK, "B9BGG0V"}, {10, grCK, "B9BGR4V", ge}, {11, ggCK, "B9BGG4V", ge}});
  MaakSein("B: Norm + Cijfer + V", 5, 0, 3, v);
  std::vector<TRij> u = negen;
  // Starts from a fresh copy of negen, so the keper rows added to v do not come along. Rows 9 and
  // 11 hold double yellow aspects in both signal types; rows 8 and 10 are left out because there
  // is no green aspect with U.
  u.insert(u.end(), {{9, ggU, "B9BGG0U"}, {11, ggCU, "B9BGG4U", ge}});
  MaakSein("B: Norm + Cijfer + U", 5, 0, 3, u);
  MaakSein("B: Klein", 1, 0, 3, {{0, rood, "B5BVI", gg}, {1, gg, "B5BGE"}});
  MaakSein("B: Maanlicht", 1, 0, 3, {{0, rood, "B6BHO", gg}, {1, gg, "B6BSC"}});
  MarkeerStelsel(kMarkBelgisch);
  return !fout_;
}

// ---- Swiss signals ----

bool Tf_seaa::MaakZwitsersStelsel() { return Systeem(&Tf_seaa::ZwitsersStelsel); }

bool Tf_seaa::ZwitsersStelsel() {
  StandIds.fill(0);
  const int32_t halt = MaakStand("Halt", 4, 0, "Z6BHA", "Voorbijrijden niet toegestaan");
  const int32_t f1 = MaakStand("Fahrbegriff 1", 4, 2, "Z6BF1", "Voorbijrijden met maximum baanvaksnelheid");
  const int32_t f2 = MaakStand("Fahrbegriff 2", 4, 3, "Z6BF2", "Voorbijrijden met 40 km/uur");
  const int32_t f3 = MaakStand("Fahrbegriff 3", 4, 3, "Z6BF3", "Voorbijrijden met 60 km/uur");
  const int32_t f5 = MaakStand("Fahrbegriff 5", 4, 3, "Z6BF5", "Voorbijrijden met 90 km/uur");
  const int32_t f6 = MaakStand("Fahrbegriff 6", 4, 4, "Z6BF6", "Voorbijrijden 40 km/uur en rekenen op stop",
                               [](TFileSeBe& r) { r.chfahrbegriff6 = true; });
  auto dwerg = [](TFileSeBe& r) { r.chdwergje = true; };
  const int32_t fahrt = MaakStand("Fahrt", 4, 2, "ZABFR", "Dwergsein; voorbijrijden toegestaan", dwerg);
  const int32_t vorsicht = MaakStand("Fahrt mit Vorsicht", 4, 1, "ZABVO", "Dwergsein; laatste voor stopplaats", dwerg);
  const int32_t dunkel = MaakStand("Dunkelschaltung", 4, 4, "Z0BHD", "Hoofdsein aan zelfde mast toont FB6");
  // In the main signals each speed is one above that of the next slower aspect the signal has.
  // Here f1 gets 41, as f2 allows 40 km/uur. With f3 (60) added below, f1 gets 61 and f3 gets 41;
  // with f5 (90) as well, f1 gets 91 and f5 gets 61. Adding an aspect to a signal therefore shifts
  // the value of the one above it.
  MaakSein("Z: Lichtsein (FB: 1,2)", 2, 1, 4, {{0, halt, "Z3BHA"}, {1, f1, "Z3BF1", 0, 41}, {2, f2, "Z3BF2"}});
  MaakSein("Z: Lichtsein (FB: 1,2,3)", 3, 0, 4,
           {{0, halt, "Z4BHA"}, {1, f1, "Z4BF1", 0, 61}, {2, f2, "Z4BF2"}, {3, f3, "Z4BF3", 0, 41}});
  // f6 stays in row 5 although row 4 is empty without f5, so it has the same row number in each
  // signal type that shows it.
  MaakSein("Z: Lichtsein (FB: 1,2,3,6)", 4, 2, 4,
           {{0, halt, "Z5BHA"}, {1, f1, "Z5BF1", 0, 61}, {2, f2, "Z5BF2"}, {3, f3, "Z5BF3", 0, 41}, {5, f6, "Z5BF6"}});
  MaakSein("Z: Lichtsein (FB: 1,2,3,5,6)", 5, 1, 4,
           {{0, halt, "Z6BHA"},
            {1, f1, "Z6BF1", 0, 91},
            {2, f2, "Z6BF2"},
            {3, f3, "Z6BF3", 0, 41},
            {4, f5, "Z6BF5", 0, 61},
            {5, f6, "Z6BF6"}});
  MaakSein("Z: Dwergsein", 2, 0, 4, {{0, halt, "ZABHA", vorsicht}, {1, fahrt, "ZABFR"}, {2, vorsicht, "ZABVO"}});
  // The only Swiss type made with LosVoor true, and the only one that uses dunkel, for when the
  // main signal on the same mast shows f6.
  MaakSein("Z: Voorsein", 5, 1, 4,
           {{0, halt, "Z0BHA"}, {1, f1, "Z0BF1"}, {2, f2, "Z0BF2"}, {3, f3, "Z0BF3"}, {4, f5, "Z0BF5"}, {5, f6, "Z0BF6"},
            {6, dunkel, "Z0BHD"}},
           true);
  MarkeerStelsel(kMarkZwitsers);
  return !fout_;
}

}  // namespace u_f_seaa
