#pragma once
// Accessory decoders of the run-time model. Every turnout, signal, switch,
// uncoupler or turntable output is driven through a TWisselDec, one per row of
// the digital-parts table whose kind code names an output device. A decoder
// takes the commands of the switching queue that are addressed to it while it
// has the turn, sends each in the protocol of its kind, holds the output for
// the pulse time, switches it off again and hands the turn on. Decoders also
// notice outputs thrown by hand, refresh HCCM cards, drive Decoder63 cards and
// OM32 modules, and keep their output state in the run-state file.
//
// The decoders send through TCentraleKoppeling: the operations of the
// command-station component that they use. The main window hands the real
// component (which lives in a higher folder) to the decoders and to
// TMdiModel::CentraleKoppeling; tests hand a recorder.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "wisselopdracht.h"

namespace u_varfil { struct TFileBztm; }
namespace u_varfilbaan { struct TFileDsav; }

namespace u_varrdn {

// The command-station component as the accessory decoders drive it. The
// names and arguments are the component's own.
class TCentraleKoppeling {
 public:
  virtual ~TCentraleKoppeling() = default;

  // Selectrix: write a value on the accessory-decoder bus, and read one (the
  // reply byte as a one-character text, empty when none came).
  virtual void SelectrixFunctieDecoder(uint16_t Adres, uint8_t Waarde) = 0;
  virtual void SelFunLees(uint16_t Adres, std::string& Waarde) = 0;
  // Märklin / EDiTS: turnout command; address 0 switches the last solenoid
  // off. False when it could not be sent now.
  virtual bool MarklinWissel(uint16_t Adres, bool Recht) = 0;
  // P50X family: accessory command; false when it must be repeated later.
  virtual bool IBWissel(uint16_t Adres, bool Stand, bool Aan) = 0;
  // Lenz: switch output 1..4 of a decoder group; release of the last one.
  virtual void LenzFunctieDecoder(uint16_t Groep, uint8_t Uitgang, bool Recht) = 0;
  virtual void LenzGeefWisselVrij() = 0;
  // Switches off the last switched output (P50X, LocoNet, Massoth); true
  // when done or nothing was pending.
  virtual bool GeefWisselVrij() = 0;
  // HCCM: set one output of an IO card (1..16) or refresh a series; returns
  // the card's status or 255 when none came.
  virtual uint8_t HCCMIOKaart(uint8_t Kaart, uint16_t Serie, int16_t Uitgang, bool Recht,
                              std::array<uint8_t, 4>& Stand) = 0;
  // HCCM: set one output of a latch selection card (1..256) or refresh a
  // group; group 9999 sends the pending list.
  virtual void HCCMLatchKeuzeKaart(uint8_t Kaart, uint16_t Groep, uint16_t Nummer, bool Recht, bool NuZenden,
                                   std::array<int32_t, 16>& Stand) = 0;
  // DINAMO: solenoid, digital output (Soort 0 off, 1 on, 2 blink, 3 pulse),
  // switch event address, an output group of an OM32 module.
  virtual void DinMagneet(uint16_t Nummer, bool Recht, uint16_t Duur) = 0;
  virtual void DinDigitaleUitgang(uint16_t Uitgang, uint8_t Soort, uint8_t Waarde) = 0;
  virtual void DinSchakelAdres(uint16_t Adres, bool Aan) = 0;
  virtual void DinZetUitgangGroep(uint8_t A, uint8_t B, uint16_t Uitgang) = 0;
  // OM32: raw bytes, and a Decoder63 command through an OM32 module.
  virtual void ZendOM32(const std::string& Data) = 0;
  virtual void OM32Opdracht(uint8_t Waarde, uint16_t Module, uint8_t Groep, uint8_t P4, uint16_t P5) = 0;
  // ECoS, SRCP, LocoNet and Massoth accessory commands.
  virtual void EcosWissel(uint16_t Adres, bool Groen, uint8_t Stand, uint8_t Soort,
                          const std::string& Achtervoegsel) = 0;
  virtual void SRCPWissel(uint16_t Adres, bool Recht, bool Dcc, uint16_t Duur) = 0;
  virtual bool LNWissel(uint16_t Adres, bool Richting, bool Aan) = 0;
  virtual bool MassothWissel(uint16_t Adres, bool Recht, bool Aan) = 0;
  // The Intellibox speaks LocoNet and the line is free.
  virtual bool IsLoconetModusGereed() = 0;
};

// The base of the accessory outputs.
class TFunctieDec {
 public:
  TFunctieDec() = default;
  virtual ~TFunctieDec() = default;
  TFunctieDec(const TFunctieDec&) = delete;
  TFunctieDec& operator=(const TFunctieDec&) = delete;

  TCentraleKoppeling* Communicatie = nullptr;   // not owned; null: the decoder is not driven
  uint16_t Adres = 0;                            // the digital-parts address
  uint16_t Waarde = 0;                           // output value last set; 0 = no output on

