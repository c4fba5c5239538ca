#pragma once
// The live track diagram: the window that holds every track element of the
// running layout (turnouts, signals, uncouplers, switches, turntables, buffer
// stops, platforms, arrows), the track lines, the occupancy-point markers,
// the hand points with their hand routes and the texts, spread over pages.
//
// It is built from the layout file each time a database is opened, as a step
// of the main window's model build; the main window's lists of turnouts,
// uncouplers and signal controls point into it. The window owns its element
// controls. This unit builds the diagram; repainting while running and the
// operator's actions are later work, so the window paints only its lines.
#include <QFrame>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ALabel.h"
#include "Wissels.h"
#include "u_baanoverzicht.h"
#include "u_f_child.h"
#include "u_bnvar.h"
#include "u_varfilbaan.h"
#include "u_varrdn_bezet.h"

class QTabBar;
namespace u_varrdn {
class TMdiModel;
class TBlok;
class TBezet;
class TBezetmelder;
class TOpstelSpoor;
class TWisselDec;
}  // namespace u_varrdn
namespace u_lok { class TLokRij; }
namespace u_varfil {
struct TFileTelf;
struct TFileAclo;
}  // namespace u_varfil

namespace u_f_baov {

// ---- Settings of the open database that building reads. The settings
// reader of the main window fills them; until it does they hold the
// defaults of a database without the keys.
extern int IbgGrootte;          // colour profile "i-ibg": added to the marker size
extern uint8_t BztPntZicht;     // occupancy markers: 1, 2 always shown; 2, 3 shown occupied
extern int WisselsRustTijd;     // one rest time for all turnouts (0: each its own)
extern bool SeinMar;            // the inverted-output flag of signals is inverted
extern bool SeinVertrekBij0;    // signals: departure at aspect 0
extern uint16_t EcosOntkoppel;  // ECoS: the uncoupling time
extern uint16_t Wis2Stap;       // the energize time of the other elements
extern std::string EcosProtocol;  // ECoS: the accessory protocol
extern bool OptieZet2x;         // command-line option "/zet2x"

// Opens the layout file for a read pass from its first line.
void OpenBaanVanAf();

// Index of a colour in u_varia::Kleuren by its key ("lv", "sib", ...).
platform::TColor Kleur(const char* Sleutel);

// ---- An occupancy-point marker: a small circle inside a block. Linked to
// its occupancy point, it is one of the point's items and shows its state.
class TInBlok : public QFrame, public u_varrdn::TBezetVolger {
 public:
  explicit TInBlok(QWidget* Ouder);
  TSoort GeefBezetSoort() const override { return TSoort::InBlok; }
  void BezetWijziging(u_varrdn::TBezet*, bool Waarde) override { SetBezet(Waarde); }

  int InblID = 0;
  int Pagina = 0;
  int MidLeft = 0, MidTop = 0;
  // Set when the occupancy points are linked: the detector number and point.
  int Bezetmeldpunt = 0;
  u_varrdn::TBezet* Punt = nullptr;

  bool Actief() const { return actief_; }
  bool Bezet() const { return bezet_; }
  int PagTab() const { return pagTab_; }
  bool Zichtbaar() const { return zichtbaar_; }
  platform::TColor ColorAkt() const { return colorAkt_; }
  platform::TColor ColorUit() const { return colorUit_; }
  platform::TColor BrushKleur() const { return brush_; }
  int Zijde() const { return zijde_; }

