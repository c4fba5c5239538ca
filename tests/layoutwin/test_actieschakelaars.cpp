// Special actions that switch an output are linked to the switch of the
// diagram with that number and decoder kind, the point-triggered and the
// clock-time ones alike.
#include "baovhulp.h"
#include "u_varfil_overig.h"
#include "u_varrdn_acti.h"

using namespace baovhulp;

namespace {

class ActieSchakelaars : public BaovTest {
 protected:
  platform::BerichtVanger vanger;

  // An action on output Adres of decoder kind Soort (-1: no output).
  u_varrdn::TActiObject* Actie(std::vector<u_varrdn::TActiObject*>& Lijst, int8_t Soort, uint16_t Adres) {
    u_varfil::TFileActi r;
    r.functype = Soort;
    r.adres = Adres;
    auto* a = new u_varrdn::TActiObject(&r, nullptr);
    Lijst.push_back(a);
    return a;
  }
  static TFileWiss Schakelaar(int32_t id, uint16_t nummer, uint8_t soort) {
    TFileWiss r = Wiss(id, "@", nummer);
    r.FuncType = soort;
    return r;
  }
};

TEST_F(ActieSchakelaars, EachActionFindsTheSwitchOfItsNumberAndKind) {
  Decoder(0, 1, 50);
  Decoder(1, 1, 50);
  SchrijfBaan([] {
    SchrijfWiss(Schakelaar(1, 7, 0));
    SchrijfWiss(Schakelaar(2, 7, 1));
    SchrijfWiss(Schakelaar(3, 8, 0));
  });
  struct Geval {
    const char* naam;
    bool tijd;  // a clock-time action
    int8_t soort;
    uint16_t adres;
    int schakelaar;  // id of the switch it gets, 0 none
  };
  const Geval gevallen[] = {
      {"number and kind 0", false, 0, 7, 1},
      {"the same number, kind 1", false, 1, 7, 2},
      {"a clock-time action", true, 0, 8, 3},
      {"no switch of that kind", false, 1, 8, 0},
      {"no switch of that number", false, 0, 9, 0},
      {"no output at all", false, -1, 7, 0},
  };
  std::vector<u_varrdn::TActiObject*> acties;
  for (const Geval& g : gevallen) acties.push_back(Actie(g.tijd ? mdi->TijdActies : mdi->Acties, g.soort, g.adres));
  u_f_baov::Tf_baov& b = Bouw();
  b.BijwerkenObjectFunctieDec();
  for (size_t i = 0; i < std::size(gevallen); ++i) {
    SCOPED_TRACE(gevallen[i].naam);
    Wissels::TSchakelaar* verwacht = gevallen[i].schakelaar ? b.ZoekSchakelaar(gevallen[i].schakelaar) : nullptr;
    if (gevallen[i].schakelaar) ASSERT_NE(verwacht, nullptr);
    EXPECT_EQ(acties[i]->Schakelaar, verwacht);
  }
}

}  // namespace
