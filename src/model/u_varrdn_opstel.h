#pragma once
// Siding groups: a set of blocks (a storage yard, a shadow station) that
// trains enter, wait in and leave one at a time in the order the group
// decides. At run time every group of the OPST table is one TOpstelSpoor,
// kept by the model in Blokgroepen; each of its blocks points back to it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace u_lok { class TLokRij; }
namespace u_varfil { struct TFileOpst; struct TFileAclo; struct TFileTelf; }
namespace u_varfilbaan { struct TFileOpsv; }

namespace u_varrdn {

class TBlok;
class TBezetmelder;
class TWisselDec;

// What a siding group asks of the run records and of the main window beyond
// TLokDiensten and TMdiModel. The main window puts its answers in place
// (ZetOpstelOmgeving); every method has a neutral default.
class TOpstelOmgeving {
 public:
  using TLokRij = u_lok::TLokRij;
  virtual ~TOpstelOmgeving() = default;

  // The waiting time still left in the block (s); 0 or less: none.
  virtual int32_t GeefWachttijd(TLokRij*) { return 0; }
  // Held: the drive window's "Stop loc", the hold flags or the engine's
  // hold markers.
  virtual bool IsVastgehouden(TLokRij*) { return false; }
  // Held by its drive window: 0 not, 1 by the first hold flag, 2 otherwise.
  virtual int GeefHandStop(TLokRij*) { return 0; }
  // The locomotive's priority number.
  virtual int GeefPrioriteit(TLokRij*) { return 0; }
  // Distance (km) and time driven in this run; below 0 not known. A
  // multiple traction sums the values of its automatic members.
  virtual double GeefGeredenAfstand(TLokRij*) { return -1; }
  virtual double GeefGeredenTijd(TLokRij*) { return -1; }
  // The engine exempts the locomotive from the group's refusals, and its
  // mark that the group refused it. Defaults: none is exempt, no mark.
  virtual bool IsGroepVrijgesteld(TLokRij*) { return false; }
  virtual void MarkeerGroepGeweigerd(TLokRij*) {}
  // On a fixed route, and the present step of that route is of kind 6.
  virtual bool IsOpVasteRoute(TLokRij*) { return false; }
  virtual bool IsVasteRouteStapSoort6(TLokRij*) { return false; }
  // Lifts the stop of the locomotive in its block.
  virtual void OpheffenStop(TLokRij*) {}
  // The waiting time is worked out again.
  virtual void HerberekenWachttijd(TLokRij*) {}
  // Position of the block in the list of numbered blocks; -1 none.
  virtual int GeefGenummerdePlaats(TBlok*) { return -1; }
  // The block card reports the block's track occupied; under DINAMO, whose
  // cards drive rather than report, the block holds a real detector report
  // or its pseudo detector (block number + 10000).
  virtual bool IsBlokkaartBezet(TBezetmelder* Kaart, TBlok* Blok);
  // The current value of a counting function.
  virtual int32_t GeefTelwaarde(const u_varfil::TFileTelf* Telf);
  // The logical action is true.
  virtual bool IsWaar(const u_varfil::TFileAclo* Actie);
  // Works the switching queue once (the scan of the shadow outputs waits on it).
  virtual void WerkWisselOpdrachten();
  // Lets the window system process its messages during a wait.
  virtual void VerwerkBerichten() {}
  // DINAMO: the locomotive's block-module chain is emptied and the module of
  // its current block bound again.
  virtual void HerstartBlokmoduleKeten(TLokRij*) {}
};

// The installed answers; never null.
TOpstelOmgeving& OpstelOmgeving();
// Installs Omgeving (not owned); null restores the defaults.
void ZetOpstelOmgeving(TOpstelOmgeving* Omgeving);

// One block of a group.
struct TOpstelBlok {
  TBlok* Blok = nullptr;
  u_lok::TLokRij* Lok = nullptr;   // the train that entered through the shadow output
  TWisselDec* Decoder = nullptr;   // of the shadow output; may be nil
  int Nummer = 0;                  // output number; 0 none
  bool Omgekeerd = false;          // "Fout aangesloten"
};

class TOpstelSpoor {
 public:
  using TLokRij = u_lok::TLokRij;

