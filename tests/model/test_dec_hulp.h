/*
 * Together these pieces let a test run the real queue and decoder code and compare what it did as
 * text. DecoderOmgeving comes first: it saves the settings and takes over the clock, and since the
 * tests declare it before the model, it is undone last. OpnameModel then installs itself as the
 * main window, MaakDecoder places a decoder in its list and Voeg puts a command in its queue. What
 * the decoders ask of the command station ends up in OpnameKoppeling, and what they ask of the
 * main window in the fields of OpnameModel. The counter behind the clock is static, so only one
 * environment can be in use at a time.
 */
#pragma once
// Fixtures for the accessory decoders and the switching queue: a command
// station that records what it is asked, a main window that records its
// services, a tick clock under the test's control and the settings the
// decoders read, restored after every test.
#include <deque>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Wissels.h"
#include "berichten.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_dec.h"
#include "u_varrdn_lok.h"

namespace dectest {

inline std::string Tekst(bool b) { return b ? "1" : "0"; }
inline std::string Tekst(const std::string& s) { return s; }
// Numbers of every width are written in decimal, so a uint8_t of 12 gives "12" and not a
// character. A string literal does not fit here; pass a std::string.
template <class T>
std::string Tekst(T n) { return std::to_string(static_cast<long long>(n)); }

// Records every call as "Name(arg,arg,...)".
class OpnameKoppeling : public u_varrdn::TCentraleKoppeling {
 public:
  std::vector<std::string> oproepen;
  bool marklinUitkomst = true;
  bool ibUitkomst = true;
  bool vrijUitkomst = true;
  bool lnGereed = false;
  std::deque<std::string> leesAntwoorden;   // answers of SelFunLees, in turn

  // The fold runs through the arguments from left to right, and eerste suppresses the comma before
  // the first one. Noteer("MarklinWissel", 12, false) records "MarklinWissel(12,0)"; without
  // arguments the brackets stay empty.
  template <class... A>
  void Noteer(const char* naam, const A&... args) {
    std::string s = std::string(naam) + "(";
    bool eerste = true;
    ((s += (eerste ? "" : ",") + Tekst(args), eerste = false), ...);
    oproepen.push_back(s + ")");
  }
  // The calls joined by " ", handy in assertions.
  std::string Alles() const {
    std::string s;
    for (const auto& o : oproepen) s += (s.empty() ? "" : " ") + o;
    return s;
  }
  // Counts the calls that start with the given text. "MarklinWissel(1" therefore counts addresses
  // 12 and 13 alike; end the text with the comma after the address to count a single address.
  int Aantal(const std::string& begin) const {
    int n = 0;
    for (const auto& o : oproepen) n += o.rfind(begin, 0) == 0;
    return n;
  }

