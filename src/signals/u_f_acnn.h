#pragma once
// "Niet starten naar blokken": the blocks a loco started in a block must not
// drive to, chosen from the blocks that block leads to.
#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class TToviCheckListbox;

namespace u_f_mdi {
class Tf_mdi;
}
namespace u_varrdn {
class TBlok;
}

namespace u_f_acnn {

// The ids of the blocks a block leads to (the targets of its exits), each once.
std::vector<int32_t> GeefBestemmingen(const u_varrdn::TBlok* Blok);

class Tf_acnn : public QDialog {
 public:
  Tf_acnn(QWidget* Owner, u_f_mdi::Tf_mdi* Mdi);

  TToviCheckListbox* chk_nietnaar = nullptr;
  QLabel* lbl_nietnaar = nullptr;
  QPushButton* but_oke = nullptr;
  QPushButton* but_cancel = nullptr;

  void ZetBlokken(int32_t BlokId);
  void ZetNietNaar(const std::string& Ids);
  std::string GeefNietNaar() const;
  void chk_nietnaarClickCheck();
  // Refuses while every listed block is ticked; else closes with OK.
  void but_okeClick();

 private:
  u_f_mdi::Tf_mdi* mdi_;
};

}  // namespace u_f_acnn