  virtual void InitData(const u_varfil::TFileBztm& Record, TCentraleKoppeling* Com);
  // Sets the output value; 0 releases a pulse output where the command
  // station needs that.
  void SetWaarde(uint16_t Value);
};

class TWisselDec : public TFunctieDec {
 public:
  TWisselDec();
  ~TWisselDec() override;

  int64_t VolgendeTijd;          // the decoder acts again after this cycle time; not armed = idle
  bool InitNodig = false;        // kind 1: the saved outputs still have to be sent once
  uint16_t NummerVan = 0;        // first output number
  uint16_t NummerTot = 0;        // last output number
  int NummerBasis = 0;           // subtracted from an output number to get the number on the decoder
  uint16_t NummerMax = 0;
  bool CheckHand = false;        // polled for outputs thrown by hand
  // Per output number from NummerVan on, the element it drives (or null);
  // built on first use.
  std::unique_ptr<std::vector<Wissels::TWisselBasis*>> HandItems;
  uint8_t Soort = 0;             // the decoder kind 0..15
  bool NaOpdrachtVrij = false;   // give up the turn after the present command
  uint16_t Aantal = 0;           // the digital-parts count field
  uint8_t PerAdres = 0;          // outputs per address (kinds 3, 8, 10)
  std::array<uint8_t, 4> IOKStand{};     // output image of an HCCM IO card
  std::array<int32_t, 16> LKKStand{};    // output image of an HCCM latch selection card
  uint16_t RefreshTeller = 1;    // next group or series to refresh
  int64_t RefreshTijd;           // next refresh
  uint8_t Serienummer = 0;       // Decoder63 card: serial number
  std::string Aansluiting;       // Decoder63 card: "P" parallel port, "O" through an OM32 module
  TWisselDec* OM32Decoder = nullptr;   // Decoder63 card on "O": the OM32 serial decoder it goes through
  int64_t OM32EindTijd;          // Decoder63 card on "O": when the closing command is due
  int64_t StopTijd = 0;          // Decoder63 card: when the stop value is written again
  // OM32 serial decoder: per key (output number "/" code) the bytes to send.
  std::unique_ptr<std::vector<std::pair<std::string, std::string>>> OM32Config;

  void InitData(const u_varfil::TFileBztm& Record, TCentraleKoppeling* Com) override;
  void SetNummerVan(uint16_t Van);
  void StartVerwerking();
  // One turn of the decoder in the cycle. Actief is the main window's
  // decoder with the turn; the decoder clears it when its turn ends.
  void Cyclus(TWisselDec*& Actief, TWisselOpdrachtRij& Rij);
  // Sends one command; true when it counts as sent.
  bool ZetItemEcht(TWisselOpdracht& C, int Puls);
  // How long the output is held after the command, in ms.
  int GeefPulsTijd(const TWisselOpdracht& C) const;

  // Decoder63 cards.
  bool SchrijfParallel63(uint8_t Value, int Puls, bool Altijd);
  void Parallel63();
  bool OM32Einde();
  // OM32 serial modules.
  void OM32SerialConfig(uint8_t Module, uint8_t Uitgang, const std::string& Tekst, uint8_t Code);
  void OM32SerialClear();
  // HCCM cards.
  void RefreshData(bool Force);
  // Kind 1: sends the saved outputs once.
  void InitSelectrix();

  // Outputs thrown by hand.
  void CheckHandmatig(const std::string& Data);
  void LenzHandWissel(Wissels::TWisselBasis* Elem1, Wissels::TWisselBasis* Elem2, bool Enkel, uint8_t Bits,
                      uint16_t Nummer);
  void IBHandWissel(Wissels::TWisselBasis* Elem, uint16_t Nummer, uint8_t Vlaggen);
  void IBHandSchakelaar(Wissels::TWisselBasis* Elem, uint16_t Nummer, uint8_t Vlaggen);
  void MassothHandWissel(Wissels::TWisselBasis* Elem, uint16_t Nummer, uint8_t Vlaggen);
  void MassothHandSchakelaar(Wissels::TWisselBasis* Elem, uint16_t Nummer, uint8_t Vlaggen);

  // Run-state file (DSAV line).
  void DataSchrijven();
  void DataLezen(const u_varfilbaan::TFileDsav& Record);

  // How often a command that the command station must confirm is sent before
  // it is given up.
  static constexpr int kMaxZendpogingen = 3;
  // Milliseconds between two sends of an unconfirmed command.
  static constexpr int kBevestigingsWacht = 30000;

 private:
  bool IsDecoder63OpOm32() const { return Soort == 6 && Aansluiting == "O"; }
  // The kinds whose output is switched off after the pulse.
  bool SchakeltUitNaPuls() const;
  void SchakelUit();
  void VulHandItems();
  // Tells the producer that its command is done and clears what it holds.
  void MeldKlaar(const TWisselOpdracht& C, bool ReserveringWissen);
  // Gives up a command that the command station never confirmed.
  void GeefOpdrachtOp(TWisselOpdrachtRij& Rij);
};

// Every decoder polled for outputs thrown by hand reads them; true when there
// was one.
bool ControleerHandmatigeDecoders(const std::vector<TWisselDec*>& Decoders);

}  // namespace u_varrdn
