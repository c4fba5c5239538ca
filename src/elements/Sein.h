/*
 * Declares the signal element: a table of aspects, the indexes that point into it, and the
 * operations that select an aspect, show it and send it. A loader describes an aspect in a
 * TNieuweStand and passes it to VoegStandToe; the table itself, Standen, consists of TSeinGegStand
 * entries. Fields such as StraatStand hold positions in that table, so they mean something only
 * once it is filled. The base classes drive the signal through its overrides: ToonOpPagina hands
 * it the text stored for a page through ZetTypeString, and ZendOpdracht asks
 * SeinZonderSpecialeSoort for the priority of a command.
 */
#pragma once
// TSein: the signal of the layout. It holds up to twelve aspects, turns a
// requested signal state into an aspect, queues the switching commands that
// put the real signal in that aspect, passes its aspect on to the signals
// that repeat or follow it, and shows the aspect as a picture (SeinBeeld).
//
// Aspect indexes in memory use -1 for "none" everywhere (also the route and
// special aspects of the speed classes), so that the aspect at index 0 is a
// real aspect like any other. Aspect identifiers are carried at full width.
#include <QImage>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Wissels.h"

namespace u_varrdn { class TBlok; }   // a block of the run-time model

namespace Wissels {

// The values run from 0 to 4, which is also the range of Betekenis in an aspect and the size of
// StandVan; a sixth value would fit neither as they stand.
enum TSeinStand : uint8_t { ssOnveilig = 0, ssVeilig = 1, ss2Standen = 2, ssWisselStraat = 3, ssBeperkt = 4 };

// Signal systems of the aspect table.
enum TSeinStelsel : uint8_t {
  // HeeftStandSoort looks for these numbers as raw characters in TSein::Stelsels, so renumbering
  // them changes what its tests find.
  stNederlands = 0, stDuits = 1, stFrans = 2, stBelgisch = 3, stZwitsers = 4, stArmseinen = 5, stVerkeerslichten = 6
};

constexpr int WM_SeinGekozen = platform::WM_USER + 5;
constexpr int WM_SeinKnipper = WM_Knipper;   // $800, the blink tick

// One aspect of a signal.
struct TSeinGegStand {
  std::string Plaatje;
  std::string Omschrijving;
  int16_t Om32Waarde = -1;
  int8_t Betekenis = -1;          // 0..4, -1 empty
  int32_t VorigBeeldId = 0;
  int32_t Id = 0;
  uint16_t Snelheid = 0;
  bool VrijeBaan = false;
  // Outputs are counted from 1, as in ZendOpdracht, so place 0 is not an output.
  std::array<int32_t, 6> Uitgang{};        // [1..5]
  std::array<uint8_t, 6> UitgangStand{};   // [1..5]: 0, 1 or 7
  uint8_t HpVr = 0;
  bool ExtraGeel = false;
  int32_t BijBeperkingId = -1;
  int32_t MetKeperId = -1;
  int32_t NaarKopspoorId = -1;
  bool Fahrbegriff6 = false;
  int32_t VolgendVeiligStand = -1;
  int32_t VolgendBeperktStand = -1;
  // Betekenis alone decides this: an entry with a picture name or an Id still counts as empty
  // while Betekenis is -1, its starting value.
  bool Leeg() const { return Betekenis == -1; }
};

// The arguments of TSein::VoegStandToe, in the order the loader gives them.
struct TNieuweStand {
  uint8_t Slot = 0;
  int32_t Nummer = 0;
  bool DerdeUitgang = false;
  bool Onbeveiligd = false;
  bool Bit1 = false, Bit2 = false, Bit3 = false;
  std::string Plaatje;
  std::string Omschrijving;
  int32_t VorigBeeldId = 0;
  int32_t Id = 0;
  uint16_t Snelheid = 0;
  uint8_t Betekenis = 0;
  uint8_t Stelsel = 0;
  int16_t Om32Waarde = -1;
  bool VrijeBaan = false;
  uint8_t Hp = 0, Vr = 0;
  bool ExtraGeel = false;
  int32_t BijBeperkingId = -1, MetKeperId = -1, NaarKopspoorId = -1;
  bool Fahrbegriff6 = false;
  bool Dwerg = false;
  int32_t VolgendVeilig = -1, VolgendBeperkt = -1;
};

class TSein : public TWisselBasis {
 public:
  // Sizes both Standen and SlotStand, so a valid index runs from 0 to 11.
  static constexpr int MaxStanden = 12;
  static constexpr int Geen = -1;   // "no aspect" in every index field

