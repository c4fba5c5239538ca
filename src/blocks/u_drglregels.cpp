// Combined bans of variable train routes.
#include "u_drglregels.h"

#include <optional>
#include <vector>

#include "veldlezer.h"

namespace u_drglregels {

std::string ControleerVerbod(const std::string& Regel, const TVerbodContext& Context) {
  std::string tekst = Regel;
  // A line without a leading letter is judged as 'G', with the stricter minimum of four items.
  char soort = 'G';
  if (!tekst.empty() && (tekst[0] == 'G' || tekst[0] == 'K')) {
    soort = tekst[0];
    // Drops the letter and at most one space after it: "K 5,6,7" and "K5,6,7" both leave "5,6,7".
    tekst = tekst.substr(tekst.size() > 1 && tekst[1] == ' ' ? 2 : 1);
  }
  const std::vector<std::string> items = veldlezer::SplitsItems(tekst, ',');
  if (soort == 'G' && items.size() < 4) return "Minimaal 4 blokken opgeven bij gecombineerd verbod!";
  if (soort == 'K' && items.size() < 3) return "Minimaal 3 blokken opgeven bij toestemming tot keren!";
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].find('*') != std::string::npos && items[i].find('|') != std::string::npos)
      return "Op positie " + std::to_string(i + 1) + " staan | en * in 1 item. Dit is niet toegestaan!";
  // Every combination of the alternatives, item by item.
  std::vector<std::vector<std::string>> combinaties{{}};
  for (const std::string& item : items) {
    std::vector<std::vector<std::string>> nieuw;
    for (const auto& c : combinaties)
      for (const std::string& keuze : veldlezer::SplitsItems(item, '|')) {
        nieuw.push_back(c);
        nieuw.back().push_back(keuze);
      }
    // Carries an empty item along as empty text. Should splitting it give no choice at all, the
    // product would otherwise become empty and the loop below would check nothing.
    if (item.empty()) {
      for (auto c : combinaties) {
        c.push_back(std::string());
        nieuw.push_back(std::move(c));
      }
    }
    combinaties = std::move(nieuw);
  }
  for (const auto& c : combinaties) {
    std::string samen;
    for (const std::string& s : c) samen += (samen.empty() ? "" : ",") + s;
    // From the second position on, the message also shows the combination at fault, since the line
    // itself may hold several.
    auto fout = [&](size_t j, const std::string& m) { return j == 1 ? m : m + "\n\n" + samen; };
    std::optional<int32_t> vorige;
    for (size_t j = 1; j <= c.size(); ++j) {
      const std::string& s = c[j - 1];
      if (s == "*") {
        // Forgetting the previous number leaves out the pair check on both sides of "*": in
        // "12,*,14,15" only 14 to 15 is tested.
        vorige.reset();
        continue;
      }
      const auto n = veldlezer::AlsGetal(s);
      if (!n) return fout(j, "Ongeldige waarde op positie " + std::to_string(j) + "!");
      // The first number names a block as much as the others.
      if (!Context.IsBlok || !Context.IsBlok(*n))
        return fout(j, "Het bloknummer (" + std::to_string(*n) + ") op positie " + std::to_string(j) +
                           " komt niet voor!");
      if (vorige && (!Context.IsPaar || !Context.IsPaar(*vorige, *n)))
        return fout(j, "De blokovergang van " + std::to_string(*vorige) + " naar " + std::to_string(*n) +
                           " is ongeldig (positie " + std::to_string(j) + ") !");
      vorige = n;
    }
  }
  return {};
}

}  // namespace u_drglregels
