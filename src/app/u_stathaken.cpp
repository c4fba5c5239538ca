/*
 * Passes the main window's statistics step on to the two statistics windows, each reached by a
 * cast from its child window to the listener it implements; a window that is absent, closing or no
 * listener is skipped silently.
 */
#include "u_stathaken.h"

#include "u_f_child.h"

namespace u_stathaken {

namespace {

template <typename T>
T* stathaken_Luisteraar(const TVensterRef& Venster) {
  u_f_child::Tf_child* kind = Venster.data();
  // The reference becomes null once the window is deleted; the second test covers the time in
  // which it is still being destroyed.
  if (!kind || kind->WordtVernietigd()) return nullptr;
  return dynamic_cast<T*>(kind);
}

}  // namespace

bool StatistiekVraagt(const TVensterRef& Stat, const TVensterRef& Dagstat) {
  if (auto* s = stathaken_Luisteraar<TStatistiekLuisteraar>(Stat); s && !s->MetingLeeg()) return true;
  if (auto* d = stathaken_Luisteraar<TDagStatistiekLuisteraar>(Dagstat); d && !d->IsRustig()) return true;
  return false;
}

void StatistiekGemiddelde(const TVensterRef& Stat, double GemKmPerUur) {
  if (auto* s = stathaken_Luisteraar<TStatistiekLuisteraar>(Stat)) s->NieuweMeting(GemKmPerUur);
}

void DagStatistiek(const TVensterRef& Dagstat) {
  if (auto* d = stathaken_Luisteraar<TDagStatistiekLuisteraar>(Dagstat)) d->VerwerkDag();
}

}  // namespace u_stathaken
