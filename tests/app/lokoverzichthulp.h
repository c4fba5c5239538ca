#pragma once
// Loco overviews for tests of the main window that need one in place but no
// real window: every hook does nothing (the window itself is left to the
// test), and one that keeps the rows it is given.
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "u_f_mdi.h"
#include "u_f_mdi_lokvensters.h"

namespace testhulp {

class StilLokOverzicht : public u_f_mdi::Tf_mdi::TLokOverzicht {
 public:
  void ZetRegel(u_lok::TLokRij*, bool) override {}
  void VerwijderRegel(u_lok::TLokRij*) override {}
  void WisRegels() override {}
  void VerversLokken(u_lok::TLokRij*) override {}
  void ZetRegelVerborgen(u_lok::TLokRij*, bool) override {}
  void VerversRegels(bool) override {}
  void ZetZichtbaar(bool) override {}
  void ToonRegels() override {}
  bool IsRegelGebiedVerborgen() const override { return false; }
  void HersorteerRegels() override {}
  void ZetStatusTekst(int, const std::string&) override {}
  bool IsSnelheidZichtbaar() const override { return false; }
  void ExporteerHtml() override {}
  void HefAlleStopsOp() override {}
};

// An overview that keeps its rows only.
class RegelOverzicht : public StilLokOverzicht {
 public:
  QWidget venster;
  std::vector<u_lok::TLokRij*> regels;
  QWidget* Venster() override { return &venster; }
  void ZetRegel(u_lok::TLokRij* Lok, bool) override {
    if (std::find(regels.begin(), regels.end(), Lok) == regels.end()) regels.push_back(Lok);
  }
  void VerwijderRegel(u_lok::TLokRij* Lok) override { std::erase(regels, Lok); }
  void WisRegels() override { regels.clear(); }
};

}  // namespace testhulp
