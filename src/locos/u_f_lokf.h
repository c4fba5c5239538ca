#pragma once
// "Blokken uitgebreide functies": chooses the blocks (with or without the
// block the train comes from) for which a locomotive gets extended functions.
#include <QDialog>
#include <string>

class QListWidget;
class QPushButton;

namespace u_f_lokf {

class Tf_lokf : public QDialog {
 public:
  explicit Tf_lokf(QWidget* Ouder = nullptr);

  QListWidget* lst_vannaar = nullptr;  // "In blok en komend uit blok": items carry to and from id
  QListWidget* lst_blokken = nullptr;  // "In blok (niet richting afhankelijk)": items carry the block id
  QPushButton* but_oke = nullptr;
  QPushButton* but_annuleer = nullptr;
  QPushButton* but_help = nullptr;
  // The help context "&Help" opens (the editor's page that opened the dialog).
  int HelpContext = 0;

  void but_helpClick();

  // The choice: "<to id>*<from id>" per pair, then "<block id>*-1" per block,
  // joined by ",".
  std::string Resultaat() const;
};

}  // namespace u_f_lokf
