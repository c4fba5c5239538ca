// The ECoS synchronisation window against the ECoS fake on a loopback port:
// matching by id and address, the differences-only view, the ignore list,
// the buttons, copying both ways, deleting the station's unmatched locos, a
// station that stays silent, a loco list that comes during a wait, and the
// window closed or freed while it waits.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <algorithm>
#include <functional>
#include <memory>

#include "ToviComm.h"
#include "berichten.h"
#include "inifile.h"
#include "mdihulp.h"
#include "nepecos.h"
#include "tijdelijkemap.h"
#include "u_f_ecsy.h"
#include "u_lok_stap.h"
#include "u_prcfil.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "veilig.h"

namespace {

using u_f_ecsy::Tf_ecsy;

// The window with the main window's side recorded.
class ProefEcsy : public Tf_ecsy {
 public:
  using Tf_ecsy::Tf_ecsy;
  std::vector<int32_t> bijgewerkt;  // run records brought up to date (loco ids)
  int stuurstanden = 0, handregelaars = 0, koppelen = 0;

 protected:
  void WerkLokRijBij(u_varfil::TFileLoko* r) override { bijgewerkt.push_back(r->id); }
  u_lok::TLokRij* ZoekLokRij(int32_t) override { return nullptr; }
  void VulStuurstanden() override { ++stuurstanden; }
  void VulHandregelaars() override { ++handregelaars; }
  void ZetEcosKoppelen() override { ++koppelen; }
};

class EcosSync : public ::testing::Test {
 protected:
  testhulp::TijdelijkeMap map;
  platform::BerichtVanger vanger;
  stationtest::TNepEcos station;
  std::unique_ptr<ToviComm::TToviCom> com;
  std::unique_ptr<ProefEcsy> venster;
  std::string basisDir = u_varia::BasisDir, databaseNaam = u_varia::DatabaseNaam;
  uint32_t klok = 1000;  // the test clock of the tests that set it

  void SetUp() override {
    u_varia::BasisDir = map.Pad() + "databases";
    u_varia::DatabaseNaam = "proef";
    u_varia::EcosActieveLocs = false;
    u_varia::EcosTypeId = -1;
    const std::string m = u_varia::BasisDir + "/proef/";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m)));
    u_varia::IniFile = std::make_unique<platform::TIniFile>(m + "zorv.ini");
    ASSERT_NO_FATAL_FAILURE(LeegDatabase());
  }
  // An empty main file, read.
  static void LeegDatabase() {
    u_varfil::SluitAlleFiles();
    ASSERT_TRUE(platform::SchrijfBestandVeilig(u_varia::BasisDir + "/proef/zord.dba", ""));
    u_varfil::LeesAlleFiles();
  }
  void TearDown() override {
    venster.reset();
    if (com) com->SluitVerbinding();
    com.reset();
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    u_varia::BasisDir = basisDir;
    u_varia::DatabaseNaam = databaseNaam;
    u_varia::EcosActieveLocs = false;
    u_varia::EcosTypeId = -1;
    u_tick::ZetSysteemTeller({});
  }

  // Runs the event loop and the send queue until the condition holds or
  // the deadline (real time) passed.
  bool Pomp(const std::function<bool()>& klaar, int maxMs = 5000) {
    const auto tot = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!klaar()) {
      if (std::chrono::steady_clock::now() >= tot) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      try {
        com->EcosVerwerkZendrij("");
      } catch (const platform::EVerbindingsFout&) {
      }
    }
    return true;
  }
  // The component connected to the fake, its start-up done.
  void Verbind() {
    com = std::make_unique<ToviComm::TToviCom>();
    com->SetDigitaalSysteem(11);
    com->EcosZetHost("127.0.0.1");
    com->EcosZetPoort(station.Poort());
    com->OpenVerbinding();
    ASSERT_TRUE(com->IsVerbonden());
    ASSERT_TRUE(com->InitSysteem());
    ASSERT_TRUE(Pomp([this] { return com->EcosOptiesAan() && !com->EcosIsBezig(); }));
  }
  void Maak() { venster = std::make_unique<ProefEcsy>(nullptr, nullptr, com.get()); }

  static u_varfil::TFileLoko* Lok(const std::string& kort, uint16_t adres, int32_t ecosid,
                                  const std::string& formaat = "DCC28") {
    u_varfil::TFileLoko* r = u_varfil::LeesLoko("");
    r->naam = kort;
    r->kortoms = kort;
    r->decodernr = adres;
    r->ecosid = ecosid;
    r->stapid = formaat;
    EXPECT_TRUE(u_varfil::SchrijfLoko(r));
    return r;
  }
  static u_varfil::TFileHand* Hand(const std::string& naam, uint16_t adres, int32_t ecosid, uint8_t soort,
                                   const std::string& formaat = "DCC28") {
    u_varfil::TFileHand* h = u_varfil::LeesHand("");
    h->omschrijving = naam;
    h->adres = adres;
    h->ecosid = ecosid;
    h->handtype = soort;
    h->stapid = formaat;
    EXPECT_TRUE(u_varfil::SchrijfHand(h));
    return h;
  }
  static u_varfil::TFileType* Type(const std::string& naam) {
    u_varfil::TFileType* t = u_varfil::LeesType("");
    t->omschrijving = naam;
    EXPECT_TRUE(u_varfil::SchrijfType(t));
    return t;
  }

  // The list's texts.
  static std::vector<std::string> Teksten(QListWidget* l) {
    std::vector<std::string> r;
    for (int i = 0; i < l->count(); ++i) r.push_back(l->item(i)->text().toStdString());
    return r;
  }
  static std::vector<std::string> Gesorteerd(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  static int Rij(QListWidget* l, const std::string& begin) {
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->text().toStdString().rfind(begin, 0) == 0) return i;
    return -1;
  }
  void KlikLinks(const std::string& begin) {
    Tf_ecsy::KiesRij(venster->lst_zorvalen, Rij(venster->lst_zorvalen, begin));
    venster->lst_zorvalenClick();
  }
  void KlikRechts(const std::string& begin) {
    Tf_ecsy::KiesRij(venster->lst_digitaal, Rij(venster->lst_digitaal, begin));
    venster->lst_digitaalClick();
  }
  static int Tel(const std::string& begin, const std::vector<std::string>& lijst) {
    int n = 0;
    for (const std::string& s : lijst) n += s.rfind(begin, 0) == 0;
    return n;
  }
};

