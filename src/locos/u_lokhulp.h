#pragma once
// Small helpers the locomotive-data editors share: the typing limit of an
// edit field, trimming, id lists and the window messages after a change.
#include <QLineEdit>
#include <cstdint>
#include <string>
#include <vector>

namespace u_lokhulp {

// A limit on the length that binds typing only. QLineEdit's own maximum
// also cuts a text set from code (a name with the mark of a bulk, a longer
// description received from another PC); this one lets such a text show and
// stay whole, refuses typing that makes a text longer than Max, and lets the
// operator shorten it. Optionally it refuses the bytes Geweigerd (the
// separators of a stored list).
class TTypLimiet : public QObject {
 public:
  TTypLimiet(QLineEdit* Veld, int Max, std::string Geweigerd = {});
  // Whether the operator may change Oud into Nieuw.
  bool Toegestaan(const QString& Oud, const QString& Nieuw) const;

 private:
  void Bewerkt(const QString& Nieuw);
  QLineEdit* veld_;
  QString laatste_;  // the text before the operator's change
  int max_;
  std::string geweigerd_;
};
// Sets the limit on a field.
void ZetTypLimiet(QLineEdit* Veld, int Max, const std::string& Geweigerd = {});

std::string Trim(const std::string& s);
// A comma list of ids ("3,7,12"): the ids in order; items that are no number are left out.
std::vector<int32_t> LeesIds(const std::string& Lijst);
std::string SchrijfIds(const std::vector<int32_t>& Ids);

// Window messages to the windows that follow the locomotive tables.
enum : int {
  kBerichtDrgl = 1125,     // variable train routes: locomotives or train types changed
  kBerichtType = 1127,     // train types: a locomotive changed
  kBerichtLofu = 1128,     // function kinds: a locomotive changed
  kBerichtVoorrang = 1129, // the main window: refresh the priority window
};
// Posts Bericht to the child window named Naam ("f_drgl") or, for 1129, to
// the main window; nothing when it does not exist.
void PostNaar(const std::string& Naam, int Bericht);

}  // namespace u_lokhulp
