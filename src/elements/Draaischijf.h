#pragma once
// TDraaischijf: the turntable of the layout pages, its tracks and texts, its
// drawing, and its turning with the commands of each control type.
//
// One turntable can exist as several objects: the element on the pages, the
// control copy in its run-time control window (Besturing), the drawing copy
// of the drawing dialog and the route copy of the route dialog. A copy knows
// its element through Origineel.
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Wissels.h"

namespace u_varrdn { class TBezet; }   // an occupancy point of the run-time model
namespace platform { class TIniFile; }
namespace u_f_drac { class Tf_drac; }

namespace Wissels {

enum TDraaischijfType : uint8_t { dtSimpel = 0, dtDraai15 = 1, dtMarklin = 2, dtRoco = 3, dtFleischmann = 4 };

constexpr int WM_DraaischijfSpoor = platform::WM_USER + 9;

// A clickable end of a track, or a marker of the bridge: a 9 x 9 circle or
// square on the turntable's parent.
class TDraaiEind : public QWidget {
 public:
  explicit TDraaiEind(QWidget* parent, bool Rond = true);
  bool Rond;
  TColor Pen = platform::clBlack;
  TColor Brush = platform::clWhite;
  std::function<void(TDraaiEind*, TMouseButton, TShiftState, int, int)> OnMuisNeer;
  // A bridge marker is dragged onto a track end; a track end accepts it.
  bool Sleepbaar = false;
  std::function<bool()> OnSlepenOver;
  std::function<void(TDraaiEind* Doel, QObject* Bron)> OnNeerzetten;
  void ZetKleuren(TColor p, TColor b);
  void CentreerOp(int x, int y) { move(x - width() / 2, y - height() / 2); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
};

struct TItem {
  TDraaiEind* EindBasis = nullptr;
  TDraaiEind* EindOverkant = nullptr;
  uint8_t Spoornummer = 1;
  uint8_t Aansluitnummer = 1;
  bool Overkant = false;
  std::string Bezetmeldpunt;
  u_varrdn::TBezet* BezetObject = nullptr;
  bool SpoorBezet = false;
  std::string Tekst, TekstOverkant;
};

class TDraaischijf : public TWisselBasis {
 public:
  static constexpr int64_t GeenEind = std::numeric_limits<int64_t>::max();

  explicit TDraaischijf(QWidget* parent = nullptr);
  ~TDraaischijf() override;
  TElementSoort GeefSoort() const override { return TElementSoort::Draaischijf; }

  // -- published --
  TColor Color = platform::clBlack;
  TColor backColor = platform::clWhite;
  TDraaischijfType DraaischijfType = dtSimpel;
  uint8_t Grootte = 1;
  bool TekenUitgebreid = false;

  // -- fields --
  uint16_t Nummer1 = 0, Nummer2 = 0;
  uint8_t DraaiStand = 0;
  uint8_t Gekozen = 0;
  std::array<uint16_t, 8> Nummers{};   // [1..7]
  std::array<uint8_t, 8> Standen{};    // [1..7]
  std::string NummersTekst;
  std::string SporenTekst;
  std::vector<TItem*> Sporen;
  TItem* GekozenSpoor = nullptr;
  TDraaiEind* GeselecteerdEind = nullptr;
  uint8_t Positie = 1;
  uint8_t DoelPositie = 1;
  int16_t Richting = 0;
  uint8_t LaatsteKeuze = 1;
  bool Bezig = false;
  bool ResetNodig = false;
  uint16_t ExtraTeRijden = 0;
  std::string ActiefBezetmeldpunt;
  uint16_t NaVrijgaveTijd = 3000;
  uint16_t NaDraaiTijd = 2000;
  int64_t BezetTot = 0;
  int64_t EindTijd = GeenEind;
  uint16_t Puls180 = 0;
  uint16_t SimulatieInterval = 0;
  QTimer* DraaiTimer = nullptr;
  bool MarklinAdres15 = true;
  bool MarklinEDiTS = false;
  uint16_t FleischmannAdres = 0;
  bool Roco24 = false;
  TItem* DoelSpoor = nullptr;
  TItem* StopSpoor = nullptr;
  bool StopWacht = false;
  bool Simulatie = false;
  // Roco: the tracks in order around the pit, by key "%2d" of the position.
  std::unique_ptr<std::vector<std::pair<std::string, TItem*>>> RocoVolgorde;
  bool Tekenvenster = false;
  bool BeperkteKeuze = false;
  bool IsRouteKopie = false;    // this object is the route dialog's copy
  bool IsBesturingKopie = false;   // this object lies in a control window
  std::vector<std::string> BezetmeldpuntNamen;
  uint16_t Straal = 0;
  int MiddenX = 0, MiddenY = 0;
  TDraaiEind* BrugVoor = nullptr;
  TDraaiEind* BrugAchter = nullptr;
  u_f_drac::Tf_drac* Besturing = nullptr;
  TDraaischijf* Origineel = nullptr;

