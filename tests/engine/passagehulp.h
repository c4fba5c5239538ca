/*
 * Lets a test drive the train rij_ over blocks and detector points by hand and see what the engine
 * asked for on the way. Rit puts the train between two blocks; the test then changes the numbers
 * in mdi_.bezet and the time in TickNu and calls the engine. Questions are answered from the plain
 * fields of PassageMdi and PassageDiensten, and requests to act are mostly just recorded there,
 * though NaarVolgendBlok really moves the train. The engine reaches these objects through global
 * pointers, which SetUp places and TearDown clears.
 */
#pragma once
// A small model for following a train along its detector points, stopping it
// and letting it depart: real blocks, detectors switched by the test, and
// recording stand-ins for the main window and the rest of the control step.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "modelblok.h"
#include "berichten.h"
#include "u_lok.h"
#include "u_lok_blok.h"
#include "u_lok_diensten.h"
#include "u_lok_model.h"
#include "u_varfilsnel.h"
#include "u_varia.h"
#include "u_varnet.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_lok.h"
#include "u_willekeur.h"

namespace testhulp {

class PassageMdi : public u_varrdn::TMdiModel {
 public:
  std::set<int> bezet;                          // occupied detector numbers
  bool testMelding = false;
  bool nietRijden = false;
  bool negeerStop = false;
  bool noodstop = false;
  bool klokZelfdeMinuut = false;
  uint8_t opstelCode = 0;
  u_lok::TLokRij* rijvensterLok = nullptr;
  bool treinVolgen = false;
  std::vector<std::pair<uint32_t, std::string>> log;
  std::vector<std::pair<std::string, std::string>> verplaatst;
  std::vector<std::string> overzicht;
  std::vector<std::pair<u_lok::TLokRij*, bool>> voorrang;
  std::vector<u_lok::TLokRij*> stilMeldingen;
  std::vector<bool> noodstopVragen;
  std::vector<int> rijwindows;

  // A number that is not in the set counts as free: inserting 12 occupies detector 12, erasing it
  // frees the detector again.
  bool IsBezetmeldpuntBezet(int Nummer) override { return bezet.count(Nummer) != 0; }
  bool IsTestMeldingActief() override { return testMelding; }
  bool IsNietRijden() override { return nietRijden; }
  bool IsNegeerStopTijden() override { return negeerStop; }
  bool IsNoodstop() override { return noodstop; }
  void VraagNoodstop(bool Aan) override { noodstopVragen.push_back(Aan); }
  void MeldStilstaandeLok(u_lok::TLokRij* Lok) override { stilMeldingen.push_back(Lok); }
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override { log.emplace_back(Categorie, Tekst); }
  void VerplaatsBezetLok(u_lok::TLokRij*, const std::string& Oud, const std::string& Nieuw) override {
    verplaatst.emplace_back(Oud, Nieuw);
  }
  void ToonInBaanoverzicht(u_lok::TLokRij*, const std::string& Tekst) override { overzicht.push_back(Tekst); }
  std::string GeefBaanoverzichtLijst(int Nummer) override { return "punt " + std::to_string(Nummer); }
  void ZetVerhoogdeVoorrang(u_lok::TLokRij* Rij, bool Vooraan) override { voorrang.emplace_back(Rij, Vooraan); }
  u_lok::TLokRij* GeefRijvensterLok() override { return rijvensterLok; }
  bool IsTreinVolgen() override { return treinVolgen; }
  void ToonRijwindow(u_lok::TLokRij*, uint8_t Vlaggen) override { rijwindows.push_back(Vlaggen); }
  // Works on the caller's own string: with the flag set, Minuut is emptied and the result is true;
  // otherwise the text stays as it was and the result is false.
  bool KlokWisAlsZelfdeMinuut(std::string& Minuut) override {
    if (klokZelfdeMinuut) Minuut.clear();
    return klokZelfdeMinuut;
  }
  // Answers as if the clock stood at minute 0: asked about 15, it says 15 minutes to go.
  int KlokMinutenTot(int Minuut) override { return Minuut; }
  // The answer does not depend on the track, train or block passed in; a test picks the outcome
  // through opstelCode.
  uint8_t OpstelSpoorControleerVertrek(u_varrdn::TOpstelSpoor*, u_lok::TLokRij*, bool, int, u_varrdn::TBlok*) override {
    return opstelCode;
  }
};

class PassageDiensten : public u_lok::TLokDiensten {
 public:
  std::vector<int> gebeurtenissen;              // train event codes in order
  std::vector<std::pair<std::string, int>> acties;
  std::vector<bool> automatisch;
  std::vector<bool> goedGeteld;
  std::vector<std::string> remLog;
  std::vector<std::pair<u_varrdn::TBlok*, std::string>> remZoeken;
  std::vector<int> gestopt;
  int keren = 0;
  int verhoogRem = 0;
  int opgeheven = 0;
  int eindeRoute = 0;
  bool telAntwoord = true;                      // answer of a bad stop's count
  bool koppelStap = false;
  bool stoptijdOver = false;
  int stopMin = 0, stopMax = 0, stopKans = 100;
  int blokStapMin = 0, blokStapGem = 0;
  std::vector<bool> licht;
  u_varrdn::TBlok* probe = nullptr;

