// External panels and start keypads in the main window: building them with
// the model, the block switches that no panel takes, the per-cycle turn, the
// holding questions of the blocks, and the engine's side of what panels and
// keypads ask of a run record.
#include <QApplication>
#include <algorithm>
#include <memory>
#include <string>

#include "U_basis.h"
#include "u_f_mdi.h"
#include "u_lok.h"
#include "u_lok_diensten.h"
#include "u_lok_richting.h"
#include "u_lok_stappen.h"
#include "u_lok_stoppen.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn_tableau.h"

namespace u_f_mdi {

using u_varrdn::TBlok;
using u_varrdn::TExternTableau;
using u_varrdn::TStartLoc;

namespace {

// What the panels and keypads ask of the engine, answered by u_lok.
class TMdiTableauDiensten : public u_varrdn::TTableauDiensten {
 public:
  // This and the answers below that carry no null test of their own pass the run record to u_lok
  // as it comes. Where u_lok wants a reference instead of a pointer, the record is tested first,
  // because a null pointer cannot be dereferenced to make one.
  TBlok* GeefHuidigBlok(TLokRij* r) override { return u_lok::GeefHuidigBlok(r); }
  TBlok* GeefLaatsteGereserveerdBlok(TLokRij* r) override { return u_lok::GeefLaatsteGereserveerdBlok(r); }
  TBlok* GeefVoorlaatsteBlok(TLokRij* r) override { return u_lok::GeefVoorlaatsteBlok(r); }
  TBlok* GeefBestemming(TLokRij* r) override { return u_lok::GeefBestemming(r); }
  void ZetInBlok(TLokRij* r, TBlok* b) override { u_lok::ZetInBlok(r, b); }
  void ZetNaarBlok(TLokRij* r, TBlok* b) override { u_lok::ZetNaarBlok(r, b, false); }
  bool IsAutomatisch(TLokRij* r) override { return u_lok::IsAutomatisch(r); }
  bool HeeftBovenleidingNodig(TLokRij* r) override { return r && u_lok::LokDiensten().HeeftBovenleidingNodig(*r); }
  void KeerRichting(TLokRij* r) override {
    if (r) u_lok::KeerRichting(*r);
  }
  // Both the wanted and the current step must be 0. A train braking to a halt, with wanted step 0
  // and current step 4, does not stand still yet, and a missing record never counts as standing.
  bool StaatStil(TLokRij* r) override { return r && r->GewensteStap == 0 && u_lok::GeefHuidigeStap(*r) == 0; }
  bool MagKeren(TLokRij* r, TBlok* b) override { return r && u_lok::MagKeren(*r, b, nullptr); }
  bool IsOpVasteTreinroute(TLokRij* r) override { return u_lok::IsOpVasteTreinroute(r, u_lok::kHuidigeStap); }
  void ZoekRoute(TLokRij* r, TBlok* Naar, int Max, const std::string& Blokken) override {
    if (r) u_lok::LokDiensten().ZoekRoute(*r, Naar, Max, &Blokken);
  }
  void ZetGeenBestemming(TLokRij* r, bool w) override {
    if (r) r->GeenBestemming = w;
  }
  void ZetNaarDoorTableau(TLokRij* r, bool w) override {
    if (r) r->TableauVrijgave = w;   // the run record's name for "sent by a panel"
  }
  std::string GeefKorteNaam(TLokRij* r) override { return r ? r->KorteNaamR : std::string(); }
  TLokRij* ZoekLokOpAdres(uint16_t a) override { return f_mdi ? f_mdi->ZoekLokOpAdres(a) : nullptr; }
  // The limits are lifted by setting them to the largest value instead of by a separate flag, so
  // code that compares with them needs no special case.
  void HefWdqGrenzenOp(TLokRij* r) override {
    if (!r) return;
    r->WdqTijdGrens = u_lok::kMaxInt;
    r->WdqKmGrens = 2147483647.0;
  }
  // Speed mode 1 takes its step from the type's step table whatever the direction. In the other
  // modes the minimum step depends on the direction: StapMin forwards, StapMinAc backwards.
  // Without a record the answer is step 0.
  int GeefTestStap(TLokRij* r) override {
    if (!r) return 0;
    if (r->SnelheidsModus == 1) return r->TypeStappen[1];
    return r->Vooruit ? r->StapMin : r->StapMinAc;
  }
  void ZetGewensteStap(TLokRij* r, int s) override {
    if (r) u_lok::ZetGewensteStap(*r, s, false);
  }
  // The reason is cut to one byte on its way to the engine, so it has to lie in 0 to 255; 256
  // would arrive as 0.
  void StopLok(TLokRij* r, int Reden) override {
    if (r) u_lok::StopLok(r, static_cast<uint8_t>(Reden));
  }
  void ZetUitgeschakeldeTreinroutes() override {
    if (f_mdi) f_mdi->BijwerkenTableauLokken();
  }
  // Beeping needs a full QApplication. The cast gives null when there is only a QCoreApplication
  // or no application object at all, and then the call does nothing.
  void Piep() override {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
  }

};

// Made at the first call and kept until the program ends, so the pointer handed to u_varrdn does
// not depend on the life of a main window.
TMdiTableauDiensten& Diensten() {
  static TMdiTableauDiensten d;
  return d;
}

}  // namespace

// The services are set before the panels are built, so a panel can already put its questions to
// the engine while it is being made. MakeStartLokken sets the same object again, so neither
// function relies on the other having run first.
void Tf_mdi::MaakExterneTableaus() {
  u_varrdn::ZetTableauDiensten(&Diensten());
  AanmakenExterneTableaus();
}

void Tf_mdi::MaakStartLokken() {
  u_varrdn::ZetTableauDiensten(&Diensten());
  if (!u_varia::Uitgebreid || !u_varfil::LijstStrt) return;
  const auto& lijst = *u_varfil::LijstStrt;
  bool metVolgnummer = false;
  // The whole list is looked through before anything is built, because one numbered record
  // anywhere decides how the records without a number are treated.
  for (int i = 0; i < lijst.Count(); ++i) metVolgnummer |= lijst.Records(i)->vlgnr != 0;
  std::string regels;
  int aantalRegels = 0;
  for (int i = 0; i < lijst.Count(); ++i) {
    u_varfil::TFileStrt* r = lijst.Records(i);
    // With sequence numbers 1, 0, 2 the first and third record get a keypad and the second is
    // reported; with 0, 0, 0 all three get one.
    if (metVolgnummer && r->vlgnr == 0) {
      // Only the first 15 skipped records are named in the message. Those after them are skipped
      // just the same.
      if (aantalRegels < 15) {
        regels += "- " + r->omschrijving + "\n";
        ++aantalRegels;
      }
      continue;
    }
    StartLokken.push_back(new TStartLoc(r));
  }
  if (!regels.empty())
    VoegMeldingToe(
        "Niet alle gegevens \"Extern starten locomotief\" zijn aangemaakt. De gegevens met volgnummer \"N.v.t.\" zijn "
        "niet geactiveerd. Of alle records moeten een uniek volgnummer hebben of alle records moeten geen volgnummer "
        "hebben.\n\nDe onderstaande records zijn niet geactiveerd:\n" +
        regels);
}

void Tf_mdi::VerwerkTableauBlok(TBlok* Blok, bool Bezet) { VerwerkTableauKnop(Blok, Bezet); }

void Tf_mdi::ExterneTableausPerCyclus() { u_varrdn::VerwerkExterneTableaus(Model()); }

void Tf_mdi::VerwerkExterneTableaus() { ExterneTableausPerCyclus(); }

// The mode is narrowed to yes or no here: any value but 0 counts as yes. Without a panel nothing
// holds the block.
bool Tf_mdi::IsTableauBlokVast(TExternTableau* Tableau, TBlok* Blok, u_lok::TLokRij* Lok, int Modus) {
  return Tableau && Tableau->IsBlokVast(Blok, Lok, Modus != 0);
}

bool Tf_mdi::IsTableauActiefBuitenEersteModus(TExternTableau* Tableau) {
  return Tableau && Tableau->Actief && Tableau->Bediening != 0;
}

bool Tf_mdi::IsTableauAan(u_varrdn::TExternTableau* Tableau) { return Tableau && Tableau->Actief; }

}  // namespace u_f_mdi
