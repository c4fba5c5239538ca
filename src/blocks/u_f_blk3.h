#pragma once
// "Alternatieve stopplaatsen komend vanuit blok": for trains coming from one
// block, up to a length, another detector to stop at, and whether to react
// when it reports occupied ("Normaal") or when it becomes free ("Vrijkomen").
// The text it edits: "detector,length,flag|..." ascending by length.
#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace u_f_blk3 {

struct TAlternatief {
  int Lengte = 0;
  std::string Melder;  // the detector's display text
  bool Vrijkomen = false;
};

class Tf_blk3 : public QDialog {
 public:
  static constexpr int HelpContext = 15000;

  // Tekst: the alternatives; VanNummer: the incoming block's number;
  // StandaardLengte: the length shown for a stored length 0 (the block's
  // short stop point length).
  Tf_blk3(const std::string& Tekst, int VanNummer, int StandaardLengte, QWidget* Ouder = nullptr);

  QListWidget* lst_bezetnrs = nullptr;
  QSpinBox* spn_lengte = nullptr;
  QListWidget* lst_altstop = nullptr;
  QRadioButton* rbt_normaal = nullptr;
  QRadioButton* rbt_vrijkomen = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* but_cancel = nullptr;
  QPushButton* but_help = nullptr;

  std::vector<TAlternatief> Alternatieven;  // ascending by length

  void lst_bezetnrsClick();
  void lst_altstopClick();
  void spn_lengteChange();
  void rbt_vrijkomenClick();
  // OK: refused (false, message) when two entries have the same length.
  bool BitBtn1Click();
  std::string GeefTekst() const;

 private:
  void VulLijn();
  int ZoekAlternatief(const std::string& Melder) const;
  bool tonen_ = false;
};

}  // namespace u_f_blk3
