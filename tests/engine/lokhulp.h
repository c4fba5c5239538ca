/*
 * Creates a database folder "proef" under map_, opens its tables and puts recording fakes where
 * the engine looks for its model and services. A test derives from LokRijTest, writes a locomotive
 * with NieuweLok and turns it into a run record with Vul or Activeer. What the engine then asks
 * for lands in the vectors and counters of mdi_, diensten_ and blokDiensten_, while centrale_
 * supplies fixed limits. Paths, settings and service pointers are process-wide, so SetUp has to
 * place them before any engine call and TearDown has to take the pointers away again.
 */
#pragma once
// A small open database with a LOKO table, the main window's model face and
// the engine's services replaced by recording fakes, for the run records.
#include <gtest/gtest.h>

#include <QDir>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "berichten.h"
#include "inifile.h"
#include "tijdelijkemap.h"
#include "u_lok.h"
#include "u_lok_blok.h"
#include "u_lok_centrale.h"
#include "u_lok_diensten.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "veilig.h"

namespace testhulp {

class TestMdi : public u_varrdn::TMdiModel {
 public:
  std::vector<std::string> meldingen;
  int gesorteerd = 0;
  std::vector<u_lok::TLokRij*> ververst;
  void ToonMelding(const std::string& Tekst) override { meldingen.push_back(Tekst); }
  void SorteerLokken(u_lok::TLokRij*) override { ++gesorteerd; }
  void VerversLokOverzicht(u_lok::TLokRij* Rij) override { ververst.push_back(Rij); }
};

class TestCentrale : public u_lok::TCentraleDiensten {
 public:
  int stappen = 28;
  int functies = 28;
  int GetStapAant(const std::string&) const override { return stappen; }
  int GetMaxLocFuncties(const std::string&) const override { return functies; }
};

class TestLokDiensten : public u_lok::TLokDiensten {
 public:
  std::vector<bool> automatisch;
  std::vector<std::string> gepland;
  std::vector<int32_t> treintypes;
  int ontkoppeld = 0;
  int bouwBeperkingen = 0;
  int functieStanden = 0;
  int controleerSnelheden = 0;
  // A locomotive id whose restriction rebuild fails with an error.
  int32_t foutBijLok = -1;

  // The call (counted from 1) to ZetAutomatisch that fails with an error.
  size_t automatischFout = 0;

  // The push comes first, so the failing call is recorded too and its ordinal equals the size.
  // With automatischFout = 2 the first call goes on to the base class; the second makes the size 2
  // and throws before the base class runs. At 0 nothing throws, because the size is at least 1 by
  // then.
  void ZetAutomatisch(u_lok::TLokRij& Rij, bool Aan, int Optie, bool Vlag) override {
    automatisch.push_back(Aan);
    if (automatisch.size() == automatischFout) throw std::runtime_error("geen geheugen");
    TLokDiensten::ZetAutomatisch(Rij, Aan, Optie, Vlag);
  }
  void BepaalFunctieStanden(u_lok::TLokRij&) override { ++functieStanden; }
  void ControleerSnelheden(u_lok::TLokRij&) override { ++controleerSnelheden; }
  void ZetTreintype(u_lok::TLokRij&, int32_t TypeId) override { treintypes.push_back(TypeId); }
  void BouwBeperkingen(u_lok::TLokRij& Rij) override {
    // Counted before the throw, so a failed rebuild is included.
    ++bouwBeperkingen;
    if (Rij.LokId == foutBijLok) throw std::runtime_error("beperkingen onleesbaar");
  }
  double stopWaarde = 0;
  std::vector<int> stopSoorten;
  // One answer serves all kinds: stopWaarde comes back whatever Soort is, and stopSoorten keeps
  // the order in which the kinds were asked for.
  double BepaalStopParameter(u_lok::TLokRij&, u_varrdn::TBlok*, int Soort) override {
    stopSoorten.push_back(Soort);
    return stopWaarde;
  }
  // Gives a readable code: 1500 becomes "<1500>", so entries in gepland can be compared as plain
  // text. Its length varies with the number, so it cannot be cut at a fixed width.
  std::string MaakTijdCode(int64_t Ms) override { return "<" + std::to_string(Ms) + ">"; }
  void PlanFunctieSchakeling(u_lok::TLokRij&, const std::string& Opdracht, bool) override {
    gepland.push_back(Opdracht);
  }
  void OntkoppelHandregelaar(u_lok::TLokRij& Rij) override {
    ++ontkoppeld;
    TLokDiensten::OntkoppelHandregelaar(Rij);
  }
};

class TestBlokDiensten : public u_lok::TBlokDiensten {
 public:
  std::vector<u_lok::TLokRij*> vergeten;
  void BezetmeldersVergeetLok(u_lok::TLokRij& Rij) override { vergeten.push_back(&Rij); }
};

// Stand-ins for blocks: only their addresses are used.
struct Blokken {
  alignas(8) char opslag[8] {};
  // Valid indexes are 0 to 7, one byte apart, so different indexes give different pointers.
  // Nothing may read through them, since there is no TBlok at the address.
  u_varrdn::TBlok* operator[](int i) { return reinterpret_cast<u_varrdn::TBlok*>(opslag + i); }
};

class LokRijTest : public ::testing::Test {
 protected:
  void SetUp() override {
    u_varia::BasisDir = map_.Pad() + "databases";
    u_varia::DatabaseNaam = "proef";
    u_varia::DemoDatabase = false;
    u_varia::IniFile.reset();
    u_varia::DigitaalSysteem = 0;
    u_varia::BlokSysteem = false;
    u_varia::AdresUniek = false;
    u_varia::AdresControle = false;
    u_varia::LnControleStap = true;
    u_varia::WisDetAll = false;
    u_varia::MasOptStap = -1;
    u_varia::MasAfrStap = -1;
    u_varia::TelExTime = 5;
    u_varia::DinVersie = 21;
    u_varia::PlaatjesDir = map_.Pad();
    // Map() is built from BasisDir, so that has to be set by now, and the folder must exist before
    // zord.dba can be written into it.
    QDir().mkpath(QString::fromStdString(Map()));
    ASSERT_TRUE(platform::SchrijfBestandVeilig(Map() + "zord.dba", ""));
    vanger_ = std::make_unique<platform::BerichtVanger>();
    u_varfil::LeesAlleFiles();
    u_lok::ZetCentraleDiensten(&centrale_);
    u_lok::ZetLokDiensten(&diensten_);
    u_lok::ZetBlokDiensten(&blokDiensten_);
    u_varrdn::f_mdi = &mdi_;
  }