  explicit TOpstelSpoor(u_varfil::TFileOpst* Record);
  ~TOpstelSpoor();
  TOpstelSpoor(const TOpstelSpoor&) = delete;
  TOpstelSpoor& operator=(const TOpstelSpoor&) = delete;

  std::vector<TOpstelBlok> Blokken;
  std::vector<TBlok*> ExtraBlokken;
  uint8_t MinBezetting = 0;
  uint8_t MaxBezetting = 0;
  uint8_t Capaciteit = 0;
  bool Fifo = false;
  bool VrijerVertrek = false;
  int FifoIndex = -1;
  bool EnkeleTrein = false;
  bool GecombineerdeStopmelder = false;
  bool Herberekenen = true;
  uint8_t MinLengtePerc = 0;
  int MinTreinLengte = 9999;
  int32_t Id = -1;
  int Index = -1;                  // position in the OPST table
  std::string Naam;
  uint16_t VertrekBij = 0;
  int32_t VrijgaveVertraging = 0;  // ms
  std::vector<TBlok*> GeenVertrekBlokken;
  std::vector<TBlok*> NegeerMinimaalBlokken;
  const void* Handstraat = nullptr;   // the hand route of the single movement under way
  std::vector<TBlok*> InrijBlokken;
  TLokRij* VolgendeLok = nullptr;
  uint8_t MaakPlaats = 0;
  u_varfil::TFileAclo* BlokkeerPlaatsmaken = nullptr;
  uint8_t KeuzeVertrek = 0;
  u_varfil::TFileAclo* AltijdVertrekken = nullptr;
  uint8_t WanneerTelMee = 0;
  bool BlokkeerInrijdenDyn = false;
  bool DynBlokkade = false;
  u_varfil::TFileAclo* BlokkeerVertrek = nullptr;
  uint8_t VertrekObv = 0;
  uint16_t MinTussenTijd = 0;      // s
  u_varfil::TFileTelf* Telfunctie = nullptr;
  TLokRij* EersteLok = nullptr;
  TLokRij* TweedeLok = nullptr;
  int32_t MinimaleTijd = 0;        // s still to wait before the next departure
  int64_t VolgendeSeconde = 0;     // tick of the last lowering of MinimaleTijd
  int AantalStaand = 0;
  int AantalTreinen = 0;
  std::vector<TLokRij*> FifoLokken;
  TLokRij* Binnenkomend = nullptr;
  int64_t SchaduwTot = 0;
  int SchaduwIndex = -1;
  int64_t VrijgaveTot = 0;
  int64_t PlaatsmakenNietVoor = 0;
  TLokRij* PlaatsmakenLok = nullptr;
  uint8_t PlaatsmakenTeller = 0;
  // Trains waiting to enter with the block claimed for them (their make-room
  // target); an entry goes when the train has arrived or the claim is gone.
  std::vector<std::pair<TLokRij*, TBlok*>> PlaatsmaakDoelen;
  std::vector<std::string> EnkeleMelders, GedeeldeMelders;   // sorted
  TBezetmelder* Blokkaart = nullptr;
  int BlokkaartNummer = -1;
  bool VertragingGestart = false;
  bool OpdrachtWacht = false;      // a switching command of the group is under way
  // How long ScanSchaduw waits for the switching queue per block (ms).
  int64_t ScanWachttijd = 5000;

  // ---- Building
  void InitData(u_varfil::TFileOpst* Record);
  void ZetExtraBlokken(const std::string& Tekst);
  void VoegBlokToe(TBlok* Blok, TWisselDec* Decoder, bool Omgekeerd, int Nummer);
  void ZetMaxBezetting(uint8_t Waarde);

