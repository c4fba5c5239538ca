#pragma once
// The track lines of a block (TLijnen), a block's small panel in the layout
// editor (TBlokBaan) and a point of a hand route (THandPunt). Each keeps its
// placements per page in a simple list of its own: "P" + page, left, top.
#include <QFrame>
#include <QLabel>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kleur.h"

class QPainter;
class QTabBar;

namespace u_bnvar {

using platform::TColor;


class TLijnen {
 public:
  explicit TLijnen(QWidget* Owner, QTabBar* Paginas = nullptr);
  ~TLijnen() = default;

  bool Aan = false;
  uint16_t Nummer = 0;
  uint16_t SchrijfNummer = 0;
  uint16_t Pagina = 0;
  std::vector<QPoint> Punten;
  uint8_t Toestand = 0;
  QTabBar* PaginaBron = nullptr;
  bool MetPunten = false;
  bool Bezet = false;
  QWidget* Eigenaar = nullptr;
  // Owned by the layout editor (true) or the live view (false).
  bool InEditor = false;
  // Editor: the index of the active line point in this set, -1 none.
  int ActiefPunt = -1;
  // Editor: draw the set's number on every segment.
  bool ToonLijnNummers = false;
  // Asks the owner to repaint (the sets draw on the owner's canvas).
  std::function<void()> OnHertekenen;

  int AddPunt(int x, int y);
  void ZetAan();
  void ZetUit();
  bool OpHuidigePagina() const;
  // Draws the set on the owner's canvas.
  void TekenLijnen(QPainter& p);
  void ZetToestand(uint8_t s);
  void ZetBezet(bool b);
  void ZetMetPunten(bool b);
  int GetMost(bool Y) const;
  int GetTopMost() const { return GetMost(true); }
  int GetLeftMost() const { return GetMost(false); }
  TLijnen* LigtOpLijn(int x, int y);
  void CheckPuntenOpElkaar();
  void VerwijderActiefPunt(int Index);
  bool SchuifOp(int dx, int dy);
  bool HeeftMeerDanTweePunten() const { return Punten.size() > 2; }
  // The LIJN lines: number, index, x - 2, y - 2, page.
  std::vector<std::vector<std::string>> WegSchrijven() const;
  // The pen colour of the first pass.
  TColor Kleur() const;

 private:
  void Herteken();
};

// Placements of three entries per page.
class TPlaatsingen {
 public:
  std::vector<std::string> Lijst;
  int Zoek(int Pagina) const;
  bool IsOpPagina(int Pagina) const { return Zoek(Pagina) >= 0; }
  bool Geef(int Pagina, int& Links, int& Boven) const;
  void Zet(int Pagina, int Links, int Boven);
  void Verwijder(int Pagina);
  void Hernummer(int Van, int Naar, int Verschuiving);
  int Max(int Plek) const;
  int Aantal() const { return static_cast<int>(Lijst.size() / 3); }
};

class TBlokBaan : public QFrame {
 public:
  explicit TBlokBaan(QWidget* Owner = nullptr);

  int BlokNummer = 0;
  uint8_t Pagina = 255;
  std::vector<TLijnen*> Lijnen;
  std::vector<QWidget*> Elementen;
  TPlaatsingen Plaatsingen;
  bool Aan = false;
  bool ZonderLijnen = false;
  // The applied style: panel colour, font colour, bevel width, inner and outer bevel.
  TColor PanelKleur = 0, FontKleur = 0;
  int BevelBreedte = 1, BevelBinnen = 0, BevelBuiten = 0;

  void ZetBreedteVoorTekens(int n) { resize(15 + 5 * n, height()); }
  void ZetToestand(bool b);
  void ZetAanZonderLijnen();
  void VoegLijnenToe(TLijnen* L);
  void VerwijderLijnen(TLijnen* L);
  bool HeeftLijnen(const TLijnen* L) const;
  void KoppelElement(bool b, QWidget* Control);
  bool HeeftElement(const QWidget* Control) const;
  bool BevatGeenDraaischijf() const;
  bool IsOpPagina(int n) const { return Plaatsingen.IsOpPagina(n); }
  void ToonOpPagina(int n);
  void ZetPlaatsing(int Pagina, int Links, bool Verwijder, int Boven);
  void ZetEnigePlaatsing(int Pagina, int Links, int Boven);
  void Verplaats(int x, int y);
  void HernummerPaginas(int Van, int Naar, int Verschuiving);
  void GeenPlaatsingen() { Plaatsingen.Lijst.clear(); }
  int AantalPlaatsingen() const { return Plaatsingen.Aantal(); }
  struct TPlaatsingRecord {
    int BlokNummer = 0, Pagina = 0, Links = 0, Boven = 0;
  };
  // Fills the record of placement i; false (the record stays unset) when there is none.
  bool GeefPlaatsing(int i, TPlaatsingRecord& Rec) const;
  int GeefMaxLinks() const { return Plaatsingen.Max(1); }
  int GeefMaxBoven() const { return Plaatsingen.Max(2); }

 private:
  void RepaintPijlen();
};

class THandPunt : public QLabel {
 public:
  static constexpr int GeenPagina = -1;

  explicit THandPunt(QWidget* Owner = nullptr);

  TPlaatsingen Plaatsingen;
  bool ForceerPlaatsing = false;
  int Nummer = 0;
  int16_t Pagina = -1;
  bool Gekozen = false;
  bool Knippert = false;
  bool KnipperFase = false;
  TColor Kleur = 0;   // the font colour now
  // Layout editor: the grid size (0: none) and the changed mark.
  int GridSize = 0;
  std::function<void()> OnGewijzigd;

  void ZetGekozen(bool b);
  void ZetKnipperen(bool b);
  void ZetKnipperFase(bool b);
  void Knipper(int Fase);
  void ZetGroot(bool b);
  void ZetNummer(int n);
  bool IsOpPagina(int n) const { return Plaatsingen.IsOpPagina(n); }
  void ToonOpPagina(int n);
  bool ZetPlaatsing(int Pagina, int Links, bool Verwijder, int Boven);
  void ZetEnigePlaatsing(int Pagina, int Links, int Boven);
  void HernummerPaginas(int Van, int Naar, int Verschuiving);
  bool HeeftMeerderePaginas() const { return Plaatsingen.Lijst.size() > 3; }
  // The first page both points stand on; GeenPagina when none (page 0 is a page).
  int GemeenschappelijkePagina(const THandPunt* Ander) const;
  int GeefMaxLinks() const { return Plaatsingen.Max(1); }
  int GeefMaxBoven() const { return Plaatsingen.Max(2); }
  std::string GeefPlaatsingTekst() const;
  void ZetPlaatsingTekst(const std::string& Tekst);
  void LijnUitOpRaster();

 protected:
  bool event(QEvent* e) override;

 private:
  void ZetKleur(TColor c);
};

}  // namespace u_bnvar
