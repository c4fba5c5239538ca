#pragma once
// A station that speaks the ECoS text protocol, on a QTcpServer at
// 127.0.0.1 with a port of the system's choice, inside the test process (it
// runs when the test lets the event loop run). It keeps the station object
// (1: status and info), the loco manager (10), the accessory manager (11),
// the feedback manager (26) with its modules, and loco and accessory
// objects, and answers the commands the client sends:
//   queryObjects, get, request/release (view, control), set, create, delete
// with "<REPLY cmd>", body lines and "<END code (text)>". Changes it makes
// or is told to make go to the subscribers as "<EVENT id>" blocks.
//
// Misbehaviour on script: a code for commands that begin with a text (15,
// 25, ...), silence, a reply cut off after some bytes, raw bytes (half
// lines, garbage, over-long lines), and dropping the connection.
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace stationtest {

class TNepEcos {
 public:
  struct TLoc {
    std::string Naam;
    int Adres = 0;
    std::string Protocol = "DCC28";
    int Stap = 0;
    int Richting = 0;              // 0 forward
    std::map<int, int> Functies;   // number -> 0/1
    bool Controle = false;         // held by the client
    bool Vergrendeld = false;      // control is refused even with force
  };
  struct TWis {
    int Adres = 0;
    std::string AdresExt;
    int Stand = 0;
  };
  // A scripted result code for commands that begin with Begin; Keer times
  // (-1: always).
  struct TCodeRegel {
    std::string Begin;
    int Code = 0;
    int Keer = 1;
  };

  TNepEcos();
  ~TNepEcos();
  TNepEcos(const TNepEcos&) = delete;
  TNepEcos& operator=(const TNepEcos&) = delete;

  uint16_t Poort() const { return poort_; }
  bool Verbonden() const { return client_ != nullptr; }
  int AantalVerbindingen() const { return verbindingen_; }

  // ---- The station's objects ----
  bool Go = false;
  std::vector<std::pair<std::string, std::string>> Info = {
      {"ProtocolVersion", "0.2"}, {"ApplicationVersion", "4.1.2"}, {"HardwareVersion", "1.3"}};
  std::map<uint16_t, TLoc> Locs;
  std::map<uint16_t, TWis> Wissels;
  std::vector<std::pair<uint16_t, uint16_t>> Melders;  // id, state (16 contacts)
  uint16_t VolgendeLocId = 1000;

  void VoegLocToe(uint16_t id, const std::string& naam, int adres, const std::string& protocol = "DCC28");
  void VoegWisselToe(uint16_t id, int adres, const std::string& adresExt = "");
  void VoegMelderToe(uint16_t id, uint16_t stand = 0);

  // ---- What the client did ----
  std::vector<std::string> Opdrachten;          // every command as received
  std::vector<std::string> Geschakeld;          // the switch[...] values of set(11, ...)
  std::set<uint16_t> Gevolgd;                   // ids with a view
  int Aantal(const std::string& begin) const;   // commands that begin so

  // ---- Script ----
  std::vector<TCodeRegel> Codes;
  bool Stil = false;                // commands are taken but not answered
  int AfbrekenNa = -1;              // the next reply stops after so many bytes, then silence
  void Stuur(const std::string& bytes);  // raw bytes to the client now
  // An event block of the object with the given body lines.
  void Event(uint16_t id, const std::vector<std::string>& regels);
  // The layout changes: a module, a loco by hand, an accessory; subscribers hear it.
  void ZetMelder(uint16_t id, uint16_t stand);
  void RijdLoc(uint16_t id, int stap, int richting);
  void Verbreek();  // the connection drops
  // The loco list (queryObjects(10, ...)) is held back while set, and
  // answered, from the locos as they are then, by StuurUitgesteld.
  bool LijstUitstellen = false;
  void StuurUitgesteld();

 private:
  void NieuweVerbinding();
  void Lees();
  void Verwerk(const std::string& opdracht);
  void Antwoord(const std::string& opdracht, const std::vector<std::string>& regels, int code);
  static std::string CodeTekst(int code);

  QTcpServer server_;
  QTcpSocket* client_ = nullptr;
  uint16_t poort_ = 0;
  int verbindingen_ = 0;
  std::string buffer_;
  std::vector<std::string> uitgesteld_;
};

}  // namespace stationtest
