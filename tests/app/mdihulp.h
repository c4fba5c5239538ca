#pragma once
// Test fixtures for the main window: a main window whose neighbours are
// recorded or scripted, and the helpers of runhulp.h (the tick clock, the
// default settings, the event pump).
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "berichten.h"
#include "runhulp.h"
#include "u_f_childini.h"
#include "u_f_mdi.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_mdi_cyclusvenster.h"
#include "u_f_mdi_lokhaken.h"
#include "u_f_mdi_runwerk.h"
#include "u_lok.h"
#include "u_tick.h"
#include "u_varia.h"

// Tokens in place of run records: the main window only compares them.
inline u_lok::TLokRij* LokToken(int n) {
  static int tokens[8];
  return reinterpret_cast<u_lok::TLokRij*>(&tokens[n]);
}

class TestMdi;

// The command station as the test scripts it: connected or not, the ports
// opening, the start-up's error and the Lenz version.
class TestHaken : public u_f_mdi::Tf_mdi::TCentraleHaken {
 public:
  explicit TestHaken(TestMdi& Mdi);
  // Only the command-station port, and only while the test says so.
  bool IsVerbonden(u_f_mdi::TPoort p) const override;
  bool InitCommPoorten(bool) override;
  bool InitSysteem(u_f_mdi::TPoort, std::string& fout) override;
  // A connected station answers.
  bool GetVerbindingOke(u_f_mdi::TPoort p) override;
  double LenzVersieCentrale() override;

 protected:
  TestMdi& t_;
};

// What the run's steps do to a run record, as the test scripts and records
// it: which records run automatically and which stand still come from the
// window's lists, the steps taken are recorded in its Aanroepen.
class TestLokHaken : public u_f_mdi::Tf_mdi::TLokHaken {
 public:
  explicit TestLokHaken(TestMdi& Mdi);
  bool IsAutomatisch(u_lok::TLokRij* r) override;
  bool StaatStil(u_lok::TLokRij* r) override;
  void StopLok(u_lok::TLokRij*, int reden) override;
  void VrijgevenObjecten(u_lok::TLokRij*) override;
  void ZetNieuwRijcommando(u_lok::TLokRij*) override;
  void WisHandEnTestRijden(u_lok::TLokRij*) override;
  void ZetHandStap(u_lok::TLokRij*, int s) override;
  void ZetAantalRijdend(int n) override;

 protected:
  TestMdi& t_;
};

// A main window whose neighbours the test scripts and records.
class TestMdi : public u_f_mdi::Tf_mdi {
 public:
  TestMdi() {
    BaanGeladen = true;
    ZetCentraleHaken(std::make_unique<TestHaken>(*this));
    ZetRunWerk(std::make_unique<TestRunWerk>(*this));
    ZetLokHaken(std::make_unique<TestLokHaken>(*this));
  }
  ~TestMdi() override {
    ZetCentraleHaken(nullptr);
    ZetCyclusVenster(nullptr);
    ZetLokHaken(nullptr);
    LokRijen.clear();
  }
  using Tf_mdi::InstBuur;

  // Called in the block step of every cycle (after the start handshake).
  std::function<void()> OpCyclus;
  int Cycli = 0;
  // Calls into the model after it was freed.
  int NaVrijgeven = 0;
  // Scripted answers of the command station.
  bool Verbonden = false;
  bool CommPoortenOpen = false;
  std::string InitFout;
  double LenzVersie = 3.0;
  // Recorded calls.
  std::vector<std::string> Aanroepen;
  // Run records that run automatically, and those that stand still.
  std::vector<u_lok::TLokRij*> Automatisch;
  std::vector<u_lok::TLokRij*> Rijdend;
  const std::vector<::Wissels::TWisselPre*>* Elementen = nullptr;

  bool Bevat(const std::string& a) const {
    return std::find(Aanroepen.begin(), Aanroepen.end(), a) != Aanroepen.end();
  }
  // The window's run work, counting the cycles' block steps and the calls
  // made after the model was freed; a test that replaces another of its
  // hooks derives from it.
  struct TestRunWerk : u_f_mdi::Tf_mdi::TRunWerk {
    explicit TestRunWerk(TestMdi& Mdi) : TRunWerk(Mdi), t(Mdi) {}
    void BlokkenPerCyclus() override {
      ++t.Cycli;
      if (t.ModelVrijgegeven()) ++t.NaVrijgeven;
      if (t.OpCyclus) t.OpCyclus();
    }
    void DagStatistiek() override {
      if (t.ModelVrijgegeven()) ++t.NaVrijgeven;
    }
    const std::vector<::Wissels::TWisselPre*>* BaanoverzichtElementen() override { return t.Elementen; }
    TestMdi& t;
  };
};

