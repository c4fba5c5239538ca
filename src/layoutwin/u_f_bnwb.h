#pragma once
// "Aansturing extra blokkaarten": the block cards a route switches besides
// those of its own blocks, with the same or with reversed polarity.
#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace u_f_bnwb {

class Tf_bnwb : public QDialog {
 public:
  explicit Tf_bnwb(QWidget* Ouder = nullptr);

  QListWidget* lst_bloknrs = nullptr;
  QListWidget* lst_selgelijk = nullptr;
  QListWidget* lst_selompolen = nullptr;
  QPushButton* but_gelijkplus = nullptr;
  QPushButton* but_gelijkmin = nullptr;
  QPushButton* but_ompolenplus = nullptr;
  QPushButton* but_ompoolmin = nullptr;
  std::vector<std::string> Kaarten;   // three digits each
  uint8_t Systeem = 255;
  std::string Ontwerpkop;

  void ZetSysteem(uint8_t Soort);
  void ZetSelectie(const std::string& Tekst);
  std::string GeefSelectie() const;
  void ZetBlokNr(int n);
  void ZetSnelheidsmeting();
  // Moves the selected cards of A to B; true when one moved.
  static bool Verplaats(QListWidget* A, QListWidget* B);
  // A drag from Bron dropped on Doel: the lists that take each other.
  bool Neerzetten(QListWidget* Doel, QListWidget* Bron);
};

// A card number as three digits ("7" gives "007", longer keeps the last three).
std::string DrieCijfers(const std::string& Kaart);

}  // namespace u_f_bnwb
