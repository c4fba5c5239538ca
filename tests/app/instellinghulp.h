#pragma once
// Every variable that reading "zorv.ini" and choosing the database set, put
// back when the guard goes, so that a test that opens a database (and so
// reads its settings) leaves the next test the values it started with.
#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "inifile.h"
#include "u_instellingen.h"
#include "u_varia.h"

namespace testhulp {

// Every variable the reading and the choice set, put back after the test so
// that the other tests of this program find the values they started with.
class BewaardeVaria {
 public:
  BewaardeVaria() {
    namespace v = u_varia;
    for (const auto& s : u_instellingen::InstellingSleutels())
      std::visit([this](auto* var) { Bewaar(var); }, s.Variabele);
    for (int* p : {&v::ActueelVertraag, &v::ActueelCheckHand, &v::MaxSnelheidsStap, &v::MaxRijdendeTreinen,
                   &v::NetwerkPoort, &v::NetwerkAfsluiten, &v::NetwerkServerControle, &v::HtmlClear})
      Bewaar(p);
    Bewaar(&v::NetwerkAanvraagInterval);
    for (bool* p : {&v::RautenhausAuto, &v::BlokSysteem, &v::StapIdIsDecoderSoort, &v::OverHideNaut,
                    &v::DemoDatabase, &v::DatabaseGeldig, &v::CrashOptie, &v::IbInLoco, &v::NetwerkModus,
                    &v::ToonSplash, &v::AutoStart, &v::NoScrnSave, &v::CreateAll, &v::AutoOpb, &v::BaanFg,
                    &v::NoCommPrt, &v::MeldWin, &v::PrScale, &v::MarkInactief, &v::RecCount, &v::CyclusTune,
                    &v::RijWinOpen, &v::ZetPcUit, &v::OpstelNegeer, &v::BckUniek, &v::BckStand, &v::HtmlUniek,
                    &v::StartDrgl})
      Bewaar(p);
    for (uint8_t* p : {&v::DigitaalSysteem, &v::MaxSnelheidCorrectie}) Bewaar(p);
    Bewaar(&v::BezetLeesInterval);
    for (std::string* p : {&v::DatabaseNaam, &v::BasisDir, &v::BasisDirSleutel, &v::OptieDatabaseDir,
                           &v::OptieWdq, &v::NetwerkServer, &v::AutoBck, &v::HtmlExport})
      Bewaar(p);
    std::copy(std::begin(v::FuncTijdStappen), std::end(v::FuncTijdStappen), functijd_);
  }
  ~BewaardeVaria() {
    namespace v = u_varia;
    for (auto& terug : terug_) terug();
    std::copy(std::begin(functijd_), std::end(functijd_), v::FuncTijdStappen);
    v::IniFile.reset();
  }
  BewaardeVaria(const BewaardeVaria&) = delete;
  BewaardeVaria& operator=(const BewaardeVaria&) = delete;

 private:
  template <typename T>
  void Bewaar(T* var) {
    terug_.push_back([var, w = *var] { *var = w; });
  }
  std::vector<std::function<void()>> terug_;
  uint8_t functijd_[10];
};

}  // namespace testhulp
