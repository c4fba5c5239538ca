#pragma once
// The control step of a locomotive with recording stand-ins for the
// sub-steps and operations it calls, real blocks in a small main-window
// model, and a run record on the stack.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "modelblok.h"
#include "berichten.h"
#include "posities.h"
#include "u_lok.h"
#include "u_lok_diensten.h"
#include "u_lok_model.h"
#include "u_lok_stap.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"

namespace testhulp {

class StapMdi : public u_varrdn::TMdiModel {
 public:
  bool verbonden = false;
  bool negeerStop = false;
  bool volgensBestemming = false;
  bool geheelAutomatisch = false;
  bool netwerkActief = true;
  int rijdend = 0;
  std::vector<std::string> log;
  std::vector<std::string> meldingen;
  std::vector<std::pair<u_lok::TLokRij*, bool>> voorrang;
  bool IsVerbonden() override { return verbonden; }
  bool IsNegeerStopTijden() override { return negeerStop; }
  bool IsVolgensBestemming() override { return volgensBestemming; }
  bool IsGeheelAutomatisch() override { return geheelAutomatisch; }
  bool IsNetwerkActiefGekozen() override { return netwerkActief; }
  int GeefRijdendeTreinen() override { return rijdend; }
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override {
    log.push_back(std::to_string(Categorie) + ":" + Tekst);
  }
  void VoegMeldingToe(const std::string& Tekst) override { meldingen.push_back(Tekst); }
  void ToonMelding(const std::string& Tekst) override { meldingen.push_back(Tekst); }
  void ZetVerhoogdeVoorrang(u_lok::TLokRij* Rij, bool Aan) override { voorrang.emplace_back(Rij, Aan); }
};

// The model's side of the engine, counting the releases of the last block.
class StapModelDiensten : public u_lok::TModelLokDiensten {
 public:
  int laatsteVrijgegeven = 0;
  void VrijgevenLaatsteBlok(u_lok::TLokRij*) override { ++laatsteVrijgegeven; }
};

// The sub-steps record their calls by name; the answers are set per test.
class StapDiensten : public u_lok::TLokDiensten {
 public:
  // Standing still is the step alone here: the cases set expected points
  // only to keep the route data out of the way.
  bool StaatStil(const u_lok::TLokRij& Rij) const override { return Rij.Stap == 0; }
  std::vector<std::string> oproepen;
  bool verwerkMoment = true;
  // Scripted draws (0 when the script ran out) and the ranges asked.
  std::deque<int> trekkingen;
  std::vector<int> bereiken;
  // Stop parameters: kind 0 (drive through) and kind 3 (chance %).
  double doorrijden = 0;
  double stopKans = 0;
  // What the reservation hands out, and the from/to blocks it was asked with.
  std::deque<u_varrdn::TBlok*> reservering;
  std::vector<std::pair<u_varrdn::TBlok*, u_varrdn::TBlok*>> gevraagd;
  u_lok::THandStand* hand = nullptr;
  bool startKlaar = true;