inline TestLokHaken::TestLokHaken(TestMdi& Mdi) : TLokHaken(Mdi), t_(Mdi) {}
inline bool TestLokHaken::IsAutomatisch(u_lok::TLokRij* r) {
  return std::find(t_.Automatisch.begin(), t_.Automatisch.end(), r) != t_.Automatisch.end();
}
inline bool TestLokHaken::StaatStil(u_lok::TLokRij* r) {
  return std::find(t_.Rijdend.begin(), t_.Rijdend.end(), r) == t_.Rijdend.end();
}
inline void TestLokHaken::StopLok(u_lok::TLokRij*, int reden) {
  t_.Aanroepen.push_back("StopLok " + std::to_string(reden));
}
inline void TestLokHaken::VrijgevenObjecten(u_lok::TLokRij*) { t_.Aanroepen.push_back("VrijgevenObjecten"); }
inline void TestLokHaken::ZetNieuwRijcommando(u_lok::TLokRij*) { t_.Aanroepen.push_back("NieuwRijcommando"); }
inline void TestLokHaken::WisHandEnTestRijden(u_lok::TLokRij*) { t_.Aanroepen.push_back("WisHandEnTest"); }
inline void TestLokHaken::ZetHandStap(u_lok::TLokRij*, int s) {
  t_.Aanroepen.push_back("HandStap " + std::to_string(s));
}
inline void TestLokHaken::ZetAantalRijdend(int n) {
  t_.Aanroepen.push_back("AantalRijdend " + std::to_string(n));
  TLokHaken::ZetAantalRijdend(n);
}

// The settings of a Selectrix run on port com7, put back afterwards.
// VertraagBzt: how long a point stays occupied after its detector let go.
struct SelectrixInstellingen {
  int baud = u_varia::BaudRate;
  uint16_t vertraag = u_varia::VertraagBzt;
  int actueel = u_varia::ActueelVertraag;
  bool rhaus = u_varia::SelRhaus, meer = u_varia::SelMeerBussen, auto_ = u_varia::RautenhausAuto;
  explicit SelectrixInstellingen(uint16_t VertraagBzt) {
    u_varia::CommPort = 7;
    u_varia::BaudRate = 9600;
    u_varia::SelRhaus = false;
    u_varia::SelMeerBussen = false;
    u_varia::RautenhausAuto = false;
    u_varia::ActueelVertraag = 0;
    u_varia::VertraagBzt = VertraagBzt;
  }
  ~SelectrixInstellingen() {
    u_varia::CommPort = 0;
    u_varia::BaudRate = baud;
    u_varia::VertraagBzt = vertraag;
    u_varia::ActueelVertraag = actueel;
    u_varia::SelRhaus = rhaus;
    u_varia::SelMeerBussen = meer;
    u_varia::RautenhausAuto = auto_;
  }
  SelectrixInstellingen(const SelectrixInstellingen&) = delete;
  SelectrixInstellingen& operator=(const SelectrixInstellingen&) = delete;
};

// A main window whose modal windows the test drives: Modaal runs in place of
// the window's own event loop, and ModaalBijTonen tells whether ModaalOpen was
// set while it showed.
template <class Basis = u_f_mdi::Tf_mdi>
class ModaalMdi : public Basis {
 public:
  std::function<int(QWidget&)> Modaal;
  bool ModaalBijTonen = false;
  int ToonModaalVenster(QWidget& Venster) override {
    ModaalBijTonen = this->ModaalOpen;
    return Modaal ? Modaal(Venster) : 0;
  }
};

// Every maintenance window in the main area set to browsing and finished, so
// that closing the main window at a test's end asks nothing of the edits.
inline void LaatOnderhoudBladeren(const u_f_mdi::Tf_mdi* Mdi) {
  if (!Mdi || !Mdi->MdiArea) return;
  for (QMdiSubWindow* s : Mdi->MdiArea->subWindowList())
    if (auto* t = dynamic_cast<u_f_childini::Tf_childini*>(s->widget())) {
      t->Gereed = true;
      t->Status = u_f_childini::kStatusBladeren;
    }
}

inline TestHaken::TestHaken(TestMdi& Mdi) : TCentraleHaken(Mdi), t_(Mdi) {}
inline bool TestHaken::IsVerbonden(u_f_mdi::TPoort p) const { return t_.Verbonden && p == u_f_mdi::TPoort::Digitaal; }
inline bool TestHaken::GetVerbindingOke(u_f_mdi::TPoort p) { return IsVerbonden(p); }
inline bool TestHaken::InitCommPoorten(bool) { return t_.CommPoortenOpen; }
inline bool TestHaken::InitSysteem(u_f_mdi::TPoort, std::string& fout) {
  fout = t_.InitFout;
  return t_.InitFout.empty();
}
inline double TestHaken::LenzVersieCentrale() { return t_.LenzVersie; }
