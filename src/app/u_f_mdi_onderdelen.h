#pragma once
// The parts the main window owns: the program's parts, their surroundings and
// the window-side classes that answer them, held in one place, with the order
// in which they are made and freed.
#include <memory>

#include "u_f_mdi.h"
#include "u_lok_model.h"
#include "u_tcpverbinding.h"

namespace u_besturingsloop { class TBesturingsOmgeving; }
namespace u_centralelink { class TCentraleLinkOmgeving; }
namespace u_handregelaars { class THandregelaars; }
namespace u_handroutes { class THandroutes; class THandroutesOmgeving; }
namespace u_hoofdtimers { class THoofdtimers; }
namespace u_instellingen { class TInstellingen; }
namespace u_lokrijen { class TLokRijen; class TLokRijenOmgeving; }
namespace u_logica { class TLogischeActies; class TLogicaOmgeving; }
namespace u_netwerkclient { class TNetwerkClient; class TNetwerkOmgeving; }
namespace u_rijmodus { class TRijmodus; }
namespace u_seinstanden { class TSeinstanden; }
namespace u_simulatie { class TSimulatie; class TSimulatieOmgeving; }
namespace u_treinroutes { class TTreinroutes; class TTreinroutesOmgeving; }
namespace u_bijzondereacties { class TSpecialeActies; class TSpecialeActiesOmgeving; }
namespace u_joystick { class TJoystickOmgeving; }
namespace u_parallel { class TParallelOmgeving; }
namespace u_programmadiensten { class TProgrammaLokDiensten; }
namespace u_tableaus { class TTableauOmgeving; }

namespace u_f_mdi {

// Made as the window's first member, so before any other member of the window
// and after its bases; freed as its last member, after ~Tf_mdi's body and
// after every other member of the window (the live track diagram among them,
// which the teardown frees before). Its members are made in the order they
// are declared below: those with an initialiser while it is made, the others
// (null until then) by the window's constructor body in this order:
// centraleHaken_, lokHaken_, loopstandOmgeving_, loopstand_, kleurenschemas_,
// instellingenOmgeving_, instellingen_, loopstatistiek_, geluidOmgeving_,
// geluiden_, cyclusVenster_, cyclusstappen_, runWerk_, logica_, noodstop_,
// rijmodus_, programmaDiensten_, parallelOmgeving_, parallelKaarten_,
// tableauOmgeving_, tableaus_, joystickOmgeving_, joystick_, wdq_,
// handregelaars_, hoofdtimers_, meldingenOmgeving_, meldingen_,
// centraleStappenOmgeving_, centraleStappen_. They are freed in the reverse
// of their declaration: the model host's window side last, so that the parts
// may ask the model host while they go.
struct Tf_mdi::TOnderdelen {
  explicit TOnderdelen(Tf_mdi& Mdi);
  ~TOnderdelen();
  TOnderdelen(const TOnderdelen&) = delete;
  TOnderdelen& operator=(const TOnderdelen&) = delete;

  // The model host's and the build's window sides are freed where their
  // classes are known (u_f_mdi_modelvenster.cpp, u_f_mdi_opbouw.cpp).
  struct TModelVensterVrij {
    void operator()(TModelVenster* Venster) const;
  };
  using TModelVensterPtr = std::unique_ptr<TModelVenster, TModelVensterVrij>;
  struct TOpbouwVensterVrij {
    void operator()(TOpbouwVenster* Venster) const;
  };
  using TOpbouwVensterPtr = std::unique_ptr<TOpbouwVenster, TOpbouwVensterVrij>;

  // The window sides made while the parts are made, each where its class is
  // known; those of the model host and the build also put themselves in place.
  static TModelVensterPtr MaakModelVenster(Tf_mdi& Mdi);
  static TOpbouwVensterPtr MaakOpbouwVenster(Tf_mdi& Mdi);
  static std::unique_ptr<u_centralelink::TCentraleLinkOmgeving> MaakCentraleOmgeving(Tf_mdi& Mdi);
  static std::unique_ptr<u_besturingsloop::TBesturingsOmgeving> MaakBesturingsOmgeving(Tf_mdi& Mdi);
  static std::unique_ptr<u_simulatie::TSimulatieOmgeving> MaakSimulatieOmgeving(Tf_mdi& Mdi);
  static std::unique_ptr<u_bijzondereacties::TSpecialeActiesOmgeving> MaakSpecialeActiesOmgeving(Tf_mdi& Mdi);
  static std::unique_ptr<u_logica::TLogicaOmgeving> MaakLogicaVenster(Tf_mdi& Mdi);
  static std::unique_ptr<u_lokrijen::TLokRijenOmgeving> MaakLokRijenOmgeving(Tf_mdi& Mdi);
  static std::unique_ptr<u_treinroutes::TTreinroutesOmgeving> MaakTreinrouteOmgeving(Tf_mdi& Mdi);
  static std::unique_ptr<u_handroutes::THandroutesOmgeving> MaakHandroutesOmgeving(Tf_mdi& Mdi);

