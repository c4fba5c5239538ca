#include "u_lokvensters.h"

#include <QPointer>
#include <QTimer>

#include "ToviComm.h"

#include "u_f_extr.h"
#include "u_f_hand.h"
#include "u_f_lofu.h"
#include "u_f_loko.h"
#include "u_f_mdi.h"
#include "u_f_stuu.h"
#include "u_f_type.h"
#include "u_lokecos.h"
#include "u_systemen.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_vensterfabriek.h"
#include "u_handregelaars.h"

namespace u_lokvensters {

void RegistreerLokVensters() {
  u_vensterfabriek::RegistreerTabelWindow("hand", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    return new u_f_hand::Tf_hand(Mdi.MdiArea);
  });
  u_vensterfabriek::RegistreerTabelWindow("stuu", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    auto* venster = new u_f_stuu::Tf_stuu(Mdi.MdiArea);
    Mdi.f_stuu = venster;
    return venster;
  });
  u_vensterfabriek::RegistreerTabelWindow("lofu", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    return new u_f_lofu::Tf_lofu(Mdi.MdiArea);
  });
  u_vensterfabriek::RegistreerTabelWindow("loko", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    auto* venster = new u_f_loko::Tf_loko(Mdi.MdiArea);
    Mdi.f_loko = venster;
    // Block cards with their test flag drive at the editor's test step.
    Mdi.Model().TestRit = [&Mdi](uint8_t& Stap, uint8_t& Richting) {
      auto* loko = dynamic_cast<u_f_loko::Tf_loko*>(Mdi.f_loko.data());
      return loko && loko->GeefTestRit(Stap, Richting);
    };
    return venster;
  });
  u_vensterfabriek::RegistreerTabelWindow("type", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    auto* venster = new u_f_type::Tf_type(Mdi.MdiArea);
    Mdi.f_type = venster;
    return venster;
  });
  // The main window hands the train-type routes to an open train-type window.
  u_vensterfabriek::RegistreerOpener("vul_type_treinroutes", [](u_f_mdi::Tf_mdi& Mdi) {
    auto* venster = dynamic_cast<u_f_type::Tf_type*>(Mdi.f_type.data());
    if (!venster || venster->WordtVernietigd()) return;
    std::vector<std::string> teksten;
    std::vector<int32_t> ids;
    for (const auto& keuze : Mdi.Treinroutes().TreintypeTreinroutes) {
      teksten.push_back(keuze.Tekst);
      ids.push_back(keuze.Id);
    }
    venster->ZetTreinroutes(teksten, ids);
  });
  // The crane window; communication start and the emergency stop put its
  // cranes in their start state, "kkma" edits the macro named in it.
  u_vensterfabriek::RegistreerWindow("extr", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_child::Tf_child* {
    return new u_f_extr::Tf_extr(Mdi.MdiArea);
  });
  u_vensterfabriek::RegistreerOpener("extr_beginstand", [](u_f_mdi::Tf_mdi& Mdi) {
    for (auto* kind : Mdi.findChildren<u_f_child::Tf_child*>())
      if (auto* venster = dynamic_cast<u_f_extr::Tf_extr*>(kind); venster && !venster->WordtVernietigd())
        venster->ZetBeginStand();
  });
  // The speed measurement of the loco editor: its cycle turn, the button the
  // lifted emergency stop presses, and the settings read again.
  u_vensterfabriek::RegistreerOpener("loko_meetcyclus", [](u_f_mdi::Tf_mdi&) {
    if (u_f_loko::SnelheidsMetingVenster) u_f_loko::SnelheidsMetingVenster->MeetCyclus();
  });
  u_vensterfabriek::RegistreerOpener("loko_meetknop", [](u_f_mdi::Tf_mdi&) {
    if (u_f_loko::SnelheidsMetingVenster) u_f_loko::SnelheidsMetingVenster->but_noodstopClick();
  });
  u_vensterfabriek::RegistreerOpener("loko_meetinstellingen", [](u_f_mdi::Tf_mdi& Mdi) {
    if (auto* venster = dynamic_cast<u_f_loko::Tf_loko*>(Mdi.f_loko.data())) venster->LeesMeetInstellingen();
  });
  // ECoS objects of hand controllers and cab cars matched by address.
  u_vensterfabriek::RegistreerOpener("ecos_koppel_ids", [](u_f_mdi::Tf_mdi& Mdi) { u_lokecos::KoppelEcosIds(Mdi); });
  u_vensterfabriek::RegistreerOpener("kkma", [](u_f_mdi::Tf_mdi& Mdi) {
    if (auto* venster = dynamic_cast<u_f_extr::Tf_extr*>(Mdi.ZoekKindWindow("f_extr"))) venster->but_wijzigClick();
  });
}

}  // namespace u_lokvensters