  void TearDown() override {
    // Run records go first, while f_mdi, the services and the tables are still in place for
    // whatever their release uses. The two groups must not overlap: a record in both mdi_.LokRijen
    // and los_ would be released twice.
    u_lok::VrijgevenLokRijen(mdi_);
    for (u_lok::TLokRij* rij : los_) u_lok::VernietigLokRij(rij);
    u_varrdn::f_mdi = nullptr;
    u_lok::ZetCentraleDiensten(nullptr);
    u_lok::ZetLokDiensten(nullptr);
    u_lok::ZetBlokDiensten(nullptr);
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    u_varia::DigitaalSysteem = 0;
    u_varia::BlokSysteem = false;
    u_varia::AdresUniek = false;
    u_varia::AdresControle = true;
    u_varia::DinVersie = 0;
    u_varia::PlaatjesDir.clear();
  }

  // Ends in a slash so that a file name can follow directly. The folder name repeats DatabaseNaam
  // from SetUp; the two have to change together.
  std::string Map() const { return u_varia::BasisDir + "/proef/"; }

  // A new locomotive in the table, written to the file.
  u_varfil::TFileLoko* NieuweLok(const std::string& naam, uint16_t adres, uint16_t tweede = 0) {
    u_varfil::TFileLoko* r = u_varfil::LeesLoko("");
    EXPECT_NE(r, nullptr);
    r->naam = naam;
    r->kortoms = "  " + naam + "  ";
    r->decodernr = adres;
    // Zero stands for no second address: tweede = 0 leaves the flag false, tweede = 12 sets it and
    // stores 12.
    r->decnrextra = tweede != 0;
    r->DecoderNrExtra = tweede;
    EXPECT_TRUE(u_varfil::SchrijfLoko(r));
    return r;
  }

  // A run record made and filled outside the main window's list (freed by
  // the fixture); null when the filling refused it.
  u_lok::TLokRij* Vul(u_varfil::TFileLoko* loko, const std::vector<u_lok::TLokRij*>* lijst = nullptr) {
    u_lok::TLokRij* rij = u_lok::MaakLokRij();
    EXPECT_NE(rij, nullptr);
    // A refused record is destroyed at once and never reaches los_, so TearDown does not see it
    // again.
    if (!u_lok::LokRijInitData(rij, loko, lijst)) {
      u_lok::VernietigLokRij(rij);
      return nullptr;
    }
    los_.push_back(rij);
    return rij;
  }
  // The same, kept in the main window's list so that later checks see it.
  u_lok::TLokRij* Activeer(u_varfil::TFileLoko* loko) {
    u_lok::TLokRij* rij = u_lok::MaakLokRij();
    if (!u_lok::LokRijInitData(rij, loko)) {
      u_lok::VernietigLokRij(rij);
      return nullptr;
    }
    // From here the list owns the record and VrijgevenLokRijen releases it in TearDown, so it must
    // not go into los_ as well.
    mdi_.LokRijen.push_back(rij);
    return rij;
  }

  TijdelijkeMap map_;
  std::unique_ptr<platform::BerichtVanger> vanger_;
  TestMdi mdi_;
  TestCentrale centrale_;
  TestLokDiensten diensten_;
  TestBlokDiensten blokDiensten_;
  std::vector<u_lok::TLokRij*> los_;
};

}  // namespace testhulp
