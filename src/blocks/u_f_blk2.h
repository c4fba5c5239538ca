#pragma once
// "Voorkom deadlock van blok @ naar blok": which other blocks must be free
// before a train is sent from block B to its destination C. The text it edits
// is "ids|n~ids": the blocks that must all be free, and the blocks of which
// at least n must be free. The dialog works on ids and numbers, never on the
// editor's panels, so nothing it holds can be freed while it runs.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QSpinBox;
class TToviCheckListbox;

namespace u_f_blk2 {

struct TBlokNr {
  int32_t Id = 0;
  int32_t Nummer = 0;
};

class Tf_blk2 : public QDialog {
 public:
  static constexpr int HelpContext = 14900;

  // Blokken: every block of the editor; B and C by id and number.
  Tf_blk2(const std::vector<TBlokNr>& Blokken, TBlokNr B, TBlokNr C, const std::string& Tekst,
          QWidget* Ouder = nullptr);

  QLabel* lbl_allevrij = nullptr;
  TToviCheckListbox* chk_allevrij = nullptr;
  QLabel* lbl_1vrij = nullptr;
  QSpinBox* spn_aantvrij = nullptr;
  QLabel* lbl_1vrij2 = nullptr;
  TToviCheckListbox* chk_1vrij = nullptr;
  QPushButton* but_oke = nullptr;
  QPushButton* but_cancel = nullptr;
  QPushButton* but_help = nullptr;

  // The text of the ticked blocks.
  std::string GeefTekst() const;
  void chk_allevrijClickCheck();
  void chk_1vrijClickCheck();

 private:
  std::vector<TBlokNr> lijst_;  // the blocks in the lists, ascending by number
};

// "alles vrij: 3, 4, minimaal 2 vrij: 5, 6, 7": the summary of a deadlock
// text with the block numbers Nummer gives (nothing for an id it does not know).
std::string Samenvatting(const std::string& Tekst, const std::function<int32_t(int32_t Id)>& Nummer);

}  // namespace u_f_blk2
