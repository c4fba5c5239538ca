// Wiring the model after a load: what the tables hand to each other once the
// run-time model exists.
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "Sein.h"
#include "ansi.h"
#include "Wissels.h"
#include "u_f_mdi.h"
#include "u_f_mdi_runwerk.h"
#include "u_lok.h"
#include "u_lok_rij.h"
#include "u_lok_stappen.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_opstel.h"

namespace u_f_mdi {

namespace {

// The whole text (spaces around it allowed) as a number; nullopt otherwise.
std::optional<int> KoppelenGetal(const std::string& Tekst) {
  const std::string t = platform::Trim(Tekst);
  int waarde = 0;
  const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), waarde);
  if (t.empty() || ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
  return waarde;
}

}  // namespace

void Tf_mdi::BijwerkenTreintypeLijsten() {
  // 1. Every logical action: its start value (0 none, 1 the stored value,
  // 2/4 true/false at loading, only before the first start of communication,
  // 3/5 true/false at every load), the run records it watches by its list of
  // loco ids, and its switches let go (step 2 links them again).
  if (u_varfil::LijstAclo)
    for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i) {
      u_varfil::TFileAclo* actie = u_varfil::LijstAclo->Records(i);
      switch (actie->startwaarde) {
        case 2: if (VoorEersteStart) actie->waarde = true; break;
        case 4: if (VoorEersteStart) actie->waarde = false; break;
        case 3: actie->waarde = true; break;
        case 5: actie->waarde = false; break;
        default: break;
      }
      std::vector<u_lok::TLokRij*> lokken;
      for (const std::string& item : platform::Splits(actie->locomotief, ','))
        if (const std::optional<int> id = KoppelenGetal(item))
          if (u_lok::TLokRij* rij = ZoekLok(*id)) lokken.push_back(rij);
      u_lok::ZetBewaakteLokken(*actie, lokken);
      if (auto it = LogischeActies().LogicaStanden.find(actie); it != LogischeActies().LogicaStanden.end())
        it->second.Schakelaar = it->second.IndicatieSchakelaar = nullptr;
    }

  // 2. The switches of the layout overview: one that sets a logical action
  // follows it; else one that names an action to show shows it.
  if (const auto* elementen = runWerk_->BaanoverzichtElementen())
    for (::Wissels::TWisselPre* e : *elementen) {
      if (!e || e->GeefSoort() != ::Wissels::TElementSoort::Schakelaar) continue;
      auto* s = static_cast<::Wissels::TSchakelaar*>(e);
      if (s->LogActie >= 1) {
        if (u_varfil::TFileAclo* a = u_varfil::ZoekRecord(s->LogActie, u_varfil::LijstAclo)) LogischeActies().Logica(a).Schakelaar = s;
      } else if (s->LogActieToon != 0) {
        if (u_varfil::TFileAclo* a = u_varfil::ZoekRecord(s->LogActieToon, u_varfil::LijstAclo))
          LogischeActies().Logica(a).IndicatieSchakelaar = s;
      }
    }

  // 3. Road crossings: the blocks they cover start dark and follow them.
  // The switch-off action is looked up by id whenever the lights step.
  if (u_varfil::LijstKpnt)
    for (int i = 0; i < u_varfil::LijstKpnt->Count(); ++i) {
      u_varfil::TFileKpnt* k = u_varfil::LijstKpnt->Records(i);
      for (int32_t id : {k->blokid1, k->blokid2, k->blokid3, k->blokid4}) {
        if (id < 1) continue;
        if (u_varrdn::TBlok* b = ZoekBlok(id)) {
          b->ZetSeinStand(0);
          b->Overweg = k;
        }
      }
    }
}

// ---- Tables ---------------------------------------------------------------

void Tf_mdi::VerwijderBtttRecords(int32_t TypeId, int32_t BlokTypeId) {
  if (!u_varfil::LijstBttt) return;
  const bool opruimen = TypeId == 0 && BlokTypeId == 0;
  if (opruimen && (!u_varia::DatabaseGeldig || !u_varfil::LijstType || !u_varfil::LijstBtyp)) return;
  for (int i = u_varfil::LijstBttt->Count() - 1; i >= 0; --i) {
    u_varfil::TFileBttt* r = u_varfil::LijstBttt->Records(i);
    bool weg;
    if (opruimen)
      weg = !u_varfil::ZoekRecord(r->TypeID, u_varfil::LijstType) || !u_varfil::ZoekRecord(r->btypid, u_varfil::LijstBtyp);
    else
      weg = (TypeId != 0 && r->TypeID == TypeId) || (BlokTypeId != 0 && r->btypid == BlokTypeId);
    if (weg) u_varfil::VerwijderBttt(r);
  }
}

}  // namespace u_f_mdi