// ---- ECoS objects of hand controllers and cab cars ----

namespace u_lokecos {


namespace {
// The id of the station's object on an address, 0 when there is none.
int32_t ObjectOpAdres(const ToviComm::TToviCom& Station, uint16_t Adres) {
  const ToviComm::PEcosLoc loc = Station.EcosZoekLoc(0, Adres);
  return loc && loc->Adres == Adres ? loc->Id : 0;
}
}  // namespace

void KoppelEcosIds(u_f_mdi::Tf_mdi& Mdi) {
  const ToviComm::TToviCom* station = Mdi.com_digitaal.get();
  if (!station) return;
  if (auto& lijst = u_varfil::LijstHand) {
    for (int i = 0; i < lijst->Count(); ++i) {
      u_varfil::TFileHand* r = lijst->Records(i);
      if (!r || r->handtype != 0 || r->ecosid != 0) continue;
      if (const int32_t id = ObjectOpAdres(*station, r->adres); id != 0) {
        r->ecosid = id;
        u_varfil::SchrijfHand(r);
      }
    }
    // The controllers that drive a locomotive take it again, now with their object.
    for (int i = 0; i < lijst->Count(); ++i)
      if (u_varfil::TFileHand* r = lijst->Records(i); r && r->Lok) Mdi.Handregelaars().KoppelHandregelaar(r, r->Lok, false);
  }
  if (auto& lijst = u_varfil::LijstStuu) {
    for (int i = 0; i < lijst->Count(); ++i) {
      u_varfil::TFileStuu* r = lijst->Records(i);
      if (!r || r->ecosid != 0) continue;
      if (const int32_t id = ObjectOpAdres(*station, r->adres); id != 0) {
        r->ecosid = id;
        u_varfil::SchrijfStuu(r);
      }
    }
  }
}

bool IsEcos() {
  return u_varia::DigitaalSysteem == u_systemen::kEcos || u_varia::DigitaalSysteem == u_systemen::kMarklinCs;
}

namespace {
ToviComm::TToviCom* Station() { return u_f_mdi::f_mdi ? u_f_mdi::f_mdi->com_digitaal.get() : nullptr; }
}  // namespace

TEcosStand EcosStandVoor(bool Nieuw, int32_t EcosId, uint16_t Adres, const std::string& Omschrijving,
                         const std::string& Formaat) {
  TEcosStand e;
  if (Nieuw) return e;
  e.Adres = Adres;
  e.Naam = Omschrijving.substr(0, 16);
  e.Formaat = Formaat;
  if (const ToviComm::TToviCom* c = Station(); c && EcosId != 0)
    if (const ToviComm::PEcosLoc l = c->EcosZoekLoc(static_cast<uint16_t>(EcosId), 0)) {
      e.Adres = l->Adres;
      e.Naam = l->Naam;
      e.Formaat = l->Protocol;
    }
  return e;
}

void EcosNaOpslaan(const TEcosStand& Oud, int32_t EcosId, uint16_t Adres, const std::string& Omschrijving,
                   const std::string& Formaat, bool FormaatNodig) {
  ToviComm::TToviCom* c = Station();
  if (!c) return;
  const std::string naam = Omschrijving.substr(0, 16);
  if (EcosId != 0 && Oud.Adres == Adres && Oud.Naam == naam && Oud.Formaat == Formaat &&
      !(FormaatNodig && Oud.Formaat.empty()))
    return;
  c->EcosMaakLoc(static_cast<uint16_t>(EcosId), Adres, naam, Formaat.empty() ? std::string("DCC28") : Formaat,
                 EcosId != 0);
  if (EcosId != 0) return;
  // No waiting here: a timer tells the main window, which may be gone by then.
  if (!u_f_mdi::f_mdi) return;
  QPointer<u_f_mdi::Tf_mdi> mdi = u_f_mdi::f_mdi;
  QTimer::singleShot(200, mdi.data(), [mdi] {
    if (mdi) mdi->EcosKoppelen = true;
  });
}

void EcosVerwijder(int32_t EcosId) {
  ToviComm::TToviCom* c = Station();
  if (c && EcosId != 0 && c->IsVerbonden()) c->EcosVerwijderLoc(static_cast<uint16_t>(EcosId));
}

}  // namespace u_lokecos
