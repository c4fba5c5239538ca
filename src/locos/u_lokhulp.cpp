/*
 * Helpers for edit fields, id lists and window messages. The typing limit remembers the field's
 * last text, compares each edit by the operator with it and puts it back when the edit is refused.
 * The other functions keep no state between calls.
 */
#include "u_lokhulp.h"

#include "ansi.h"
#include "u_f_child.h"
#include "u_f_mdi.h"
#include "wm.h"

namespace u_lokhulp {

TTypLimiet::TTypLimiet(QLineEdit* Veld, int Max, std::string Geweigerd)
    : QObject(Veld), veld_(Veld), laatste_(Veld->text()), max_(Max), geweigerd_(std::move(Geweigerd)) {
  // Only the operator's edits are checked; a text set from code stays whole.
  QObject::connect(Veld, &QLineEdit::textEdited, this, [this](const QString& t) { Bewerkt(t); });
  // Bewerkt needs the old text in laatste_, so this update has to come after textEdited. It reads
  // the field and not the signal's argument, because Bewerkt may have restored the text meanwhile.
  QObject::connect(Veld, &QLineEdit::textChanged, this, [this] { laatste_ = veld_->text(); });
}

bool TTypLimiet::Toegestaan(const QString& Oud, const QString& Nieuw) const {
  if (!geweigerd_.empty() && platform::NaarAnsi(Nieuw).find_first_of(geweigerd_) != std::string::npos) return false;
  // Longer than the limit only when it does not grow: a text set from code
  // that the operator shortens or changes in place.
  return Nieuw.size() <= max_ || Nieuw.size() <= Oud.size();
}

void TTypLimiet::Bewerkt(const QString& Nieuw) {
  if (Toegestaan(laatste_, Nieuw)) {
    laatste_ = Nieuw;
    return;
  }
  // Moves the cursor back by the number of characters added: "abc" turned into "axbc" has it at 2,
  // which becomes 1.
  const int cursor = std::max<int>(0, veld_->cursorPosition() - static_cast<int>(Nieuw.size() - laatste_.size()));
  // A copy, since setText fires textChanged, which assigns laatste_. setText does not emit
  // textEdited, so Bewerkt is not entered again.
  const QString terug = laatste_;
  veld_->setText(terug);
  veld_->setCursorPosition(std::min<int>(cursor, static_cast<int>(terug.size())));
}

void ZetTypLimiet(QLineEdit* Veld, int Max, const std::string& Geweigerd) {
  Veld->setMaxLength(32767);
  // The field is the parent and deletes the limiter with itself.
  new TTypLimiet(Veld, Max, Geweigerd);
}

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::vector<int32_t> LeesIds(const std::string& Lijst) {
  std::vector<int32_t> ids;
  for (const std::string& deel : platform::Splits(Lijst, ',')) {
    const std::string t = Trim(deel);
    if (t.empty()) continue;
    try {
      size_t n = 0;
      const long v = std::stol(t, &n);
      // Requires the whole item to be a number: "3, 7x,12" gives 3 and 12. Where stol throws, only
      // that item is lost.
      if (n == t.size()) ids.push_back(static_cast<int32_t>(v));
    } catch (const std::exception&) {
    }
  }
  return ids;
}

std::string SchrijfIds(const std::vector<int32_t>& Ids) {
  std::string uit;
  for (int32_t id : Ids) {
    if (!uit.empty()) uit += ',';
    uit += std::to_string(id);
  }
  return uit;
}

void PostNaar(const std::string& Naam, int Bericht) {
  u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi;
  if (!mdi) return;
  QObject* doel = Bericht == kBerichtVoorrang ? static_cast<QObject*>(mdi) : static_cast<QObject*>(mdi->ZoekKindWindow(Naam));
  // The message numbers count from 1024, so 1125 is posted as WM_USER + 101.
  if (doel) platform::PostMessage(doel, platform::WM_USER + (Bericht - 1024));
}

}  // namespace u_lokhulp