  explicit TSein(QWidget* parent = nullptr);
  ~TSein() override;
  TElementSoort GeefSoort() const override { return TElementSoort::Sein; }

  // -- state (Part of the run-time signal logic) --
  uint8_t Aansturing = 1;
  bool IsLatchKaart = false;
  bool NogNietGezonden = true;
  bool HandBesturing = false;
  bool Geforceerd = false;
  TSein* GekoppeldSein = nullptr;
  TSein* VoorgaandSein = nullptr;
  int OnbeveiligdStand = Geen;
  // A set written as a string: a character holds the number of a TSeinStelsel, not its digit.
  // System 0 is the zero byte, so the text must be handled by its length and never as a C string.
  std::string Stelsels;
  uint8_t TestToestand = 0;
  bool Opnieuw = false;
  bool MeldKeuze = false;
  QMenu* KeuzeMenu = nullptr;
  std::array<bool, 6> UitgangNogZenden{};   // [1..5]
  bool VertrekBij0 = false;
  bool AltijdAlleUitgangen = false;
  u_varrdn::TBlok* ClaimBlok = nullptr;
  u_varrdn::TBlok* Blok = nullptr;
  bool BlokGekoppeld = false;
  bool BijzondereBesturing = false;
  bool IsLosVoorSein = false;
  bool IsVertakking = false;
  bool VertakkingOpen = false;
  // The pointer starts null, so test it before walking the list. Destroying the list does not
  // destroy the signals in it.
  std::unique_ptr<std::vector<TSein*>> Herhalers;
  std::unique_ptr<std::vector<TSein*>> Volgers;
  bool BlokVlag = false;
  int StraatStand = Geen;       // aspect index of the route
  int StraatSlot = Geen;        // the slot the route asked for
  bool StraatBeperkt = false;
  uint8_t ArmseinVolgend = 0;
  int ArmseinStraatStand = Geen;
  QMenu* VrijgaveMenu = nullptr;
  bool WdqModus = false;
  // Written by both ZetVolgendHp and ZetVolgendBeeldId, so it holds either a small Hp number or a
  // picture Id, and the last caller decides which.
  int32_t VolgendWaarde = 0;
  int32_t VolgendWaardeToegepast = 0;
  uint8_t KoppelStandVoor = 0;
  int32_t GekoppeldNummer = 0;
  int32_t HoofdseinNummer = 0;
  std::string SnelheidsStanden;
  int RouteStand30 = Geen, BijzonderStand30 = Geen, RouteStand60 = Geen, BijzonderStand60 = Geen;
  bool Tegenspoor = false;
  bool Keper = false;
  bool Kopspoor = false;
  int BijzonderMetVlag = Geen, BijzonderZonderVlag = Geen;
  bool ToonFahrbegriff = false;
  bool LaatsteVanStraat = false;
  bool Dwergsein = false;
  TSeinStand SeinStand = ssOnveilig;
  int32_t VolgendStand = Geen;
  int32_t VolgendStandToegepast = Geen;
  uint8_t GetoondStand = 0;
  uint8_t GevraagdStand = 0;
  bool BeeldGewijzigd = false;
  uint8_t Wachtteller = 0;
  int Kandidaat = Geen;
  std::array<uint8_t, 6> LaatstGezonden{};   // [1..5]
  std::array<int32_t, 6> Uitgang{};          // [1..5]
  uint8_t Bewaard = 0;
  std::array<TSeinGegStand, MaxStanden> Standen;
  uint8_t AantalStanden = 0;
  std::array<int, 5> StandVan{Geen, Geen, Geen, Geen, Geen};
  uint16_t SnelheidsLimiet = 0;
  bool StraatOpen = false;
  std::array<int, MaxStanden> SlotStand;
  int32_t SeinID = 0;