  void SelectrixFunctieDecoder(uint16_t Adres, uint8_t Waarde) override {
    Noteer("SelectrixFunctieDecoder", Adres, Waarde);
  }
  // Each reading uses up one prepared answer. Waarde is cleared first, so once the answers run out
  // the caller gets an empty string, which stands for no answer.
  void SelFunLees(uint16_t Adres, std::string& Waarde) override {
    Noteer("SelFunLees", Adres);
    Waarde.clear();
    if (!leesAntwoorden.empty()) {
      Waarde = leesAntwoorden.front();
      leesAntwoorden.pop_front();
    }
  }
  // The call is recorded before the outcome is given, so refused attempts count too and a test can
  // see how often a command was offered.
  bool MarklinWissel(uint16_t Adres, bool Recht) override {
    Noteer("MarklinWissel", Adres, Recht);
    return marklinUitkomst;
  }
  bool IBWissel(uint16_t Adres, bool Stand, bool Aan) override {
    Noteer("IBWissel", Adres, Stand, Aan);
    return ibUitkomst;
  }
  void LenzFunctieDecoder(uint16_t Groep, uint8_t Uitgang, bool Recht) override {
    Noteer("LenzFunctieDecoder", Groep, Uitgang, Recht);
  }
  void LenzGeefWisselVrij() override { Noteer("LenzGeefWisselVrij"); }
  bool GeefWisselVrij() override {
    Noteer("GeefWisselVrij");
    return vrijUitkomst;
  }
  uint8_t HCCMIOKaart(uint8_t Kaart, uint16_t Serie, int16_t Uitgang, bool Recht,
                      std::array<uint8_t, 4>&) override {
    Noteer("HCCMIOKaart", Kaart, Serie, Uitgang, Recht);
    return 0;
  }
  void HCCMLatchKeuzeKaart(uint8_t Kaart, uint16_t Groep, uint16_t Nummer, bool Recht, bool NuZenden,
                           std::array<int32_t, 16>&) override {
    Noteer("HCCMLatchKeuzeKaart", Kaart, Groep, Nummer, Recht, NuZenden);
  }
  void DinMagneet(uint16_t Nummer, bool Recht, uint16_t Duur) override { Noteer("DinMagneet", Nummer, Recht, Duur); }
  void DinDigitaleUitgang(uint16_t Uitgang, uint8_t Soort, uint8_t Waarde) override {
    Noteer("DinDigitaleUitgang", Uitgang, Soort, Waarde);
  }
  void DinSchakelAdres(uint16_t Adres, bool Aan) override { Noteer("DinSchakelAdres", Adres, Aan); }
  void DinZetUitgangGroep(uint8_t A, uint8_t B, uint16_t Uitgang) override {
    Noteer("DinZetUitgangGroep", A, B, Uitgang);
  }
  // The bytes are joined by dots because commas already separate arguments. They are read as
  // unsigned char, so that a byte of 138 is not shown as a negative number.
  void ZendOM32(const std::string& Data) override {
    std::string bytes;
    for (unsigned char c : Data) bytes += (bytes.empty() ? "" : ".") + std::to_string(c);
    Noteer("ZendOM32", bytes);
  }
  void OM32Opdracht(uint8_t Waarde, uint16_t Module, uint8_t Groep, uint8_t P4, uint16_t P5) override {
    Noteer("OM32Opdracht", Waarde, Module, Groep, P4, P5);
  }
  void EcosWissel(uint16_t Adres, bool Groen, uint8_t Stand, uint8_t Soort, const std::string& Achter) override {
    Noteer("EcosWissel", Adres, Groen, Stand, Soort, Achter);
  }
  void SRCPWissel(uint16_t Adres, bool Recht, bool Dcc, uint16_t Duur) override {
    Noteer("SRCPWissel", Adres, Recht, Dcc, Duur);
  }
  // Accepting the command does not confirm it: no report follows from here. A test plays the
  // report itself by setting the Tijdstip of the command to kNietGewapend.
  bool LNWissel(uint16_t Adres, bool Richting, bool Aan) override {
    Noteer("LNWissel", Adres, Richting, Aan);
    return true;
  }
  bool MassothWissel(uint16_t Adres, bool Recht, bool Aan) override {
    Noteer("MassothWissel", Adres, Recht, Aan);
    return true;
  }
  bool IsLoconetModusGereed() override { return lnGereed; }
};

// The main window as the decoders see it, recording its services.
class OpnameModel : public u_varrdn::TMdiModel {
 public:
  // While this is null, parallel writes still succeed but leave no record. When set, they appear
  // in the same list as the other calls, so their order can be checked.
  OpnameKoppeling* koppeling = nullptr;   // also records the parallel-card writes
  int telWissel = 0;
  std::vector<std::string> algTeksten;
  std::vector<std::string> meldingen;      // queued messages
  std::vector<std::string> logregels;
  std::map<int, std::string> panelen;
  std::vector<std::pair<std::string, std::unique_ptr<TWisselOpdracht>>> vertraagd;
  std::vector<u_varrdn::TOpstelSpoor*> klareGroepen;
  // Both maps hold borrowed pointers to elements of the test, keyed by output number.
  std::map<uint16_t, Wissels::TWissel*> wissels;            // ZoekWisselOpAdres
  std::map<uint16_t, Wissels::TWisselBasis*> elementen;     // ZoekElementVanDecoder

