#pragma once
// The run-state line of one active locomotive (tag LSAV of "save.txt"), its
// buffer record, and the texts inside its fields. The engine's run record
// fills the record at close-down and restores itself from it at start-up.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace u_lok {

// One LSAV line: positions 1 to 158 (fixed positions are not kept).
struct TFileLsav {
  int32_t LokId = 0;                 // 1
  int32_t VorigBlok = 0;             // 2
  int32_t HuidigBlok = 0;            // 3
  int32_t VolgendBlok = 0;           // 4
  int32_t NaarBlok = 0;              // 5
  bool Automatisch = false;          // 6
  bool StopInBlok = false;           // 8
  bool StopGepland = false;          // 11
  bool Licht = false;                // 12
  bool Vooruit = true;               // 13
  int32_t LokByte1 = 0;              // 14 (0..255 when restored)
  std::string Bezetmeldpunten;       // 15
  std::string Tractie;               // 16
  bool Rangeren = false;             // 17
  bool WachtInBlok = false;          // 19
  uint8_t LichtModus = 0;            // 20
  std::string BaanTekst;             // 21
  std::string TekstLijst;            // 22
  int32_t VoorrangPositie = 0;       // 23
  int32_t VasteRoute = 0;            // 24
  uint16_t VolgendeStap = 0;         // 25
  int32_t StapBlok = 0;              // 27
  int32_t StapDoelBlok = 0;          // 28
  int32_t RoutePositie = 0;          // 29
  std::string GereserveerdeBlokken;  // 30
  bool HandmatigGestopt = false;     // 31
  uint16_t TreinLengte = 999;        // 33
  int32_t Stuurstand = 0;            // 34
  int8_t StapCorrectie = 0;          // 35
  int8_t LokByte2 = 0;               // 36
  int8_t LokByte3 = 0;               // 37
  bool WachtVoorwaarde = false;      // 38
  bool TrekDuw = false;              // 39
  bool StuurstandAnders = false;     // 56
  bool EindeDienst = false;          // 57
  std::string KeerNaar;              // 58
  uint16_t KeerMoment = 0;           // 59
  bool LokVlag1 = false;             // 60
  std::string LokTekst1;             // 61
  bool LokVlag2 = false;             // 63
  int32_t Handregelaar = -1;         // 64
  bool Verborgen = false;            // 65
  std::string AankomstRichting;      // 66
  // 67: empty, or one character whose code is the departure minute.
  std::string VertrekMinuut;
  uint8_t LokByte4 = 0;              // 68
  std::string Functies;              // 69
  std::string VertrekPunten;         // 70
  bool Gekeerd = false;              // 71
  int32_t VertrekTijd = 2147483647;  // 72
  uint8_t StopStand = 0;             // 73
  bool LokVlag3 = false;             // 74
  std::string KadeeOpdracht;         // 75
  std::string RouteActies;           // 76
  bool TractieOpz = false;           // 77
  bool LokVlag4 = false;             // 78
  bool Geblokkeerd = false;          // 79
  std::string LokTekst2;             // 80
  std::string LokTekst3;             // 81
  uint16_t LimietSnelheid = 999;     // 82
  uint8_t LimietStap = 0;            // 83
  bool StapEigenMassa = false;       // 84
  int8_t StapStartGeijkt = 0;        // 85
  int8_t StapStartDecoder = 0;       // 86
  bool GeheleDetectie = false;       // 87 (absent: HCCM or WisselsVrij)
  int32_t VertrekWacht = -1;         // 88
  int32_t KeerWacht = 0;             // 89
  uint8_t StopBijPunten = 1;         // 90
  uint8_t LokByte5 = 1;              // 91
  bool IntervalActief = false;       // 93
  int32_t IntervalTijd = 0;          // 94
  bool LokVlag5 = false;             // 96
  bool RijwindowOpen = false;        // 103
  uint8_t LokByte6 = 0;              // 104
  uint8_t LimietGeldigheid = 0;      // 105
  uint8_t LimietCm = 0;              // 106
  uint8_t LimietSec = 0;             // 107
  int32_t IntervalDienst = 0;        // 110
  uint8_t LaadStand = 0;             // 111
  int32_t LaadTijd = 0;              // 112
  int32_t LaadTijdstip = 0;          // 113
  int32_t ReserveringBlok = -1;      // 114
  std::string LokTekst4;             // 115
  std::string Dienstregelingen;      // 116
  double IntervalAfstand = 0;        // 121 (whole)
  int32_t WachtTeller = 0;           // 130
  double AfstandTotaal = 0;          // 131 (thousandths)
  double TijdTotaal = 0;             // 132 (tenths)
  double ServiceAfstand = 0;         // 133 (thousandths)
  double ServiceTijd = 0;            // 134 (tenths)
  double DagTeller = 0;              // 135 (thousandths)
  double AfstandDagBegin = 0;        // 136 (thousandths)
  double TijdDagBegin = 0;           // 137 (tenths)
  double MeetAfstand = 0;            // 138 (thousandths)
  double MeetTijd = 0;               // 139 (tenths)
  double AfstandVandaag = 0;         // 140 (thousandths)
  double LimietAfstand = 0;          // 141 (thousandths)
  double LimietTijd = 0;             // 142 (tenths)
  bool LokVlag6 = false;             // 144
  uint16_t FoutTeller = 0;           // 145
  int32_t Treintype = 0;             // 146
  bool LokVlag7 = false;             // 147
  bool TractieVoor = false;          // 148
  int32_t AankoppelBlok = 0;         // 149
  int32_t AankoppelStartBlok = 0;    // 150
  int8_t LokByte7 = -1;              // 151
  int32_t PartnerLok = -1;           // 152
  bool PartnerRichting = false;      // 153
  int32_t WachtBlok = 0;             // 154
  uint8_t LokByte8 = 0;              // 155
  uint8_t LokByte9 = 0;              // 156
  bool LokVlag8 = false;             // 157
  bool RouteHerhaald = false;        // 158
};

