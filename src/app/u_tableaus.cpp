// The external panels and start keypads: building them with the model, the
// block buttons, the routes the active panels switch off, the per-cycle turn,
// the holding questions of the blocks, and the engine's side of what panels
// and keypads ask of a run record.
#include "u_tableaus.h"

#include <QApplication>
#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_lok.h"
#include "u_lok_diensten.h"
#include "u_lok_richting.h"
#include "u_lok_stappen.h"
#include "u_lok_stoppen.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_tableau.h"

namespace u_tableaus {

using u_lok::TLokRij;
using u_varrdn::TBlok;
using u_varrdn::TExternTableau;
using u_varrdn::TStartLoc;

namespace {

// Rethrows the stored exception to get at its type, so a catch (...) block can still report the
// text of a standard exception.
std::string FoutReden(const std::exception_ptr& Fout) {
  try {
    std::rethrow_exception(Fout);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "onbekende fout";
  }
}

}  // namespace

// What the panels and keypads ask of the engine, answered by u_lok.
class TExterneTableaus::TDiensten final : public u_varrdn::TTableauDiensten {
 public:
  // Only the reference is kept, as the owner is still under construction when it makes this
  // object. Omgeving is read through it at each call, so a later ZetOmgeving takes effect at once.
  explicit TDiensten(TExterneTableaus& Tableaus) : tableaus_(Tableaus) {}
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
  // Both the wanted and the current step must be 0: a locomotive told to stop but still slowing
  // down does not stand yet, nor does one about to leave.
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
  TLokRij* ZoekLokOpAdres(uint16_t a) override { return tableaus_.omgeving_->ZoekLokOpAdres(a); }
  // The limits are lifted by raising them to the largest value; the fields have no separate "off"
  // state here.
  void HefWdqGrenzenOp(TLokRij* r) override {
    if (!r) return;
    r->WdqTijdGrens = u_lok::kMaxInt;
    r->WdqKmGrens = 2147483647.0;
  }
  // Mode 1 has a fixed entry in the type's step table; otherwise the lowest step of the present
  // direction is used, since the two directions have their own minimum. Without a run record the
  // answer is 0.
  int GeefTestStap(TLokRij* r) override {
    if (!r) return 0;
    if (r->SnelheidsModus == 1) return r->TypeStappen[1];
    return r->Vooruit ? r->StapMin : r->StapMinAc;
  }
  void ZetGewensteStap(TLokRij* r, int s) override {
    if (r) u_lok::ZetGewensteStap(*r, s, false);
  }
  void StopLok(TLokRij* r, int Reden) override {
    if (r) u_lok::StopLok(r, static_cast<uint8_t>(Reden));
  }
  void ZetUitgeschakeldeTreinroutes() override { tableaus_.BijwerkenTableauLokken(); }
  void Piep() override {
    // Beeping needs a QApplication; under a plain QCoreApplication, or with no application object
    // at all, the cast gives null and the call stays silent.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
  }

