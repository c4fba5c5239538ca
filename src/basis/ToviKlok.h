#pragma once
// The model clock: an analogue dial that shows the layout's model time or the
// computer's time, a model time that runs at a whole-number factor faster or
// slower than real time and can be stopped and set, and a schedule of clock
// minutes for which an event is raised once the minute is reached.
//
// A 50 ms timer on the main thread makes the clock tick (the first tick
// comes after 500 ms). The model time advances by the u_tick milliseconds
// between two ticks, so a test drives it by setting the tick counter and
// calling Tik itself.
#include <QDateTime>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QPainter;

namespace ToviKlok {

// Which time the dial shows.
enum class TTijdToon { ttReal, ttModel };

// A schedule entry's minute was reached: its key and its action id.
using TEventTijd = std::function<void(const std::string& ATijd, int AActiID)>;
// The shown time changed.
using TEventTik = std::function<void(uint8_t AUur, uint8_t AMin, uint8_t ASec)>;

class TToviKlok : public QWidget {
 public:
  explicit TToviKlok(QWidget* parent = nullptr);
  ~TToviKlok() override;

  TTijdToon TijdToon() const { return tijdToon_; }
  // Another value makes the clock tick at once (the hands follow).
  void ZetTijdToon(TTijdToon Waarde);

  TEventTijd OnEventTijd;
  TEventTik OnEventTik;

  // The model time stands still; the owner sets it to run or stop the clock.
  bool Stil = true;
  // The model time as a fraction of a day, 0 <= ModelTijd < 1 (it wraps at
  // midnight).
  double ModelTijd = 0.0;
  // 0 real speed; n > 0 runs n + 1 times as fast; n < 0 |n| + 1 times as slow.
  double Factor = 0.0;
  static constexpr double EenSeconde = 1.0 / 86400.0;
  // The u_tick total of the last tick that advanced the model time.
  int64_t LaatsteTik = 0;
  // The computer's minute of the day at the last real-time schedule check.
  int LaatsteMinuut = 0;
  // The time the hands show now.
  uint8_t ToonUur = 0, ToonMin = 0, ToonSec = 0;

  // One tick: advances the model time, moves the hands and reports the
  // schedule.
  void Tik();
  // Sets the model time of day (no milliseconds).
  void ZetTijd(uint8_t Uur, uint8_t Min, uint8_t Sec);
  void ZetFactor(int8_t Waarde) { Factor = Waarde; }
  void GeefTijd(uint16_t& Uur, uint16_t& Min, uint16_t& Sec) const;
  // Of the model time: 0 the second, 1 the minute, 2 the hour; else 0.
  uint16_t GeefKlokDeel(uint8_t Soort) const;
  // The model time as "hh:mm:ss".
  void GeefKlokTekst(std::string& Tekst) const;
  // Real seconds until the model time reaches the minute (0..59) given as
  // the code of the text's single character, in this or the next hour; 0
  // when the text is not one character or the minute is the current one.
  int MinutenTot(const std::string& Minuut) const;

  // ---- The schedule ----
  // Adds an entry for a minute of the day (hour x 60 + minute) with an
  // action id and a clock letter ("m" model time, "p" computer time; any
  // other letter is kept but never reported). Sleutel returns the entry's
  // key: the letter and the minute as four digits. The entries stay ordered
  // by key and then by id as text, also when one is added after a sort.
  void VoegTijdEventToe(int Minuut, int Id, const std::string& Letter, std::string& Sleutel);
  // Orders the schedule (entries are kept in order as they are added, so
  // this may be called any number of times).
  void SorteerTijdEvents();
  void WisTijdEvents();
  bool HeeftTijdEvents() const { return heeftSchema_; }
  // The schedule in its order, as (key, action id).
  std::vector<std::pair<std::string, int>> TijdEvents() const;

  // The computer's time of day in ms since midnight (PcNu).
  static int PcTijdMs();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  struct TTijdEvent {
    std::string Sleutel;
    int Id = 0;
    std::string IdTekst;
  };
  static bool Voor(const TTijdEvent& a, const TTijdEvent& b);
  // Raises OnEventTijd for every entry of Letter + the minute of the day.
  void MeldSchema(const std::string& Letter, int MinuutVanDag);
  void TekenWijzers(QPainter& p) const;

  TTijdToon tijdToon_ = TTijdToon::ttReal;
  bool heeftSchema_ = false;
  std::vector<TTijdEvent> schema_;
  bool vernietigen_ = false;
  QTimer tikker_;
};

// The computer's date and time as the program reads it; a test puts its
// own source in place (empty: the system clock).
QDateTime PcNu();
void ZetPcNu(std::function<QDateTime()> Bron);

// The time of day (fraction of a day, any sign or size) in whole
// milliseconds since midnight, 0 .. 86399999.
int MsVanDag(double Tijd);

}  // namespace ToviKlok
