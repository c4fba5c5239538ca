#pragma once
// "Spookmelding aansturen": which occupancy points take part in the check for
// ghost reports (excluded ones, or only the given ones), and "Status
// bezetmeldpunten": the points whose report is inverted. Both are plain child
// windows over a settings line of the main database; changes take effect when
// the track overview is rebuilt.
#include <string>

#include "u_f_child.h"

class QLabel;
class QPushButton;
class QRadioButton;
class TToviCheckListbox;

namespace u_f_mdi {
class Tf_mdi;
}

namespace u_f_spkm {

class Tf_spkm : public u_f_child::Tf_child {
 public:
  // Omkeren: the window of the inverted points ("f_bzom"), else the ghost
  // report window ("f_spkm").
  Tf_spkm(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area, bool Omkeren);

  const bool Omkeren;
  QLabel* lbl_bezetuitg = nullptr;
  TToviCheckListbox* chk_bezetuitg = nullptr;
  QRadioButton* rbt_uitsluiten = nullptr;  // rgr_manier item 0
  QRadioButton* rbt_opgeven = nullptr;     // rgr_manier item 1
  QLabel* lbl_uitsluiten = nullptr;
  QLabel* lbl_opgeven = nullptr;
  QPushButton* but_oke = nullptr;
  QPushButton* but_cancel = nullptr;
  bool SluitDoorProgramma = false;

  // The ticked points as numbers, in list order.
  std::string GeefPunten() const;
  uint8_t GeefManier() const;
  bool IsGewijzigd() const;
  // OK: false when the settings could not be written (the window stays).
  bool but_okeClick();
  void rgr_manierClick();
  void chk_bezetuitgClickCheck();

 protected:
  void FormShow() override;
  void FormClose(u_f_child::TSluitActie& Actie) override;

 private:
  u_f_mdi::Tf_mdi* mdi_;
  std::string punten_;     // as stored
  uint8_t manier_ = 0;
  bool opgeslagen_ = false;
};

void RegistreerSpookmeldingen();

}  // namespace u_f_spkm