  void SetActief(bool Waarde);
  void SetBezet(bool Waarde);
  void SetZichtbaar(bool Waarde);
  void SetColorAkt(platform::TColor Waarde);
  void SetColorUit(platform::TColor Waarde);
  void SetPagTab(int Waarde);
  // Side from the colour profile; places the centre at (MidLeft, MidTop).
  void BepaalGrootte();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void Bereken();
  bool actief_ = false, bezet_ = false, zichtbaar_ = false;
  int pagTab_ = 0;
  int zijde_ = 0;
  platform::TColor colorAkt_ = 0, colorUit_ = 0, brush_ = 0;
};

// ---- A text of the diagram.
class TTekst : public ALabel::TALabel {
 public:
  explicit TTekst(QWidget* Ouder) : ALabel::TALabel(Ouder) {}
  int32_t BlokIDWaarde = -1;
  u_varrdn::TBlok* BlokID = nullptr;
  uint8_t BlokText = 0;
  uint8_t BlokColor = 0;
  int8_t TabNaar = -1;
  bool OpnTekenen = false;
  bool SpecInfo = false;
  int32_t OpstIDWaarde = -1;
  u_varrdn::TOpstelSpoor* OpstID = nullptr;
  int32_t TelfIDWaarde = -1;
  u_varfil::TFileTelf* TelfID = nullptr;
  int32_t AcloIDWaarde = -1;
  u_varfil::TFileAclo* AcloID = nullptr;
  uint8_t ToonTekstVan = 0;
  int Pagina = 0;
  int LaatsteWaarde = 2147483646;
  std::string LaatsteTekst;
  int SymboolBreedte = 0, SymboolHoogte = 0;
};

class THandWisselStr;

// ---- A hand point of the diagram.
class THandPuntExtra : public u_bnvar::THandPunt {
 public:
  explicit THandPuntExtra(QWidget* Ouder) : u_bnvar::THandPunt(Ouder) {}
  THandPuntExtra* Partner = nullptr;
  u_varrdn::TBlok* Blok = nullptr;
  THandWisselStr* HandStraat = nullptr;
  bool PuntBezet = false;
  int64_t BezetTot = 0;
};

// ---- One element of a hand route with its position.
class THandWissel {
 public:
  Wissels::TWissel* Wissel = nullptr;
  Wissels::TSchakelaar* Schakelaar = nullptr;
  Wissels::TDraaischijf* Draaischijf = nullptr;
  uint16_t Stand = 0;
  uint8_t KruisingSpoor = 0;
};

// ---- A hand route between two hand points.
class THandWisselStr {
 public:
  struct TBlokkaart {
    u_varrdn::TBezetmelder* Module = nullptr;
    bool TweedeGroep = false;
  };
  struct TSeinRegel {
    std::string Punt;   // the occupancy-point number
    Wissels::TSein* Sein = nullptr;
  };

  THandPuntExtra* PuntA = nullptr;
  THandPuntExtra* PuntB = nullptr;
  uint8_t Variant = 0;
  std::vector<u_bnvar::TLijnen*> Lijnen;
  std::vector<std::unique_ptr<THandWissel>> Wissels;
  std::vector<u_varrdn::TBlok*> Blokken;
  std::unique_ptr<std::vector<TBlokkaart>> Blokkaarten;
  u_lok::TLokRij* Lok = nullptr;
  std::unique_ptr<std::vector<TSeinRegel>> SeinenAB, SeinenBA;
  bool RichtingAB = true, RichtingBA = true;
  uint8_t LokRichtingAB = 0, LokRichtingBA = 0;
  uint8_t Richting = 0;
  uint8_t LaatsteRichting = 0;
};

class Tf_baov : public u_f_child::Tf_child, public u_baanoverzicht::TBaanoverzicht {
 public:
  // Model: the main window's model lists; nil takes u_varrdn::f_mdi.
  explicit Tf_baov(u_varrdn::TMdiModel* Model = nullptr, QWidget* Ouder = nullptr);
  ~Tf_baov() override;

