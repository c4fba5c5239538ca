// The demo database's files: the committed ones are what the maker writes
// (set ZORV_DEMO_MAKEN=1 to write them into the source tree), and every
// reader loads them without a report and without converting anything.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>

#include "berichten.h"
#include "demohulp.h"
#include "demomaker.h"
#include "mdihulp.h"
#include "tijdelijkemap.h"
#include "u_varfil.h"
#include "u_varia.h"

namespace {

TEST(DemoBestanden, TheCommittedFilesAreWhatTheMakerWrites) {
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap tijdelijk;
  const std::string map = tijdelijk.Pad() + "Demo/";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(map)));
  demo::MaakDemo(map);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  const auto gemaakt = demo::Bestanden(map);

  if (std::getenv("ZORV_DEMO_MAKEN")) {
    for (const auto& [naam, inhoud] : demo::Bestanden(demo::BronMap())) QFile::remove(QString::fromStdString(demo::BronMap() + naam));
    for (const auto& [naam, inhoud] : gemaakt) {
      const std::string pad = demo::BronMap() + naam;
      QDir().mkpath(QFileInfo(QString::fromStdString(pad)).path());
      ASSERT_TRUE(platform::SchrijfBestandVeilig(pad, inhoud)) << pad;
    }
  }

  demo::VergelijkBestanden(gemaakt, demo::BronMap());
}

}  // namespace
