#pragma once
// A small world for the logical actions: a main window whose locos per
// logical action, panel state and log lines the test sets and reads, three
// blocks (ids 1, 2, 3), one run record, and the logic tables filled by the
// test itself. The tick of the cycle (u_varia::TickNu) is the test's.
#include <QAction>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "u_besturingsloop.h"
#include "mdihulp.h"
#include "tabelhulp.h"
#include "u_f_mdi_cyclusvenster.h"
#include "u_f_mdi_logica.h"
#include "u_f_mdi_modelvenster.h"
#include "u_rijmodus.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_logica.h"

class LogicaMdi : public u_f_mdi::Tf_mdi {
 public:
  void CyclusActies() { LogischeActies().CyclusActies(); }
  using Tf_mdi::MeldLogischeGebeurtenis;
  void ResetLogischeActies() { LogischeActies().ResetLogischeActies(); }
  void VerwerkLogischeActie(u_varfil::TFileAclo* a, bool w) { LogischeActies().VerwerkLogischeActie(a, w); }

  LogicaMdi() {
    LogischeActies().ZetOmgeving(std::make_unique<Logica>(*this));
    ZetCyclusVenster(std::make_unique<Cyclus>(*this));
    ZetModelVenster(std::make_unique<Venster>(*this));
  }

  std::map<int32_t, std::vector<u_lok::TLokRij*>> LokkenVan;   // by logical-action id
  std::vector<std::string> Log;
  bool TableauAan = false;

  // The logical actions find the locos and the panel state the test sets.
  struct Logica : TLogicaVenster {
    explicit Logica(LogicaMdi& m) : TLogicaVenster(m), t(m) {}
    const std::vector<u_lok::TLokRij*>& GeefLogischeLokken(u_varfil::TFileAclo* Actie) override {
      return t.LokkenVan[Actie->id];
    }
    bool IsTableauAan(u_varrdn::TExternTableau*) override { return t.TableauAan; }
    LogicaMdi& t;
  };
  // A loco runs while it has a step.
  struct Cyclus : TCyclusVenster {
    using TCyclusVenster::TCyclusVenster;
    bool IsRijdend(u_lok::TLokRij* Rij, int) override { return Rij && Rij->Stap != 0; }
  };
  // The siding group's departure check answers this code.
  uint8_t VertrekCode = 0;
  struct Venster : TModelVenster {
    explicit Venster(LogicaMdi& m) : TModelVenster(m), t(m) {}
    uint8_t OpstelSpoorControleerVertrek(u_varrdn::TOpstelSpoor*, u_lok::TLokRij*, bool, int,
                                         u_varrdn::TBlok*) override {
      return t.VertrekCode;
    }
    LogicaMdi& t;
  };
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override {
    Log.push_back(std::to_string(Categorie) + " " + Tekst);
  }
  bool LogBevat(const std::string& Deel) const {
    for (const auto& r : Log)
      if (r.find(Deel) != std::string::npos) return true;
    return false;
  }
};

class LogicaWereld {
 public:
  LogicaWereld()
      : aclo_(u_varfil::LijstAclo), telf_(u_varfil::LijstTelf), lseq_(u_varfil::LijstLseq),
        lofu_(u_varfil::LijstLofu), lokken_({"Loc 1"}) {
    oudTick_ = u_varia::TickNu;
    oudVoorrang_ = u_varia::VoorrangType;
    oudUitgebreid_ = u_varia::Uitgebreid;
    u_varia::TickNu = 100000;
    u_varia::VoorrangType = 9;   // none of the four kinds
    for (int32_t id = 1; id <= 3; ++id) {
      auto* b = new u_varrdn::TBlok;
      b->Id = id;
      b->Nummer = static_cast<uint16_t>(id);
      mdi.Blokken.push_back(b);
      blok[id] = b;
    }
    lok = lokken_[0];
    lok->LokId = 11;
    lok->TreinLengte = 999;
    mdi.Besturingsloop().NoodstopOpgeheven = u_tick::kNietGewapend;
    Rijden(1);
  }
  ~LogicaWereld() {
    for (auto& [id, b] : blok) {
      b->Lok = nullptr;
      b->OpstelSpoor = nullptr;
    }
    lok->HuidigBlok = lok->VolgendBlok = lok->VorigBlok = nullptr;
    mdi.VerhoogdeVoorrang.clear();
    mdi.LokRijen.clear();   // the run record is the test's
    u_varia::TickNu = oudTick_;
    u_varia::VoorrangType = oudVoorrang_;
    u_varia::Uitgebreid = oudUitgebreid_;
  }
  LogicaWereld(const LogicaWereld&) = delete;
  LogicaWereld& operator=(const LogicaWereld&) = delete;

  u_varfil::TFileAclo* Aclo(int32_t Id, uint8_t Soort) {
    auto* r = aclo_.Voeg(Id);
    r->actie = Soort;
    r->omschrijving = "Actie " + std::to_string(Id);
    r->startwaarde = 0;
    return r;
  }
  u_varfil::TFileTelf* Telf(int32_t Id, int32_t Waarde = 0) {
    auto* t = telf_.Voeg(Id);
    t->omschrijving = "Teller " + std::to_string(Id);
    t->huidig = Waarde;
    t->bijwerken = false;
    return t;
  }
  u_varfil::TFileLseq* Lseq(int32_t Id) {
    auto* s = lseq_.Voeg(Id);
    s->omschrijving = "Sequens " + std::to_string(Id);
    s->versienr = 1;
    return s;
  }
  u_varfil::TFileLofu* Lofu(int32_t Id) { return lofu_.Voeg(Id); }
  // The loco stands in block Id (occupied) as its current block.
  void Plaats(int32_t Id) {
    blok[Id]->Lok = lok;
    blok[Id]->Status = 2;
    lok->HuidigBlok = blok[Id];
  }
  // 0 "Niet rijden", 1 "Geheel automatisch", 2 "Volgens bestemming", 3 "Naar opstelblokken".
  void Rijden(uint8_t Soort) {
    if (QAction* a = mdi.Rijmodus().RijdenItem(Soort)) a->setChecked(true);
  }
  void Koppel() { mdi.LogischeActies().KoppelLogischeTabellen(); }
  void Cyclus() { mdi.CyclusActies(); }
  static void Tijd(int64_t Ms) { u_varia::TickNu += Ms; }

  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  LogicaMdi mdi;
  std::map<int32_t, u_varrdn::TBlok*> blok;
  u_lok::TLokRij* lok = nullptr;

 private:
  TabelVervanger<u_varfil::TFileAclo> aclo_;
  TabelVervanger<u_varfil::TFileTelf> telf_;
  TabelVervanger<u_varfil::TFileLseq> lseq_;
  TabelVervanger<u_varfil::TFileLofu> lofu_;
  Lokken lokken_;
  int64_t oudTick_ = 0;
  uint8_t oudVoorrang_ = 0;
  bool oudUitgebreid_ = false;
};
