/*
 * Builds, keeps and hands out the working parts of the main window. The constructor makes each
 * surroundings object before the part that receives a reference to it, and gives several parts the
 * window's model as well. Other parts follow later, from the window's own constructor. The
 * accessors dereference their pointer without a test, so a part may be asked for only once it has
 * been made. Surroundings such as the network one call back into the window through these
 * accessors at the moment of use, which lets them exist before the parts they reach.
 */
#include "u_f_mdi_onderdelen.h"

#include "u_besturingsloop.h"
#include "u_bijzondereacties.h"
#include "u_centralelink.h"
#include "u_centralestappen.h"
#include "u_cyclusstappen.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_mdi_cyclusvenster.h"
#include "u_f_mdi_delen.h"
#include "u_f_mdi_instellingen.h"
#include "u_f_mdi_lokhaken.h"
#include "u_f_mdi_loopstand.h"
#include "u_f_mdi_meldingen.h"
#include "u_f_mdi_netwerk.h"
#include "u_f_mdi_runwerk.h"
#include "u_f_mdi_wdq.h"
#include "u_geluiden.h"
#include "u_handregelaars.h"
#include "u_handroutes.h"
#include "u_hoofdtimers.h"
#include "u_infodienst.h"
#include "u_instellingen.h"
#include "u_joystick.h"
#include "u_kleurenschema.h"
#include "u_kruising.h"
#include "u_logica.h"
#include "u_lokrijen.h"
#include "u_loopstand.h"
#include "u_loopstatistiek.h"
#include "u_meldingen.h"
#include "u_netwerkclient.h"
#include "u_noodstop.h"
#include "u_parallel.h"
#include "u_programmadiensten.h"
#include "u_rijmodus.h"
#include "u_seinstanden.h"
#include "u_simulatie.h"
#include "u_tableaus.h"
#include "u_treinroutes.h"

