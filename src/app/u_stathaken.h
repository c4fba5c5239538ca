#pragma once
// The main window's statistics step reaches its two statistics windows
// through these calls: the windows live in a higher folder and are made by
// the window register, so the main window knows them only as child windows.
// A window that wants the figures derives from one of the two listeners.
#include <QPointer>

namespace u_f_child {
class Tf_child;
}

namespace u_stathaken {

// The statistics window ("stat").
class TStatistiekLuisteraar {
 public:
  virtual ~TStatistiekLuisteraar() = default;
  // The last point drawn showed no activity.
  virtual bool MetingLeeg() const = 0;
  // A new record stands at the end of the main window's list.
  virtual void NieuweMeting(double GemKmPerUur) = 0;
};

// The day-statistics window ("dsta").
class TDagStatistiekLuisteraar {
 public:
  virtual ~TDagStatistiekLuisteraar() = default;
  // Nothing moved at the last refresh.
  virtual bool IsRustig() const = 0;
  virtual void VerwerkDag() = 0;
};

using TVensterRef = QPointer<u_f_child::Tf_child>;

// An open window wants a record also in a second without activity.
bool StatistiekVraagt(const TVensterRef& Stat, const TVensterRef& Dagstat);
// The statistics window draws the newest record (GemKmPerUur: the day's average, -1 unknown).
void StatistiekGemiddelde(const TVensterRef& Stat, double GemKmPerUur);
// The day-statistics window refreshes its bars and today's points.
void DagStatistiek(const TVensterRef& Dagstat);

}  // namespace u_stathaken
