/*
 * Fills layout records in memory, has a test write them to a temporary folder, loads a designer
 * from it and reads back what the designer saves. A test calls SchrijfBlokken and
 * SchrijfBaanBestand first, then Laad, then Bewaar; Inhoud and Regels look at Baan.dba as it is on
 * disk at that moment. The record functions write nothing themselves: a record reaches the file
 * when the callback passes it to a writer. The lists in u_varfil and the settings in u_varia are
 * shared by the whole program, so SetUp sets them for each test and TearDown drops the lists.
 */
#pragma once
// Test fixture of the track-plan designer: a database folder with Blok.dba
// and Baan.dba written through their own writers, the tables the designer
// looks into (feedback modules, signal definitions), and a designer loaded
// from that folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <functional>
#include <memory>
#include <string>

#include "berichten.h"
#include "inifile.h"
#include "tijdelijkemap.h"
#include "u_f_baan.h"
#include "u_f_bntl.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varfilbaan.h"
#include "u_varia.h"

namespace ontwerphulp {

using namespace u_varfilbaan;

inline TFileBlok Blok(int32_t id, int32_t nr) {
  TFileBlok b;
  b.BlokID = id;
  b.BlokNr = nr;
  return b;
}

inline TFileBlvn Buren(int32_t van, int32_t naar, const std::string& punten = {}) {
  TFileBlvn r;
  r.VanBlokID = van;
  r.NaarBlokID = naar;
  r.BezetPunten = punten;
  r.Formaat = 1;
  return r;
}

inline TFileWiss Wiss(int32_t id, const std::string& soort, uint16_t nummer = 0, const std::string& plaats = {}) {
  TFileWiss r;
  r.WisselID = id;
  r.TypeString = soort;
  r.Nummer = nummer;
  // The default ends in the kind, so kind 13 gives 0,20,20,13. A placement passed in is used as it
  // stands and must carry the kind itself.
  r.Plaatsing = plaats.empty() ? "0,20,20," + soort : plaats;
  r.OudeStand = false;
  r.Basis = 0;
  return r;
}

inline TFileBaan Pagina(const std::string& naam, bool standaard = false) {
  TFileBaan r;
  r.Soort = "T";
  r.Tekst = naam;
  r.Actief = standaard;
  return r;
}

inline TFileBaan Tekst(const std::string& tekst, uint8_t pagina, int links, int boven, uint8_t van = 0) {
  TFileBaan r;
  r.Soort = "L";
  r.Tekst = tekst;
  r.Pagina = pagina;
  r.Left = links;
  r.Top = boven;
  r.ToonTekstVan = van;
  return r;
}

inline TFileLijn Lijn(uint16_t nr, uint16_t index, int x, int y, uint8_t pagina = 0) {
  TFileLijn r;
  r.LijnNr = nr;
  r.Index = index;
  r.X = x;
  r.Y = y;
  r.Pagina = pagina;
  return r;
}

// One WSTR line; the first line of a route (volgnr 0) carries the route's own
// settings.
inline TFileWstr Route(int32_t van, int32_t naar, uint16_t nr, uint16_t volgnr, int32_t element, int32_t lijn = 0,
                       uint8_t stand = 0) {
  TFileWstr r;
  r.VanBlokID = van;
  r.NaarBlokID = naar;
  r.StraatNr = nr;
  r.Volgnummer = volgnr;
  r.WisselID = element;
  r.LijnNr = lijn;
  r.Stand = stand;
  return r;
}

class OntwerpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    u_varia::DigitaalSysteem = 0;
    u_varia::DefFuncType = 0;
    u_varia::KleurTl = 0;
    u_varia::WisselsTerugDef = 0;
    u_varia::WisselsVrij = false;
    u_varia::DemoDatabase = false;
    u_varia::BztNaamOld = false;
    // One module, Soort B with number 1, is present from the start. The two signal lists start
    // empty; SeinDefinitie adds to the first.
    u_varfil::LijstBztm = std::make_unique<u_varfil::TLijst<u_varfil::TFileBztm>>();
    auto d = std::make_unique<u_varfil::TFileBztm>();
    d->Soort = "B";
    d->Nummer = 1;
    u_varfil::LijstBztm->Append("", std::move(d));
    u_varfil::LijstSein = std::make_unique<u_varfil::TLijst<u_varfil::TFileSein>>();
    u_varfil::LijstSebe = std::make_unique<u_varfil::TLijst<u_varfil::TFileSeBe>>();
    // The settings of the database: route lines in the current format.
    u_varia::IniFile = std::make_unique<platform::TIniFile>(Map() + "zorv.ini");
    ZetConv("wstr", 3);
  }
  void TearDown() override {
    baan.reset();
    // Qt carries out deleteLater from a running event loop, and a test has none. Sending the
    // deferred deletes here destroys those objects while the files and lists released below still
    // exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SluitBaan();
    SluitBlok();
    u_varfil::LijstBztm.reset();
    u_varfil::LijstSein.reset();
    u_varfil::LijstSebe.reset();
    u_varia::IniFile.reset();
  }

  std::string Map() const { return map_.Pad(); }

  void SchrijfBlokken(const std::function<void()>& Schrijver) {
    OpenBlok(1, "", Map());
    Schrijver();
    BevestigBlok();
  }
  void SchrijfBaanBestand(const std::function<void()>& Schrijver) {
    OpenBaan(1, "", Map());
    Schrijver();
    BevestigBaan();
  }
  std::string Inhoud() const { return map_.Lees("Baan.dba"); }

  void SeinDefinitie(int32_t id, const std::string& code, bool losVoor) {
    auto s = std::make_unique<u_varfil::TFileSein>();
    s->id = id;
    s->oms = "Proefsein";
    s->islosvoor = losVoor;
    s->plaatje[0] = code;
    u_varfil::LijstSein->Append("", std::move(s));
  }

  // Can be called again to load the folder afresh. The old designer is destroyed before the save
  // action it points to is replaced, and the new one gets its action before it loads.
  u_f_baan::Tf_baan& Laad() {
    baan = std::make_unique<u_f_baan::Tf_baan>();
    baan->Map = Map();
    bewaar = std::make_unique<QAction>();
    baan->tbb_saveba = bewaar.get();
    baan->Laad();
    return *baan;
  }
  // Saves and answers the file's bytes.
  std::string Bewaar() {
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a failed
    // save the test goes on with whatever the file holds.
    EXPECT_TRUE(baan->WegSchrijven());
    return Inhoud();
  }
  void Opruimen() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // The lines of the file with this tag, in file order.
  std::vector<std::string> Regels(const std::string& tag) const {
    std::vector<std::string> uit;
    std::string inhoud = Inhoud();
    size_t b = 0;
    while (b < inhoud.size()) {
      size_t e = inhoud.find("\r\n", b);
      if (e == std::string::npos) e = inhoud.size();
      std::string r = inhoud.substr(b, e - b);
      // The tab belongs to the comparison: without it a tag would also match longer tags that
      // begin with the same letters.
      if (r.rfind(tag + "\t", 0) == 0) uit.push_back(r);
      b = e + 2;
    }
    return uit;
  }

  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map_;
  std::unique_ptr<QAction> bewaar;
  std::unique_ptr<u_f_baan::Tf_baan> baan;
};

}  // namespace ontwerphulp