// ---- Matching and the view ----

TEST_F(EcosSync, AnEntryMatchesOnlyTheStationLocoWithItsIdAndItsAddress) {
  struct Geval {
    const char* naam;
    int stationAdres;
    bool gekoppeld;
  };
  const Geval gevallen[] = {{"same id, same address", 3, true}, {"same id, other address", 4, false}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    stationtest::TNepEcos s;
    s.VoegLocToe(1000, "Andere", 7);
    s.VoegLocToe(1005, "BR 01", g.stationAdres);
    ASSERT_NO_FATAL_FAILURE(LeegDatabase());
    Lok("BR 01", 3, 1005);
    com = std::make_unique<ToviComm::TToviCom>();
    com->SetDigitaalSysteem(11);
    com->EcosZetHost("127.0.0.1");
    com->EcosZetPoort(s.Poort());
    com->OpenVerbinding();
    ASSERT_TRUE(com->InitSysteem());
    ASSERT_TRUE(Pomp([this] { return com->EcosOptiesAan() && !com->EcosIsBezig(); }));
    Maak();
    venster->chk_autokoppel->setChecked(true);
    venster->Vergelijk();
    ASSERT_EQ(venster->lst_digitaal->count(), 2);

    // From the left: the match is selected on the right, or nothing.
    KlikLinks("1005: BR 01");
    EXPECT_EQ(venster->lst_digitaal->currentRow(), g.gekoppeld ? Rij(venster->lst_digitaal, "1005:") : -1);
    EXPECT_EQ(venster->edt_ecos_ecosid->text().toStdString(), g.gekoppeld ? "1005" : "?");
    // From the right the same.
    KlikRechts("1005:");
    EXPECT_EQ(venster->lst_zorvalen->currentRow(), g.gekoppeld ? 0 : -1);
    // Differences only: a matched pair leaves both lists.
    venster->chk_toonalleenverschillen->setChecked(true);
    venster->Vergelijk();
    EXPECT_EQ(venster->lst_zorvalen->count(), g.gekoppeld ? 0 : 1);
    EXPECT_EQ(Rij(venster->lst_digitaal, "1005:") >= 0, !g.gekoppeld);
    venster.reset();
    com->SluitVerbinding();
    com.reset();
  }
}

