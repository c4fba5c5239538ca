#pragma once
// "Verwijder blokgevens": a two-page question about a locomotive and a block.
// Page "VerwijderBlok" (0) asks how a locomotive is taken out of its block;
// page "HandStraat" (1) offers to put a locomotive back into a block after a
// hand route was released. The caller picks the page, fills it, shows the
// dialog modally and reads the answer.
//
// The blocks of page 1 are kept by id: while the dialog runs a reload may
// free them, so the chosen block is looked up again when it is asked for and
// only a block the model still holds is handed back.
#include <QDialog>
#include <cstdint>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace u_varrdn {
class TMdiModel;
class TBlok;
}  // namespace u_varrdn

namespace u_f_lask {

class Tf_lask : public QDialog {
 public:
  // Model: the model the blocks are looked up in; nil takes u_varrdn::f_mdi.
  explicit Tf_lask(u_varrdn::TMdiModel* Model = nullptr, QWidget* Ouder = nullptr);
  ~Tf_lask() override;

  QStackedWidget* ntb_pagina = nullptr;
  // Page "VerwijderBlok".
  QLabel* lbl_verwijder = nullptr;
  QRadioButton* rbt_delblok = nullptr;
  QRadioButton* rbt_stopauto = nullptr;
  QRadioButton* rbt_annuleer = nullptr;
  // Page "HandStraat".
  QLabel* lbl_handstraat = nullptr;
  QComboBox* cmb_locinblok = nullptr;
  QPushButton* but_verwerk = nullptr;

  // Adds the block's number (as text) in sorted order.
  void VoegBlokToe(u_varrdn::TBlok* Blok);
  // Puts "-" first and selects the block, or "-" when it is not listed.
  void KiesBlok(u_varrdn::TBlok* Blok);
  // The chosen block; nil for "-", for nothing chosen and for a block the
  // model no longer holds.
  u_varrdn::TBlok* GeefBlok() const;

  void FormShow();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  struct TRegel {
    u_varrdn::TBlok* Blok = nullptr;  // nil for "-"
    int32_t Id = 0;
  };
  u_varrdn::TMdiModel* model_;
  std::vector<TRegel> regels_;  // parallel to cmb_locinblok
};

// Page "VerwijderBlok" shown modally: 0 do nothing, 1 take the locomotive
// out of its block, 2 only stop its automatic driving (offered when
// StopAutoMag; it wins over 1).
int VraagVerwijderLok(bool StopAutoMag);
// Page "HandStraat" shown modally with the blocks, Voorkeur chosen at first:
// the chosen block while the model still holds it, else nil.
u_varrdn::TBlok* VraagTerugplaatsen(const std::vector<u_varrdn::TBlok*>& Blokken, u_varrdn::TBlok* Voorkeur);

}  // namespace u_f_lask
