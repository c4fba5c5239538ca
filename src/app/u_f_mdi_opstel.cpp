// Siding groups in the main window: building them from the OPST table, the
// per-cycle turn, and what the groups ask of the run records and the window.
#include <QCoreApplication>
#include <algorithm>
#include <exception>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_f_mdi_opbouw.h"
#include "u_lok.h"
#include "u_lok_diensten.h"
#include "u_lok_klein.h"
#include "u_lok_positie.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"
#include "u_varrdn_opstel.h"
#include "u_bijzondereacties.h"

namespace u_f_mdi {

namespace {

int32_t Getal(const std::string& Tekst, int32_t Anders) {
  try {
    return static_cast<int32_t>(platform::StriktGetal(platform::Trim(Tekst)));
  } catch (const std::exception&) {
    return Anders;
  }
}

// The drive window's "Stop loc" of a run record (the window's loco marks).
bool OpstelHandStop(u_lok::TLokRij* Rij) { return f_mdi->LokHandmatigeStop(Rij); }

// What the groups ask, answered from the run records and this window.
class TMdiOpstelOmgeving : public u_varrdn::TOpstelOmgeving {
 public:
  int32_t GeefWachttijd(TLokRij* Rij) override { return Rij ? Rij->Wachttijd : 0; }
  bool IsVastgehouden(TLokRij* Rij) override {
    return Rij && (Rij->Vastgehouden || (f_mdi && OpstelHandStop(Rij)));
  }
  int GeefHandStop(TLokRij* Rij) override {
    if (!Rij || !(f_mdi && OpstelHandStop(Rij))) return 0;
    return Rij->Vastgehouden ? 1 : 2;
  }
  int GeefPrioriteit(TLokRij* Rij) override {
    if (!Rij || !u_varfil::LijstLoko) return 0;
    for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i)
      if (auto* l = u_varfil::LijstLoko->Records(i); l && l->id == Rij->LokId) return l->Voorrang;
    return 0;
  }
  double GeefGeredenAfstand(TLokRij* Rij) override {
    return Som(Rij, [](TLokRij* r) {
      return (r->Kilometers < 0 || r->KilometersStart < 0) ? -1.0 : r->Kilometers - r->KilometersStart;
    });
  }
  double GeefGeredenTijd(TLokRij* Rij) override {
    return Som(Rij, [](TLokRij* r) { return r->Teller2 < 0 ? -1.0 : r->Teller2 - r->RijtijdDagStart; });
  }
  // The engine's siding-group choice: a locomotive of high priority that
  // came from a block drives through the groups, outside "Naar opstelblokken".
  bool IsGroepVrijgesteld(TLokRij* Rij) override { return u_lok::GeefOpstelKeuze(Rij); }
  // Nothing in the program reads a refusal mark of the run record: the
  // refusal code itself holds the train and names the reason.
  void MarkeerGroepGeweigerd(TLokRij*) override {}
  bool IsOpVasteRoute(TLokRij* Rij) override { return Rij && Rij->VasteRoute; }
  bool IsVasteRouteStapSoort6(TLokRij* Rij) override {
    return Rij && Rij->VasteRoute && Rij->VasteRouteStappen && Rij->VasteRouteIndex < Rij->VasteRouteStappen->size() &&
           (*Rij->VasteRouteStappen)[Rij->VasteRouteIndex].Rijgedrag == 6;
  }
  void OpheffenStop(TLokRij* Rij) override {
    if (Rij) u_lok::LokDiensten().OpheffenStop(*Rij);
  }
  void HerberekenWachttijd(TLokRij* Rij) override { u_lok::HerberekenWachttijd(Rij); }
  int GeefGenummerdePlaats(u_varrdn::TBlok* Blok) override {
    if (!f_mdi || !Blok) return -1;
    const auto& v = f_mdi->Cyclusstappen().GenummerdeBlokken;
    auto it = std::find(v.begin(), v.end(), Blok);
    return it == v.end() ? -1 : static_cast<int>(it - v.begin());
  }
  void VerwerkBerichten() override { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); }
  void HerstartBlokmoduleKeten(TLokRij* Rij) override {
    if (!Rij) return;
    u_lok::LokDiensten().WisBlokModuleKeten(*Rij);
    u_lok::LokDiensten().StartBlokModuleKeten(*Rij);
  }