  // -- picture fields --
  QImage Beeld;
  // The zero character stands for no letter. StandaardExtra turns it into an empty string, because
  // a one-character string holding a zero byte would count as text in the empty() tests of
  // ZetPlaatsing.
  char Richting = '\0';
  std::string BeeldCode;
  bool VasteBeeldModus = true;
  bool BeeldVast = false;
  bool MetCijfer = false;
  bool Knipper = false;
  bool KnipperFase = true;
  uint8_t SnelheidsNummer = 4;
  // The name of the picture last loaded ("ONB" when none could be).
  std::string GeladenBeeld;

  // -- slots --
  void VoerMuisActieUit(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y,
                        QPoint CursorPos) override;
  // ToonOpPagina calls this with the fourth field of the page's placement, so a signal can have a
  // different letter on each page.
  void ZetTypeString(const std::string& Tekst) override { SetSeinTypeString(Tekst); }
  void VerwerkTerugmelding(uint8_t, uint16_t) override {}
  void BepaalHint() override;
  void StuurStandOpnieuw() override;
  virtual void NeemSeinOver(TSein* Bron) { (void)Bron; }
  // Feeds the priority in ZendOpdracht: unless Gewoon already made it 0, true gives a signal
  // command priority 2 and false gives 3. Either flag is enough for 3.
  bool SeinZonderSpecialeSoort() const override { return !HandBesturing && !VertrekBij0; }
  bool VerwerkSlepenOver(QObject* Bron) override;
  void VerwerkNeerzetten(TWisselPre* Bron) override;
  bool TypeVerschilt(const std::string& Tekst, TWisselType OudType) const override;
  QDialog* MaakEigenschappenDialoog() override;
  // ZetPlaatsing stores this when the signal is put on a new page without an explicit text, so the
  // new placement takes over the present letter.
  std::string StandaardExtra() const override { return Richting ? std::string(1, Richting) : std::string(); }

  // -- aspects --
  void VoegStandToe(const TNieuweStand& s);
  bool VerhoogAantalStanden();
  void VoegStelselToe(uint8_t Stelsel);
  void VerwerkArmseinKoppelingen();
  void LeesDrieStands(const std::string& Tekst);
  void ZetUitgangNummer(uint8_t Nr, uint16_t Nummer);
  uint16_t GeefUitgangNummer(uint8_t Nr) const;

  // -- queries --
  bool HeeftMeerDanTweeStanden() const { return AantalStanden > 2; }
  bool HeeftMeerUitgangen() const { return Aansturing != 1; }
  // HeeftStandSoort(3) looks for the byte 3, not for the character '3'. Searching for a char
  // rather than a C string also finds the zero byte of system 0.
  bool HeeftStandSoort(uint8_t Stelsel) const { return Stelsels.find(static_cast<char>(Stelsel)) != std::string::npos; }
  bool HeeftStandSoort0() const { return HeeftStandSoort(0); }
  bool HeeftStandSoort1() const { return HeeftStandSoort(1); }
  bool HeeftStandSoort2() const { return HeeftStandSoort(2); }
  bool HeeftStandSoort3() const { return HeeftStandSoort(3); }
  bool HeeftStandSoort4() const { return HeeftStandSoort(4); }
  bool HeeftStandSoort5() const { return HeeftStandSoort(5); }
  // The flag by itself is not enough: at least one of the systems 1, 4 or 5 must be in use as
  // well.
  bool IsActiefSoort145() const {
    return IsLosVoorSein && (HeeftStandSoort1() || HeeftStandSoort4() || HeeftStandSoort5());
  }
  bool IsActiefSoort0() const { return IsVertakking && HeeftStandSoort0(); }
  bool IsInTest() const { return TestToestand > 0; }

