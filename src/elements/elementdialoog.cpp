#include "elementdialoog.h"

#include <QComboBox>
#include <QVariant>

#include "Wissels.h"
#include "ansi.h"

namespace elementdialoog {

void ZetHelp(QWidget* w, int context) {
  if (w) w->setProperty("HelpContext", context);
}

int GeefHelp(const QWidget* w) { return w ? w->property("HelpContext").toInt() : 0; }

std::vector<std::string> SplitsCr(const std::string& s) {
  std::vector<std::string> uit;
  if (s.empty()) return uit;
  size_t b = 0;
  while (true) {
    size_t e = s.find('\r', b);
    uit.push_back(s.substr(b, e == std::string::npos ? std::string::npos : e - b));
    if (e == std::string::npos) break;
    b = e + 1;
  }
  return uit;
}

void VulDecoderSoorten(QComboBox* cmb, std::vector<std::string>& codes, const Wissels::TWisselBasis* e) {
  cmb->clear();
  codes = SplitsCr(e->DecoderCodes);
  for (const std::string& naam : SplitsCr(e->DecoderNamen)) cmb->addItem(platform::NaarQString(naam));
}

void KiesDecoderSoort(QComboBox* cmb, const std::vector<std::string>& codes, uint8_t soort) {
  const std::string code = std::to_string(soort);
  int index = -1;
  for (size_t i = 0; i < codes.size(); ++i)
    if (codes[i] == code) {
      index = static_cast<int>(i);
      break;
    }
  cmb->setCurrentIndex(index < cmb->count() ? index : -1);
}

uint8_t GekozenCode(const QComboBox* cmb, const std::vector<std::string>& codes) {
  const int i = cmb->currentIndex();
  if (i < 0 || i >= static_cast<int>(codes.size())) return 0;
  try {
    return static_cast<uint8_t>(std::stoi(codes[i]));
  } catch (...) {
    return 0;
  }
}

}  // namespace elementdialoog
