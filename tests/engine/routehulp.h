/*
 * Lets tests run engine routines against fakes whose answers they set and whose calls they can
 * inspect. SetUp points the global main window and the global locomotive services at model_ and
 * route_, so what the engine asks lands in these objects; a derived fixture can install its own
 * fakes once this SetUp has run. The overrides store their arguments, count the call or return a
 * field the test has set, while BouwBeperkingen and ZetLicht also go on to the base service. Run
 * records come from Rij and are destroyed in TearDown, before the base fixture's own.
 */
#pragma once
// The run-record fixture with the real train-type, restriction and
// fixed-route routines in place: the main window's face records what the
// routines ask of it and holds real blocks, and the control-step services
// are recording fakes.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lokhulp.h"
#include "u_lok.h"
#include "u_varrdn_blok.h"

namespace testhulp {

class RouteMdi : public TestMdi {
 public:
  std::vector<std::pair<uint32_t, std::string>> log;
  bool nietRijden = false, geheelAutomatisch = false, volgensBestemming = false, naarOpstel = false;
  bool negeerStop = false;
  int treintypeBerichten = 0;
  std::vector<u_varfil::TFileType*> typeLokken;
  std::vector<u_varfil::TFileDvhe*> geregistreerd;
  std::vector<const void*> vergetenBeperkingen;
  std::vector<std::pair<u_lok::TLokRij*, bool>> voorrang;
  // At the default -1 the matching question answers false for ids from 0 up; set an id to get true
  // for exactly that one.
  int32_t lokInBewerking = -1;
  int32_t typeInBewerking = -1;

  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override { log.emplace_back(Categorie, Tekst); }
  bool IsNietRijden() override { return nietRijden; }
  bool IsGeheelAutomatisch() override { return geheelAutomatisch; }
  bool IsVolgensBestemming() override { return volgensBestemming; }
  bool IsNaarOpstelblokken() override { return naarOpstel; }
  bool IsNegeerStopTijden() override { return negeerStop; }
  void PostTreintypeGewijzigd() override { ++treintypeBerichten; }
  void BijwerkenTreintypeLokken(u_varfil::TFileType* Type) override { typeLokken.push_back(Type); }
  void RegistreerVasteRoute(u_varfil::TFileDvhe* Route) override { geregistreerd.push_back(Route); }
  void VergeetRouteBeperking(const void* Beperking) override { vergetenBeperkingen.push_back(Beperking); }
  void ZetVerhoogdeVoorrang(u_lok::TLokRij* Rij, bool Aan) override { voorrang.emplace_back(Rij, Aan); }
  bool LokInBewerking(int32_t LokId) override { return LokId == lokInBewerking; }
  bool TypeInBewerking(int32_t TypeId) override { return TypeId == typeInBewerking; }

  // A block of the model (owned by the model).
  u_varrdn::TBlok* Blok(int32_t Id, uint16_t Nummer = 0) {
    // Blokken holds the bare pointer, so a test must not delete a block that is still listed
    // there. A Nummer of 0 means the low 16 bits of Id: Blok(12) gets number 12, Blok(12, 40) gets
    // 40.
    auto* b = new u_varrdn::TBlok;
    b->Id = Id;
    b->Nummer = Nummer != 0 ? Nummer : static_cast<uint16_t>(Id);
    Blokken.push_back(b);
    return b;
  }
};

class RouteDiensten : public u_lok::TLokDiensten {
 public:
  int bouwBeperkingen = 0;
  int dienstregelingenGeschreven = 0;
  std::vector<std::pair<int, bool>> gelezen;        // LeesVasteTreinroute
  std::vector<u_varfil::TFileDvhe*> gekozen;        // KiesVasteRouteBestemming
  // The destination a chosen route gives, by route id (none: no destination).
  std::map<int32_t, u_varrdn::TBlok*> bestemmingen;
  std::vector<int> treindata;
  int stopOpgeheven = 0;
  int lichtGezet = 0;
  int keuze = 0;
  bool magKeren = true;
  std::vector<std::unique_ptr<u_lok::TDvreActie>> stapActies;

