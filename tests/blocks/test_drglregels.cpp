// The combined bans of a variable route, checked on a layout of blocks
// 12, 13, 15, 17 and 20 with the pairs 12->15, 13->15, 15->17, 17->20.
#include <set>

#include "u_drglregels.h"

TEST(GecombineerdVerbod, LinesAreCheckedItemByItem) {
  const std::set<int> blokken = {12, 13, 15, 17, 20};
  const std::set<std::pair<int, int>> paren = {{12, 15}, {13, 15}, {15, 17}, {17, 20}};
  u_drglregels::TVerbodContext c;
  c.IsBlok = [&](int n) { return blokken.count(n) > 0; };
  c.IsPaar = [&](int a, int b) { return paren.count({a, b}) > 0; };
  struct Geval {
    const char* regel;
    std::string melding;
  } gevallen[] = {
      {"G 12,15,17,20", ""},
      {"12,15,17,20", ""},  // no kind letter: a combined ban
      {"G 12,15,17", "Minimaal 4 blokken opgeven bij gecombineerd verbod!"},
      {"K 12,*", "Minimaal 3 blokken opgeven bij toestemming tot keren!"},
      {"K 12,*,20", ""},  // no pair is tested next to "*"
      {"K 999,*,20", "Het bloknummer (999) op positie 1 komt niet voor!"},
      {"K 12,*|15,20", "Op positie 2 staan | en * in 1 item. Dit is niet toegestaan!"},
      {"G 12|13,15,17,20", ""},
      {"G 12|17,15,17,20", "De blokovergang van 17 naar 15 is ongeldig (positie 2) !\n\n17,15,17,20"},
      {"G 12,15,x,20", "Ongeldige waarde op positie 3!\n\n12,15,x,20"},
      {"G 12,15,17,99999999999", "Ongeldige waarde op positie 4!\n\n12,15,17,99999999999"},
      {"G 12,15,17,21", "Het bloknummer (21) op positie 4 komt niet voor!\n\n12,15,17,21"},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(u_drglregels::ControleerVerbod(g.regel, c), g.melding) << g.regel;
}
