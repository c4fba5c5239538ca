#pragma once
// The live track diagram as the main window builds and asks it. The diagram
// window (layoutwin) is the container of the live track elements: turnouts,
// signals, uncouplers, switches, turntables, lines, arrows, hand points and
// occupancy markers. The main window sits below it, so it knows the diagram
// only through this class; the program hands the main window a factory that
// makes the real window (Tf_mdi::ZetBaanoverzichtFabriek). Without a factory
// (tests of the main window alone) no diagram is made and every lookup
// answers nil.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "u_varia.h"   // the display settings the main window hands on

class QWidget;
namespace Wissels {
class TWisselPre;
class TDraaischijf;
class TSchakelaar;
class TPijl;
}  // namespace Wissels
namespace u_bnvar {
class TLijnen;
class THandPunt;
}  // namespace u_bnvar
namespace u_varfilbaan { struct TFileWstr; struct TFileBsav; }
namespace Wissels { class TWissel; }
namespace u_varrdn { class TBlok; class TBezet; }
class TWisselOpdrachtRij;

namespace u_f_baov { class TInBlok; }
namespace u_varrdn { class TBlok; }
namespace u_lok { class TLokRij; }
namespace u_f_baov { class THandPuntExtra; }
namespace u_varfil { struct TFileHatr; }

namespace u_baanoverzicht {

class TBaanoverzicht {
 public:
  virtual ~TBaanoverzicht() = default;

  // The window itself (hidden until the operator opens it).
  virtual QWidget* Venster() = 0;
  // Fills the page tabs from the layout file.
  virtual void LeesPaginas() = 0;
  // Builds every element of the layout file. Fills the main window's
  // turnout, uncoupler, signal-control and own-rest-time lists.
  virtual void BouwBaanoverzicht() = 0;
  // Links the elements' numbers to the accessory decoders and reports what
  // does not match the digital components.
  virtual void BijwerkenObjectFunctieDec() = 0;
  // Hands the elements the run-time switching queue, once the decoders are
  // linked: from then on setting a turnout or signal queues its command.
  virtual void ZetInBedrijf(::TWisselOpdrachtRij*) {}
  // Hand routes: one WSTR line of a hand route, and their blocks.
  virtual void LeesHandStraatRegel(const u_varfilbaan::TFileWstr& Record) = 0;
  virtual void LeesHandStraatBlokken() = 0;
  // The start page is shown; computed texts are linked.
  virtual void ToonStartPagina() = 0;
  virtual void KoppelTeksten() = 0;
  // No element is painted any more (close-down).
  virtual void StopTekenen() = 0;

  // Finders; nil when there is no match.
  virtual u_bnvar::TLijnen* ZoekLijnen(int Nummer) = 0;
  virtual u_bnvar::THandPunt* ZoekHandPunt(int Nummer) = 0;
  virtual u_f_baov::TInBlok* ZoekInBlok(int Nummer) = 0;
  virtual Wissels::TDraaischijf* ZoekDraaischijf(int Nummer) = 0;
  virtual Wissels::TSchakelaar* ZoekSchakelaar(int Nummer) = 0;
  virtual Wissels::TPijl* ZoekPijl(int Nummer) = 0;
  // A marker of an occupancy point gets its detector number and point.
  virtual void KoppelInBlok(u_f_baov::TInBlok* Marker, int Bezetmeldpunt) = 0;

  // ==== Hand routes ====
  // The block a hand point lies in (LIBL), and the occupancy point that
  // works it as a push button (BZWL).
  virtual void ZetHandPuntBlok(u_bnvar::THandPunt*, u_varrdn::TBlok*) {}
  virtual void KoppelHandPunt(u_bnvar::THandPunt*, u_varrdn::TBezet*) {}
  // Every control cycle: waiting routes that came free are set.
  virtual void VerwerkWachtendeHandStraten() {}
  virtual bool HeeftWachtendeHandStraten() const { return false; }
  virtual void WisWachtendeHandStraten() {}
  // Start of a run: the block cards of the set routes are set again.
  virtual void HerhaalHandStraten() {}
  // The run-state file: every set route as a BSAV line with block id 0
  // (Vrijgeven: also released, the released turnouts collected), and a
  // route set again from such a line.
  virtual void BewaarHandStraten(std::vector<Wissels::TWissel*>*, bool) {}
  virtual void HerstelHandStraat(const u_varfilbaan::TFileBsav&) {}
  // The model is closed or torn down: every set route is released.
  virtual void VrijgevenAlleHandStraten() {}
  // ==== end hand routes ====

