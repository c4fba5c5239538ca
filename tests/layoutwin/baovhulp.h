#pragma once
// Test fixture of the live track diagram: a database folder with a layout
// file written record by record, a main window whose model the diagram
// fills, and the diagram built from that file.
#include <gtest/gtest.h>

#include <QDir>
#include <functional>
#include <memory>
#include <string>

#include "berichten.h"
#include "tijdelijkemap.h"
#include "u_f_baov.h"
#include "u_f_mdi.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"

namespace baovhulp {

using namespace u_varfilbaan;

// A WISS record of a kind, with an id, a number and a placement.
inline TFileWiss Wiss(int32_t id, const std::string& soort, uint16_t nummer = 0, const std::string& plaats = "0,10,10,") {
  TFileWiss r;
  r.WisselID = id;
  r.TypeString = soort;
  r.Nummer = nummer;
  r.Plaatsing = plaats + soort;
  return r;
}

inline TFileBaan Pagina(const std::string& naam, bool start = false) {
  TFileBaan r;
  r.Soort = "T";
  r.Tekst = naam;
  r.Actief = start;
  return r;
}

inline TFileHBlk Handpunt(uint16_t nr, int links, int boven) {
  TFileHBlk r;
  r.HblkNr = nr;
  r.Left = links;
  r.Top = boven;
  r.Plaatsing = "0," + std::to_string(links) + "," + std::to_string(boven);
  return r;
}

// One line of a hand route between two points (given as in the file).
inline TFileWstr HandRegel(int32_t van, int32_t naar, uint16_t variant, int32_t element = 0, int32_t lijn = 0,
                           uint8_t stand = 0) {
  TFileWstr r;
  r.VanBlokID = van;
  r.NaarBlokID = naar;
  r.StraatNr = variant;
  r.WisselID = element;
  r.LijnNr = lijn;
  r.Stand = stand;
  return r;
}

class BaovTest : public ::testing::Test {
 protected:
  void SetUp() override {
    u_varia::BasisDir = map_.Pad() + "databases";
    u_varia::DatabaseNaam = "proef";
    u_varia::DemoDatabase = false;
    u_varia::DigitaalSysteem = 0;
    u_varia::IsWdqDatabase = false;
    u_varia::BlokSysteem = false;
    u_varia::KleurTl = 0;
    u_varia::Dec63Stop = 0;
    u_varia::DefFuncType = 0;
    u_varia::WisselsRustTijd = 0;
    u_varia::BztPntZicht = 0;
    QDir().mkpath(QString::fromStdString(Map()));
    mdi = std::make_unique<u_f_mdi::Tf_mdi>();
  }
  void TearDown() override {
    mdi.reset();
    u_varfilbaan::SluitBaan();
  }

  std::string Map() const { return u_varia::BasisDir + "/proef/"; }

  // Writes Baan.dba through the layout file's own writers.
  void SchrijfBaan(const std::function<void()>& Schrijver) {
    OpenBaan(1, "", Map());
    Schrijver();
    BevestigBaan();
  }

  // A block of the model with a placement on page 0.
  u_varrdn::TBlok* Blok(int32_t id, uint16_t nummer, int links = 0, int boven = 0) {
    auto* b = new u_varrdn::TBlok();
    b->Id = id;
    b->Nummer = nummer;
    b->Plaatsingen = {"P0", std::to_string(links), std::to_string(boven)};
    mdi->Blokken.push_back(b);
    return b;
  }

  // An accessory decoder of a kind holding a range of numbers.
  u_varrdn::TWisselDec* Decoder(uint8_t soort, uint16_t van, uint16_t tot) {
    auto* d = new u_varrdn::TWisselDec();
    d->Soort = soort;
    d->NummerVan = van;
    d->NummerTot = tot;
    mdi->WisselDecoders.push_back(d);
    return d;
  }

  // Makes the diagram (kept by the main window, as the program does) and
  // builds it.
  u_f_baov::Tf_baov& Bouw() {
    auto baov = std::make_unique<u_f_baov::Tf_baov>(&mdi->Model());
    u_f_baov::Tf_baov* p = baov.get();
    mdi->Baanoverzicht = std::move(baov);
    p->LeesPaginas();
    p->BouwBaanoverzicht();
    return *p;
  }

  template <class T>
  std::vector<T*> Van(const u_f_baov::Tf_baov& b) {
    std::vector<T*> lijst;
    for (auto* e : b.Elementen())
      if (auto* t = dynamic_cast<T*>(e)) lijst.push_back(t);
    return lijst;
  }

  testhulp::TijdelijkeMap map_;
  std::unique_ptr<u_f_mdi::Tf_mdi> mdi;
};

}  // namespace baovhulp
