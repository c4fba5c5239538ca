#pragma once
// The ring database (tests/app/data/ring) set up as a fresh process of the
// program finds its chosen database: the files in Map's "databases/ring", the
// program-wide settings naming it, default options, the layout view registered.
#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <string>

#include "U_basis.h"
#include "nieuwproces.h"
#include "tijdelijkemap.h"
#include "u_f_baov.h"
#include "u_programma.h"
#include "veilig.h"

namespace testhulp {

inline void InstalleerRingDatabase(TijdelijkeMap& Map) {
  AlsNieuwProces(Map);
  const std::string doel = Map.Pad() + "databases/ring/";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(doel)));
  for (const char* naam : {"zord.dba", "Blok.dba", "Baan.dba"}) {
    auto inhoud = platform::LeesBestand(std::string(ZORV_TEST_DATA) + "/ring/" + naam);
    ASSERT_TRUE(inhoud) << naam;
    ASSERT_TRUE(platform::SchrijfBestandVeilig(doel + naam, *inhoud));
  }
  // A database of this version: every conversion of older data is done.
  auto ini = platform::LeesBestand(std::string(ZORV_TEST_DATA) + "/ring/zorv.ini");
  ASSERT_TRUE(ini && platform::SchrijfBestandVeilig(doel + "zorv.ini", *ini));
  U_basis::SchrijfInstelling("Alg", "basisdir", Map.Pad() + "databases");
  U_basis::SchrijfInstelling("Alg", "dbnaam", "ring");
  u_programma::ZetStandaardOpties();
  u_f_baov::RegistreerBaanoverzicht();
}

}  // namespace testhulp
