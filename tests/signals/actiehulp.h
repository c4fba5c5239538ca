#pragma once
// The ring database with a small set of logical actions, counters, a
// sequence and a special action (tests/signals/data/acties), a main window
// whose model is built from it and no port. The logical actions:
//   11 "Sein vrij"    kind 0, group 1, set by special action 41 "Zet sein"
//   12 "Blok 2 bezet" kind 12 on block 2 (id 102), group 2
//   13 "Poort"        AND of 11 and 12 (inverted)
//   14 "Veel treinen" kind 39 on blocks 1 and 2, counter 21 ">="
//   15 "Los"          kind 0, starts sequence 31 "Knipper"
//   16 "Teller in"    kind 0, counts counter 21 "Rondjes" up
//   17 "Uitgang"      kind 0, output 1 of counter 21
//   18 "Stap actie"   kind 0, the step of sequence 31
// Counter 22 "Los teller" is used by nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <memory>
#include <string>

#include "../app/databasehulp.h"
#include "../app/lokoverzichthulp.h"
#include "../app/mdihulp.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_baov.h"
#include "u_f_childini.h"
#include "u_f_mdi.h"
#include "u_f_mdi_centralestappen.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "veilig.h"
#include "u_logica.h"

namespace actiehulp {

class ActieMdi : public u_f_mdi::Tf_mdi {
 public:
  // Answers a modal window in place of the operator; unset: shown as always.
  std::function<int(QWidget&)> Modaal;
  int ToonModaalVenster(QWidget& Venster) override {
    return Modaal ? Modaal(Venster) : Tf_mdi::ToonModaalVenster(Venster);
  }
};

class ActieTest : public ::testing::Test {
 protected:
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  TestDatabase database{"acties"};
  testhulp::RegelOverzicht overzicht;
  std::unique_ptr<ActieMdi> mdi;
  const bool databaseGeldig_ = u_varia::DatabaseGeldig;

  void SetUp() override {
    u_varia::DatabaseGeldig = true;
    // zorv.ini: a database of this version, every conversion of older data done.
    ASSERT_NO_FATAL_FAILURE(database.Open({"zord.dba", "Blok.dba", "Baan.dba", "zorv.ini"}));
    if (!u_varia::IniFile) u_varia::IniFile = std::make_unique<platform::TIniFile>(Map() + "zorv.ini");
    u_f_baov::RegistreerBaanoverzicht();
    ASSERT_NO_FATAL_FAILURE(MaakHoofdvenster());
  }
  // The main window with the model built from the tables, as at start-up.
  void MaakHoofdvenster() {
    mdi = std::make_unique<ActieMdi>();
    ASSERT_TRUE(mdi->CentraleHaken().InitCommPoorten(false));
    mdi->BaanGeladen = true;
    mdi->Aanmaken_Blokgegevens();
    mdi->Aanmaken_Locomotieven();
    mdi->LogischeActies().KoppelLogischeTabellen();
  }
  void TearDown() override {
    mdi.reset();
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
    platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
    u_varia::DatabaseGeldig = databaseGeldig_;
  }

  static std::string Map() { return u_varia::BasisDir + "/" + u_varia::DatabaseNaam + "/"; }
  static std::string Zord() { return platform::LeesBestand(Map() + "zord.dba").value_or(""); }
  // The line of a record in zord.dba (without CR LF); empty when none.
  static std::string ZordRegel(const std::string& Begin) {
    const std::string z = Zord();
    size_t p = z.find("\n" + Begin + "\t");
    if (p == std::string::npos) return z.rfind(Begin + "\t", 0) == 0 ? z.substr(0, z.find('\r')) : std::string();
    ++p;
    return z.substr(p, z.find('\r', p) - p);
  }
  // Commits; true when the window went back to browsing.
  static bool Verwerk(u_f_childini::Tf_childini& w) {
    w.ZetStatus(u_f_childini::kStatusVerwerken);
    return w.Status == u_f_childini::kStatusBladeren;
  }
  std::string LaatsteMelding() const { return vanger.berichten.empty() ? std::string() : vanger.berichten.back().tekst; }
};

// Closes a table window without its questions and frees it.
template <class W>
void SluitTabel(W*& w) {
  if (!w) return;
  w->Gereed = true;
  w->Status = u_f_childini::kStatusBladeren;
  w->VoorVrijgeven();
  delete w;
  w = nullptr;
}

}  // namespace actiehulp