  // ==== Hand routes a hand-driven locomotive walks (u_f_baov_handroute.cpp) ====
  // The hand point of the diagram behind a point the finder gave; nil none.
  virtual u_f_baov::THandPuntExtra* AlsHandPuntExtra(u_bnvar::THandPunt*) { return nullptr; }
  // The point still waits for its route to be set.
  virtual bool IsHandPuntBezet(u_f_baov::THandPuntExtra*) { return false; }
  // The hand route that runs to the point: its name and sounds ride along
  // with the request of the route to it.
  virtual void ZetHandPuntRoute(u_f_baov::THandPuntExtra*, u_varfil::TFileHatr*) {}
  // Selects the route from Van to Naar (Automatisch: without asking); without
  // Naar the route set at Van ends there.
  virtual void KiesHandmatigeRoute(u_f_baov::THandPuntExtra* /*Van*/, u_f_baov::THandPuntExtra* /*Naar*/,
                                   bool /*Automatisch*/) {}
  // Releases, without dialogs, the route the locomotive holds; false when it
  // holds none.
  virtual bool GeefHandStraatVanLokVrij(u_lok::TLokRij*) { return false; }
  // ==== end hand routes a hand-driven locomotive walks ====

  // ==== A block's mirrored network signal (u_f_baov_blokseinbeeld.cpp) ====
  // Makes the signal picture a block shows for the network signal another
  // PC reports in it, of signal system Soort; the diagram owns it. Nil
  // when no picture could be made.
  virtual QWidget* MaakBlokSeinBeeld(u_varrdn::TBlok*, int /*Soort*/) { return nullptr; }
  // ==== end a block's mirrored network signal ====

  // The uncoupler the operator chose in the diagram gets its command; it
  // stays chosen only when the setting says so. Nothing when none is chosen.
  virtual void BedienGekozenOntkoppelaar() {}

  // Every track element, in the order it was made.
  virtual const std::vector<Wissels::TWisselPre*>& Elementen() const = 0;

  // Found while building: the number of the first signal whose first
  // decoder address and kind another signal shares, and the number of the
  // first block that got a second traffic light (0: none).
  virtual int DubbelSeinAdres() const = 0;
  virtual int DubbelVerkeerslichtBlok() const = 0;

  // ==== Refresh (u_f_baov_ververs.cpp) ====
  // A block repainted its state; the diagram repaints what changed now
  // (communication off) or at the next cycle.
  virtual void MeldWijziging(u_varrdn::TBlok*) {}
  // Once per control cycle: repaints the changed elements and refreshes the
  // computed texts.
  virtual void TekenGewijzigd() {}
  // Shows a page on every element; -1 the page of the current tab.
  virtual void WisselNaarPagina(int) {}
  // The page shown (-1: none).
  virtual int HuidigePagina() const { return -1; }
  // The display settings (element numbers, information texts, tab numbers).
  virtual void ZetWeergave(bool /*AToonNummers*/) {}
  // The occupancy-point markers of a locomotive (comma list of marker numbers).
  virtual void ToonLokMarkeringen(u_lok::TLokRij*, const std::string&) {}
  // Comma list of the marker numbers of a detector number ("" for 0).
  virtual std::string GeefInBlokNummers(int) const { return {}; }
  // Line groups free, arrows not occupied, hand points released.
  virtual void ResetWeergave() {}
  // ==== end refresh ====
};

// Makes the diagram window; Ouder is the main window.
using TBaanoverzichtFabriek = std::function<std::unique_ptr<TBaanoverzicht>(QWidget* Ouder)>;

}  // namespace u_baanoverzicht