  TModelVensterPtr modelVenster_;
  std::unique_ptr<u_loopstatistiek::TLoopstatistiek> loopstatistiek_;
  std::unique_ptr<u_noodstop::TNoodstopStappen> noodstop_;
  std::unique_ptr<u_rijmodus::TRijmodus> rijmodus_;
  std::unique_ptr<TCyclusVenster> cyclusVenster_;
  std::unique_ptr<u_cyclusstappen::TCyclusStappen> cyclusstappen_;
  std::unique_ptr<u_hoofdtimers::THoofdtimers> hoofdtimers_;
  std::unique_ptr<u_geluiden::TGeluidOmgeving> geluidOmgeving_;
  std::unique_ptr<u_geluiden::TGeluiden> geluiden_;
  // What the link asks of the window, and the link.
  std::unique_ptr<u_centralelink::TCentraleLinkOmgeving> centraleOmgeving_;
  std::unique_ptr<u_centralelink::TCentraleLink> centraleLink_;
  TOpbouwVensterPtr opbouwVenster_;
  std::unique_ptr<TMeldingenOmgeving> meldingenOmgeving_;
  std::unique_ptr<u_meldingen::TMeldingen> meldingen_;
  std::unique_ptr<TCentraleHaken> centraleHaken_;
  std::unique_ptr<u_centralestappen::TCentraleStappenOmgeving> centraleStappenOmgeving_;
  std::unique_ptr<u_centralestappen::TCentraleStappen> centraleStappen_;
  std::unique_ptr<u_handregelaars::THandregelaars> handregelaars_;
  std::unique_ptr<TRunWerk> runWerk_;
  std::unique_ptr<TLokHaken> lokHaken_;
  std::unique_ptr<u_simulatie::TSimulatieOmgeving> simulatieOmgeving_;
  std::unique_ptr<u_simulatie::TSimulatie> simulatie_;
  std::unique_ptr<u_bijzondereacties::TSpecialeActiesOmgeving> speciaalOmgeving_;
  std::unique_ptr<u_bijzondereacties::TSpecialeActies> speciaal_;
  std::unique_ptr<u_logica::TLogicaOmgeving> logicaVenster_;
  std::unique_ptr<u_logica::TLogischeActies> logica_;
  std::unique_ptr<TLoopstandOmgeving> loopstandOmgeving_;
  std::unique_ptr<u_loopstand::TLoopstand> loopstand_;
  std::unique_ptr<u_lokrijen::TLokRijenOmgeving> lokRijenOmgeving_;
  std::unique_ptr<u_lokrijen::TLokRijen> lokRijen_;
  std::unique_ptr<TInstellingenOmgeving> instellingenOmgeving_;
  std::unique_ptr<u_instellingen::TInstellingen> instellingen_;
  std::unique_ptr<u_kleurenschema::TKleurenschemas> kleurenschemas_;
  std::unique_ptr<u_seinstanden::TSeinstanden> seinstanden_;
  std::unique_ptr<u_parallel::TParallelOmgeving> parallelOmgeving_;
  std::unique_ptr<u_parallel::TParallelKaarten> parallelKaarten_;
  std::unique_ptr<u_tableaus::TTableauOmgeving> tableauOmgeving_;
  std::unique_ptr<u_tableaus::TExterneTableaus> tableaus_;
  std::unique_ptr<u_joystick::TJoystickOmgeving> joystickOmgeving_;
  std::unique_ptr<u_joystick::TJoystick> joystick_;
  // What the model asks of the run records, answered by the engine.
  u_lok::TModelLokDiensten lokDiensten_;
  // What the run records ask of the model, answered over the window's lists.
  u_lok::TModelBlokDiensten blokDiensten_;
  // What the run records ask of the rest of the program.
  std::unique_ptr<u_programmadiensten::TProgrammaLokDiensten> programmaDiensten_;
  // What the control run asks of the window, and the run.
  std::unique_ptr<u_besturingsloop::TBesturingsOmgeving> besturingsOmgeving_;
  std::unique_ptr<u_besturingsloop::TBesturingsloop> besturingsloop_;
  std::unique_ptr<u_netwerkclient::TNetwerkOmgeving> netwerkOmgeving_;
  std::unique_ptr<u_netwerkclient::TNetwerkClient> netwerkclient_;
  std::unique_ptr<u_treinroutes::TTreinroutesOmgeving> treinrouteOmgeving_;
  std::unique_ptr<u_treinroutes::TTreinroutes> treinroutes_;
  std::unique_ptr<TWdqStart> wdq_;
  std::unique_ptr<TVerbindingVenster> verbindingOmgeving_;
  u_tcpverbinding::TVerbindingNummers verbindingNummers_;
  std::unique_ptr<u_kruising::TKruising> kruising_;
  std::unique_ptr<u_infodienst::TInfoDienst> infodienst_;
  // The window's side and the engine's hand-route services, installed while
  // the window lives.
  std::unique_ptr<u_handroutes::THandroutesOmgeving> handroutesOmgeving_;
  std::unique_ptr<u_handroutes::THandroutes> handroutes_;
};

}  // namespace u_f_mdi