constexpr int kLsavVelden = 158;

// Where the line writer reports to the communication log (category, text);
// the main window points it at its log. Null: the test log.
extern void (*SchrijfLog)(int Categorie, const std::string& Tekst);

// The whole line: "LSAV", TAB, the 158 fields each followed by a TAB, CR LF.
// The record is not changed. A value of positions 121 and 131 to 142 that
// does not fit 32 bits after scaling is written as 0 and reported to the log
// with "Niet alle gegevens van positie goed opgeslagen!"; the columns stay.
std::string GeefLsavRegel(const TFileLsav& Record);

// The fields of a line after its tag. Throws veldlezer::ConversieFout for a
// field that does not convert.
TFileLsav LeesLsavVelden(std::string_view Velden);

// Texts inside fields.

// Position 69: per function its key character, then 128 + state (0..3) + 4
// when on.
struct TLokFunctieStand {
  char Toets = 0;
  uint8_t Stand = 0;
  bool Aan = false;
};
std::string GeefFunctieTekst(const std::vector<TLokFunctieStand>& Functies);
std::vector<TLokFunctieStand> LeesFunctieTekst(std::string_view Tekst);

// Position 16: the partners of a multiple traction.
struct TTractiePartner {
  int32_t LokId = 0;
  bool Opz = false;
  bool Voor = false;
};
std::string GeefTractieTekst(const std::vector<TTractiePartner>& Partners);
// Items whose id is not a number are left out.
std::vector<TTractiePartner> LeesTractieTekst(std::string_view Tekst);

// Position 15: the occupancy-point texts ("#" and the texts joined by "|"; the
// older form is a run of three-character numbers).
std::string GeefBezetmeldpuntenTekst(const std::vector<std::string>& Punten);
std::vector<std::string> LeesBezetmeldpuntenTekst(std::string_view Tekst);

// Position 30 and other "," lists of ids: the ids up to the first item that
// is not a number or that Bestaat refuses.
std::vector<int32_t> LeesIdLijst(std::string_view Tekst, bool (*Bestaat)(int32_t) = nullptr);

// Position 76: the pending actions of the fixed route.
struct TDvreActieTekst {
  int32_t BlokId = 0;
  std::string Doel;  // a number, "B" + block id, or "-1"
  int32_t Treintype = 0;
  uint8_t Stand = 0;
  std::string Moment;
  uint8_t BewaarModus = 0;
  bool WisselVlag = false;
  uint16_t Snelheid = 0;
  uint8_t SnelheidStap = 0;
  uint16_t Woord = 0;
  uint8_t Geldigheid = 0;
  uint8_t GeldigCm = 0;
  uint8_t GeldigSec = 0;
  bool Vlag14 = false;
  bool OpheffenStop = false;
};
std::string GeefRouteActiesTekst(const std::vector<TDvreActieTekst>& Acties);
// Items with fewer than five parts are skipped; a missing or non-numeric
// number part reads as 0.
std::vector<TDvreActieTekst> LeesRouteActiesTekst(std::string_view Tekst);

}  // namespace u_lok