TEST_F(EcosSync, DifferencesOnlyComparesTheShownFieldsAndHidesIgnoredAddresses) {
  station.VoegLocToe(1000, "Baureihe 218 Die", 3);      // the first 16 of a longer name
  station.VoegLocToe(1001, "V 100", 4, "MM14");          // format differs
  station.VoegLocToe(1002, "Regelaar", 9, "MM14");       // a controller: its format is not compared
  station.VoegLocToe(1003, "Vreemd", 12);                // unmatched, ignored
  station.VoegLocToe(1004, "Ander", 13);                 // unmatched
  Lok("Baureihe 218 Diesel", 3, 1000);
  Lok("V 100", 4, 1001, "DCC28");
  Hand("Regelaar", 9, 1002, u_lok::kHandDigitaal, "DCC28");
  Hand("Kaart", 10, 0, u_lok::kHandHccm);
  u_varfil::TFileLoko* tweede = Lok("BR 52", 5, 0);
  tweede->decnrextra = true;
  tweede->DecoderNrExtra = 6;
  ASSERT_TRUE(u_varfil::SchrijfLoko(tweede));
  ASSERT_TRUE(u_varia::IniFile->WriteString("ecos", "adresnegeer", "12"));
  ASSERT_NO_FATAL_FAILURE(Verbind());
  Maak();
  venster->Vergelijk();

  // Everything is listed; the HCCM controller never.
  EXPECT_EQ(Gesorteerd(Teksten(venster->lst_zorvalen)),
            Gesorteerd({"1000: Baureihe 218 Diesel", "1001: V 100", "0: BR 52", "0: 4 functies/5", "1002: Regelaar"}));
  EXPECT_EQ(venster->lst_digitaal->count(), 5);
  // The shown name is cut to 16 characters; a second decoder shows its part.
  KlikLinks("1000:");
  EXPECT_EQ(venster->edt_zorv_naam->text().toStdString(), "Baureihe 218 Die");
  EXPECT_EQ(venster->edt_zorv_soort->text().toStdString(), "Locomotief");
  KlikLinks("0: 4 functies/5");
  EXPECT_EQ(venster->edt_zorv_naam->text().toStdString(), "4 functies/5");
  EXPECT_EQ(venster->edt_zorv_adres->text().toStdString(), "6");
  KlikLinks("1002:");
  EXPECT_EQ(venster->edt_zorv_soort->text().toStdString(), "Handregelaar");

  venster->chk_toonalleenverschillen->setChecked(true);
  venster->Vergelijk();
  EXPECT_EQ(Gesorteerd(Teksten(venster->lst_zorvalen)), Gesorteerd({"1001: V 100", "0: BR 52", "0: 4 functies/5"}));
  EXPECT_EQ(Teksten(venster->lst_digitaal), (std::vector<std::string>{"1001: V 100", "1004: Ander"}));
  // Nothing is selected afterwards and the panels show "?".
  EXPECT_EQ(venster->lst_zorvalen->currentRow(), -1);
  EXPECT_EQ(venster->edt_zorv_naam->text().toStdString(), "?");
  EXPECT_EQ(venster->edt_ecos_naam->text().toStdString(), "?");
  EXPECT_FALSE(venster->Koppelen);
}

TEST_F(EcosSync, TheIgnoreListIsReadAddedToClearedAndWrittenBack) {
  station.VoegLocToe(1000, "A", 3);
  station.VoegLocToe(1001, "B", 4);
  ASSERT_NO_FATAL_FAILURE(Verbind());
  Maak();
  EXPECT_FALSE(venster->but_cleanlijst->isEnabled());
  venster->Vergelijk();
  KlikRechts("1001:");
  ASSERT_TRUE(venster->but_negeeradres->isEnabled());
  venster->but_negeeradresClick();
  KlikRechts("1001:");
  venster->but_negeeradresClick();  // already there: not twice
  EXPECT_EQ(venster->NegeerLijst, (std::vector<std::string>{"4"}));
  EXPECT_TRUE(venster->but_cleanlijst->isEnabled());
  venster.reset();
  EXPECT_EQ(u_varia::IniFile->ReadString("ecos", "adresnegeer", "-"), "4");

  // The next window starts with it; emptied, the key goes.
  Maak();
  EXPECT_EQ(venster->NegeerLijst, (std::vector<std::string>{"4"}));
  EXPECT_TRUE(venster->but_cleanlijst->isEnabled());
  venster->but_cleanlijstClick();
  EXPECT_FALSE(venster->but_cleanlijst->isEnabled());
  venster.reset();
  EXPECT_FALSE(u_varia::IniFile->ValueExists("ecos", "adresnegeer"));

  // Keeping only active locos in the station: the list is not read, and
  // the stored one stays as it is.
  ASSERT_TRUE(u_varia::IniFile->WriteString("ecos", "adresnegeer", "7,8"));
  u_varia::EcosActieveLocs = true;
  Maak();
  EXPECT_TRUE(venster->NegeerLijst.empty());
  venster.reset();
  EXPECT_EQ(u_varia::IniFile->ReadString("ecos", "adresnegeer", "-"), "7,8");
}