  void BouwBeperkingen(u_lok::TLokRij& Rij) override {
    // Counted and then really run, so a test can check both the number of calls and what the base
    // service did to Rij.
    ++bouwBeperkingen;
    u_lok::TLokDiensten::BouwBeperkingen(Rij);
  }
  void SchrijfDienstregelingen(u_lok::TLokRij&) override { ++dienstregelingenGeschreven; }
  void LeesVasteTreinroute(u_lok::TLokRij&, int Modus, bool Herladen) override { gelezen.emplace_back(Modus, Herladen); }
  void KiesVasteRouteBestemming(u_lok::TLokRij& Rij, u_varfil::TFileDvhe* Route) override {
    gekozen.push_back(Route);
    // A route id without an entry leaves NaarBlok as it was; it is not cleared.
    auto it = bestemmingen.find(Route->id);
    if (it != bestemmingen.end()) Rij.NaarBlok = it->second;
  }
  void BewaarTreinInBlok(u_lok::TLokRij&, int Modus) override { treindata.push_back(Modus); }
  void OpheffenStop(u_lok::TLokRij&) override { ++stopOpgeheven; }
  void ZetLicht(u_lok::TLokRij& Rij, bool Aan) override {
    ++lichtGezet;
    u_lok::TLokDiensten::ZetLicht(Rij, Aan);
  }
  // The modulo keeps the draw below Aantal: keuze 5 with Aantal 3 gives 2. Aantal must not be 0.
  int KiesWillekeurig(int Aantal) override { return keuze % Aantal; }
  bool MagKeren(u_lok::TLokRij&, u_varrdn::TBlok*) override { return magKeren; }
  const std::vector<std::unique_ptr<u_lok::TDvreActie>>* GeefStapActies(u_lok::TLokRij&,
                                                                        const u_varfil::TFileDvre&) override {
    // The same list answers for whatever step is asked. It stays owned here, and the pointer is
    // not null even when the list is empty.
    return &stapActies;
  }
};

class RouteTest : public LokRijTest {
 protected:
  void SetUp() override {
    LokRijTest::SetUp();
    // Set after the base SetUp, so that these two are the ones in force when the test body starts.
    u_varrdn::f_mdi = &model_;
    u_lok::ZetLokDiensten(&route_);
    u_varia::Rangeer = 0;
    u_varia::MasOptijk = -1;
    u_varia::MasAfRijk = -1;
    u_varia::SnelSchaal = 87;
    u_varia::Uitgebreid = false;
    u_varia::IsWdqDatabase = false;
    u_varia::VarMinSnel = 0;
    u_lok::VergeetVasteRoutes();
  }
  void TearDown() override {
    // The records go while model_ and route_ still exist and before the base fixture tears down.
    for (u_lok::TLokRij* rij : eigen_) u_lok::VernietigLokRij(rij);
    eigen_.clear();
    u_lok::VergeetVasteRoutes();
    LokRijTest::TearDown();
  }

  // A bare run record of locomotive LokId (freed by the fixture).
  u_lok::TLokRij* Rij(int32_t LokId = 1) {
    u_lok::TLokRij* rij = u_lok::MaakLokRij();
    rij->LokId = LokId;
    // From here on TearDown destroys the record, so a test must not destroy it itself.
    eigen_.push_back(rij);
    return rij;
  }

  u_varfil::TFileType* Type(uint16_t Min, uint16_t Gem, uint16_t Max, const std::string& Routes = {}) {
    u_varfil::TFileType* t = u_varfil::LeesType("");
    t->minsnlhd = Min;
    t->gemsnlhd = Gem;
    t->maxsnlhd = Max;
    t->drgl = Routes;
    // The fields are filled before the write. A failed write marks the test as failed but does not
    // stop it, and the record is still returned.
    EXPECT_TRUE(u_varfil::SchrijfType(t));
    return t;
  }

  u_varfil::TFileDrgl* Route(const std::string& Soort) {
    // Unlike Type, this only fills the record and does not write it.
    u_varfil::TFileDrgl* r = u_varfil::LeesDrgl("");
    r->soort = Soort;
    return r;
  }

  u_varfil::TFileAclo* Actie(bool Waarde) {
    u_varfil::TFileAclo* a = u_varfil::LeesAclo("");
    a->waarde = Waarde;
    return a;
  }

  RouteMdi model_;
  RouteDiensten route_;
  std::vector<u_lok::TLokRij*> eigen_;
};

}  // namespace testhulp