  // ---- Fields of the diagram ----
  QTabBar* tab_pagina = nullptr;
  int StartPagina = 0;   // the index of the start page (the tab set's Tag)
  std::vector<THandPuntExtra*> HandPuntenWachtend;
  u_bnvar::THandPunt* GemarkeerdHandPunt = nullptr;
  std::vector<TInBlok*> BezetMarkeringen;                      // owned (child widgets)
  std::vector<std::unique_ptr<u_bnvar::TLijnen>> LijnGroepen;  // owned
  std::vector<Wissels::TPijl*> Pijlen;                         // owned (child widgets)
  std::vector<TTekst*> GekoppeldeTeksten;
  std::vector<TTekst*> Teksten;                                // owned (child widgets)
  std::vector<THandPuntExtra*> HandPunten;                     // owned (child widgets)
  std::vector<std::unique_ptr<THandWisselStr>> HandStraten;    // ordered by variant
  std::vector<THandPuntExtra*> BezetteHandPunten;
  std::vector<std::pair<std::string, u_lok::TLokRij*>> LokMarkeringen;
  std::vector<Wissels::TBezetPaar> Overlopen;                  // crossover entries
  std::vector<std::string> PaginaNamen;
  std::string WisselInvoer;
  int64_t WisselInvoerTot = 0;
  std::string LokInvoer;
  int64_t LokInvoerTot = 0;
  Wissels::TOntkoppel* GekozenOntkoppelrail = nullptr;
  bool TeTekenen = false;
  bool TekenenAan = true;
  bool HeeftInfoTekst = false;
  bool HeeftOnzichtbaar = false;
  int64_t VolgendeTekstTijd = 0;
  bool BlokkadeVensterOpen = false;
  int DubbelSeinAdresWaarde = 0;
  int DubbelVerkeerslichtBlokWaarde = 0;
  // The extent of the layout found while building.
  int Breedte = 0, Hoogte = 0;
  // The client size the window asked for after building.
  int ClientBreedte = 0, ClientHoogte = 0;

  // ---- TBaanoverzicht ----
  QWidget* Venster() override { return this; }
  void LeesPaginas() override;
  void BouwBaanoverzicht() override;
  void BijwerkenObjectFunctieDec() override;
  void LeesHandStraatRegel(const u_varfilbaan::TFileWstr& Record) override;
  void LeesHandStraatBlokken() override;
  void ToonStartPagina() override;
  void KoppelTeksten() override;
  void StopTekenen() override { TekenenAan = false; }
  u_bnvar::TLijnen* ZoekLijnen(int Nummer) override;
  u_bnvar::THandPunt* ZoekHandPunt(int Nummer) override;
  TInBlok* ZoekInBlok(int Nummer) override;
  // Turntables, switches and arrows are found by element id.
  Wissels::TDraaischijf* ZoekDraaischijf(int Nummer) override;
  Wissels::TSchakelaar* ZoekSchakelaar(int Nummer) override;
  Wissels::TPijl* ZoekPijl(int Nummer) override;
  void KoppelInBlok(TInBlok* Marker, int Bezetmeldpunt) override;
  const std::vector<Wissels::TWisselPre*>& Elementen() const override { return elementen_; }
  int DubbelSeinAdres() const override { return DubbelSeinAdresWaarde; }
  int DubbelVerkeerslichtBlok() const override { return DubbelVerkeerslichtBlokWaarde; }

  // ---- Further services ----
  // Comma list of the marker numbers of a detector number ("" for 0).
  std::string GeefInBlokNummers(int Detector) const;
  // A crossover entry names this turnout as turnout A with its decoder kind.
  bool HeeftOverloop(const Wissels::TWissel* Wissel) const;
  // Every turnout, signal, turntable and switch gets the switching queue.
  void ZetInBedrijf(::TWisselOpdrachtRij* Rij) override;
  // The hand route with these points and variant; nil when none.
  THandWisselStr* ZoekHandStraat(int PuntA, int PuntB, int Variant) const;
  // The switch with this number driven by this decoder; nil when none.
  Wissels::TSchakelaar* ZoekSchakelaarOpDecoder(int SchakelNr, const u_varrdn::TWisselDec* Decoder) const;
  // The turnout with this element id; nil when none.
  Wissels::TWissel* ZoekWisselOpId(int Id) const;

