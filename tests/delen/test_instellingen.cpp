// The settings on their own, with a recording stand-in for the rest of the
// program: values outside their width read as their nearest bound, defaults
// that follow a value read before, values the reading writes to the file and
// reads back on the next reading, and the files a database change opens.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../app/instellinghulp.h"
#include "../app/runhulp.h"
#include "U_basis.h"
#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "tijdelijkemap.h"
#include "u_instellingen.h"
#include "u_varia.h"
#include "veilig.h"

namespace {

namespace vi = u_varia;
using u_instellingen::TInstBuur;
using u_instellingen::TInstellingen;

class InstOmgeving : public u_instellingen::TInstellingenOmgeving {
 public:
  std::vector<std::string> buren;      // the neighbour calls, "<routine> <value>"
  std::vector<std::string> dagBestanden;  // every day-statistics file asked for
  std::string statusTekst[8];
  int testTijd = -1;

  void InstBuur(TInstBuur Wat, int Waarde, const std::string&) override {
    buren.push_back(std::string(u_instellingen::InstBuurNaam(Wat)) + " " + std::to_string(Waarde));
  }
  void SchrijfLog(uint32_t, const std::string&) override {}
  void ToonMelding(const std::string&) override {}
  void ZetMenusAan(bool) override {}
  void StaCommunicatieToe() override {}
  void OpenDagStatistiek(const std::string& Pad) override { dagBestanden.push_back(Pad); }
  void ZetStatusTekst(int Paneel, const std::string& Tekst) override { statusTekst[Paneel] = Tekst; }
  void ZetTestTijd(int Ms) override { testTijd = Ms; }
  bool IsVolledigHerladen() override { return false; }
  void WisVolledigHerladen() override {}
  void MaakStartWindow() override {}
  void VrijStartWindow() override {}
  void ZetInitNaLaden() override {}
  bool InitCommPoorten(bool) override { return true; }
  void HerlaadGegevens(bool) override {}
  void NaHerladen() override {}
  void ZetNormaleCursor() override {}
  void ZetWeergaveBaanoverzicht() override {}
  void ZetWisselInstellingen() override {}
};

class InstellingenDeel : public ::testing::Test {
 protected:
  testhulp::BewaardeVaria bewaard;
  StandaardInstellingen standaard;
  testhulp::TijdelijkeMap gebruiker;
  platform::BerichtVanger vanger;
  InstOmgeving omgeving;
  TInstellingen instellingen{omgeving};

  void SetUp() override {
    platform::ZetGebruikersDataMap(gebruiker.Pad());
    vi::BasisDir = gebruiker.Pad() + "db";
    ASSERT_TRUE(U_basis::MaakMap(vi::BasisDir + "/Baan"));
    vi::DatabaseNaam = "Baan";
    vi::DemoDatabase = false;
    vi::CrashOptie = false;
    vi::IbInLoco = false;
  }
  void TearDown() override {
    vi::IniFile.reset();
    platform::ZetGebruikersDataMap("");
  }
  std::string IniPad() const { return vi::BasisDir + "/Baan/zorv.ini"; }
  // Reads the database's "zorv.ini", holding Tekst when Tekst is given.
  void Lees(const std::string* Tekst = nullptr) {
    if (Tekst) ASSERT_TRUE(platform::SchrijfBestandVeilig(IniPad(), *Tekst));
    vi::IniFile = std::make_unique<platform::TIniFile>(IniPad());
    instellingen.LeesInifile();
  }
  void Lees(const std::string& Tekst) { Lees(&Tekst); }
};

}  // namespace

TEST_F(InstellingenDeel, AValueOutsideTheWidthOfItsSettingReadsAsItsNearestBound) {
  struct Geval {
    const char* regel;
    std::function<int64_t()> gelezen;
    int64_t verwacht;
  };
  const Geval gevallen[] = {
      {"spooktrein=300", [] { return vi::SpookTrein; }, 255},          // byte
      {"spooktrein=-1", [] { return vi::SpookTrein; }, 0},
      {"maxtrein=70000", [] { return vi::MaxTrein; }, 65535},          // word
      {"modelsnel=-200", [] { return vi::ModelSnel; }, -128},          // signed byte
      {"modelsnel=200", [] { return vi::ModelSnel; }, 127},
      {"tooninfo=5", [] { return vi::ToonInfo ? 1 : 0; }, 1},          // Boolean
      // Seconds of an older file: 500 000 ms is more than a word holds.
      {"leerremmen=500", [] { return vi::LeerRemmen; }, 65535},
      {"leerremmen=5", [] { return vi::LeerRemmen; }, 5000},
  };
  for (const Geval& g : gevallen) {
    ASSERT_NO_FATAL_FAILURE(Lees(std::string("[Instellingen]\r\n") + g.regel + "\r\n"));
    EXPECT_EQ(g.gelezen(), g.verwacht) << g.regel;
  }
}

