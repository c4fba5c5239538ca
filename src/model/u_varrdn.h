#pragma once
// The run-time model of the layout: the live objects built from the database
// when it is opened (blocks, feedback modules, occupancy points, accessory
// decoders, the switching queue) and the main window's face towards them.
//
// The main window (Tf_mdi, in app/) owns every model list. The model and the
// engine sit below the main window, so they reach it through TMdiModel: the
// lists themselves, plus the services the main window offers them as virtual
// calls. Tf_mdi derives from TMdiModel and overrides the services; a test
// makes a TMdiModel (or a small subclass) of its own and points f_mdi at it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace u_lok { class TLokRij; }
namespace Wissels { class TWissel; class TOntkoppel; }

namespace u_varrdn {

class TBlok;
class TBezetmelder;
class TBezet;
class TFunctieDec;
class TWisselDec;

class TMdiModel {
 public:
  TMdiModel();
  virtual ~TMdiModel();
  TMdiModel(const TMdiModel&) = delete;
  TMdiModel& operator=(const TMdiModel&) = delete;

  // ---- Messages to the operator. Defaults: the platform message layer.
  // A message box at once.
  virtual void ToonMelding(const std::string& Tekst);
  // A message queued for the message timer.
  virtual void VoegMeldingToe(const std::string& Tekst);
  // A line for the communication log; Categorie is the category bit mask.
  virtual void SchrijfLog(uint32_t Categorie, const std::string& Tekst);

  // ---- Blocks
  std::vector<TBlok*> Blokken;            // owned

  // ---- Feedback modules and occupancy points
  std::vector<TBezetmelder*> Bezetmelders;     // owned
  std::vector<TBezet*> Bezetmeldpunten;        // owned

  // ---- Accessory decoders and the switching queue
  std::vector<TWisselDec*> WisselDecoders;     // owned
  std::vector<TWisselDec*> ParallelDecoders;   // not owned (also in WisselDecoders)

  // ---- Run records of the active locomotives, ordered by priority
  std::vector<u_lok::TLokRij*> LokRijen;       // owned; freed by the engine

  // ---- Controls of the layout overview that the run walks (not owned: the
  // overview window owns them). Inside classes derived from TMdiModel the
  // element namespace is written ::Wissels.
  std::vector<::Wissels::TWissel*> Wissels;
  std::vector<::Wissels::TOntkoppel*> Ontkoppelrails;

 protected:
  // Frees the model objects in the lists above that the model owns.
  void VrijgevenModelLijsten();
};

// The main window as the model sees it; null when there is none.
extern TMdiModel* f_mdi;

}  // namespace u_varrdn