  // Code that reaches the main window through the global f_mdi finds the model made last.
  OpnameModel() { u_varrdn::f_mdi = this; }
  ~OpnameModel() override {
    // Tests put stand-in pointers here; they are not the model's to free.
    Blokken.clear();
    LokRijen.clear();
    VrijgevenModelLijsten();
  }

  void TelWisselOpdracht() override { ++telWissel; }
  bool StuurParallelOpdracht(uint16_t Poort, uint8_t Serie, uint8_t Opdracht) override {
    if (koppeling) koppeling->Noteer("StuurParallelOpdracht", Poort, Serie, Opdracht);
    return true;
  }
  void com_digitaalAlgTekst(int Soort, const std::string& Tekst) override {
    algTeksten.push_back(std::to_string(Soort) + ":" + Tekst);
  }
  void ZetStatusPaneel(int Paneel, const std::string& Tekst) override { panelen[Paneel] = Tekst; }
  void VoegMeldingToe(const std::string& Tekst) override { meldingen.push_back(Tekst); }
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override {
    logregels.push_back(std::to_string(Categorie) + ":" + Tekst);
  }
  // Only the address decides; the decoder and the last argument are ignored. An address that is
  // not in the map gives nullptr.
  Wissels::TWissel* ZoekWisselOpAdres(uint16_t Adres, u_varrdn::TWisselDec*, int) override {
    auto it = wissels.find(Adres);
    return it == wissels.end() ? nullptr : it->second;
  }
  Wissels::TWisselBasis* ZoekElementVanDecoder(uint16_t Adres, u_varrdn::TWisselDec*, int) override {
    auto it = elementen.find(Adres);
    return it == elementen.end() ? nullptr : it->second;
  }
  // Takes over ownership and only keeps the command; it is not carried out later.
  void VoegVertraagdeOpdrachtToe(const std::string& Regel, std::unique_ptr<TWisselOpdracht> Opdracht) override {
    vertraagd.emplace_back(Regel, std::move(Opdracht));
  }
  void OpstelSpoorOpdrachtKlaar(u_varrdn::TOpstelSpoor* Groep) override { klareGroepen.push_back(Groep); }
};

// The settings the decoders read, and the tick clock: set for a test and
// restored afterwards.
class DecoderOmgeving {
 public:
  DecoderOmgeving()
      : ds_(u_varia::DigitaalSysteem), poort_(u_varia::CommPort), geenPoort_(u_varia::NoCommPrt),
        test_(u_varia::TestModus), wisInterval_(u_varia::WisInterval), seinInterval_(u_varia::SeinInterval),
        wacht_(u_varia::WisWachtTijd), mint_(u_varia::MarklinMintWis), dinVersie_(u_varia::DinVersie),
        somPoort_(u_varia::SomCommport1), lenzMm_(u_varia::LenzMm), tickNu_(u_varia::TickNu) {
    // Being static, the counter and its step outlive an environment. Resetting them keeps a step
    // set by LoopMee out of the next test.
    teller_ = 5000;
    stap_ = 0;
    // Returns the value from before the step: with a step of 1, successive readings give 6000,
    // 6001, 6002.
    u_tick::ZetSysteemTeller([] {
      const uint32_t t = teller_;
      teller_ += stap_;
      return t;
    });
    // The clock reads 1000: a new command (time 0) is due at once.
    teller_ += 1000;
    u_varia::TickNu = u_tick::GeefTickCount();
  }
  // Only the settings saved by the constructor are put back. A test that changes others, such as
  // Dec63Stop or HccmRefreshLkk, must restore them itself.
  ~DecoderOmgeving() {
    u_tick::ZetSysteemTeller({});
    u_varia::DigitaalSysteem = ds_;
    u_varia::CommPort = poort_;
    u_varia::NoCommPrt = geenPoort_;
    u_varia::TestModus = test_;
    u_varia::WisInterval = wisInterval_;
    u_varia::SeinInterval = seinInterval_;
    u_varia::WisWachtTijd = wacht_;
    u_varia::MarklinMintWis = mint_;
    u_varia::DinVersie = dinVersie_;
    u_varia::SomCommport1 = somPoort_;
    u_varia::LenzMm = lenzMm_;
    u_varia::TickNu = tickNu_;
  }
  // The clock moves on by ms; the cycle time follows.
  void Verder(uint32_t ms) {
    teller_ += ms;
    u_varia::TickNu = u_tick::GeefTickCount();
  }
  // Every reading of the clock moves it on by ms (for routines that wait).
  void LoopMee(uint32_t ms) { stap_ = ms; }
  // This is a reading as well, so after LoopMee calling it moves the clock on.
  int64_t Nu() const { return u_tick::GeefTickCount(); }