// "digsys" is read first and the defaults of later keys follow it; the
// default of "wisdetall" follows "wisselsvrij" as it was read.
TEST_F(InstellingenDeel, ADefaultFollowsTheValuesReadBeforeIt) {
  struct Geval {
    const char* tekst;
    uint8_t systeem;
    bool wisselLater, wisselsVrij, wisDetAll;
    uint8_t seinMar;
  };
  const Geval gevallen[] = {
      {"", 0, true, false, false, 0},
      {"digsys=3\r\n", 3, false, true, true, 0},
      {"digsys=3\r\nwisselsvrij=0\r\n", 3, false, false, false, 0},
      {"digsys=3\r\nwissellater=1\r\nwisdetall=0\r\n", 3, true, true, false, 0},
      {"digsys=2\r\n", 2, true, false, false, 1},
      {"digsys=2\r\nseinmar=0\r\n", 2, true, false, false, 0},
  };
  for (const Geval& g : gevallen) {
    ASSERT_NO_FATAL_FAILURE(Lees(std::string("[Instellingen]\r\n") + g.tekst));
    SCOPED_TRACE(g.tekst);
    EXPECT_EQ(vi::DigitaalSysteem, g.systeem);
    EXPECT_EQ(vi::WisselLater, g.wisselLater);
    EXPECT_EQ(vi::WisselsVrij, g.wisselsVrij);
    EXPECT_EQ(vi::WisDetAll, g.wisDetAll);
    EXPECT_EQ(vi::SeinMar, g.seinMar);
  }
}

// An older key moves to its present name, and the turnout timing of the kind
// is written while "wisinterval" is not set: the next reading takes both from
// the file, whatever the kind's own keys say by then.
TEST_F(InstellingenDeel, WhatTheReadingWritesIsReadBackTheNextTime) {
  ASSERT_NO_FATAL_FAILURE(Lees("[Instellingen]\r\nmasopsijk=12\r\ninterval=300\r\ninterwacht=40\r\n"));
  EXPECT_EQ(vi::MasOptijk, 12);
  EXPECT_EQ(vi::WisInterval, 300);
  EXPECT_EQ(vi::WisWachtTijd, 40);
  {
    platform::TIniFile ini(IniPad());
    EXPECT_FALSE(ini.ValueExists("Instellingen", "masopsijk"));
    EXPECT_EQ(ini.ReadInteger("Instellingen", "masoptijk", -1), 12);
    EXPECT_EQ(ini.ReadInteger("Instellingen", "wisinterval", -1), 300);
    EXPECT_EQ(ini.ReadInteger("Instellingen", "wiswachttyd", -1), 40);
    ASSERT_TRUE(ini.WriteInteger("Instellingen", "interval", 999));
  }
  vi::MasOptijk = 0;
  ASSERT_NO_FATAL_FAILURE(Lees());
  EXPECT_EQ(vi::MasOptijk, 12);
  EXPECT_EQ(vi::WisInterval, 300);
  EXPECT_EQ(vi::WisWachtTijd, 40);
  // What the rest of the program was handed on the way.
  EXPECT_EQ(omgeving.testTijd, 750);
  EXPECT_EQ(omgeving.statusTekst[2], U_basis::GeefItem(1, vi::DigitaalSystemen));
}

TEST_F(InstellingenDeel, WithoutASettingsFileTheLoopAndTheOverviewGetTheirDefaults) {
  vi::IniFile.reset();
  vi::TestAutom = false;
  instellingen.LeesInifile();
  EXPECT_TRUE(vi::TestAutom);
  EXPECT_EQ(omgeving.buren,
            (std::vector<std::string>{"mw_lory_klein 0", "ZetSpookBediening 0", "Tf_over.ZetZichtbaar 1"}));
}

// The settings file and the day statistics of a valid database open; those
// of an invalid one only close.
TEST_F(InstellingenDeel, OpeningTheFilesOfTheDatabase) {
  vi::DatabaseGeldig = true;
  instellingen.OpenInstellingBestanden();
  ASSERT_TRUE(vi::IniFile);
  EXPECT_EQ(vi::IniFile->FileName(), IniPad());
  EXPECT_EQ(omgeving.dagBestanden, (std::vector<std::string>{"", vi::BasisDir + "/Baan/zorvg.dba"}));
  EXPECT_EQ(omgeving.buren, (std::vector<std::string>{"ToonOpstartStap 0"}));

  vi::DatabaseGeldig = false;
  omgeving.dagBestanden.clear();
  instellingen.OpenInstellingBestanden();
  EXPECT_FALSE(vi::IniFile);
  EXPECT_EQ(omgeving.dagBestanden, (std::vector<std::string>{""}));
}
