#pragma once
// A small layout behind the main window for the report handlers: feedback
// modules, occupancy points, accessory decoders, turnouts and a switch with
// their decoders, run records and hand controllers. The main window records
// every neighbour the handlers call.
#include <QAction>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Wissels.h"
#include "mdihulp.h"
#include "u_lok_rij.h"
#include "u_varfil_overig.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"
#include "u_f_mdi_cyclusvenster.h"
#include "u_f_mdi_meldingen.h"
#include "u_f_mdi_modelvenster.h"
#include "u_meldingen.h"

namespace meldtest {

// A turnout and a switch whose reports of an output are recorded as
// (value, number).
class OpnameWissel : public ::Wissels::TWissel {
 public:
  std::vector<std::pair<int, int>> meldingen;
  OpnameWissel() { WisselType = ::Wissels::wtNormaal; }
  void VerwerkTerugmelding(uint8_t Waarde, uint16_t Nummer) override { meldingen.emplace_back(Waarde, Nummer); }
};

class OpnameSchakelaar : public ::Wissels::TSchakelaar {
 public:
  std::vector<std::pair<int, int>> meldingen;
  void VerwerkTerugmelding(uint8_t Waarde, uint16_t Nummer) override { meldingen.emplace_back(Waarde, Nummer); }
};

// How an element is found by decoder address: through its first drive, the
// second drive of a three-way turnout, or as any other element.
enum class Aandrijving { Eerste, Tweede, Ander };

// Puts back the settings the handlers read.
struct MeldInstellingen {
  MeldInstellingen() { Zet(); }
  ~MeldInstellingen() { Zet(); }
  static void Zet() {
    StandaardInstellingen::Zet();
    u_varia::SelMeerBussen = false;
    u_varia::SelLocBus = u_varia::SelFunBus = u_varia::SelBztBus = 0;
    u_varia::IbReed = false;
    u_varia::LnFuncties = true;
    u_varia::DinMldKort = 0;
    u_varia::DinLogAll = false;
    u_varia::MeldWin = false;
    u_varia::LenzMm = false;
    u_varia::ActueelVertraag = 0;
    u_varia::S88IsEdits = false;
  }
};

class MeldMdi;

// The handlers' hooks on locomotives and hand controllers, the event and the
// log channel they raise, recorded in the window's lists.
class MeldOpname : public u_f_mdi::Tf_mdi::TMeldingenOmgeving {
 public:
  explicit MeldOpname(MeldMdi& Mdi);

  void MeldNoodstopCentrale() override;
  void SchrijfLogKanaal(uint8_t k, const std::string& t) override;
  u_varfil::TFileHand* ZoekHandregelaar(int n) override;
  void HandRegelaarChanged(u_varfil::TFileHand* h, uint8_t stap, bool licht, bool knop, bool vooruit) override;
  void HandRegelaarStand(u_varfil::TFileHand*, bool& licht, bool& knop, bool& vooruit) override;
  void SelLokMelding(u_lok::TLokRij* r, uint8_t w) override;
  void LenzLokMelding(u_lok::TLokRij* r, uint16_t d2, uint8_t d3, uint8_t s) override;
  void IBLokMelding(u_lok::TLokRij* r, uint16_t d2, uint16_t d3, uint16_t d4) override;
  void IBLokSnelheid(u_lok::TLokRij* r, uint16_t d) override;
  void IBLokRichtingLicht(u_lok::TLokRij* r, uint16_t d) override;
  void ZetFunctieReeks(u_lok::TLokRij* r, uint16_t bits, int eerste, int aantal) override;
  void ZetLokNietActief(u_lok::TLokRij* r) override;

 protected:
  static std::string AdresVan(u_lok::TLokRij* r) { return std::to_string(r->DecoderAdres); }
  MeldMdi& m_;
};

class MeldMdi : public TestMdi {
 public:
  MeldMdi() : eigen_(CentraleMeldingen().Omgeving()) {
    ma_centrale->setChecked(true);
    ZetOpname(std::make_unique<MeldOpname>(*this));
    ZetCyclusVenster(std::make_unique<Cyclus>(*this));
    ZetModelVenster(std::make_unique<Venster>(*this));
  }
  ~MeldMdi() override {
    CentraleMeldingen().ZetOmgeving(eigen_);
    for (u_lok::TLokRij* r : LokRijen) u_lok::VernietigLokRij(r);
    LokRijen.clear();
  }
  // Puts a recorder of the handlers' hooks in place.
  void ZetOpname(std::unique_ptr<MeldOpname> Opname) {
    opname_ = std::move(Opname);
    CentraleMeldingen().ZetOmgeving(*opname_);
  }