  // -- state changes --
  void SetSeinStand(TSeinStand Stand);
  void PasStandToe(int Index);
  void BewaarHerstelStand(bool Bewaren);
  void KiesStandHandmatig(uint8_t Index);
  void ZetHandBesturing() { HandBesturing = true; }
  void ZetAlleUitgangenTeZenden();
  void ZetWdqModus() { WdqModus = true; }
  // Without the test a value of -1 would wrap to 255 in the unsigned field.
  void ZetKoppelStandVoor(int8_t Waarde) { KoppelStandVoor = Waarde < 0 ? 0 : static_cast<uint8_t>(Waarde); }
  void ZetNetwerkStand(uint16_t Limiet, TSeinStand Stand, uint8_t Index);
  void MeldGekozen();
  void HermeldGekozen();
  std::string MaakSeinNummers(bool MetRichting) const;
  std::string SeinNummers() const { return MaakSeinNummers(false); }
  std::string SeinNummersPlusRichting() const;

  // -- neighbours, repeaters and routes --
  uint8_t GeefHpWaarde() const;
  int32_t GeefGetoondBeeldId() const;
  uint8_t GeefStandVanBeeld() const;
  uint8_t GeefArmseinStraatStand() const;
  int32_t GeefBeeldVoorVoorgaand(const TSein* Voorgaand) const;
  void ToonStandDirect(TSeinStand Stand);
  void ToonVoorseinBeeld(int HpVr);
  void ToonBeeldId(int32_t Id, bool Vlag);
  void VoegHerhalerToe(TSein* Herhaler);
  void VoegVolgerToe(TSein* Volger);
  void HerhaalZwitsers(TSein* Herhaler);
  void ZetVrijVoorStraat(bool Open);
  void ZetStraatStand(int Slot);
  void ZetLaatsteVanStraat(bool Waarde) { LaatsteVanStraat = Waarde; }
  // A negative value is ignored, so passing Geen leaves the earlier index in place and does not
  // clear it.
  void ZetArmseinStraatStand(int Waarde) {
    if (Waarde >= 0) ArmseinStraatStand = Waarde;
  }
  void ZetGeclaimdBlok(u_varrdn::TBlok* b);
  void ZetBlok(u_varrdn::TBlok* b) { Blok = b; }
  void GeefVrij();
  void ZetBijzondereBesturing() { BijzondereBesturing = true; }
  void ZetVoorgaandSein(TSein* s) {
    if (s != VoorgaandSein) VoorgaandSein = s;
  }
  void ZetVolgendHp(uint8_t Waarde) { VolgendWaarde = Waarde; }
  void ZetVolgendBeeldId(int32_t Waarde) { VolgendWaarde = Waarde; }
  void KiesBeeldNaVolgend(int32_t Id);
  void KiesOnbeveiligdeStand();
  void ZetKeper();
  void ZetKopspoor();
  void ZetToonFahrbegriff(bool Waarde);
  bool ZetBlokVlag();

  // -- picture --
  std::string SeinTypeString() const { return std::string("**") + Richting; }
  void SetSeinTypeString(const std::string& Tekst);
  void SetSnelheidsNummer(uint8_t Waarde);
  void LeesSeinCode(const std::string& Code);
  void ZetKnipperend(bool Waarde);
  void BepaalBeeld();
  void ZetKnipperFase(uint8_t Fase);
  void TekenBeeld(QPainter& p) const;

 protected:
  void Teken(QPainter& p) override;
  bool event(QEvent* e) override;

 private:
  void ToonAspect(int Index);        // show at once (picture + commands)
  void ZendGetoondeStand();
  int EersteMetId(int32_t Id, bool AlleenNietLeeg = true) const;
  void HerstelVolgendBeeld();
  void DraaiBeeld(char R);
};

}  // namespace Wissels