TEST_F(EcosSync, TheButtonsFollowTheSelectionAndMfxKeepsSyncToTheStationOff) {
  station.VoegLocToe(1000, "Dcc", 3);
  station.VoegLocToe(1001, "Mfx", 4, "MFX");
  Lok("Dcc", 3, 1000);
  Lok("Mfx", 4, 1001);
  ASSERT_NO_FATAL_FAILURE(Verbind());
  Maak();
  venster->chk_autokoppel->setChecked(true);
  venster->Vergelijk();
  struct Geval {
    const char* links;
    const char* rechts;
    bool plusNaar, plusVan, isNaar, isVan, negeer;
  };
  const Geval gevallen[] = {
      {"1000:", nullptr, true, false, false, false, false},
      {nullptr, "1000:", false, true, false, false, true},
      {"1000:", "1000:", false, false, true, true, false},
      {"1001:", "1001:", false, false, false, true, false},  // MFX: "= >" off, "< =" on
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::string(g.links ? g.links : "-") + " " + (g.rechts ? g.rechts : "-"));
    Tf_ecsy::KiesRij(venster->lst_zorvalen, g.links ? Rij(venster->lst_zorvalen, g.links) : -1);
    Tf_ecsy::KiesRij(venster->lst_digitaal, g.rechts ? Rij(venster->lst_digitaal, g.rechts) : -1);
    venster->ZetKnoppen();
    EXPECT_EQ(venster->but_zorvtoecosadd->isEnabled(), g.plusNaar);
    EXPECT_EQ(venster->but_ecostozorvadd->isEnabled(), g.plusVan);
    EXPECT_EQ(venster->but_zorvtoecossync->isEnabled(), g.isNaar);
    EXPECT_EQ(venster->but_ecostozorvsync->isEnabled(), g.isVan);
    EXPECT_EQ(venster->but_negeeradres->isEnabled(), g.negeer);
    EXPECT_TRUE(venster->but_alltoecos->isEnabled());
    EXPECT_TRUE(venster->but_ecosdel->isEnabled());
  }
  // Automatic matching off: both selections go.
  venster->chk_autokoppel->setChecked(false);
  venster->chk_autokoppelClick();
  EXPECT_EQ(venster->lst_zorvalen->currentRow(), -1);
  EXPECT_EQ(venster->lst_digitaal->currentRow(), -1);
}

// ---- Copying ----