 private:
  // A multiple traction counts the values of its automatic members.
  template <class F>
  static double Som(TLokRij* Rij, F Waarde) {
    if (!Rij) return -1;
    double som = Waarde(Rij);
    if (som < 0) return -1;
    for (TLokRij* l : Rij->Tractie)
      if (l && l != Rij && u_lok::IsAutomatisch(l)) som += std::max(Waarde(l), 0.0);
    return som;
  }
};

TMdiOpstelOmgeving& MdiOmgeving() {
  static TMdiOpstelOmgeving o;
  return o;
}

}  // namespace

void Tf_mdi::TOpbouwVenster::Aanmaken_Blokgroepen() {
  u_varrdn::ZetOpstelOmgeving(&MdiOmgeving());
  if (!u_varfil::LijstOpst) return;
  std::string regels;
  for (int i = 0; i < u_varfil::LijstOpst->Count(); ++i) {
    u_varfil::TFileOpst* rec = u_varfil::LijstOpst->Records(i);
    if (!rec) continue;
    auto* groep = new u_varrdn::TOpstelSpoor(rec);
    groep->Index = i;
    // The outputs: alternately a block id and "<decoder kind>|<address>[|*]".
    const std::vector<std::string> uitgangen = platform::Splits(rec->hccmblok, ',');
    for (const std::string& item : platform::Splits(rec->blokken, ',')) {
      if (platform::Trim(item).empty()) continue;
      const int32_t id = Getal(item, 0);
      u_varrdn::TBlok* b = mdi_.ZoekBlok(id);
      if (!b) continue;
      if (b->OpstelSpoor) {
        regels += "Blok " + std::to_string(b->Nummer) + " komt voor bij \"" + b->OpstelSpoor->Naam + "\" en bij \"" +
                  groep->Naam + "\"\n";
        continue;
      }
      b->ZetOpstelSpoor(groep);
      u_varrdn::TWisselDec* decoder = nullptr;
      bool omgekeerd = false;
      int adres = -1;
      for (size_t p = 0; p + 1 < uitgangen.size(); p += 2) {
        if (Getal(uitgangen[p], 0) != id) continue;
        const std::vector<std::string> delen = platform::Splits(uitgangen[p + 1], '|');
        if (delen.size() >= 2) {
          adres = Getal(delen[1], -1);
          decoder = mdi_.Model().ZoekWisselDecoder(Getal(delen[0], -1), adres);
        }
        omgekeerd = delen.size() >= 3 && platform::Trim(delen[2]) == "*";
        break;
      }
      groep->VoegBlokToe(b, decoder, omgekeerd, std::max(adres, 0));
    }
    auto zoekAclo = [](int32_t Id) -> u_varfil::TFileAclo* {
      if (Id < 1 || !u_varfil::LijstAclo) return nullptr;
      for (int j = 0; j < u_varfil::LijstAclo->Count(); ++j)
        if (auto* a = u_varfil::LijstAclo->Records(j); a && a->id == Id) return a;
      return nullptr;
    };
    // "Eén trein vertrekken" lets the group send its first train;
    // "Blokkeer vertrek" holds every departure.
    if (u_varfil::TFileAclo* een = zoekAclo(rec->aclovertid)) mdi_.Model().Koppeling(een).Blokgroepen.push_back(groep);
    groep->BlokkeerVertrek = zoekAclo(rec->acloblok);
    mdi_.Blokgroepen.push_back(groep);
  }
  if (!regels.empty())
    platform::Bericht(
        "Bij onderhouden blokgroepen is niet alles juist ingevoerd. Een blok mag slechts voorkomen bij 1 blokgroep. "
        "Er zijn echter blokken die voorkomen in meerdere blokgroepen. Hieronder een lijst van  blokken die bij "
        "meerdere blokgroepen voorkomen:\n\n" +
            regels,
        platform::BerichtSoort::Fout, platform::mbOK);
  // Actions that send trains out of a group find it now.
  mdi_.SpecialeActies().KoppelActieOpstelsporen();
}

}  // namespace u_f_mdi