  // ==== Building: restore, colours, energize (u_f_baov.cpp) ====
  // A saved run-state line: "D" gives the turntable with the line's element
  // id its chosen track and target position, "C" switches the switch with
  // that id on; other kinds are not the diagram's.
  void HerstelStanden(const u_varfilbaan::TFileWsav& Record);
  // Applies the colour profile again to the buffer stops, hand points,
  // markers, turntables and arrows of Form (nil: this window).
  void ZetKleuren(QWidget* Form = nullptr);
  // Uncouplers get the default uncoupling time (ECoS only, else 0); every
  // other driven element the two-step start-up setting.
  void ZetBekrachtiging();
  // Every signal remembers (true) or gets back (false) its aspect.
  void ZetSeinTest(bool Onthouden);
  // The blockade dialog of a block, with BlokkadeVensterOpen set while it
  // runs; true when OK stored. A reload during the dialog may free this
  // window: the flag is then not touched again.
  bool ToonBlokkadeVenster(u_varrdn::TBlok* Blok);

 private:
  // The point is still one of the model's occupancy points.
  bool HoudtPunt(const u_varrdn::TBezet* Punt) const;

 protected:
  // The default place "8,437" when none is stored.
  void FormShow() override;
  // Closing only minimises the window; it lives as long as the program.
  void FormClose(u_f_child::TSluitActie& Actie) override;
  // After a resize a frame beyond the top or left edge comes back to 0.
  void FormResize() override;
  // ==== end building ====

 protected:
  // ---- Hooks of neighbours that do not exist yet ----
  // The special actions that name a switch output are linked to their
  // switch. The special actions have no run-time objects yet: nothing.
  virtual void KoppelActieSchakelaars() {}
  // The decoder kind of a block's block-card output. The block keeps no kind
  // of its own; the database's default kind stands for it.
  virtual uint8_t BlokDecoderSoort(const u_varrdn::TBlok* Blok) const;
  // A block-card module by its number (hand-route block cards).
  virtual u_varrdn::TBezetmelder* ZoekBlokkaart(int Nummer) const;
  // The main window prepares the turntable control window (Marklin type).
  virtual void MaakDraaischijfVenster(Wissels::TDraaischijf*) {}

  void paintEvent(QPaintEvent*) override;

 private:
  void MaakElement(const u_varfilbaan::TFileWiss& r);
  Wissels::TWissel* MaakWissel(const u_varfilbaan::TFileWiss& r);
  Wissels::TDraaischijf* MaakDraaischijf(const u_varfilbaan::TFileWiss& r);
  Wissels::TOntkoppel* MaakOntkoppel(const u_varfilbaan::TFileWiss& r);
  Wissels::TSchakelaar* MaakSchakelaar(const u_varfilbaan::TFileWiss& r);
  Wissels::TStootBlok* MaakStootBlok(const u_varfilbaan::TFileWiss& r, const std::string& Soort);
  Wissels::TPerron* MaakPerron(const u_varfilbaan::TFileWiss& r);
  Wissels::TPijl* MaakPijl(const u_varfilbaan::TFileWiss& r);
  Wissels::TSein* MaakSein(const u_varfilbaan::TFileWiss& r);
  void MaakTekst(const u_varfilbaan::TFileBaan& r);
  void KoppelSeinen();
  void Groei(int64_t Rechts, int64_t Onder);
  template <class T>
  T* ZoekOpId(int Id) const;
  // Links one number of an element; reports it when no decoder holds it.
  u_varrdn::TWisselDec* ZoekDecoder(int Nummer, uint8_t Soort, bool Breed) const;
  void MeldOntbrekendeDecoder(uint8_t Soort, bool IsBlok, const std::string& Element);

  u_varrdn::TMdiModel* model_;
  std::vector<Wissels::TWisselPre*> elementen_;   // owned (child widgets)
  std::vector<std::string> aangebodenSoorten_;
  int aantalMeldingen_ = 0;
};

// Hands the main window the factory that makes this window.
void RegistreerBaanoverzicht();

}  // namespace u_f_baov
