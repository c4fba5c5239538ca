#include "u_lokhulp.h"

#include "ansi.h"
#include "u_f_child.h"
#include "u_f_mdi.h"
#include "wm.h"

namespace u_lokhulp {

TTypLimiet::TTypLimiet(QLineEdit* Veld, int Max, std::string Geweigerd)
    : QValidator(Veld), veld_(Veld), max_(Max), geweigerd_(std::move(Geweigerd)) {}

QValidator::State TTypLimiet::validate(QString& Invoer, int& /*Positie*/) const {
  if (!geweigerd_.empty()) {
    const std::string ansi = platform::NaarAnsi(Invoer);
    if (ansi.find_first_of(geweigerd_) != std::string::npos) return Invalid;
  }
  // Longer than the limit only when it does not grow (a text set from code
  // that the operator shortens or changes in place).
  if (Invoer.size() > max_ && Invoer.size() > veld_->text().size()) return Invalid;
  return Acceptable;
}

void ZetTypLimiet(QLineEdit* Veld, int Max, const std::string& Geweigerd) {
  Veld->setMaxLength(32767);
  Veld->setValidator(new TTypLimiet(Veld, Max, Geweigerd));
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
  if (doel) platform::PostMessage(doel, platform::WM_USER + (Bericht - 1024));
}

}  // namespace u_lokhulp