 private:
  TExterneTableaus& tableaus_;
};

TExterneTableaus::TExterneTableaus(u_varrdn::TMdiModel& Model, TTableauOmgeving& Omgeving)
    : model_(Model), omgeving_(&Omgeving), diensten_(std::make_unique<TDiensten>(*this)) {}

TExterneTableaus::~TExterneTableaus() {
  // The panels of a later model must not reach services that are gone.
  if (u_varrdn::TableauDiensten == diensten_.get()) u_varrdn::ZetTableauDiensten(nullptr);
}

void TExterneTableaus::MaakExterneTableaus() {
  u_varrdn::ZetTableauDiensten(diensten_.get());
  AanmakenExterneTableaus();
}

void TExterneTableaus::MaakStartLokken() {
  // Set here as well, before the early return, so the keypads do not depend on MaakExterneTableaus
  // having run first.
  u_varrdn::ZetTableauDiensten(diensten_.get());
  if (!u_varia::Uitgebreid || !u_varfil::LijstStrt) return;
  const auto& lijst = *u_varfil::LijstStrt;
  bool metVolgnummer = false;
  // One numbered record is enough to demand numbers of all. Numbers 3, 0, 5 leave the second
  // record out; 0, 0, 0 builds all three.
  for (int i = 0; i < lijst.Count(); ++i) metVolgnummer |= lijst.Records(i)->vlgnr != 0;
  std::string regels;
  int aantalRegels = 0;
  for (int i = 0; i < lijst.Count(); ++i) {
    u_varfil::TFileStrt* r = lijst.Records(i);
    if (metVolgnummer && r->vlgnr == 0) {
      // The message names at most 15 records; the ones after that are left out of the model just
      // the same, without being named.
      if (aantalRegels < 15) {
        regels += "- " + r->omschrijving + "\n";
        ++aantalRegels;
      }
      continue;
    }
    model_.StartLokken.push_back(new TStartLoc(r));
  }
  if (!regels.empty())
    omgeving_->VoegMeldingToe(
        "Niet alle gegevens \"Extern starten locomotief\" zijn aangemaakt. De gegevens met volgnummer \"N.v.t.\" zijn "
        "niet geactiveerd. Of alle records moeten een uniek volgnummer hebben of alle records moeten geen volgnummer "
        "hebben.\n\nDe onderstaande records zijn niet geactiveerd:\n" +
        regels);
}

void TExterneTableaus::ExterneTableausPerCyclus() { u_varrdn::VerwerkExterneTableaus(model_); }

bool TExterneTableaus::IsTableauBlokVast(TExternTableau* Tableau, TBlok* Blok, u_lok::TLokRij* Lok, int Modus) {
  return Tableau && Tableau->IsBlokVast(Blok, Lok, Modus != 0);
}

bool TExterneTableaus::IsTableauActiefBuitenEersteModus(TExternTableau* Tableau) {
  return Tableau && Tableau->Actief && Tableau->Bediening != 0;
}

bool TExterneTableaus::IsTableauAan(u_varrdn::TExternTableau* Tableau) { return Tableau && Tableau->Actief; }

// Each record is built on its own: a failure is undone, noted and followed by the next record, and
// one message after the loop names all failures.
void TExterneTableaus::AanmakenExterneTableaus() {
  if (!u_varfil::LijstTabl) return;
  std::vector<std::string> mislukt;
  for (int i = 0; i < u_varfil::LijstTabl->Count(); ++i) {
    u_varfil::TFileTabl* r = u_varfil::LijstTabl->Records(i);
    if (!r) continue;
    std::unique_ptr<TExternTableau> t;
    u_varrdn::TBezet* punt = nullptr;
    try {
      t = std::make_unique<TExternTableau>(r);
      if (r->bztpunt != 0)
        if (u_varrdn::TBezet* p = model_.GeefBezet(r->bztpunt, "Extern tableau: " + t->Omschrijving)) {
          // Registered under its TBezetVolger base pointer, and the catch block removes it by the
          // same pointer. punt is set only after this succeeds, so it tells the catch block
          // whether there is a registration to undo.
          p->VoegActieToe(static_cast<u_varrdn::TBezetVolger*>(t.get()));
          punt = p;
          p->ZetGeenSpookControle();
          t->ZetMeldpunt(p);
        }
      omgeving_->KoppelTableauActies(t.get());
      // The unique_ptr lets go only after the list has taken the pointer. If push_back throws, the
      // panel is still owned here and the catch block can free it.
      model_.ExterneTableaus.push_back(t.get());
      (void)t.release();
    } catch (...) {
      // Nothing may keep naming the panel once it is freed: its point and
      // the logical actions let go of it first.
      if (t) {
        // These steps must come before the reset: the point, the logical actions and the list hold
        // plain pointers that would otherwise dangle. Each step does nothing when the build had
        // not got that far.
        if (punt) punt->VerwijderActie(static_cast<u_varrdn::TBezetVolger*>(t.get()));
        for (auto& [aclo, koppeling] : model_.LogischeKoppelingen)
          if (koppeling.Tableau == t.get()) koppeling.Tableau = nullptr;
        auto& tableaus = model_.ExterneTableaus;
        tableaus.erase(std::remove(tableaus.begin(), tableaus.end(), t.get()), tableaus.end());
        t.reset();
      }
      mislukt.push_back("tabel TABL, extern tableau \"" + r->omschrijving + "\" (id " + std::to_string(r->id) +
                        "): " + FoutReden(std::current_exception()));
    }
  }
  if (mislukt.empty()) return;
  std::string tekst = "De volgende onderdelen konden niet worden aangemaakt en zijn overgeslagen:";
  for (const std::string& regel : mislukt) tekst += "\n- " + regel;
  platform::Bericht(tekst, platform::BerichtSoort::Fout, platform::mbOK);
}

void TExterneTableaus::VerwerkTableauKnop(TBlok* Blok, bool Aan) {
  if (!Blok) return;
  // The first panel that accepts the block ends the call, so the block's own switch stays as it
  // was. The loop runs over a copy, so a change to the model's list during a panel's turn does not
  // upset it.
  for (TExternTableau* t : std::vector<TExternTableau*>(model_.ExterneTableaus))
    if (t->VerwerkBlok(Blok, Aan)) return;
  // Set before the blocks are gathered, so the button just pressed counts among them. With block 4
  // still on and block 9 now pressed, the panels get both, provided each has a Bezetmeldpunt and
  // no panel of its own.
  Blok->ZetTableauSchakelaar(Aan);
  // A release changes only the switch; the panels are operated on a press.
  if (!Aan) return;
  std::vector<TBlok*> ingedrukt;
  for (TBlok* b : model_.Blokken)
    if (b && !b->Bezetmeldpunt.empty() && !b->Tableau && b->TableauSchakelaar) ingedrukt.push_back(b);
  if (ingedrukt.empty()) return;
  for (TExternTableau* t : std::vector<TExternTableau*>(model_.ExterneTableaus)) t->Bedien(&ingedrukt);
}

void TExterneTableaus::BijwerkenTableauLokken() {
  // The routes the active panels switch off, each once, in panel order.
  std::string lijst;
  // Blanks around an id and empty items are dropped. Active panels with "12, 15" and "15,18" leave
  // the ids 12, 15 and 18.
  for (TExternTableau* t : model_.ExterneTableaus)
    if (t && t->Actief)
      for (const std::string& item : platform::Splits(t->Treinroutes, ','))
        if (const std::string id = platform::Trim(item); !id.empty()) U_basis::VoegItemToe(lijst, id);
  // The texts are compared, so the same ids in another order count as a change and merely cost a
  // rebuild.
  if (lijst == model_.UitgeschakeldeVarRoutes) return;
  // Stored before the locomotives rebuild their restrictions, so that the rebuild finds the new
  // list in the model.
  model_.UitgeschakeldeVarRoutes = lijst;
  for (u_lok::TLokRij* r : std::vector<u_lok::TLokRij*>(model_.LokRijen))
    if (r) u_lok::LokDiensten().BouwBeperkingen(*r);
}

}  // namespace u_tableaus
