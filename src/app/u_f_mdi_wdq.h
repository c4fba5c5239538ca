#pragma once
// The start of the WDQ companion, the second copy of this program on a
// model-car database: whether it runs (read from its single-instance lock
// without taking it) and its start with this copy's parameters. The window
// makes it; a test puts a derived one in place (Tf_mdi::ZetWdqStart).
#include <string>
#include <vector>

#include "u_f_mdi.h"

namespace u_f_mdi {

class Tf_mdi::TWdqStart {
 public:
  explicit TWdqStart(Tf_mdi& Mdi) : mdi_(Mdi) {}
  virtual ~TWdqStart() = default;

  // A live holder keeps the lock file Naam in Map; only read, never taken.
  static bool IsSlotBezet(const std::string& Map, const std::string& Naam);
  // The companion's parameters: "/wdq=" + name, then every parameter of
  // this copy but "/database...", "/schijf..." and "/netwerk...".
  static std::vector<std::string> WdqParameters(const std::string& Naam, const std::vector<std::string>& Eigen);

  // The companion runs (its lock in the data folder is held).
  virtual bool IsWdqActief();
  // This copy's parameters (without the program) and the start of a process.
  virtual std::vector<std::string> EigenParameters();
  virtual bool StartProces(const std::string& Programma, const std::vector<std::string>& Parameters);
  // Starts the companion on u_varia::WdqDatabaseNaam unless it runs; a start
  // that fails is logged.
  void StartWdq();

 protected:
  Tf_mdi& mdi_;
};

}  // namespace u_f_mdi