TEST_F(EcosSync, SingleActionsCopyEitherWay) {
  station.VoegLocToe(1000, "BR 01 nieuw", 3, "MM14");
  station.VoegLocToe(1001, "Los", 8);
  u_varfil::TFileLoko* br = Lok("BR 01", 3, 1000);
  u_varfil::TFileLoko* nieuw = Lok("E 44", 11, 0);
  nieuw->actief = false;
  ASSERT_TRUE(u_varfil::SchrijfLoko(nieuw));
  const int32_t brId = br->id, nieuwId = nieuw->id;
  const int32_t typeId = Type("Goederen")->id;
  ASSERT_NO_FATAL_FAILURE(Verbind());
  Maak();
  venster->FormShow();
  venster->chk_autokoppel->setChecked(true);

  // "+ >": the new loco is made in the station; its number comes back.
  KlikLinks("0: E 44");
  ASSERT_TRUE(venster->but_zorvtoecosadd->isEnabled());
  venster->but_zorvtoecosaddClick();
  ASSERT_TRUE(Pomp([&] { return u_varfil::LijstLoko->Records(u_varfil::ZoekIndex(nieuwId, u_varfil::LijstLoko.get()))
                                    ->ecosid == 0 && station.Aantal("create(10") == 1; }));
  EXPECT_EQ(station.Locs[1002].Naam, "E 44");
  EXPECT_EQ(station.Locs[1002].Adres, 11);
  EXPECT_TRUE(u_varfil::LijstLoko->Records(u_varfil::ZoekIndex(nieuwId, u_varfil::LijstLoko.get()))->actief);
  EXPECT_EQ(venster->bijgewerkt, std::vector<int32_t>{nieuwId});
  EXPECT_GE(Rij(venster->lst_digitaal, "1002: E 44"), 0);

  // "< =": the program takes name, format and address of the station loco.
  KlikLinks("1000: BR 01");
  ASSERT_TRUE(venster->but_ecostozorvsync->isEnabled());
  venster->but_ecostozorvsyncClick();
  u_varfil::TFileLoko* na = u_varfil::LijstLoko->Records(u_varfil::ZoekIndex(brId, u_varfil::LijstLoko.get()));
  EXPECT_EQ(na->kortoms, "BR 01 nieuw");
  EXPECT_EQ(na->stapid, "MM14");
  EXPECT_EQ(na->ecosid, 1000);

  // "= >": the station takes the program's name.
  na->kortoms = "BR 01 oud";
  KlikLinks("1000:");
  ASSERT_TRUE(venster->but_zorvtoecossync->isEnabled());
  venster->but_zorvtoecossyncClick();
  ASSERT_TRUE(Pomp([&] { return station.Locs[1000].Naam == "BR 01 oud"; }));

  // "< +" asks for a train type first, then makes a new loco.
  venster->chk_autokoppel->setChecked(false);
  KlikLinks("none");
  KlikRechts("1001: Los");
  const int voor = u_varfil::LijstLoko->Count();
  venster->cmb_treintype->setCurrentIndex(-1);
  venster->but_ecostozorvaddClick();
  EXPECT_TRUE(vanger.Bevat("eerst nog kiezen welk treintype"));
  EXPECT_EQ(u_varfil::LijstLoko->Count(), voor);
  venster->cmb_treintype->setCurrentIndex(0);
  venster->chk_elektrisch->setChecked(true);
  KlikRechts("1001: Los");
  venster->but_ecostozorvaddClick();
  ASSERT_EQ(u_varfil::LijstLoko->Count(), voor + 1);
  const u_varfil::TFileLoko* los = nullptr;
  for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i)
    if (u_varfil::LijstLoko->Records(i)->ecosid == 1001) los = u_varfil::LijstLoko->Records(i);
  ASSERT_NE(los, nullptr);
  EXPECT_EQ(los->naam, "Los");
  EXPECT_EQ(los->decodernr, 8);
  EXPECT_EQ(los->TypeID, typeId);
  EXPECT_TRUE(los->elektrisch);
  EXPECT_TRUE(los->actief);
}

TEST_F(EcosSync, TheStationsUnmatchedLocosAreDeletedButNotIgnoredOnes) {
  station.VoegLocToe(1000, "Gekoppeld", 3);
  station.VoegLocToe(1001, "Los", 4);
  station.VoegLocToe(1002, "Genegeerd", 5);
  station.VoegLocToe(1003, "Ook los", 6);
  Lok("Gekoppeld", 3, 1000);
  ASSERT_TRUE(u_varia::IniFile->WriteString("ecos", "adresnegeer", "5"));
  ASSERT_NO_FATAL_FAILURE(Verbind());
  Maak();
  venster->Vergelijk();
  ASSERT_TRUE(venster->but_ecosdel->isEnabled());
  venster->but_ecosdelClick();
  Pomp([&] { return station.Locs.size() == 2; }, 3000);
  EXPECT_EQ(station.Locs.count(1000), 1u);
  EXPECT_EQ(station.Locs.count(1002), 1u);
  EXPECT_EQ(station.Locs.size(), 2u);
  // The comparison at the end shows what the station now holds.
  EXPECT_EQ(Teksten(venster->lst_digitaal), (std::vector<std::string>{"1000: Gekoppeld", "1002: Genegeerd"}));
  EXPECT_FALSE(venster->Koppelen);
}