  bool IsVerwerkMoment(u_lok::TLokRij&) override { return verwerkMoment; }
  void VerwerkFunctieSchakelingen(u_lok::TLokRij&) override { oproepen.push_back("functies"); }
  void VerwerkWachttijd(u_lok::TLokRij&) override { oproepen.push_back("wachttijd"); }
  void VerwerkVertrek(u_lok::TLokRij&) override { oproepen.push_back("vertrek"); }
  void VerwerkBezetmeldingen(u_lok::TLokRij&) override { oproepen.push_back("melders"); }
  void BepaalSnelheid(u_lok::TLokRij&) override { oproepen.push_back("snelheid"); }
  void BouwBeperkingen(u_lok::TLokRij& Rij) override {
    oproepen.push_back("beperkingen");
    Rij.BeperkingenLengte = Rij.TreinLengte;
  }
  void KeerRichting(u_lok::TLokRij& Rij) override {
    oproepen.push_back("keren");
    Rij.Vooruit = !Rij.Vooruit;
  }
  void StopLok(u_lok::TLokRij&, int Soort) override { oproepen.push_back("stop" + std::to_string(Soort)); }
  void ZetLicht(u_lok::TLokRij& Rij, bool Aan) override {
    oproepen.push_back(Aan ? "licht aan" : "licht uit");
    Rij.LichtStand = Aan;
  }
  void OpheffenStop(u_lok::TLokRij&) override { oproepen.push_back("opheffen"); }
  void MassothLocOpdracht(u_lok::TLokRij&, bool) override { oproepen.push_back("massoth"); }
  bool IsStartKlaar(u_lok::TLokRij&) override { return startKlaar; }
  u_lok::THandStand* GeefHandStand(u_lok::TLokRij&) override { return hand; }
  int KiesWillekeurig(int Aantal) override {
    bereiken.push_back(Aantal);
    if (trekkingen.empty()) return 0;
    const int waarde = trekkingen.front();
    trekkingen.pop_front();
    return waarde;
  }
  double BepaalStopParameter(u_lok::TLokRij&, u_varrdn::TBlok*, int Soort) override {
    return Soort == 0 ? doorrijden : Soort == 3 ? stopKans : 0;
  }
  // The fixed routes drawn as the destination, by id (their rows are not read).
  std::vector<int32_t> gekozenRoutes;
  void KiesVasteRouteBestemming(u_lok::TLokRij&, u_varfil::TFileDvhe* Route) override {
    gekozenRoutes.push_back(Route ? Route->id : 0);
  }
  u_varrdn::TBlok* ReserveerBlokken(u_lok::TLokRij&, int, u_varrdn::TBlok* Van, u_varrdn::TBlok*, int32_t, bool,
                                    uint8_t, const std::string&, const std::string&, u_varrdn::TBlok* Tot) override {
    oproepen.push_back("reserveer");
    gevraagd.emplace_back(Van, Tot);
    if (reservering.empty()) return nullptr;
    u_varrdn::TBlok* b = reservering.front();
    reservering.pop_front();
    return b;
  }
};

class StapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    u_varia::DigitaalSysteem = 1;
    u_varia::TickNu = 100000;
    u_varia::NetwerkModus = false;
    u_varia::IsWdqDatabase = false;
    u_varia::CommPort = 1;
    u_varia::NoCommPrt = false;
    u_varia::SeinExtra = 0;
    u_varia::MaxRijdendeTreinen = 999;
    u_varia::StatusBalk = 0;
    u_varia::Uitgebreid = false;
    u_varrdn::f_mdi = &mdi_;
    u_varrdn::ZetLokDiensten(&model_);
    u_lok::ZetLokDiensten(&diensten_);
    u_lok::ZetBlokDiensten(&blok_);
    u_lok::ZetCentraleDiensten(&centrale_);
    vanger_ = std::make_unique<platform::BerichtVanger>();
    rij_.GeenAutoStart = false;
    rij_.LokId = 5;
    rij_.KorteNaam = "Arend";
    rij_.BeperkingenLengte = rij_.TreinLengte;
  }
  void TearDown() override {
    // The blocks forget the run record before it goes.
    for (u_varrdn::TBlok* b : mdi_.Blokken) b->VergeetLok(&rij_);
    vanger_.reset();
    u_lok::ZetCentraleDiensten(nullptr);
    u_lok::ZetBlokDiensten(nullptr);
    u_lok::ZetLokDiensten(nullptr);
    u_varrdn::ZetLokDiensten(nullptr);
    u_varrdn::f_mdi = nullptr;
    u_varia::DigitaalSysteem = 0;
    u_varia::NetwerkModus = false;
    u_varia::CommPort = 0;
    u_varia::TickNu = 0;
    u_varia::SeinExtra = 0;
    u_varia::MaxRijdendeTreinen = 999;
    u_varia::StatusBalk = 0;
    u_varia::Uitgebreid = false;
    u_varia::NetwerkServerControle = 0;
  }

  // A block with id 100 + Nummer, owned by the model.
  u_varrdn::TBlok* Blok(int Nummer) {
    return ModelBlok(mdi_, Nummer);
  }
  // The entry data of Naar for trains from Van: points, corrections,
  // short/long entries and the offsets bytes.
  static void RouteData(u_varrdn::TBlok* Van, u_varrdn::TBlok* Naar, const std::string& Punten,
                        const std::string& Correcties, const std::string& KortLang = {},
                        const std::string& Offsets = {}) {
    for (const std::string& regel : {"K" + std::to_string(Van->Id), Punten, Correcties, KortLang, Offsets})
      Naar->Binnenkomsten.push_back(regel);
  }
  // The locomotive automatic in Huidig, come from Vorig.
  void Plaats(u_varrdn::TBlok* Vorig, u_varrdn::TBlok* Huidig) {
    rij_.Automatisch = true;
    rij_.VorigBlok = Vorig;
    rij_.HuidigBlok = Huidig;
  }

  StapMdi mdi_;
  StapModelDiensten model_;
  StapDiensten diensten_;
  PositieBlokDiensten blok_;
  PositieCentrale centrale_;
  std::unique_ptr<platform::BerichtVanger> vanger_;
  u_lok::TLokRij rij_;
};

}  // namespace testhulp