  // -- published setters --
  void SetColor(TColor c);
  void SetBackColor(TColor c);
  void SetGrootte(uint8_t g);

  // -- slots --
  void VoerMuisActieUit(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y,
                        QPoint CursorPos) override;
  void ZetTypeString(const std::string&) override {}
  void KeerBezetOm() override;
  void Setbezet(bool Waarde) override;
  void MeldAanEditor() override;
  void VerwerkTerugmelding(uint8_t, uint16_t) override {}
  void BepaalHint() override;
  void StuurStandOpnieuw() override {}
  void ZetInBedrijf(TWisselOpdrachtRij* Rij) override;
  bool VerbergStatusItem() const override { return DraaischijfType == dtSimpel; }
  void KiesDraaischijfSpoor() override;
  QDialog* MaakEigenschappenDialoog() override;
  uint16_t GeefBekrachtigingsTijd() const override;
  void ZetBekrachtigingsTijd(uint16_t ms) override;
  void ZetProtocol(const std::string& Tekst) override;

  // -- texts --
  void LeesInstellingen(const std::string& Tekst);
  void GeefInstellingen(std::string& Tekst) const;
  void ZetSporenTekst(const std::string& Tekst);
  void GeefSporenTekst(std::string& Tekst) const;
  void LeesNummers();
  void ZetNummer1(uint16_t n);
  void ZetNummer2(uint16_t n);
  void ZetRoco24() { Roco24 = true; }
  void ZetTekenvenster();
  void ZetIniFile(platform::TIniFile* Ini);

  // -- tracks --
  TItem* MaakSpoor();
  TItem* VoegSpoorToe();
  void VerwijderSpoor();
  bool HeeftSporen(bool SelecteerEerste);
  void SelecteerEind(TDraaiEind* Eind);
  TItem* ZoekSpoor(int p, bool AlleenOverkant) const;
  TItem* ZoekSpoorBijEind(const QWidget* Eind) const;
  int GeefEindPositie(const QWidget* Eind) const;
  std::vector<TItem*>& GeefSporen();
  int MaxSporen(bool UitTekst) const;

  // -- numbers --
  uint16_t GetWisselNummer() const;
  void GetDraaiNummersPlusRichting(std::string& Tekst) const;
  void GeefStopPuntTekst(std::string& Tekst) const;

  // -- turning --
  void VerwerkEindKlik(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  bool VerwerkSlepenOverEind() const;
  void VerwerkEindNeerzetten(QObject* Sender, QObject* Bron);
  void KiesSpoor(int p);
  void DraaiVoorStraat(bool a, bool b, int p);
  // A route turns the bridge to the track at position Spoor: Richting is the
  // train's direction flag, Eind set when the train drives forward off the
  // bridge there (together they choose which end of the bridge goes to it).
  void DraaiNaarSpoor(int Spoor, bool Richting, bool Eind);
  // A route must wait for the turntable: it is turning, or a command of it
  // is still in the switching queue.
  bool MoetWachten() const;
  void DraaiVerder();
  void Draai(TItem* Spoor);
  void VerwerkDraaiTimer();
  void ZetPositie(int p);
  uint8_t GeefLaatsteKeuze() const;
  void ZetLaatsteKeuze(uint8_t p);
  void ZetBezig(bool b);
  bool IsDraaiend() const;
  bool IsActief() const;
  bool IsBezig() const;
  void WisNaloop() { BezetTot = 0; }
  void ZetBezetMetMelding(bool b);
  void ZetResetNodig(bool b);
  void ZetVerbinding(bool Verbonden);
  void VerwerkSpoorBezet(u_varrdn::TBezet* Punt, bool IsBezet);
  void ControleerStopPunt();
  bool Noodstop();
  void ZetDraaiStand(uint8_t s);
  void WerkBesturingBij(bool b);
  bool IsBesturingZichtbaar() const;
  void ZetGekozen(uint8_t Code);

  // -- drawing --
  void TekenBrug(QPainter& p);
  void TekenSpoor(QPainter& p, int i);
  void MaakBrugMarkeringen();
  // The control copy, when a control window exists.
  TDraaischijf* Kopie() const;

 protected:
  void Teken(QPainter& p) override;

 private:
  bool wordtVernietigd_ = false;
  bool InBesturing() const { return IsBesturingKopie; }
  void ZendNummer(int i, uint16_t Puls);
  bool IsHalveDraai() const;
  TItem* VindSpoor(int p) const { return ZoekSpoor(p, false); }
};

}  // namespace Wissels