  // ---- The small layout ----
  // A feedback module owned by the model.
  u_varrdn::TBezetmelder* Module(int Nummer, const std::string& Soort, uint16_t EersteNr) {
    auto* m = new u_varrdn::TBezetmelder;
    m->Nummer = static_cast<int16_t>(Nummer);
    m->Soort = Soort;
    m->EersteNr = EersteNr;
    Bezetmelders.push_back(m);
    return m;
  }
  // An accessory decoder owned by the model.
  u_varrdn::TWisselDec* Decoder(uint16_t Adres, uint8_t Soort) {
    auto* d = new u_varrdn::TWisselDec;
    d->Adres = Adres;
    d->Soort = Soort;
    WisselDecoders.push_back(d);
    return d;
  }
  // An element found at Adres for the function-decoder kind Soort, its first
  // decoder Dec.
  void Element(::Wissels::TWisselBasis* e, uint16_t Adres, uint8_t Soort, u_varrdn::TWisselDec* Dec,
               Aandrijving Hoe = Aandrijving::Eerste) {
    e->FunctieDecoderSoort = Soort;
    e->Decoders[0] = Dec;
    elementen.push_back({e, Adres, Hoe});
  }
  u_lok::TLokRij* Lok(uint16_t Adres, uint16_t Adres2 = 0, const std::string& Naam = "") {
    u_lok::TLokRij* r = u_lok::MaakLokRij();
    r->DecoderAdres = Adres;
    r->DecoderAdres2 = Adres2;
    r->Naam = Naam;
    LokRijen.push_back(r);
    return r;
  }
  u_varfil::TFileHand* Hand(int Nummer) {
    auto& h = handregelaars[Nummer];
    h.adres = static_cast<uint16_t>(Nummer);
    return &h;
  }
  // Points for the user numbers 1 .. Laatste (all with Module).
  void Punten(int Laatste, u_varrdn::TBezetmelder* Module) {
    EersteBezetNr = 1;
    for (int n = 1; n <= Laatste; ++n) {
      auto* p = new u_varrdn::TBezet;
      p->Nummer = n;
      p->Module = Module;
      Bezetmeldpunten.push_back(p);
    }
  }
  void ZetNoodstop(bool Aan) { ma_noodstop->setChecked(Aan); }
  // The station's own stop, as the test sets it.
  struct Cyclus : TCyclusVenster {
    explicit Cyclus(MeldMdi& m) : TCyclusVenster(m), t(m) {}
    MeldMdi& t;
    bool GetSysteemNoodstop() override { return t.systeemNoodstop; }
  };

  // ---- What the handlers did ----
  std::vector<std::string> lokMeldingen;      // loco routines, "Naam(args)"
  std::vector<std::string> handMeldingen;     // "hand n: stap licht knop vooruit"
  std::vector<std::pair<int, bool>> punten;   // ZetBezetmeldpunt
  std::vector<int> noodKnoppen;               // ControleerNoodstopKnop
  std::vector<std::string> logRegels;         // "categorie:tekst"
  std::vector<std::string> getoond;           // ToonMelding
  std::vector<std::string> wachtrij;          // VoegMeldingToe
  std::vector<std::string> testLog;
  std::vector<std::string> kanalen;           // "kanaal:tekst"
  std::vector<std::string> testVenster;       // "bron d1 d2 d3"
  std::vector<u_varrdn::TBlok*> gestopt;      // blocks that stopped blinking
  int noodstopWissels = 0;
  int noodstopCentrale = 0;
  bool systeemNoodstop = false;
  // The flags a hand controller holds.
  bool handLicht = true, handKnop = true, handVooruit = false;

  struct Gevonden {
    ::Wissels::TWisselBasis* e;
    uint16_t adres;
    Aandrijving hoe;
  };
  std::vector<Gevonden> elementen;
  std::map<int, u_varfil::TFileHand> handregelaars;

  void WisselNoodstop() override {
    ++noodstopWissels;
    ma_noodstop->setChecked(!ma_noodstop->isChecked());
  }

 protected:
  void ToonMelding(const std::string& t) override { getoond.push_back(t); }
  void VoegMeldingToe(const std::string& t) override { wachtrij.push_back(t); }
  void SchrijfLog(uint32_t c, const std::string& t) override { logRegels.push_back(std::to_string(c) + ":" + t); }
  void TestVensterMelding(const std::string& b, int d1, int d2, int d3) override {
    testVenster.push_back(b + " " + std::to_string(d1) + " " + std::to_string(d2) + " " + std::to_string(d3));
  }
  void SchrijfTestLog(const std::string& t) override { testLog.push_back(t); }

