// The run state of the layout objects in "save.txt": the blocks, the pending
// route releases, the items the blocks hold, the turnouts, decoders,
// turntables and switches, the siding groups and the external panels.
//
// Saving reads the model and changes nothing in it: the back-up saves while
// the layout runs on, and a second save writes the same lines. What the close
// lets go of after the save is VrijgevenNaBewaren's.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "Draaischijf.h"
#include "Wissels.h"
#include "ansi.h"
#include "u_bnvar.h"
#include "u_baanoverzicht.h"
#include "u_loopstand.h"
#include "u_lok.h"
#include "u_varrdn.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"
#include "u_varrdn_opstel.h"
#include "u_varrdn_tableau.h"

namespace u_loopstand {

namespace {

// The release number of a link as the WSAV byte field keeps it: -1 (released
// with the block) and 0 .. 254; the field is signed, so 128 .. 254 travel as
// negative values (see KoppelnummerVan).
int8_t KoppelByte(const std::string& Tekst) {
  int n = 0;
  try {
    n = platform::StriktGetal(Tekst);
  } catch (const std::exception&) {
    n = 0;
  }
  return static_cast<int8_t>(static_cast<uint8_t>(std::clamp(n, -1, 255)));
}
int KoppelnummerVan(int8_t Byte) { return Byte < -1 ? Byte + 256 : Byte; }

void VoegToeEenmaal(std::vector<::Wissels::TWisselBasis*>& Lijst, ::Wissels::TWisselBasis* W) {
  if (W && std::find(Lijst.begin(), Lijst.end(), W) == Lijst.end()) Lijst.push_back(W);
}

}  // namespace

// ---- Saving

void TLoopstand::BewaarBlokStanden() {
  for (const u_varrdn::TBlok* b : model_.Blokken)
    if (b) b->BewaarStand();
}

void TLoopstand::BewaarBlokKoppelingen(TBewaardeWissels& BewaardeWissels) {
  for (const u_varrdn::TVrijgevenWisselstraat* v : model_.VrijgaveWisselstraten)
    if (v) v->BewaarStand(&BewaardeWissels);
  for (const u_varrdn::TBlok* b : model_.Blokken) {
    if (!b) continue;
    for (const u_varrdn::TGekoppeld& g : b->Gekoppeld) {
      u_varfilbaan::TFileWsav r;
      r.BlokId = b->Id;
      r.Koppelnummer = KoppelByte(g.Tekst);
      if (const auto* l = std::get_if<u_bnvar::TLijnen*>(&g.Item)) {
        if (!*l || b->IsVrij()) continue;
        r.Soort = "L";
        r.Nummer = (*l)->Nummer;
      } else if (const auto* e = std::get_if<::Wissels::TWisselBasis*>(&g.Item)) {
        auto* w = dynamic_cast<::Wissels::TWissel*>(*e);
        if (!w || !w->Bezet) continue;
        r.Soort = "S";
        r.Nummer = w->WisselNummer;
        r.Stand = w->GeefStand();
        r.Waarde2 = w->BezetSpoor;
        r.Defect = w->Defect;
        r.DefectTekst = w->DefectTekst;
        r.Claims = w->GeefClaimTekst();
        VoegToeEenmaal(BewaardeWissels, w);
        std::vector<::Wissels::TWisselBasis*> leden;
        w->GeefSetLeden(&leden);
        for (::Wissels::TWisselBasis* lid : leden) VoegToeEenmaal(BewaardeWissels, lid);
      } else {
        continue;
      }
      u_varfilbaan::SchrijfWsav(r);
    }
  }
}

void TLoopstand::BewaarElementStanden(const TBewaardeWissels& BewaardeWissels) {
  // The claimed flag is the route occupation alone: a turnout's detector
  // state and network claim are not part of the saved state.
  for (::Wissels::TWissel* w : model_.Wissels) {
    if (!w) continue;
    if (!(u_varia::SaveWis || w->Bezet || w->Defect || w->HeeftClaims())) continue;
    if (std::find(BewaardeWissels.begin(), BewaardeWissels.end(), w) != BewaardeWissels.end()) continue;
    u_varfilbaan::TFileWsav r;
    r.Soort = "W";
    r.Nummer = w->WisselNummer;
    r.Stand = w->GeefStand();
    r.Bezet = w->Bezet;
    r.Defect = w->Defect;
    r.DefectTekst = w->DefectTekst;
    r.Claims = w->GeefClaimTekst();
    u_varfilbaan::SchrijfWsav(r);
  }
  for (u_varrdn::TWisselDec* d : model_.WisselDecoders)
    if (d) d->DataSchrijven();
  u_baanoverzicht::TBaanoverzicht* baan = omgeving_.Baanoverzicht();
  if (!baan) return;
  for (::Wissels::TWisselPre* e : baan->Elementen()) {
    u_varfilbaan::TFileWsav r;
    if (auto* schijf = dynamic_cast<::Wissels::TDraaischijf*>(e)) {
      r.Soort = "D";
      r.Nummer = schijf->Id;
      r.Stand = schijf->Positie;
      r.Waarde2 = schijf->GeefLaatsteKeuze();
    } else if (auto* s = dynamic_cast<::Wissels::TSchakelaar*>(e); s && s->Aan) {
      r.Soort = "C";
      r.Nummer = s->Id;
    } else {
      continue;
    }
    u_varfilbaan::SchrijfWsav(r);
  }
}

void TLoopstand::BewaarGroepStanden() {
  for (u_varrdn::TOpstelSpoor* g : model_.Blokgroepen)
    if (g) g->BewaarStand();
  for (u_varrdn::TExternTableau* t : model_.ExterneTableaus)
    if (t) t->BewaarStand();
}

// ---- Restoring

void TLoopstand::HerstelBlokStand(const u_varfilbaan::TFileBsav& Rec) {
  if (Rec.BlokId == 0) return;
  if (u_varrdn::TBlok* b = model_.ZoekBlok(Rec.BlokId)) b->HerstelStand(Rec);
}

void TLoopstand::HerstelElementStanden(const u_varfilbaan::TFileDsav& Rec) {
  for (u_varrdn::TWisselDec* d : model_.WisselDecoders)
    if (d && d->Adres == Rec.Adres && d->Soort == Rec.Soort) {
      d->DataLezen(Rec);
      return;
    }
}

void TLoopstand::HerstelElementStanden(const u_varfilbaan::TFileWsts& Rec) {
  u_varrdn::TBlok* van = model_.ZoekBlok(Rec.BlokVan);
  u_varrdn::TBlok* naar = model_.ZoekBlok(Rec.BlokNaar);
  u_lok::TLokRij* lok = model_.ZoekLok(Rec.LokId);
  // A release whose blocks or locomotive are gone is dropped.
  if (!van || !naar || !lok) {
    omgeving_.SchrijfLog(64, "Vrijgave wisselstraat " + std::to_string(Rec.BlokVan) + " - " +
                                 std::to_string(Rec.BlokNaar) + " vervalt: blok of locomotief bestaat niet meer");
    return;
  }
  auto* regel = new u_varrdn::TVrijgevenWisselstraat(van, "", lok, naar);
  model_.VrijgaveWisselstraten.push_back(regel);
  regel->HerstelStand(Rec);
}

void TLoopstand::HerstelElementStanden(const u_varfilbaan::TFileTaba& Rec) {
  for (u_varrdn::TExternTableau* t : model_.ExterneTableaus)
    if (t && t->Id == Rec.TableauId) {
      t->HerstelStand(Rec);
      return;
    }
}

void TLoopstand::HerstelElementStanden(const u_varfilbaan::TFileWsav& Rec) {
  const std::string& soort = Rec.Soort;
  // A turntable gets its position and last choice back, a switch that was
  // on is switched on; both by their element id.
  u_baanoverzicht::TBaanoverzicht* baan = omgeving_.Baanoverzicht();
  if (soort == "D") {
    if (::Wissels::TDraaischijf* d = baan ? baan->ZoekDraaischijf(Rec.Nummer) : nullptr) {
      d->ZetPositie(Rec.Stand);
      d->ZetLaatsteKeuze(static_cast<uint8_t>(std::clamp(Rec.Waarde2, 0, 255)));
    }
    return;
  }
  if (soort == "C") {
    if (::Wissels::TSchakelaar* s = baan ? baan->ZoekSchakelaar(Rec.Nummer) : nullptr) s->SetAan(true);
    return;
  }
  if (soort == "W") {
    ::Wissels::TWissel* w = model_.ZoekWissel(Rec.Nummer);
    if (!w) return;
    w->ZetStand(static_cast<uint8_t>(std::clamp(Rec.Stand, 0, 255)));
    w->Setbezet(Rec.Bezet);
    w->ZetDefect(Rec.Defect);
    w->VoegDefectTekstToe(&Rec.DefectTekst);
    w->ZetClaimTekst(Rec.Claims);
    return;
  }
  if (soort != "S" && soort != "L") return;
  // The layout may have been edited since the save: a line whose block,
  // turnout or line group is gone is skipped, and the reader reports it.
  u_varrdn::TBlok* blok = model_.ZoekBlok(Rec.BlokId);
  if (!blok) throw std::runtime_error("blok " + std::to_string(Rec.BlokId) + " bestaat niet meer");
  const int nummer = KoppelnummerVan(Rec.Koppelnummer);
  if (soort == "S") {
    ::Wissels::TWissel* w = model_.ZoekWissel(Rec.Nummer);
    if (!w) throw std::runtime_error("wissel " + std::to_string(Rec.Nummer) + " bestaat niet meer");
    w->ZetStand(static_cast<uint8_t>(std::clamp(Rec.Stand, 0, 255)));
    w->Setbezet(true);
    w->ZetBezetSpoor(static_cast<uint8_t>(std::clamp(Rec.Waarde2, 0, 255)));
    w->ZetDefect(Rec.Defect);
    w->VoegDefectTekstToe(&Rec.DefectTekst);
    w->ZetClaimTekst(Rec.Claims);
    blok->VoegGekoppeldToe(nummer, static_cast<::Wissels::TWisselBasis*>(w));
  } else {
    u_bnvar::TLijnen* lijn = model_.ZoekLijn(Rec.Nummer);
    if (!lijn) throw std::runtime_error("lijngroep " + std::to_string(Rec.Nummer) + " bestaat niet meer");
    lijn->ZetToestand(1);
    blok->VoegGekoppeldToe(nummer, lijn);
  }
}

void TLoopstand::EindeElementStanden() {
  for (::Wissels::TWissel* w : model_.Wissels)
    if (w) {
      w->WerkSetBij();
      w->update();
    }
}

void TLoopstand::HerstelGroepStanden(const u_varfilbaan::TFileOpsv& Rec) {
  for (u_varrdn::TOpstelSpoor* g : model_.Blokgroepen)
    if (g && g->Id == Rec.GroepId) {
      g->HerstelStand(Rec);
      return;
    }
}

// ---- The close, after the save

void TLoopstand::VrijgevenNaBewaren() {
  for (u_varrdn::TBlok* b : model_.Blokken)
    if (b) b->ZetWachtendeWisselstraten();
  // The rules keep what they hold as saved; the blocks release theirs.
  for (u_varrdn::TVrijgevenWisselstraat* v : model_.VrijgaveWisselstraten)
    if (v) v->LaatLos();
  for (u_varrdn::TBlok* b : model_.Blokken)
    if (b) b->VrijOphef(-1, nullptr, 0, false);
  for (::Wissels::TWissel* w : model_.Wissels) {
    if (!w) continue;
    w->ZetBezetBezet(false);
    w->ZetNetwerkClaim(false);
  }
}

}  // namespace u_loopstand
