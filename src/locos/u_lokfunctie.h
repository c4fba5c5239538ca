#pragma once
// The functions of a locomotive and its cab car as the locomotive editor
// holds them, their stored text (the LOKO field "func") and the checks made
// before a locomotive is stored.
//
// Keys: 'A', 'B', ... locomotive function 1, 2, ...; '4'..'7' the four extra
// functions E1..E4 on the second address; 'a', 'b', ... cab-car function 1,
// 2, .... The text: entries separated by byte 255, the fields of an entry by
// ESC: key, behaviour, duration, follow-up key, flags, description, kind id,
// "off while shunting".
#include <cstdint>
#include <string>
#include <vector>

namespace u_lokfunctie {

constexpr char kEntryScheiding = '\xff';
constexpr char kVeldScheiding = '\x1b';
// The bytes a description may not hold: they would split the text.
inline const std::string kVerbodenTekens = std::string("\xff\x1b", 2);
constexpr int kMaxOmschrijving = 15;

// Behaviours.
enum : uint8_t {
  kRijwindowAanUit = 0,
  kRijwindowKnop = 1,
  kAan = 2,
  kUit = 3,
  kRijdend = 4,
  kStilstand = 5,
  kUitgebreid = 6,
};
extern const char* const kGedragTeksten[7];
extern const char* const kOntkoppelTeksten[4];

struct TFuncRec {
  char Sleutel = 0;
  bool Aansturen = false;
  bool Geluid = false;
  bool Motor = false;
  bool Rook = false;
  bool Toggle = false;
  bool RangeerAan = false;
  bool RangeerUit = false;
  std::string Omschrijving;
  uint8_t Gedrag = 0;
  uint8_t Tijdsduur = 0;
  char Vervolg = 0;     // 0: none
  uint8_t Ontkoppel = 0;
  int32_t Soort = -1;   // function kind id, -1 none

  bool Bestaat() const;  // a function without description does not exist
  uint8_t Vlaggen() const;
  void ZetVlaggen(uint8_t v);
};

// The two lists of the page: MaxLok + 4 locomotive lines ('A'.. then
// '4'..'7') and StuurRegels cab-car lines ('a'..).
struct TFunctieLijsten {
  int MaxLok = 0;
  std::vector<TFuncRec> Lok;
  std::vector<TFuncRec> Stuur;
};
TFunctieLijsten MaakLijsten(int MaxLok, int StuurRegels);

// The function of a key; nullptr for '0', '1' and keys beyond the lists.
TFuncRec* GeefFunctie(TFunctieLijsten& L, char Sleutel);
const TFuncRec* GeefFunctie(const TFunctieLijsten& L, char Sleutel);

// Fills the lists (emptied first) from a text. Entries beyond the lists are
// left out; the number of entries with a key that is no function key at all
// is returned (the caller reports them).
int LeesFuncties(const std::string& Tekst, TFunctieLijsten& L);
std::string SchrijfFuncties(const TFunctieLijsten& L);

// The follow-up number of a key as the page shows it (0 none); Stuur tells
// whether it is a cab-car key.
int VervolgNummer(const TFunctieLijsten& L, char Sleutel, bool& Stuur);
// The key of follow-up number v (0: none).
char VervolgSleutel(const TFunctieLijsten& L, int v, bool Stuur);

// A follow-up chain that meets a key a second time: the message, with the
// function it starts from; "" when there is none.
std::string ControleerVervolg(const TFunctieLijsten& L);
// The first locomotive line from F + 1 up to MaxLok that has a description
// (-1 none).
int EersteBovenFormaat(const TFunctieLijsten& L, int F);
std::string BovenFormaatMelding(int F);
bool HeeftMotorgeluid(const TFunctieLijsten& L);

// Which flags a behaviour allows.
bool ToggleToegestaan(uint8_t Gedrag);
bool GeluidToegestaan(uint8_t Gedrag);
bool RangeerToegestaan(uint8_t Gedrag);
bool SoortToegestaan(uint8_t Gedrag);

}  // namespace u_lokfunctie