TEST_F(EcosSync, AllUnmatchedEntriesGoToTheStationAndAllStationLocosComeIn) {
  station.VoegLocToe(1000, "Bekend", 3);
  station.VoegLocToe(1001, "Nieuw", 4);
  Lok("Bekend", 3, 1000);
  Lok("Eigen", 7, 0);
  Type("Reizigers");
  ASSERT_NO_FATAL_FAILURE(Verbind());
  Maak();
  venster->FormShow();
  venster->chk_autokoppel->setChecked(true);

  // "+ >>": the matched one is updated in place, the other made.
  venster->but_alltoecosClick();
  EXPECT_EQ(station.Aantal("create(10"), 1);
  EXPECT_EQ(station.Locs.size(), 3u);
  EXPECT_EQ(venster->koppelen, 1);
  EXPECT_EQ(venster->bijgewerkt.size(), 2u);

  // "<< +" without a train type: the error, nothing made.
  venster->cmb_treintype->setCurrentIndex(-1);
  const int voor = u_varfil::LijstLoko->Count();
  venster->but_alltozorvClick();
  EXPECT_TRUE(vanger.Bevat("Er is nog geen default treintype geselecteerd!"));
  EXPECT_EQ(u_varfil::LijstLoko->Count(), voor);
  // With one: every station loco without a partner becomes a loco (the
  // one "+ >>" made too: its number reaches the program through the main
  // window's coupling, left out here); the matched one is updated.
  venster->cmb_treintype->setCurrentIndex(0);
  venster->but_alltozorvClick();
  EXPECT_EQ(u_varfil::LijstLoko->Count(), voor + 2);
  std::vector<std::string> namen;
  for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i) {
    const u_varfil::TFileLoko* r = u_varfil::LijstLoko->Records(i);
    namen.push_back(std::to_string(r->ecosid) + " " + r->kortoms);
  }
  EXPECT_EQ(Gesorteerd(namen), Gesorteerd({"0 Eigen", "1000 Bekend", "1001 Nieuw", "1002 Eigen"}));
}

// ---- A station that does not answer, lists during a wait, closing ----

TEST_F(EcosSync, ASilentStationEndsEveryWaitWithAMessage) {
  station.VoegLocToe(1000, "A", 3);
  for (int i = 0; i < 40; ++i) Lok("Lok " + std::to_string(i), static_cast<uint16_t>(100 + i), 0);
  ASSERT_NO_FATAL_FAILURE(Verbind());
  // From here the station is silent; test time moves 5 ms a reading.
  station.Stil = true;
  u_tick::ZetSysteemTeller([this] { return klok += 5; });
  Maak();
  const int64_t begin = u_tick::GeefTickCount();
  venster->Vergelijk();
  EXPECT_TRUE(vanger.Bevat(u_f_ecsy::kEcsyGeenLijst));
  // The loco the component already had is compared.
  EXPECT_EQ(Teksten(venster->lst_digitaal), std::vector<std::string>{"1000: A"});
  EXPECT_LT(u_tick::GeefTickCount() - begin, 10000);

  // A whole-list action with a long queue: bounded, not queue x 500 ms.
  vanger.berichten.clear();
  const int64_t actie = u_tick::GeefTickCount();
  venster->but_alltoecosClick();
  const int64_t duur = u_tick::GeefTickCount() - actie;
  EXPECT_LT(duur, 12000);  // 40 commands at 500 ms would be 20 s
  EXPECT_GT(com->EcosZendrij.size(), 10u);  // what was not sent stays queued for the run
  EXPECT_EQ(Tel(u_f_ecsy::kEcsyGeenLijst, [&] {
              std::vector<std::string> t;
              for (const auto& b : vanger.berichten) t.push_back(b.tekst);
              return t;
            }()),
            1);
  EXPECT_EQ(venster->lst_zorvalen->count(), 40);
}