  // The departure check (0: the locomotive may go) and the text of a refusal.
  // HandRoute: the check comes from the group's own hand route.
  uint8_t ControleerVertrek(TLokRij* Lok, bool HandRoute, int Modus, TBlok* Blok);
  uint8_t ControleerVertrekMetStraat(TLokRij* Lok, const void* HandStraat, int Modus, TBlok* Blok);
  std::string GeefRedenTekst(uint8_t Code, TLokRij* Lok);
  // Once a cycle: the group chooses its next train.
  void KiesVolgendeTrein();
  // A train enters or leaves a block of the group.
  void ZetLok(TLokRij* Lok, TBlok* Blok, bool Forceer);
  void TelTrein() { ++AantalTreinen; }
  void StartVertraging();
  void KortTijdIn();
  uint8_t GeefVertraagSoort() const;
  bool MagNuVertrekken() const { return !Fifo && GeefVertraagSoort() != 0 && MinimaleTijd == 0; }
  TLokRij* GeefLokInBlok(int Index) const;
  bool IsVol() const { return MaxBezetting != 0 && AantalTreinen >= MaxBezetting; }
  bool LengteVoldoende(int BlokLengte, int TreinLengte) const;
  bool IsGedeeldeMelder(const std::string& Sleutel) const;
  // A train of TreinLengte cm stops in a block of the group with VrijeLengte
  // cm free: it fits, and is long enough for "Treinlengte minimaal".
  bool PastTrein(int VrijeLengte, int TreinLengte) const;
  // The stopping train backs off its stop detector (Punt, prefix allowed):
  // single movements over a combined stop detector that other blocks of the
  // group share (any detector when the group has no shared list).
  bool IsVrijmaakPunt(const std::string& Punt) const;
  bool BevatBlok(const TBlok* Blok) const;
  // Order and display.
  using TVolgordeSleutels = std::vector<std::pair<int64_t, TLokRij*>>;
  std::vector<TLokRij*> GeefVolgorde();
  int GeefPlaats(TLokRij* Lok);
  TLokRij* GeefEerste();
  // The train may take its FIFO turn: not held, and running automatically.
  bool NeemtFifoBeurt(TLokRij* Lok);
  bool IsEerste(TLokRij* Lok) { return Lok && GeefEerste() == Lok; }
  // The locomotives of the group in the group's order.
  void GeefLokken(std::vector<TLokRij*>& Lijst);
  std::string GeefEersteNaam();
  std::string GeefTweedeNaam();
  int32_t GeefWachttijd();
  std::string GeefLokTekst(TLokRij* Lok);
  // The entries with an output: decoder kind "," output number, joined by ESC.
  std::string GeefUitgangen() const;
  // A logical action changed.
  void LaatEersteVertrekken();
  void ZetVolgendeLok(TLokRij* Lok, bool Verhoog);
  void SchakelSchaduw(int Index, bool Aan);
  void OpdrachtKlaar() { OpdrachtWacht = false; }
  // Brings the shadow tracks up to date: which ones hold a train.
  void ScanSchaduw();
  // The run record is about to be freed: the group forgets it.
  void VergeetLok(TLokRij* Lok);
  // The run state: the OPSV line, and restoring it.
  bool GeefStand(u_varfilbaan::TFileOpsv& Record) const;
  void BewaarStand();
  void HerstelStand(const u_varfilbaan::TFileOpsv& Record);
  void VulFifo();
  // The block claimed for the locomotive as its make-room target; null none.
  TBlok* GeefPlaatsmaakDoel(TLokRij* Lok);
  // Checks that the locomotive may enter Blok and claims it as its
  // make-room target; false when it may not (nothing is claimed then).
  // Vertrekkend: the train that leaves Blok to make room (its claim on
  // Blok does not count).
  bool ClaimPlaatsmaakDoel(TLokRij* Lok, TBlok* Blok, TLokRij* Vertrekkend = nullptr);
  // The closing of dynamic pairs for entering ("Blokkeer inrijden dynamisch
  // blok(ken)"), written to the blocks when it changes.
  void BijwerkenDynBlokkade();

  // The train is held (drive window, hold flags) and counts for no choice.
  static bool IsVastgehouden(TLokRij* Lok);

 private:
  int ZoekIndex(const TBlok* Blok) const;
  // Fills Sleutels (cleared first) with the order keys of the group's trains.
  void MaakVolgorde(int& UitLaatsteRegel, TVolgordeSleutels& Sleutels);
  // The keys' storage, kept between the calls made every cycle; a caller
  // takes it out while it uses it, so a nested call simply gets a new one.
  TVolgordeSleutels VolgordeBuffer;
  void ZetSchaduwUit();
  bool IsInGroep(TLokRij* Lok) const;
  void MaakPlaatsKandidaat(TLokRij*& Wacht, int& Ruimte);
  TLokRij* KiesVertrek(TLokRij* Wacht, int Ruimte);
  void BijwerkenPlaatsmaakDoelen();
};

}  // namespace u_varrdn
