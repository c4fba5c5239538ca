// The model build of the main window with the real diagram: the diagram's
// elements end up in the model's lists, are linked to the decoders the build
// made, and the main window finds them by number and by decoder output, also
// after a rebuild.
#include <QDir>
#include <algorithm>
#include <string>

#include "baovhulp.h"
#include "inifile.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_dec.h"
#include "veilig.h"

using namespace baovhulp;

namespace {

class ModelOpbouw : public BaovTest {
 protected:
  void SetUp() override {
    BaovTest::SetUp();
    u_varia::IniFile.reset();
    u_varia::Uitgebreid = false;
    u_varia::AdresControle = false;
    u_varia::AdresUniek = false;
    u_varia::StartBlokkade = "0";
    // Tables, blocks and braking data of the main window's build fixture.
    const std::string bron =
        QDir::cleanPath(QString(ZORV_TEST_DATA) + "/../../app/data/opbouw").toStdString() + "/";
    for (const char* naam : {"zord.dba", "Blok.dba", "Snel.dba"}) {
      auto inhoud = platform::LeesBestand(bron + naam);
      ASSERT_TRUE(inhoud) << naam;
      if (std::string(naam) == "zord.dba") *inhoud = ZonderVreemdeOnderdelen(*inhoud);
      ASSERT_TRUE(platform::SchrijfBestandVeilig(Map() + naam, *inhoud));
    }
    // A turnout 10 and a signal 12 on the Selectrix decoder with numbers 1..63.
    SchrijfBaan([] {
      SchrijfWiss(Wiss(1, "13", 10));
      SchrijfWiss(Wiss(2, "S**R", 12));
      // Detector 23 shows the state of turnout 10, named by its element id.
      u_varfilbaan::TFileBzwl z;
      z.BezetNr = 23;
      z.WisselID = 1;
      u_varfilbaan::SchrijfBzwl(z);
    });
    u_varfil::LeesAlleFiles();
    u_f_baov::RegistreerBaanoverzicht();
  }
  void TearDown() override {
    mdi.reset();
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
    u_varfil::SluitAlleFiles();
    BaovTest::TearDown();
  }

  // The build links the diagram to its decoders only when every digital part
  // is of a kind the station offers: the fixture's parts of other kinds (kept
  // there for the build's own tests) are left out.
  static std::string ZonderVreemdeOnderdelen(const std::string& Inhoud) {
    std::string uit;
    size_t begin = 0;
    while (begin < Inhoud.size()) {
      const size_t eind = std::min(Inhoud.find('\n', begin), Inhoud.size() - 1) + 1;
      const std::string regel = Inhoud.substr(begin, eind - begin);
      begin = eind;
      const bool vreemd = regel.rfind("BZTM", 0) == 0 &&
                          (regel.find("\tWM\t") != std::string::npos || regel.find("\tXYZ\t") != std::string::npos);
      if (!vreemd) uit += regel;
    }
    return uit;
  }

  // The Selectrix turnout decoder the build made.
  u_varrdn::TWisselDec* SelectrixDecoder() {
    for (u_varrdn::TWisselDec* d : mdi->WisselDecoders)
      if (d->Soort == 0) return d;
    return nullptr;
  }

  platform::BerichtVanger vanger;
};

TEST_F(ModelOpbouw, TheDiagramsElementsAreLinkedAndFoundAfterEveryBuild) {
  for (int ronde = 0; ronde < 2; ++ronde) {
    SCOPED_TRACE(ronde);
    if (ronde == 1) mdi->VrijgevenModel();
    mdi->Aanmaken_Blokgegevens();
    ASSERT_TRUE(mdi->Baanoverzicht);
    u_varrdn::TWisselDec* d = SelectrixDecoder();
    ASSERT_TRUE(d);
    ASSERT_EQ(mdi->Wissels.size(), 1u);
    Wissels::TWissel* w = mdi->Wissels[0];
    EXPECT_EQ(w->GeefDecoder(1), d);
    EXPECT_EQ(mdi->Model().ZoekWissel(10), w);
    EXPECT_EQ(mdi->Model().ZoekWissel(11), nullptr);
    EXPECT_EQ(mdi->Model().ZoekWisselOpAdres(10, d, 0), w);
    EXPECT_EQ(mdi->Model().ZoekWisselOpAdres(10, nullptr, 255), w);
    EXPECT_EQ(mdi->Model().ZoekWisselOpAdres(10, d, 2), nullptr);
    ASSERT_EQ(mdi->SeinBesturingen.size(), 1u);
    Wissels::TSein* s = mdi->Model().ZoekSeinBesturing(12, 0);
    ASSERT_TRUE(s);
    EXPECT_EQ(s, mdi->SeinBesturingen[0]->Sein);
    EXPECT_EQ(s->GeefDecoder(1), d);
    // The detector linked in the designer carries the turnout, found by its
    // element id (1), not by its number (10).
    u_varrdn::TBezet* p = mdi->GeefBezet(23);
    ASSERT_TRUE(p && p->Items);
    EXPECT_EQ(std::count(p->Items->begin(), p->Items->end(), u_varrdn::TBezetDoel(w)), 1);
    // The stored states go out over every element of the diagram.
    EXPECT_EQ(mdi->Baanoverzicht->Elementen().size(), 2u);
  }
  // The fixture's own faults are reported; the diagram adds none.
  EXPECT_EQ(vanger.Teksten().find("wisseltype"), std::string::npos) << vanger.Teksten();
}

TEST_F(ModelOpbouw, WithoutADiagramTheElementLookupsFindNothing) {
  u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
  mdi->Aanmaken_Blokgegevens();
  EXPECT_FALSE(mdi->Baanoverzicht);
  EXPECT_EQ(mdi->Model().ZoekWissel(10), nullptr);
  EXPECT_EQ(mdi->Model().ZoekSeinBesturing(12, 0), nullptr);
  EXPECT_EQ(mdi->Model().ZoekElementVanDecoder(10, nullptr, 255), nullptr);
  // The blocks are built all the same.
  EXPECT_EQ(mdi->Blokken.size(), 3u);
}

}  // namespace
