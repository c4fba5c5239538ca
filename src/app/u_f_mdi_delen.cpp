// The parts of the main window that the model host asks directly (the window
// hands them over once it made them), and what the train routes and the hand
// routes ask of the window.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "u_baanoverzicht.h"
#include "u_f_mdi_onderdelen.h"
#include "u_f_mdi.h"
#include "u_f_mdi_delen.h"
#include "u_f_mdi_rijwindow.h"
#include "berichten.h"
#include "u_handroutes.h"
#include "u_infodienst.h"
#include "u_kruising.h"
#include "u_logica.h"
#include "u_modelhouder.h"
#include "u_parallel.h"
#include "u_seinstanden.h"
#include "u_tableaus.h"
#include "u_treinroutes.h"
#include "u_vensterfabriek.h"

namespace u_f_mdi {

// Hands the window's parts to the model host and supplies the objects through which the train
// routes, hand routes, crossing link and info service call back into the window. The host gets
// bare pointers while onderdelen_ stays the owner, so a part that is made anew has to be handed
// over again. The callbacks act on the window's current driving windows, layout overview and
// server link. The setters at the end swap such an object and must redirect the parts that use it
// before the old one goes.
void Tf_mdi::ZetModelDelen() {
  u_modelhouder::TModelHouder::TDelen& delen = Model().Delen;
  delen.Seinstanden = onderdelen_->seinstanden_.get();
  delen.Tableaus = onderdelen_->tableaus_.get();
  delen.Parallel = onderdelen_->parallelKaarten_.get();
  delen.Treinroutes = onderdelen_->treinroutes_.get();
  delen.Logica = onderdelen_->logica_.get();
  delen.Kruising = onderdelen_->kruising_.get();
  delen.Infodienst = onderdelen_->infodienst_.get();
}

// ==== The train routes ====

class Tf_mdi::TTreinrouteOmgeving final : public u_treinroutes::TTreinroutesOmgeving {
 public:
  explicit TTreinrouteOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}
  void VulRijwindowsVasteRoutes() override {
    // Walks a copy of the list, so a change to Rijwindows during the filling cannot invalidate the
    // loop.
    for (TRijwindow* w : std::vector<TRijwindow*>(mdi_.Rijwindows))
      if (w) w->VulVasteRoutes();
  }
  void VulRijwindowsTreinroutes() override {
    // This loop walks the live list: VulTreinroutes must not add or remove driving windows. Null
    // entries are passed on as they are.
    for (TRijwindow* w : mdi_.Rijwindows) mdi_.VulTreinroutes(w);
  }
  void VulTreinrouteVensters() override {
    // Each window is filled through its registered opener; a name without one is skipped and the
    // other still gets its turn.
    for (const char* naam : {"vul_type_treinroutes", "vul_tableau_treinroutes"})
      if (auto opener = u_vensterfabriek::ZoekOpener(naam)) opener(mdi_);
  }
  bool IsServerActief() override { return mdi_.NetwerkClient().ServerActief; }
  void StuurNaarServer(int Code, const std::string& Data) override { mdi_.StuurNaarServer(Code, Data); }
  u_lok::TLokRij* ZoekLokOpAdres(uint16_t Adres) override { return mdi_.ZoekLokOpAdres(Adres); }

 private:
  Tf_mdi& mdi_;
};

std::unique_ptr<u_treinroutes::TTreinroutesOmgeving> Tf_mdi::TOnderdelen::MaakTreinrouteOmgeving(Tf_mdi& Mdi) {
  return std::make_unique<TTreinrouteOmgeving>(Mdi);
}
// ==== end train routes ====

// ==== Hand routes of hand-driven locomotives ====

void Tf_mdi::THandroutesVenster::Piep() {
  // beep needs a QApplication. With only a QCoreApplication, or no application object at all, the
  // cast gives null and it stays silent.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

void Tf_mdi::THandroutesVenster::ToonKnipperendBlok() {
  // Comes before the checks on the overview, so the button is enabled even when there is no
  // overview to show.
  if (mdi_.tbb_stopknipper) mdi_.tbb_stopknipper->setEnabled(true);
  if (!mdi_.Baanoverzicht) return;
  QWidget* venster = mdi_.Baanoverzicht->Venster();
  // A minimized overview is left minimized; raising and activating are for one that is already on
  // screen.
  if (!venster || venster->isMinimized()) return;
  venster->raise();
  venster->activateWindow();
}

std::unique_ptr<u_handroutes::THandroutesOmgeving> Tf_mdi::TOnderdelen::MaakHandroutesOmgeving(Tf_mdi& Mdi) {
  return std::make_unique<THandroutesVenster>(Mdi);
}

void Tf_mdi::ZetHandroutesVenster(std::unique_ptr<THandroutesVenster> Venster) {
  // The hand routes get the new object before the assignment below destroys the old one, and
  // before the move empties Venster. Null is not accepted here, as Venster is dereferenced at
  // once.
  onderdelen_->handroutes_->ZetOmgeving(*Venster);
  onderdelen_->handroutesOmgeving_ = std::move(Venster);
}
// ==== end hand routes ====

// ==== The crossing link and the info service ====

void Tf_mdi::TVerbindingVenster::ToonKruisingBox(const std::string& Tekst) { platform::ToonMelding(Tekst); }

void Tf_mdi::ZetVerbindingVenster(std::unique_ptr<TVerbindingVenster> Venster) {
  // One object serves both parts, so both have to be redirected before the old one is destroyed.
  // Leaving one out would leave it with a dangling reference. Here too Venster must not be null.
  Kruising().ZetOmgeving(*Venster);
  Infodienst().ZetOmgeving(*Venster);
  onderdelen_->verbindingOmgeving_ = std::move(Venster);
}
// ==== end crossing link and info service ====

}  // namespace u_f_mdi