  void VoerTreinGebeurtenisUit(u_lok::TLokRij&, int Code, u_varrdn::TBlok*, u_varrdn::TBlok*) override {
    gebeurtenissen.push_back(Code);
  }
  // Shifts the train one block along. The order matters, because each field is read before it is
  // overwritten: current 1 and next 2 become previous 1, current 2 and next null. VolgendBlok
  // stays null until something sets it again.
  void NaarVolgendBlok(u_lok::TLokRij& Rij) override {
    Rij.VorigBlok = Rij.HuidigBlok;
    Rij.HuidigBlok = Rij.VolgendBlok;
    Rij.VolgendBlok = nullptr;
  }
  void StopLok(u_lok::TLokRij&, int Vlaggen) override { gestopt.push_back(Vlaggen); }
  void KeerRichting(u_lok::TLokRij&) override { ++keren; }
  // Reserves nothing: the outcome is whatever block the test put in probe, null by default.
  u_varrdn::TBlok* ReserveerBlokken(u_lok::TLokRij&, int, u_varrdn::TBlok*, u_varrdn::TBlok*, int32_t, bool, uint8_t,
                                    const std::string&, const std::string&, u_varrdn::TBlok*) override {
    return probe;
  }
  // A good stop is confirmed regardless of telAntwoord, which decides for a bad one. The result is
  // false just when Goed and telAntwoord are both false.
  bool TelGoedGeremd(u_lok::TLokRij&, bool Goed, const std::string&) override {
    goedGeteld.push_back(Goed);
    return Goed || telAntwoord;
  }
  void ZoekRemgegevenVoorLok(u_lok::TLokRij&, u_varrdn::TBlok* VanBlok, const std::string& Achtervoegsel) override {
    remZoeken.emplace_back(VanBlok, Achtervoegsel);
  }
  void VerhoogRemsnelheid(u_lok::TLokRij&) override { ++verhoogRem; }
  void LogRemmen(u_lok::TLokRij&, const std::string& Tekst) override { remLog.push_back(Tekst); }
  // Kinds 1 and 2 come from the test's fields; other kinds still get the base class's answer.
  int GeefBlokStap(u_lok::TLokRij& Rij, int Soort) override {
    return Soort == 1 ? blokStapMin : Soort == 2 ? blokStapGem : TLokDiensten::GeefBlokStap(Rij, Soort);
  }
  bool IsKoppelStap(const u_lok::TLokRij&) const override { return koppelStap; }
  void ControleerEindeVasteTreinroute(u_lok::TLokRij&) override { ++eindeRoute; }
  void OpheffenStop(u_lok::TLokRij&) override { ++opgeheven; }
  void VoerActiesUit(u_lok::TLokRij&, const std::string& Sleutel, int Merk, bool) override {
    acties.emplace_back(Sleutel, Merk);
  }
  void ZetAutomatisch(u_lok::TLokRij& Rij, bool Aan, int Optie, bool Vlag) override {
    automatisch.push_back(Aan);
    TLokDiensten::ZetAutomatisch(Rij, Aan, Optie, Vlag);
  }
  // Kinds 1, 2 and 3 read stopMin, stopMax and stopKans, and other kinds give 0. With the defaults
  // the three answers are 0, 0 and 100.
  double BepaalStopParameter(u_lok::TLokRij&, u_varrdn::TBlok*, int Soort) override {
    return Soort == 1 ? stopMin : Soort == 2 ? stopMax : Soort == 3 ? stopKans : 0;
  }
  bool NeemtStoptijdOver(u_varrdn::TBlok*) override { return stoptijdOver; }
  void ZetLicht(u_lok::TLokRij& Rij, bool Aan) override { licht.push_back(Aan); }
  // Fixed at false, so engine paths that need permission to turn are not taken unless a test
  // installs other services.
  bool MagKeren(u_lok::TLokRij&, u_varrdn::TBlok*) override { return false; }
};

class PassageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Nothing in the fixture moves this clock; a test raises TickNu itself to let time pass.
    // Starting at 1000000 keeps earlier moments, such as TickNu - 7000, above zero.
    u_varia::TickNu = 1000000;
    u_varia::NetwerkModus = false;
    u_varia::IsWdqDatabase = false;
    u_varia::BlokSysteem = false;
    u_varia::CommPort = 1;
    u_varia::NoCommPrt = false;
    u_varia::StilTijd = 0;
    u_varia::DynStilTijd = 0;
    u_varia::BztVertraag = 1000;
    u_varia::LeerRemMin = 3000;
    u_varia::LeerRemmen = 7000;
    u_varia::SnelSchaal = 87;
    u_varia::ToonSec = 1;
    u_varia::VertraagBzt = 0;
    u_varia::DynKeerTijd = 2000;
    u_varia::WanneerLichtUit = 0;
    u_varrdn::f_mdi = &mdi_;
    // Two separate registrations share this name: u_varrdn receives the object that answers the
    // model's questions about trains, u_lok receives the recording services. Both have to be
    // cleared in TearDown.
    u_varrdn::ZetLokDiensten(&model_);
    u_lok::ZetLokDiensten(&diensten_);
    // The sender captures the fixture, so TearDown must replace it; a later send would otherwise
    // write into a destroyed frames_.
    u_varnet::ZetServerZender([this](const std::string& frame) { frames_.push_back(frame); });
    vanger_ = std::make_unique<platform::BerichtVanger>();
    rij_.DecoderAdres = 3;
    rij_.NaamAdres = "Loc 3";
  }
  void TearDown() override {
    vanger_.reset();
    u_willekeur::ZetScript({});
    u_varnet::ZetServerZender({});
    u_lok::ZetLokDiensten(nullptr);
    u_varrdn::ZetLokDiensten(nullptr);
    // The blocks stay in mdi_ until the fixture itself is destroyed, after TearDown. Clearing the
    // pointer keeps them from still referring to an OpstelSpoor that was, for instance, a local in
    // the finished test body.
    for (u_varrdn::TBlok* b : mdi_.Blokken) b->OpstelSpoor = nullptr;
    u_varrdn::f_mdi = nullptr;
    u_varia::TickNu = 0;
    u_varia::CommPort = 0;
    u_varia::NetwerkModus = false;
    // Some values put back here differ from those of SetUp: StilTijd goes from 0 to 90 and
    // VertraagBzt from 0 to 500, so a later test without this fixture does not inherit the zeros.
    u_varia::StilTijd = 90;
    u_varia::BztVertraag = 1000;
    u_varia::LeerRemMin = 3000;
    u_varia::LeerRemmen = 7000;
    u_varia::ToonSec = 0;
    u_varia::VertraagBzt = 500;
    u_varia::WanneerLichtUit = 0;
  }

  // A block with that number, owned by the model.
  u_varrdn::TBlok* Blok(int Nummer) {
    // Blok(4) has Nummer 4 but Id 104, so a test notices when the two are mixed up.
    return ModelBlok(mdi_, Nummer);
  }
  // The train runs from Van towards Naar and expects Punten, all set up on
  // the entry into Naar.
  void Rit(u_varrdn::TBlok* Van, u_varrdn::TBlok* Naar, std::vector<std::string> Punten) {
    rij_.HuidigBlok = Van;
    rij_.VolgendBlok = Naar;
    rij_.VerwachtePunten = std::move(Punten);
    // Counted from the member after the move, because Punten no longer holds the list by then.
    // Three points give 3; the count is stored in eight bits, so a list must stay within 255
    // points.
    rij_.PuntenBijBinnenkomst = static_cast<uint8_t>(rij_.VerwachtePunten.size());
    rij_.Stap = 10;
  }

  // Members are destroyed in reverse order, so rij_ goes before the services and before the model
  // with the blocks it points to.
  PassageMdi mdi_;
  u_lok::TModelLokDiensten model_;
  PassageDiensten diensten_;
  u_lok::TLokRij rij_;
  std::vector<std::string> frames_;
  std::unique_ptr<platform::BerichtVanger> vanger_;
};

}  // namespace testhulp
