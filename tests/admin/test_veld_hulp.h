#pragma once
// A small database for the field texts: blocks whose ids differ from their
// numbers (101 is block 1, 102 block 2, 103 block 3, 104 block 12), a few
// records per table, and the running program's services put in by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../database/varfil_hulp.h"
#include "u_prcfil.h"
#include "u_varfilbaan.h"
#include "u_varfillees.h"

namespace veld_test {

class VeldTest : public testhulp::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    u_prcfil::WisBlokNummers();
    u_prcfil::ZoekBlok = nullptr;
    u_varfilbaan::OpenBlok(1);
    for (auto [id, nr] : std::vector<std::pair<int, int>>{{101, 1}, {102, 2}, {103, 3}, {104, 12}}) {
      u_varfilbaan::TFileBlok b;
      b.BlokID = id;
      b.BlokNr = nr;
      u_varfilbaan::SchrijfBlok(b);
    }
    u_varfilbaan::BevestigBlok();
    u_varfillees::HerstelOmgeving();
    auto& o = u_varfillees::Omgeving();
    o.TestLog = [this](const std::string& t) { Log.push_back(t); };
    o.MaxLocFuncties = [this] { return MaxFuncties; };
    o.StapOmschrijving = [](const std::string& c) { return c == "14" ? std::string("14 stappen") : std::string(); };
    o.StapAantal = [this](const std::string&) { return Stappen; };
    o.ZoekSchakelObject = [](int) { return nullptr; };
    o.ZoekObject = [](int) { return nullptr; };
    o.ZoekWissel = [](int) { return nullptr; };
    MaakLijsten();
  }
  void TearDown() override {
    u_varfillees::HerstelOmgeving();
    u_prcfil::WisBlokNummers();
    DatabaseTest::TearDown();
  }

  // Adds a record to a table list (made when missing) and returns it.
  template <class R>
  R* Voeg(std::unique_ptr<u_varfil::TLijst<R>>& Lijst, R Record) {
    if (!Lijst) Lijst = std::make_unique<u_varfil::TLijst<R>>();
    auto r = std::make_unique<R>(std::move(Record));
    R* p = r.get();
    Lijst->Append(std::to_string(p->id), std::move(r));
    return p;
  }

  void MaakLijsten() {
    u_varfil::TFileType t;
    t.id = 3;
    t.omschrijving = "Intercity";
    t.drgl = "21,22,99";
    Voeg(u_varfil::LijstType, t);
    u_varfil::TFileLoko a;
    a.id = 7;
    a.naam = "Loc A";
    a.TypeID = 3;
    a.Dienstregeling = "22";
    Voeg(u_varfil::LijstLoko, a);
    u_varfil::TFileLoko b;
    b.id = 8;
    b.naam = "Loc B";
    b.TypeID = 99;
    Voeg(u_varfil::LijstLoko, b);
    u_varfil::TFileAclo l5;
    l5.id = 5;
    l5.omschrijving = "Sein veilig";
    Voeg(u_varfil::LijstAclo, l5);
    u_varfil::TFileAclo l6;
    l6.id = 6;
    l6.omschrijving = "Overweg dicht";
    Voeg(u_varfil::LijstAclo, l6);
    u_varfil::TFileTelf c;
    c.id = 9;
    c.omschrijving = "Rondjes";
    Voeg(u_varfil::LijstTelf, c);
    u_varfil::TFileDrgl d21;
    d21.id = 21;
    d21.omschrijving = "Route T";
    d21.soort = "T";
    Voeg(u_varfil::LijstDrgl, d21);
    u_varfil::TFileDrgl d22;
    d22.id = 22;
    d22.omschrijving = "Route L";
    d22.soort = "L";
    Voeg(u_varfil::LijstDrgl, d22);
    u_varfil::TFileBtyp bt;
    bt.id = 4;
    bt.omschrijving = "Station";
    Voeg(u_varfil::LijstBtyp, bt);
    u_varfil::TFileBtyp vb;
    vb.id = 5;
    vb.omschrijving = "Vrije baan";
    vb.vrijebaan = true;
    Voeg(u_varfil::LijstBtyp, vb);
  }

  // The value of a key of a record, and whether a reader gave it.
  std::string Waarde(const void* Record, const std::string& Tabel, const std::string& Sleutel,
                     const u_varfillees::TExtra& Extra = {}) {
    std::string w = "(niet gezet)";
    u_varfillees::GeefVeld(Record, Tabel, Sleutel, w, Extra);
    return w;
  }
  std::string Kop(const std::string& Tabel, const std::string& Sleutel) {
    std::string w = "(niet gezet)";
    u_varfillees::GeefVeld(nullptr, Tabel, Sleutel, w);
    return w;
  }

  std::vector<std::string> Log;
  int MaxFuncties = 28;
  int Stappen = 14;
};

// One row of a table of cases: a key of a record and the text expected.
struct TGeval {
  std::string Sleutel;
  std::string Verwacht;
};

}  // namespace veld_test