TEST_F(EcosSync, ALocoListArrivingDuringAWaitIsTheOneCompared) {
  station.VoegLocToe(1000, "A", 3);
  station.VoegLocToe(1001, "B", 4);
  ASSERT_NO_FATAL_FAILURE(Verbind());
  Maak();
  // The list is held; during the wait the station drops B, gains C and
  // answers: the component frees B's record while the window waits.
  station.LijstUitstellen = true;
  int rondes = 0;
  venster->OnWachten = [&] {
    if (++rondes != 3) return;
    station.Locs.erase(1001);
    station.VoegLocToe(1002, "C", 5);
    station.StuurUitgesteld();
  };
  venster->Vergelijk();
  EXPECT_FALSE(vanger.Bevat(u_f_ecsy::kEcsyGeenLijst));
  EXPECT_EQ(Teksten(venster->lst_digitaal), (std::vector<std::string>{"1000: A", "1002: C"}));
  EXPECT_EQ(com->EcosZoekLocOpId(1001, false), nullptr);

  // A list that frees a shown station loco outside any wait: its entry
  // still shows what it showed, and acting on it makes nothing.
  venster->OnWachten = nullptr;
  Type("Reizigers");
  u_prcfil::VulTreintypes(venster->cmb_treintype);
  venster->cmb_treintype->setCurrentIndex(0);
  station.Locs.erase(1002);
  station.Event(10, {"10 msg[LIST_CHANGED]"});
  ASSERT_TRUE(Pomp([&] { return com->EcosZoekLocOpId(1002, false) == nullptr; }));
  ASSERT_GE(Rij(venster->lst_digitaal, "1002: C"), 0);
  KlikRechts("1002: C");
  EXPECT_EQ(venster->edt_ecos_naam->text().toStdString(), "C");
  EXPECT_EQ(venster->edt_ecos_adres->text().toStdString(), "5");
  const int voor = u_varfil::LijstLoko->Count();
  venster->but_ecostozorvaddClick();
  EXPECT_EQ(u_varfil::LijstLoko->Count(), voor);
  // The comparison after the action shows the station as it is.
  EXPECT_EQ(Teksten(venster->lst_digitaal), std::vector<std::string>{"1000: A"});
}

TEST_F(EcosSync, ClosingOrFreeingTheWindowDuringAWaitEndsTheAction) {
  for (bool vrijgeven : {false, true}) {
    SCOPED_TRACE(vrijgeven ? "freed" : "closed");
    stationtest::TNepEcos s;
    for (int i = 0; i < 6; ++i) s.VoegLocToe(static_cast<uint16_t>(1000 + i), "Los", 10 + i);
    com = std::make_unique<ToviComm::TToviCom>();
    com->SetDigitaalSysteem(11);
    com->EcosZetHost("127.0.0.1");
    com->EcosZetPoort(s.Poort());
    com->OpenVerbinding();
    ASSERT_TRUE(com->InitSysteem());
    ASSERT_TRUE(Pomp([this] { return com->EcosOptiesAan() && !com->EcosIsBezig(); }));
    Maak();
    venster->Vergelijk();
    ASSERT_EQ(venster->lst_digitaal->count(), 6);
    int rondes = 0;
    ProefEcsy* w = venster.get();
    venster->OnWachten = [&] {
      if (++rondes != 2) return;
      if (vrijgeven)
        QTimer::singleShot(0, [&] { venster.reset(); });
      else
        w->done(QDialog::Rejected);
    };
    w->but_ecosdelClick();
    // The action stopped after the first entry or so, not all six deleted.
    Pomp([&] { return !com->EcosIsBezig(); }, 3000);
    EXPECT_EQ(venster == nullptr, vrijgeven);
    EXPECT_LT(s.Aantal("delete("), 6);
    venster.reset();
    com->SluitVerbinding();
    com.reset();
  }
}

}  // namespace

namespace {

// ---- The menu command ----

TEST(EcosSyncMenu, TheWindowShowsModallyWithModaalOpenSetAndTheFlagGoesAfterwards) {
  StandaardInstellingen instellingen;
  platform::BerichtVanger vanger;
  ModaalMdi<TestMdi> mdi;
  bool open = false;
  bool vergeleken = false;
  mdi.Modaal = [&](QWidget& w) {
    open = mdi.ModaalOpen;
    auto& d = dynamic_cast<QDialog&>(w);
    auto* venster = dynamic_cast<Tf_ecsy*>(&d);
    EXPECT_NE(venster, nullptr);
    if (venster) {
      // Showing compares; without a link there is nothing to wait for.
      d.show();
      vergeleken = venster->lst_zorvalen->count() == 0 && venster->edt_ecos_naam->text() == "?";
    }
    d.done(QDialog::Accepted);
    return int(QDialog::Accepted);
  };
  mdi.ma_ecsyClick();
  EXPECT_TRUE(open);
  EXPECT_TRUE(vergeleken);
  EXPECT_FALSE(mdi.ModaalOpen);

  // A window that raises still clears the flag.
  mdi.Modaal = [](QWidget&) -> int { throw std::runtime_error("weg"); };
  EXPECT_THROW(mdi.ma_ecsyClick(), std::runtime_error);
  EXPECT_FALSE(mdi.ModaalOpen);
}

}  // namespace
