// The main window's learned braking records, the burn-out guard of the
// parallel-port output cards and the save buttons of the editors.
#include <QAction>

#include <algorithm>
#include <chrono>
#include <thread>

#include "u_f_mdi.h"
#include "u_lok_snelheid.h"
#include "u_varia.h"
#include "u_varrdn_dec.h"

namespace u_f_mdi {

// The step control's "hold" mark must never read as another tick mark.
static_assert(u_lok::kStapVasthouden != u_cyclusstappen::kResetGemeld && u_lok::kStapVasthouden != u_tick::kNietGewapend);

namespace {

bool EindigtOp(const std::string& Tekst, const std::string& Eind) {
  return Tekst.size() >= Eind.size() && Tekst.compare(Tekst.size() - Eind.size(), Eind.size(), Eind) == 0;
}

// Item Nr (from 1) of a "~"-joined key; empty when the key has fewer items.
std::string Item(const std::string& Sleutel, int Nr) {
  size_t begin = 0;
  for (int i = 1; i < Nr; ++i) {
    const size_t p = Sleutel.find('~', begin);
    if (p == std::string::npos) return {};
    begin = p + 1;
  }
  const size_t eind = Sleutel.find('~', begin);
  return Sleutel.substr(begin, eind == std::string::npos ? std::string::npos : eind - begin);
}

std::string NummerTekst(int Nummer) { return Nummer == 0 ? std::string() : std::to_string(Nummer); }

}  // namespace

u_varfilsnel::TFileSnel* Tf_mdi::ZoekRemgegeven(const std::string& Sleutel, bool Forceer, bool Aanmaken,
                                                uint8_t Soort, const std::string& Extra) {
  if (!Forceer && !IsVerbonden(TPoort::Digitaal)) return nullptr;
  std::string sleutel = Sleutel;
  if (Extra.empty()) {
    if (!EindigtOp(sleutel, "~v") && !EindigtOp(sleutel, "~a")) sleutel += "~v";
  } else {
    sleutel += "~" + Extra;
  }
  auto zoek = [this](const std::string& s) -> u_varfilsnel::TFileSnel* {
    for (const auto& r : Remgegevens)
      if (r->Sleutel == s) return r.get();
    return nullptr;
  };
  u_varfilsnel::TFileSnel* r = zoek(sleutel);
  if (!r && !Extra.empty()) {
    // A record stored under the key alone takes the full key.
    if (u_varfilsnel::TFileSnel* oud = zoek(Sleutel)) {
      oud->Sleutel = sleutel;
      r = zoek(sleutel);
    }
  }
  if (!r && Aanmaken) {
    auto nieuw = std::make_unique<u_varfilsnel::TFileSnel>();
    nieuw->Sleutel = sleutel;
    nieuw->DoorrijTijd() = u_varia::LeerRemInit;
    nieuw->TeHardTeller() = 0;
    nieuw->Percentage() = 100;
    nieuw->Geleerd = false;
    nieuw->GoedTeller() = 0;
    nieuw->Stap = Soort;
    nieuw->Nieuw() = 1;
    Remgegevens.push_back(std::move(nieuw));
    r = Remgegevens.back().get();
  }
  if (!r) return nullptr;
  r->LaatStap() = 0;
  return r;
}

void Tf_mdi::WisRemgegevens(char Modus, int Lok, int Blok) {
  const std::string lok = NummerTekst(Lok);
  const std::string blok = NummerTekst(Blok);
  bool wissen = false, herstellen = false;
  auto betreft = [&](const u_varfilsnel::TFileSnel& r) {
    const bool lokGelijk = Item(r.Sleutel, 1) == lok;
    const bool blokGelijk = Item(r.Sleutel, 3) == blok;
    switch (Modus) {
      case 'L': wissen = true; return lokGelijk;
      case 'B': wissen = true; return blokGelijk;
      case 'V': wissen = true; return lokGelijk && blokGelijk;
      case 'A': herstellen = true; return blokGelijk;
      case 'Z': herstellen = true; return lokGelijk && blokGelijk;
      default: return false;
    }
  };
  std::erase_if(Remgegevens, [&](std::unique_ptr<u_varfilsnel::TFileSnel>& r) {
    wissen = herstellen = false;
    if (!betreft(*r)) return false;
    if (herstellen) {
      r->Geleerd = false;
      r->GoedTeller() = 0;
      r->Percentage() = 100;
    }
    return wissen;
  });
  VernieuwInfo();
}

void Tf_mdi::VoorkomDoorbranden() {
  if (u_varia::CommPort == 0 || u_varia::NoCommPrt) return;
  SchrijfLog(16, "voorkom doorbranden-1");
  std::vector<int> kaarten;
  for (const u_varrdn::TWisselDec* d : WisselDecoders)
    if (d && d->Soort == 6 && d->Aansluiting == "P" && d->Adres >= 1 && d->Adres <= 4 &&
        std::find(kaarten.begin(), kaarten.end(), d->Adres) == kaarten.end())
      kaarten.push_back(d->Adres);
  if (kaarten.empty()) return;
  SchrijfLog(16, "voorkom doorbranden-2");
  const int ms = std::max({u_varia::WisInterval, u_varia::SeinInterval, 0});
  if (WachtZonderBerichten)
    WachtZonderBerichten(ms);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  for (int kaart : kaarten)
    if (IsParallelKaartOpen(kaart)) StuurParallelOpdracht(static_cast<uint16_t>(kaart), 0, 0);
}

// The save of an editor's changes, refused in the demo database (the
// button is then disabled).
void Tf_mdi::SlaEditorOp(QAction* Knop, bool Blokken) {
  if (!u_varia::DemoDatabase) {
    ZetZandloper();
    if (Blokken)
      SchrijfBlokken();
    else
      SchrijfBaan();
    ZetNormaleCursor();
    return;
  }
  ToonMelding("In demo database mogen geen wijzigingen worden aangebracht!\nJe wijzigingen worden niet weggeschreven.");
  if (Knop) Knop->setEnabled(false);
}

void Tf_mdi::tbb_saveblClick(QObject*) {
  if (BlokOnderhoudActief()) SlaEditorOp(tbb_savebl, true);
}

void Tf_mdi::tbb_savebaClick(QObject*) {
  if (BaanEditorActief()) SlaEditorOp(tbb_saveba, false);
}

}  // namespace u_f_mdi
