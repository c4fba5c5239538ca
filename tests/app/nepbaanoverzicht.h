// A live diagram without a layout: one line group (number 7), the checks the
// model build asks, and a plain widget as its window.
#pragma once

#include <QWidget>
#include <vector>

#include "u_baanoverzicht.h"
#include "u_bnvar.h"

// Lookups find line group 7 and nothing else, the element list stays empty and the loading and
// drawing hooks do nothing, so a build runs through without layout data.
class NepBaanoverzicht : public u_baanoverzicht::TBaanoverzicht {
 public:
  // The parent widget deletes venster_. Members are initialised in order of declaration, so
  // venster_ must stay declared above lijn_, which takes the pointer.
  explicit NepBaanoverzicht(QWidget* ouder) : venster_(new QWidget(ouder)), lijn_(venster_) { lijn_.Nummer = 7; }
  QWidget* Venster() override { return venster_; }
  void LeesPaginas() override {}
  void BouwBaanoverzicht() override { ++Gebouwd; }
  void BijwerkenObjectFunctieDec() override {}
  void LeesHandStraatRegel(const u_varfilbaan::TFileWstr&) override {}
  void LeesHandStraatBlokken() override {}
  void ToonStartPagina() override {}
  void KoppelTeksten() override {}
  void StopTekenen() override {}
  // The pointer is to a member and dies with this object; ZoekLijnen(8), for example, gives null.
  u_bnvar::TLijnen* ZoekLijnen(int n) override { return n == 7 ? &lijn_ : nullptr; }
  u_bnvar::THandPunt* ZoekHandPunt(int) override { return nullptr; }
  u_f_baov::TInBlok* ZoekInBlok(int) override { return nullptr; }
  ::Wissels::TDraaischijf* ZoekDraaischijf(int) override { return nullptr; }
  ::Wissels::TSchakelaar* ZoekSchakelaar(int) override { return nullptr; }
  ::Wissels::TPijl* ZoekPijl(int) override { return nullptr; }
  void KoppelInBlok(u_f_baov::TInBlok*, int) override {}
  const std::vector<::Wissels::TWisselPre*>& Elementen() const override { return elementen_; }
  int DubbelSeinAdres() const override { return DubbelSein; }
  int DubbelVerkeerslichtBlok() const override { return 0; }

  // Static, so a test can set it before the diagram is made; the value carries over to later
  // diagrams until set back to 0.
  static inline int DubbelSein = 0;
  int Gebouwd = 0;
  u_bnvar::TLijnen* Lijn() { return &lijn_; }

 private:
  QWidget* venster_;
  u_bnvar::TLijnen lijn_;
  std::vector<::Wissels::TWisselPre*> elementen_;
};