  // What the model host asks: the occupancy reports and the button's are
  // recorded, the elements are found among those the test placed.
  struct Venster : TModelVenster {
    explicit Venster(MeldMdi& m) : TModelVenster(m), t(m) {}
    void ZetBezetmeldpunt(int n, bool b) override { t.punten.emplace_back(n, b); }
    void ControleerNoodstopKnop(int n) override { t.noodKnoppen.push_back(n); }
    void BlokStopKnipperen(u_varrdn::TBlok* b) override {
      t.gestopt.push_back(b);
      TModelVenster::BlokStopKnipperen(b);
    }
    ::Wissels::TWissel* ZoekWisselOpAdres(uint16_t a, u_varrdn::TWisselDec*, int s) override {
      return dynamic_cast<::Wissels::TWissel*>(t.Zoek(a, s, Aandrijving::Eerste));
    }
    ::Wissels::TWissel* ZoekWisselOpAdres2(uint16_t a, u_varrdn::TWisselDec*, int s) override {
      return dynamic_cast<::Wissels::TWissel*>(t.Zoek(a, s, Aandrijving::Tweede));
    }
    ::Wissels::TWisselBasis* ZoekElementVanDecoder(uint16_t a, u_varrdn::TWisselDec*, int s) override {
      return t.Zoek(a, s, Aandrijving::Ander);
    }
    MeldMdi& t;
  };

 private:
  ::Wissels::TWisselBasis* Zoek(uint16_t a, int s, Aandrijving hoe) {
    for (const Gevonden& g : elementen)
      if (g.adres == a && g.hoe == hoe && g.e->FunctieDecoderSoort == s) return g.e;
    return nullptr;
  }

  u_meldingen::TMeldingenOmgeving& eigen_;
  std::unique_ptr<MeldOpname> opname_;
};

inline MeldOpname::MeldOpname(MeldMdi& Mdi) : TMeldingenOmgeving(Mdi), m_(Mdi) {}
inline void MeldOpname::MeldNoodstopCentrale() { ++m_.noodstopCentrale; }
inline void MeldOpname::SchrijfLogKanaal(uint8_t k, const std::string& t) {
  m_.kanalen.push_back(std::to_string(k) + ":" + t);
}
inline u_varfil::TFileHand* MeldOpname::ZoekHandregelaar(int n) {
  auto it = m_.handregelaars.find(n);
  return it == m_.handregelaars.end() ? nullptr : &it->second;
}
inline void MeldOpname::HandRegelaarChanged(u_varfil::TFileHand* h, uint8_t stap, bool licht, bool knop,
                                            bool vooruit) {
  m_.handMeldingen.push_back("hand " + std::to_string(h->adres) + ": " + std::to_string(stap) + " " +
                             std::to_string(licht) + " " + std::to_string(knop) + " " + std::to_string(vooruit));
}
inline void MeldOpname::HandRegelaarStand(u_varfil::TFileHand*, bool& licht, bool& knop, bool& vooruit) {
  licht = m_.handLicht;
  knop = m_.handKnop;
  vooruit = m_.handVooruit;
}
inline void MeldOpname::SelLokMelding(u_lok::TLokRij* r, uint8_t w) {
  m_.lokMeldingen.push_back("Sel(" + AdresVan(r) + "," + std::to_string(w) + ")");
}
inline void MeldOpname::LenzLokMelding(u_lok::TLokRij* r, uint16_t d2, uint8_t d3, uint8_t s) {
  m_.lokMeldingen.push_back("Lenz(" + AdresVan(r) + "," + std::to_string(d2) + "," + std::to_string(d3) + "," +
                            std::to_string(s) + ")");
}
inline void MeldOpname::IBLokMelding(u_lok::TLokRij* r, uint16_t d2, uint16_t d3, uint16_t d4) {
  m_.lokMeldingen.push_back("IB(" + AdresVan(r) + "," + std::to_string(d2) + "," + std::to_string(d3) + "," +
                            std::to_string(d4) + ")");
}
inline void MeldOpname::IBLokSnelheid(u_lok::TLokRij* r, uint16_t d) {
  m_.lokMeldingen.push_back("Snelheid(" + AdresVan(r) + "," + std::to_string(d) + ")");
}
inline void MeldOpname::IBLokRichtingLicht(u_lok::TLokRij* r, uint16_t d) {
  m_.lokMeldingen.push_back("RichtingLicht(" + AdresVan(r) + "," + std::to_string(d) + ")");
}
inline void MeldOpname::ZetFunctieReeks(u_lok::TLokRij* r, uint16_t bits, int eerste, int aantal) {
  m_.lokMeldingen.push_back("Functies(" + AdresVan(r) + "," + std::to_string(bits) + "," + std::to_string(eerste) +
                            "," + std::to_string(aantal) + ")");
}
inline void MeldOpname::ZetLokNietActief(u_lok::TLokRij* r) {
  m_.lokMeldingen.push_back("NietActief(" + AdresVan(r) + ")");
}

}  // namespace meldtest