namespace u_f_mdi {

// Made in the order of declaration; the members without an initialiser here
// stay null until the window's constructor body makes them.
Tf_mdi::TOnderdelen::TOnderdelen(Tf_mdi& Mdi)
    : modelVenster_(MaakModelVenster(Mdi)),
      centraleOmgeving_(MaakCentraleOmgeving(Mdi)),
      centraleLink_(std::make_unique<u_centralelink::TCentraleLink>(*centraleOmgeving_)),
      opbouwVenster_(MaakOpbouwVenster(Mdi)),
      simulatieOmgeving_(MaakSimulatieOmgeving(Mdi)),
      simulatie_(std::make_unique<u_simulatie::TSimulatie>(Mdi.Model(), *simulatieOmgeving_)),
      speciaalOmgeving_(MaakSpecialeActiesOmgeving(Mdi)),
      speciaal_(std::make_unique<u_bijzondereacties::TSpecialeActies>(Mdi.Model(), *speciaalOmgeving_)),
      logicaVenster_(MaakLogicaVenster(Mdi)),
      lokRijenOmgeving_(MaakLokRijenOmgeving(Mdi)),
      lokRijen_(std::make_unique<u_lokrijen::TLokRijen>(Mdi.Model(), *lokRijenOmgeving_)),
      seinstanden_(std::make_unique<u_seinstanden::TSeinstanden>(Mdi.Model())),
      blokDiensten_{&Mdi.Model()},
      besturingsOmgeving_(MaakBesturingsOmgeving(Mdi)),
      besturingsloop_(std::make_unique<u_besturingsloop::TBesturingsloop>(*besturingsOmgeving_)),
      netwerkOmgeving_(std::make_unique<TNetwerkVenster>(Mdi)),
      netwerkclient_(std::make_unique<u_netwerkclient::TNetwerkClient>(*netwerkOmgeving_)),
      treinrouteOmgeving_(MaakTreinrouteOmgeving(Mdi)),
      treinroutes_(std::make_unique<u_treinroutes::TTreinroutes>(Mdi.Model(), *treinrouteOmgeving_)),
      verbindingOmgeving_(std::make_unique<TVerbindingVenster>(Mdi)),
      kruising_(std::make_unique<u_kruising::TKruising>(*verbindingOmgeving_, verbindingNummers_)),
      infodienst_(std::make_unique<u_infodienst::TInfoDienst>(*verbindingOmgeving_, verbindingNummers_)),
      handroutesOmgeving_(MaakHandroutesOmgeving(Mdi)),
      handroutes_(std::make_unique<u_handroutes::THandroutes>(*handroutesOmgeving_)) {}

// Defined here because the unique_ptr members need the complete types of the parts, which the
// headers above supply. Members are destroyed in reverse order of declaration, so a part declared
// after its surroundings is gone before them; keep that order when adding a pair.
Tf_mdi::TOnderdelen::~TOnderdelen() = default;

// The holder owns a raw pointer, so the delete must stand where TOnderdelen is complete, or its
// destructor would not run properly. A null pointer is allowed.
Tf_mdi::TOnderdelenHouder::~TOnderdelenHouder() { delete delen_; }

// ---- The window's accessors of its parts ----
Tf_mdi::TModelVenster& Tf_mdi::ModelVenster() { return *onderdelen_->modelVenster_; }
u_besturingsloop::TBesturingsloop& Tf_mdi::Besturingsloop() { return *onderdelen_->besturingsloop_; }
// A unique_ptr does not pass constness on to its object. The const return type is what keeps a
// const window from handing out a changeable part.
const u_besturingsloop::TBesturingsloop& Tf_mdi::Besturingsloop() const { return *onderdelen_->besturingsloop_; }
u_loopstatistiek::TLoopstatistiek& Tf_mdi::Loopstatistiek() { return *onderdelen_->loopstatistiek_; }
const u_loopstatistiek::TLoopstatistiek& Tf_mdi::Loopstatistiek() const { return *onderdelen_->loopstatistiek_; }
u_noodstop::TNoodstopStappen& Tf_mdi::Noodstop() { return *onderdelen_->noodstop_; }
// This accessor gives reading access only. A change of mode goes through the menu item, as
// KiesSoortRijden does with RijdenItem and SoortRijdenClick.
const u_rijmodus::TRijmodus& Tf_mdi::Rijmodus() const { return *onderdelen_->rijmodus_; }
u_cyclusstappen::TCyclusStappen& Tf_mdi::Cyclusstappen() { return *onderdelen_->cyclusstappen_; }
Tf_mdi::TCyclusVenster& Tf_mdi::CyclusVenster() { return *onderdelen_->cyclusVenster_; }
// The network client's surroundings hand out references to NetwerkAfgebroken and
// NetwerkHerstelAftelling inside this part. The client is made in the constructor above and this
// part later, so the client may not touch them before the timers exist.
u_hoofdtimers::THoofdtimers& Tf_mdi::Hoofdtimers() { return *onderdelen_->hoofdtimers_; }
u_geluiden::TGeluiden& Tf_mdi::Geluiden() { return *onderdelen_->geluiden_; }
u_centralelink::TCentraleLink& Tf_mdi::Centralelink() { return *onderdelen_->centraleLink_; }
const u_centralelink::TCentraleLink& Tf_mdi::Centralelink() const { return *onderdelen_->centraleLink_; }
Tf_mdi::TOpbouwVenster& Tf_mdi::OpbouwVenster() { return *onderdelen_->opbouwVenster_; }
u_meldingen::TMeldingen& Tf_mdi::CentraleMeldingen() { return *onderdelen_->meldingen_; }
u_centralestappen::TCentraleStappen& Tf_mdi::CentraleStappen() { return *onderdelen_->centraleStappen_; }
Tf_mdi::TCentraleHaken& Tf_mdi::CentraleHaken() { return *onderdelen_->centraleHaken_; }
u_handregelaars::THandregelaars& Tf_mdi::Handregelaars() { return *onderdelen_->handregelaars_; }
Tf_mdi::TRunWerk& Tf_mdi::RunWerk() { return *onderdelen_->runWerk_; }
Tf_mdi::TLokHaken& Tf_mdi::LokHaken() { return *onderdelen_->lokHaken_; }
// Like the other parts that take Mdi.Model(), this one is made in the constructor above, so the
// model must already be reachable at that moment.
u_simulatie::TSimulatie& Tf_mdi::Simulatie() { return *onderdelen_->simulatie_; }
u_loopstand::TLoopstand& Tf_mdi::Loopstand() { return *onderdelen_->loopstand_; }
u_bijzondereacties::TSpecialeActies& Tf_mdi::SpecialeActies() { return *onderdelen_->speciaal_; }
// Only logicaVenster_ comes from the constructor above; logica_ itself is made later, so having
// the surroundings does not mean that this accessor can be used yet.
u_logica::TLogischeActies& Tf_mdi::LogischeActies() { return *onderdelen_->logica_; }
u_lokrijen::TLokRijen& Tf_mdi::LokRijenDeel() { return *onderdelen_->lokRijen_; }
u_instellingen::TInstellingen& Tf_mdi::Instellingen() { return *onderdelen_->instellingen_; }
const u_instellingen::TInstellingen& Tf_mdi::Instellingen() const { return *onderdelen_->instellingen_; }
u_kleurenschema::TKleurenschemas& Tf_mdi::Kleurenschemas() { return *onderdelen_->kleurenschemas_; }
u_seinstanden::TSeinstanden& Tf_mdi::Seinstanden() { return *onderdelen_->seinstanden_; }
u_tableaus::TExterneTableaus& Tf_mdi::Tableaus() { return *onderdelen_->tableaus_; }
// The ParallelHerstel flag that the emergency stop reads and writes lives in this part, so
// replacing the part would lose a pending value.
u_parallel::TParallelKaarten& Tf_mdi::ParallelKaarten() { return *onderdelen_->parallelKaarten_; }
u_joystick::TJoystick& Tf_mdi::Joystick() { return *onderdelen_->joystick_; }
// The client works through a reference to netwerkOmgeving_. ZetNetwerkVenster therefore points the
// client at the new surroundings first and only then moves them into the member, which destroys
// the old ones.
u_netwerkclient::TNetwerkClient& Tf_mdi::NetwerkClient() { return *onderdelen_->netwerkclient_; }
u_treinroutes::TTreinroutes& Tf_mdi::Treinroutes() { return *onderdelen_->treinroutes_; }
// This part and the info service receive the same verbindingOmgeving_ and the same
// verbindingNummers_, so both work with one shared set of numbers, and both of those members must
// outlive the two parts.
u_kruising::TKruising& Tf_mdi::Kruising() { return *onderdelen_->kruising_; }
u_infodienst::TInfoDienst& Tf_mdi::Infodienst() { return *onderdelen_->infodienst_; }

}  // namespace u_f_mdi
