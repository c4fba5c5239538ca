#pragma once
// A loco overview in a test main window: run records made here, questions
// answered from a script (with an optional step that runs while the question
// is open), driving windows and beeps recorded.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <map>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../app/mdihulp.h"
#include "berichten.h"
#include "inifile.h"
#include "tijdelijkemap.h"
#include "u_f_over.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "u_varia.h"

class TestOver : public u_f_over::Tf_over {
 public:
  using Tf_over::Tf_over;
  struct TGeopend {
    u_lok::TLokRij* Lok;
    bool Nieuw;
  };
  std::vector<TGeopend> Geopend;
  int Piepjes = 0;
  std::vector<std::string> Vragen;
  std::deque<int> Antwoorden;
  // Runs while the next question is open (as the timers would).
  std::function<void()> TijdensVraag;
  std::vector<u_lok::TLokRij*> TeKiezen;
  // Popup menus: every item as it stood (caption -> enabled, checked), and
  // the caption the operator picks ("" for none).
  struct TMenuItem {
    bool Aan;
    bool Aangevinkt;
  };
  std::map<std::string, TMenuItem> MenuItems;
  std::string MenuKeuze;

 protected:
  void OpenRijwindow(u_lok::TLokRij* Lok, bool Nieuw) override { Geopend.push_back({Lok, Nieuw}); }
  void Piep() override { ++Piepjes; }
  int Vraag(const std::string& Tekst, platform::BerichtSoort, unsigned, int) override {
    Vragen.push_back(Tekst);
    if (TijdensVraag) {
      auto f = std::move(TijdensVraag);
      TijdensVraag = nullptr;
      f();
    }
    if (Antwoorden.empty()) return platform::mrCancel;
    const int a = Antwoorden.front();
    Antwoorden.pop_front();
    return a;
  }
  bool KiesVerborgenLokken(std::vector<u_lok::TLokRij*>& Gekozen) override {
    Gekozen = TeKiezen;
    return true;
  }
  QAction* KiesUitMenu(QMenu& Menu, const QPoint&) override {
    MenuItems.clear();
    QAction* keuze = nullptr;
    std::function<void(QMenu*)> loop = [&](QMenu* m) {
      for (QAction* a : m->actions()) {
        if (a->menu()) {
          loop(a->menu());
          continue;
        }
        const std::string tekst = a->text().toStdString();
        MenuItems[tekst] = {a->isEnabled(), a->isChecked()};
        if (tekst == MenuKeuze && a->isEnabled()) keuze = a;
      }
    };
    loop(&Menu);
    return keuze;
  }
};

// The window, the settings file and the run records of one test.
class OverzichtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    u_varia::IniFile = std::make_unique<platform::TIniFile>(map_.Pad() + "zorv.ini");
    u_varia::FormOverAutoHide = 0;
    u_varia::TractieHide = false;
    mdi = std::make_unique<TestMdi>();
    mdi->MaakMdiArea();
    over = new TestOver(mdi->MdiArea);
    mdi->f_over = over;
  }
  void TearDown() override {
    for (u_lok::TLokRij* r : mdi->LokRijen) u_lok::VernietigLokRij(r);
    mdi->LokRijen.clear();
    over->WisRegels();
    mdi.reset();
    u_varia::IniFile.reset();
    u_varia::FormOverAutoHide = 0;
    u_varia::TractieHide = false;
  }
  // An active loco with a row.
  u_lok::TLokRij* Lok(int32_t Id, uint16_t Adres, const std::string& Kenmerk, uint16_t Fouten = 0) {
    u_lok::TLokRij* r = u_lok::MaakLokRij();
    r->LokId = Id;
    r->DecoderAdres = Adres;
    r->KorteNaam = Kenmerk;
    r->KorteNaamR = Kenmerk;
    r->NaamAdres = "(" + std::to_string(Adres) + ") " + Kenmerk;
    r->Foutmeldingen = Fouten;
    mdi->LokRijen.push_back(r);
    over->ZetRegel(r, true);
    return r;
  }
  std::vector<std::string> Volgorde() const {
    std::vector<std::string> v;
    for (u_f_over::TRegel* r : over->Regels()) v.push_back(r->Lok->KorteNaam);
    return v;
  }
  std::string Ini(const std::string& Sleutel) const {
    return u_varia::IniFile->ReadString("Forms", Sleutel, "<geen>");
  }

  testhulp::TijdelijkeMap map_;
  StandaardInstellingen standaard_;
  platform::BerichtVanger vanger_;
  std::unique_ptr<TestMdi> mdi;
  TestOver* over = nullptr;
};
