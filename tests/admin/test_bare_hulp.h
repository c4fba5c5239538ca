#pragma once
// A databases folder, data folder and program folder of their own for the
// administration windows' tests, with the messages caught.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "U_basis.h"
#include "berichten.h"
#include "mappen.h"
#include "tijdelijkemap.h"
#include "u_varia.h"
#include "veilig.h"

namespace beheer_test {

class BeheerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ZetGebruikersDataMap(map_.Pad() + "data/");
    platform::ZetProgrammaMap(map_.Pad() + "programma/");
    U_basis::MaakMap(map_.Pad() + "programma/");
    u_varia::BasisDir = map_.Pad() + "databases";
    U_basis::MaakMap(u_varia::BasisDir);
    u_varia::DatabaseNaam = "open";
    u_varia::DemoDatabase = false;
    u_varia::TestModus = false;
    u_varia::DigitaalSysteem = 0;
    u_varia::BasisDirSleutel = "basisdir";
    vanger_ = std::make_unique<platform::BerichtVanger>();
  }
  void TearDown() override {
    vanger_.reset();
    platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
    platform::ZetGebruikersDataMap("");
    platform::ZetProgrammaMap("");
    u_varia::TestModus = false;
  }

  std::string Pad() const { return map_.Pad(); }
  std::string DbMap(const std::string& naam) const { return u_varia::BasisDir + "/" + naam + "/"; }
  // Writes a file below the test folder ("databases/x/zord.dba").
  std::string Schrijf(const std::string& naam, const std::string& inhoud) const { return map_.Schrijf(naam, inhoud); }
  std::string Lees(const std::string& pad) const { return platform::LeesBestand(pad).value_or("<ontbreekt>"); }
  bool Bestaat(const std::string& pad) const { return std::filesystem::exists(pad); }
  // The entries of a folder, sorted.
  std::vector<std::string> Inhoud(const std::string& map) const {
    std::vector<std::string> namen;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(map, ec), eind; !ec && it != eind; it.increment(ec))
      namen.push_back(it->path().filename().string());
    std::sort(namen.begin(), namen.end());
    return namen;
  }
  platform::BerichtVanger& Vanger() { return *vanger_; }
  // Catchers stack: the old one goes before the new one takes its place.
  void NieuweVanger() {
    vanger_.reset();
    vanger_ = std::make_unique<platform::BerichtVanger>();
  }

  testhulp::TijdelijkeMap map_;
  std::unique_ptr<platform::BerichtVanger> vanger_;
};

}  // namespace beheer_test
