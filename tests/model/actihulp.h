#pragma once
// Fixtures for special actions: a main window that records every job, effect
// and clock time an action asks for, points 11..18 and 21..28 (Selectrix
// numbering), and records of the action table.
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "modelhulp.h"
#include "u_varfil.h"
#include "u_varrdn_acti.h"

class ActieMdi : public TestMdi {
 public:
  struct Job {
    std::string tekst;     // the line without its due tick
    int64_t due;
    u_varrdn::TActiObject* actie;
  };
  std::vector<Job> jobs;
  struct LogischJob {
    std::string tekst;
    u_varfil::TFileAclo* actie;
    bool vervang;
  };
  std::vector<LogischJob> logischeJobs;
  std::vector<int> opdrachten;     // the state of each address command
  std::vector<std::pair<u_varrdn::TActiObject*, bool>> effecten;
  std::vector<std::pair<u_varrdn::TActiObject*, char>> letters;
  bool klok = true;
  std::vector<std::tuple<int, int, std::string>> klokTijden;
  std::vector<int> verlengd;

  static std::pair<std::string, int64_t> Splits(const std::string& Regel) {
    const size_t t = Regel.find('\t');
    return {t == std::string::npos ? std::string() : Regel.substr(t + 1), std::stoll(Regel.substr(0, t))};
  }
  void VoegVertraagdeOpdrachtToe(const std::string&, std::unique_ptr<TWisselOpdracht> Opdracht) override {
    opdrachten.push_back(Opdracht->Stand);
  }

  // The services the actions ask for, recorded in the fields above.
  class Diensten : public u_varrdn::TActiDiensten {
   public:
    explicit Diensten(ActieMdi& Mdi) : m(Mdi) {}
    void VoegActieJobToe(const std::string& Regel, u_varrdn::TActiObject* Actie) override {
      auto [tekst, due] = Splits(Regel);
      m.jobs.push_back({tekst, due, Actie});
    }
    void VoegLogischeJobToe(const std::string& Regel, u_varfil::TFileAclo* Actie, bool Vervang) override {
      m.logischeJobs.push_back({Splits(Regel).first, Actie, Vervang});
    }
    void VoerActieEffectUit(u_varrdn::TActiObject* Actie, bool Waar) override { m.effecten.push_back({Actie, Waar}); }
    void VoerActieLetterUit(u_varrdn::TActiObject* Actie, char Letter) override { m.letters.push_back({Actie, Letter}); }
    bool HeeftKlok() override { return m.klok; }
    std::string VoegKlokTijdToe(int Minuut, int Id, const std::string& Letter) override {
      m.klokTijden.emplace_back(Minuut, Id, Letter);
      char s[16];
      std::snprintf(s, sizeof s, "%s%04d", Letter.c_str(), Minuut);
      return s;
    }
    void VerlengMeldingControle(int Ms) override { m.verlengd.push_back(Ms); }

   private:
    ActieMdi& m;
  };
  Diensten diensten{*this};
  ActieMdi() { u_varrdn::ZetActiDiensten(&diensten); }
  ~ActieMdi() override { u_varrdn::ZetActiDiensten(nullptr); }

  // The letters of the jobs queued so far, in order ("S" sound, "X" stop
  // sound, other letters as queued), and emptied.
  std::string NeemLetters() {
    std::string uit;
    for (const Job& j : jobs) uit += j.tekst.empty() ? '?' : j.tekst[0];
    jobs.clear();
    return uit;
  }
};

// The fake engine also tells which way a locomotive goes.
class ActieLokDiensten : public FakeLokDiensten {
 public:
  bool RijdtVanNaar(TLokRij* r, u_varrdn::TBlok* Van, u_varrdn::TBlok* Naar) override {
    return L(r).huidig == Van && L(r).volgend == Naar;
  }
};

// The model, the engine's services, the clock and the tables an action reads.
class ActieModel {
 public:
  ActieModel() {
    u_varfil::LijstAclo = std::make_unique<u_varfil::TLijst<u_varfil::TFileAclo>>();
    u_varfil::LijstActi = std::make_unique<u_varfil::TLijst<u_varfil::TFileActi>>();
    mdi.MaakPunten(9, 24, &module);   // Selectrix user numbers 11..18 and 21..28
  }
  ~ActieModel() {
    u_varfil::LijstAclo.reset();
    u_varfil::LijstActi.reset();
  }

  u_varrdn::TBezet* Punt(int UserNummer) { return mdi.BezetVanNummer(UserNummer); }
  // Passes a state to the point's followers as a report would.
  void Zet(int UserNummer, bool Bezet) {
    u_varrdn::TBezet* p = Punt(UserNummer);
    p->Bezet = Bezet;
    p->VerwerkBezetWijziging(Bezet);
  }
  u_varfil::TFileAclo* Logisch(int32_t Id, bool Waarde = false) {
    auto r = std::make_unique<u_varfil::TFileAclo>();
    r->id = Id;
    r->waarde = Waarde;
    u_varfil::TFileAclo* p = r.get();
    u_varfil::LijstAclo->Append("L" + std::to_string(Id), std::move(r));
    return p;
  }
  static u_varfil::TFileActi Record(uint8_t Trigger, int8_t Soort, const std::string& Melders) {
    u_varfil::TFileActi r;
    r.id = 5;
    r.omschrijving = "Overweg Dorp";
    r.actiesoort = Trigger;
    r.aansturing = Soort;
    r.bezetmelders = Melders;
    return r;
  }
  // An action owned by the model's list.
  u_varrdn::TActiObject* Maak(u_varfil::TFileActi r) {
    records.push_back(std::make_unique<u_varfil::TFileActi>(std::move(r)));
    auto* a = new u_varrdn::TActiObject(records.back().get(), nullptr);
    mdi.Acties.push_back(a);
    return a;
  }

  Instellingen inst;
  ModelKlok klok;
  ActieLokDiensten diensten;
  ActieMdi mdi;
  u_varrdn::TBezetmelder module;
  std::vector<std::unique_ptr<u_varfil::TFileActi>> records;
};
