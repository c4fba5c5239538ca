#pragma once
// The block graph as the block editor holds it while it is open: one panel
// per block (TBlokOH) on the editor's canvas, one arrow (TNaar) per permitted
// move from a block to a destination, and per block what it knows about each
// block trains arrive from (TBlvnVanNaar). The block file is written from
// these objects; the run-time model never sees them.
//
// Words: for a block B a destination is a block C with an arrow B -> C; an
// incoming block is a block A with an arrow A -> B. A direction entry is kept
// per triple (A, B, C): a train that came from A into B may go on to C.
#include <QLabel>
#include <QColor>
#include <QPoint>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QPainter;

namespace u_f_blok {
class Tf_blok;
}

namespace u_blkvar {

class TBlokOH;
class TNaar;

// How the destinations are chosen when arriving from a block.
enum : uint8_t { kKeuzeVolgorde = 0, kKeuzeKans = 1, kKeuzeOptimaleLengte = 2 };

// One direction entry of an arrow B -> C: arriving from Van, C may be taken.
struct TRichting {
  TBlokOH* Van = nullptr;
  bool KeerLoc = false;
  uint8_t Keuze = kKeuzeVolgorde;
  uint8_t Waarde = 0;
};

// What a block knows about one block trains arrive from.
struct TBlvnVanNaar {
  TBlokOH* Van = nullptr;
  std::string Alternatieven;  // "detector,length,flag|..."
  std::string Bezetmelders;   // header letters, "@", entries separated by "|"
};

// One placement of a panel: page index and position in canvas pixels.
struct TPlaatsing {
  int Pagina = 0;
  int64_t X = 0;
  int64_t Y = 0;
};

// The clickable marker of an arrow on the canvas.
class TStip : public QLabel {
 public:
  TStip(TNaar* Naar, QWidget* Ouder);
  TNaar* Naar;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
};

// An arrow B -> C, owned by B; its marker lives on the canvas and goes with it.
class TNaar {
 public:
  TNaar(TBlokOH* Blok, TBlokOH* Naar);
  ~TNaar();
  TNaar(const TNaar&) = delete;
  TNaar& operator=(const TNaar&) = delete;

  TBlokOH* Blok;  // B, the owner
  TBlokOH* Naar;  // C
  std::vector<TRichting> Richtingen;
  QColor Kleur = Qt::black;
  TStip* Stip = nullptr;

  bool IsGeselecteerd() const { return geselecteerd_; }
  void Selecteer();
  void Deselecteer();
  // Deletes the arrow from the graph (and frees it).
  void Verwijder();

 private:
  bool geselecteerd_ = false;
};

class TBlokOH : public QLabel {
 public:
  static constexpr int kBreedte = 26;
  static constexpr int kHoogte = 22;

  explicit TBlokOH(u_f_blok::Tf_blok* Editor);
  ~TBlokOH() override;

  u_f_blok::Tf_blok* Editor;

  int32_t Id = 0;
  uint16_t Nummer = 0;
  int32_t BlokType = 0;
  std::string Omschrijving;
  bool Bovenleiding = true;
  uint8_t OudeStopKeuze = 0;
  std::string BezetBij;
  int32_t TableauBezetPunt = 0;
  uint16_t TweeRichtingsGroep = 0;
  uint16_t KortLangAdres = 0;
  bool KortLangFout = false;
  int8_t KortLangSoort = 0;
  uint16_t KortLangLengte = 0;
  int16_t HccmBlokkaart = -1;
  bool NetwerkOvergang = false;
  bool GeenOke = false;
  std::vector<std::unique_ptr<TNaar>> Naars;
  std::vector<TBlvnVanNaar> VanNaars;
  // Key "b" + destination id, and the deadlock text towards it.
  std::vector<std::pair<std::string, std::string>> Deadlocks;
  std::vector<TPlaatsing> Plaatsingen;
  uint8_t HuidigePagina = 255;

  void ZetNummer(uint16_t n);
  void ZetOmschrijving(const std::string& s);
  void ZetGeselecteerd(bool Aan);

  // Placement text: "page,x,y,page,x,y,...".
  void LeesPlaatsingen(const std::string& Tekst);
  std::string GeefPlaatsingen() const;
  const TPlaatsing* GeefPlaatsing(int Pagina) const;
  void ZetPlaatsing(int Pagina, int64_t X, int64_t Y, bool Verwijder);
  void ToonOpPagina(int Pagina);
  void VerwijderPagina(int Pagina);
  void Verschuif(int64_t Dx, int64_t Dy);
  void OpRaster();
  // The stored position on the page the panel is laid out for.
  int64_t GeefX() const;
  int64_t GeefY() const;

  TNaar* MaakNaar(TBlokOH* Naar);
  TNaar* GeefNaar(const TBlokOH* Naar) const;
  TBlvnVanNaar* GeefVanNaar(const TBlokOH* Van);
  void ZetVanNaar(TBlokOH* Van, std::string Bezet, std::string Alternatieven);
  void VoegRichtingToe(TBlokOH* Naar, TBlokOH* Van, bool Keer, uint8_t Keuze, uint8_t Waarde);
  void WisRichtingen();

  const std::string* GeefDeadlock(const TBlokOH* Naar) const;
  void ZetDeadlock(const TBlokOH* Naar, const std::string& Tekst);
  void VoegDeadlockToe(const TBlokOH* Naar, const TBlokOH* D, bool Minimum);
  void VerwijderUitDeadlocks(const TBlokOH* D);

  void ToonEigenschappen();
  void Verwijder();
  void TekenNaars(QPainter& p);
  // Dropping panel A on this one: the arrow A -> this and its incoming entry.
  bool VerbindVan(TBlokOH* A);

  // The centre of the panel in canvas pixels (wide, the stored position).
  QPoint Midden() const;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  enum class Modus { Geen, EenBlok, AlleBlokken };
  Modus modus_ = Modus::Geen;
  QPoint drukPunt_;
  QPoint drukPositie_;
  bool geselecteerd_ = false;
  QColor eigenKleur_;
};

// A deadlock text with block D left out: "a,b|n~c,d". n never exceeds the
// number of ids left in its part; a part without ids loses its number.
std::string DeadlockZonder(const std::string& Tekst, int32_t D);
// A text with TAB, CR and LF turned into spaces (tagged files split on them).
std::string ZonderScheiders(std::string Tekst);

}  // namespace u_blkvar
