#pragma once
// Two child windows as the main window sees them: it hands the "Extra
// functies" window the commands of the delayed jobs, and tells the priority
// window ("f_volg") that its lists changed. The windows implement these.
#include <string>

namespace u_kindvensters {

// The "Extra functies" window: it takes a command and answers false when it
// refused it.
class TExtraFunctiesVenster {
 public:
  virtual ~TExtraFunctiesVenster() = default;
  virtual bool VoerUit(const std::string& Tekst) = 0;
};

// The priority window.
class TVoorrangVenster {
 public:
  virtual ~TVoorrangVenster() = default;
  virtual void VulVoorrangLijst() = 0;  // the raised-priority list anew
  virtual void ZetKopteksten() = 0;     // the list captions, with counts or without
};

}  // namespace u_kindvensters