 private:
  static inline uint32_t teller_ = 0;
  static inline uint32_t stap_ = 0;
  uint8_t ds_;
  uint8_t poort_;
  bool geenPoort_, test_;
  int wisInterval_, seinInterval_, wacht_;
  uint16_t mint_;
  int dinVersie_;
  uint8_t somPoort_;
  bool lenzMm_;
  int64_t tickNu_;
};

// A digital-parts record of an output kind.
inline u_varfil::TFileBztm Record(const std::string& Code, uint16_t Adres, uint16_t Van = 1, uint16_t Aantal = 0) {
  // Only these four fields are filled; a test sets others, such as par63via and DecSerie, before
  // making the decoder. For kind "F", a Van of 2 means the second eight outputs, 9 to 16.
  u_varfil::TFileBztm r;
  r.Soort = Code;
  r.Nummer = Adres;
  r.EersteNr = Van;
  r.Aantal = Aantal;
  return r;
}

// A decoder made from a record, owned by the model.
inline u_varrdn::TWisselDec* MaakDecoder(OpnameModel& m, const u_varfil::TFileBztm& r,
                                         u_varrdn::TCentraleKoppeling* com) {
  auto* d = new u_varrdn::TWisselDec();
  // From here on the model has the decoder. A test that deletes one itself must first take it out
  // of this list. com may be nullptr, as for a decoder 63 that works through another module.
  m.WisselDecoders.push_back(d);
  d->InitData(r, com);
  return d;
}

// Appends a command as a producer does.
inline TWisselOpdracht* Voeg(OpnameModel& m, u_varrdn::TWisselDec* d, uint16_t Nummer, uint8_t Stand,
                             uint8_t Prioriteit = 3, bool Enkel = false) {
  auto r = std::make_unique<TWisselOpdracht>();
  r->Decoder = d;
  r->Nummer = Nummer;
  r->Stand = Stand;
  r->Prioriteit = Prioriteit;
  r->Enkel = Enkel;
  // The queue owns the command, and the returned pointer is valid only while the command is in it.
  // Fields such as Eigenaar and PulsTijd can still be set through it, as long as this happens
  // before the queue is next processed.
  return m.WisselOpdrachten.Voeg(std::move(r));
}

// A turnout whose reports of its output are recorded.
class OpnameWissel : public Wissels::TWissel {
 public:
  std::vector<std::pair<int, int>> meldingen;   // (value, number)
  // Without a type a turnout is passed over when outputs are thrown by hand, and nothing would be
  // recorded.
  OpnameWissel() { WisselType = Wissels::wtNormaal; }
  void VerwerkTerugmelding(uint8_t Waarde, uint16_t Nummer) override { meldingen.emplace_back(Waarde, Nummer); }
};

// Needs no type, unlike the turnout. It must be a real TSchakelaar, because IBHandSchakelaar
// ignores elements of another kind.
class OpnameSchakelaar : public Wissels::TSchakelaar {
 public:
  std::vector<std::pair<int, int>> meldingen;
  void VerwerkTerugmelding(uint8_t Waarde, uint16_t Nummer) override { meldingen.emplace_back(Waarde, Nummer); }
};

}  // namespace dectest
