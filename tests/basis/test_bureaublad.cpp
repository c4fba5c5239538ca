// The desktop over D-Bus: the screen saver held off while communication runs
// and the session ended or the PC switched off at closing. Every test runs
// its own bus daemon and puts small stand-ins for the screen saver and logind
// on it; both bus addresses of the environment point there, so no test ever
// reaches the machine's own desktop.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>

#include "U_basis.h"
#include "berichten.h"
#include "bureaublad.h"
#include "tijdelijkemap.h"
#include "u_varia.h"

namespace {

// One call that reached a stand-in service.
struct BusOproep {
  std::string Lid;  // interface.member
  QVariantList Args;
};

// A desktop service that records its calls and answers each member as
// scripted: with an error name from Fouten, else with an ordinary answer
// (Inhibit: the cookie 42).
class NepBusDienst : public QDBusVirtualObject {
 public:
  // Maps a member name such as "Inhibit" to the D-Bus error name to answer with. The handler reads
  // it on another thread without taking mutex_, so change it only while no call is under way.
  std::map<QString, QString> Fouten;

  // Returns a copy made under the lock, because the test reads on its own thread while new calls
  // are added on the other.
  std::vector<BusOproep> Oproepen() const {
    std::lock_guard<std::mutex> slot(mutex_);
    return oproepen_;
  }
  QString introspect(const QString&) const override { return {}; }
  // The call is recorded before the answer goes out. A test that has its answer back is therefore
  // sure to find the call in Oproepen().
  bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
    {
      // The inner block ends the lock before the answer is sent, so a caller woken by that answer
      // can read the calls at once.
      std::lock_guard<std::mutex> slot(mutex_);
      oproepen_.push_back({(m.interface() + "." + m.member()).toStdString(), m.arguments()});
    }
    const auto f = Fouten.find(m.member());
    if (f != Fouten.end())
      c.send(m.createErrorReply(f->second, QStringLiteral("niet toegestaan")));
    else if (m.member() == QLatin1String("Inhibit"))
      c.send(m.createReply(QVariant::fromValue<uint>(42)));
    else
      c.send(m.createReply());
    // True tells Qt that the message has been dealt with; on false it would send an error reply of
    // its own.
    return true;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<BusOproep> oproepen_;
};

// Environment variables set for one test, the old values put back after.
class BusOmgeving {
 public:
  // Only the pointer to the name is kept, so naam must outlive this object. String literals do.
  void Zet(const char* naam, const std::string& waarde) {
    Bewaar(naam);
    setenv(naam, waarde.c_str(), 1);
  }
  void Wis(const char* naam) {
    Bewaar(naam);
    unsetenv(naam);
  }
  // Goes back in reverse order because a variable can be set twice in one test. With A replaced by
  // B and then by C, the list holds A, B; putting back B first and A last ends at the original
  // value.
  ~BusOmgeving() {
    for (auto it = oud_.rbegin(); it != oud_.rend(); ++it) {
      if (it->second) setenv(it->first, it->second->c_str(), 1);
      else unsetenv(it->first);
    }
  }

 private:
  // Copies the old value, since the text getenv points to may not survive the next setenv. An
  // unset variable is kept as nullopt, which differs from one set to an empty text: the destructor
  // removes it again instead of setting it.
  void Bewaar(const char* naam) {
    const char* oud = std::getenv(naam);
    oud_.push_back({naam, oud ? std::optional<std::string>(oud) : std::nullopt});
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> oud_;
};

// SetUp starts the bus and points the environment at it, but puts no service on it. A test calls
// StartDiensten for the services it needs, so that a missing service can be tested too. Members
// are destroyed after TearDown, so the environment keeps pointing at the private bus until the
// services and the daemon are gone.
class Bureaublad : public ::testing::Test {
 protected:
  // Holds the configuration of the bus and also its socket, through "unix:dir" in that
  // configuration.
  testhulp::TijdelijkeMap map;
  QProcess daemon;
  std::string adres;
  // Empty until StartDiensten has run; TearDown uses that to know whether there is a connection to
  // close.
  QString nepNaam;
  // The stand-ins answer on a thread of their own: the calls under test wait
  // for their answer on this one.
  QThread draad;
  NepBusDienst* scherm = new NepBusDienst;
  NepBusDienst* logind = new NepBusDienst;
  BusOmgeving omgeving;
  platform::BerichtVanger vanger;
  // NoScrnSave is a global that tests change, so its value is kept here when the fixture is built
  // and put back in TearDown.
  const bool oudNoScrnSave_ = u_varia::NoScrnSave;

  void SetUp() override {
    scherm->moveToThread(&draad);
    logind->moveToThread(&draad);
    draad.start();
    const QString programma = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    ASSERT_FALSE(programma.isEmpty()) << "dbus-daemon ontbreekt (scripts/install-deps.sh installeert het)";
    const std::string config = map.Schrijf(
        "bus.conf",
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n  <type>session</type>\n  <listen>unix:dir=" + map.Pad() + "</listen>\n"
        "  <auth>EXTERNAL</auth>\n  <policy context=\"default\">\n    <allow send_destination=\"*\"/>\n"
        "    <allow receive_sender=\"*\"/>\n    <allow own=\"*\"/>\n  </policy>\n</busconfig>\n");
    // With --nofork the daemon stays our own child process, so that kill() in TearDown reaches it.
    // With --print-address it writes the address it chose to standard output.
    daemon.start(programma, {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                             QString::fromStdString("--config-file=" + config)});
    ASSERT_TRUE(daemon.waitForStarted(5000));
    // The address may arrive in pieces, so reading goes on until the line end. Five seconds
    // without output also end the loop, and an address that is still empty then fails the test
    // with the daemon's own error text.
    QByteArray uit;
    while (!uit.contains('\n') && daemon.waitForReadyRead(5000)) uit += daemon.readAllStandardOutput();
    adres = uit.trimmed().toStdString();
    ASSERT_FALSE(adres.empty()) << daemon.readAllStandardError().toStdString();
    // Can only be done now, as the address is not known before the daemon has printed it. Code
    // that connects to either bus must run after this.
    omgeving.Zet("DBUS_SESSION_BUS_ADDRESS", adres);
    omgeving.Zet("DBUS_SYSTEM_BUS_ADDRESS", adres);
  }
  void TearDown() override {
    u_varia::NoScrnSave = oudNoScrnSave_;
    if (!nepNaam.isEmpty()) {
      QDBusConnection nep(nepNaam);
      nep.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
      nep.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
      QDBusConnection::disconnectFromBus(nepNaam);
    }
    // Freed on their own thread as it ends.
    scherm->deleteLater();
    logind->deleteLater();
    draad.quit();
    // Waiting is needed because destroying a QThread that still runs aborts the program.
    draad.wait();
    daemon.kill();
    daemon.waitForFinished(5000);
  }

  // Puts the stand-ins on the bus under the desktop's names.
  void StartDiensten(bool metScherm, bool metLogind) {
    nepNaam = QString::fromStdString("nep:" + adres);
    QDBusConnection nep = QDBusConnection::connectToBus(QString::fromStdString(adres), nepNaam);
    ASSERT_TRUE(nep.isConnected());
    if (metScherm) {
      ASSERT_TRUE(nep.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
      ASSERT_TRUE(nep.registerVirtualObject(QStringLiteral("/org/freedesktop/ScreenSaver"), scherm));
    }
    if (metLogind) {
      ASSERT_TRUE(nep.registerService(QStringLiteral("org.freedesktop.login1")));
      ASSERT_TRUE(nep.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), logind));
    }
  }
};

// ---- Screen saver ----

TEST_F(Bureaublad, HoldIsAskedOnceAndReleasedWithItsCookie) {
  StartDiensten(true, false);
  platform::TSchermbeveiliging s;
  EXPECT_EQ(s.Houd(true, "rijden"), platform::TBureaubladAntwoord::Gedaan);
  EXPECT_TRUE(s.Vastgehouden());
  EXPECT_EQ(s.Houd(true, "rijden"), platform::TBureaubladAntwoord::Gedaan);  // already held: nothing sent
  EXPECT_EQ(s.Houd(false), platform::TBureaubladAntwoord::Gedaan);
  EXPECT_FALSE(s.Vastgehouden());
  EXPECT_EQ(s.Houd(false), platform::TBureaubladAntwoord::Gedaan);  // already free: nothing sent

  const std::vector<BusOproep> o = scherm->Oproepen();
  ASSERT_EQ(o.size(), 2u);
  EXPECT_EQ(o[0].Lid, "org.freedesktop.ScreenSaver.Inhibit");
  EXPECT_EQ(o[0].Args, (QVariantList{QStringLiteral("zorvalen"), QStringLiteral("rijden")}));
  EXPECT_EQ(o[1].Lid, "org.freedesktop.ScreenSaver.UnInhibit");
  EXPECT_EQ(o[1].Args, (QVariantList{QVariant::fromValue<uint>(42)}));
}

TEST_F(Bureaublad, HoldWithoutOrAgainstTheServiceIsNotKept) {
  struct Geval {
    const char* naam;
    bool dienst;  // the screen saver service is on the bus
    platform::TBureaubladAntwoord antwoord;
    const char* fout;
  };
  // The order of the rows counts: the first takes the service name off the bus that StartDiensten
  // put there, the second claims it again. In both rows the connection and the object stay, so
  // only the name makes the difference.
  const Geval gevallen[] = {
      {"geen dienst", false, platform::TBureaubladAntwoord::Afwezig, "ServiceUnknown"},
      {"geweigerd", true, platform::TBureaubladAntwoord::Geweigerd, "org.freedesktop.DBus.Error.AccessDenied"},
  };
  // Set before the service is on the bus, so the handler cannot be reading the map at the same
  // time. The first row does not notice it, because its call never arrives.
  scherm->Fouten[QStringLiteral("Inhibit")] = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
  StartDiensten(true, false);
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    if (!g.dienst) ASSERT_TRUE(QDBusConnection(nepNaam).unregisterService(QStringLiteral("org.freedesktop.ScreenSaver")));
    else ASSERT_TRUE(QDBusConnection(nepNaam).registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    platform::TSchermbeveiliging s;
    std::string fout;
    EXPECT_EQ(s.Houd(true, "rijden", &fout), g.antwoord);
    EXPECT_FALSE(s.Vastgehouden());
    EXPECT_NE(fout.find(g.fout), std::string::npos) << fout;
    // Nothing held, so nothing to release.
    EXPECT_EQ(s.Houd(false), platform::TBureaubladAntwoord::Gedaan);
  }
  // The call of the first row found no service, and Houd(false) sends nothing when nothing is
  // held.
  EXPECT_EQ(scherm->Oproepen().size(), 1u);  // only the refused Inhibit
}

TEST_F(Bureaublad, NoBusAtAllCountsAsAbsent) {
  // Replaces the address from SetUp by a socket that does not exist. Here the connection itself
  // fails, whereas a missing service fails on a working bus; both count as Afwezig and only the
  // error text differs.
  omgeving.Zet("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + map.Pad() + "geen-bus");
  platform::TSchermbeveiliging s;
  std::string fout;
  EXPECT_EQ(s.Houd(true, "rijden", &fout), platform::TBureaubladAntwoord::Afwezig);
  EXPECT_NE(fout.find("geen D-Bus-verbinding"), std::string::npos) << fout;
}

TEST_F(Bureaublad, ScreenSaverIsHeldWhileCommunicationRunsWithTheSwitchSet) {
  StartDiensten(true, false);
  struct Geval {
    bool communicatie, noScrnSave, vast;
  };
  // The hold is kept in platform::Schermbeveiliging() and lives on from row to row, so the order
  // counts. Switching NoScrnSave off in the second row releases it although communication still
  // runs; the last two rows find nothing held and send nothing.
  const Geval gevallen[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(testing::Message() << "communicatie " << g.communicatie << ", noscrnsave " << g.noScrnSave);
    u_varia::NoScrnSave = g.noScrnSave;
    U_basis::HoudSchermbeveiligingTegen(g.communicatie);
    EXPECT_EQ(platform::Schermbeveiliging().Vastgehouden(), g.vast);
  }
  const std::vector<BusOproep> o = scherm->Oproepen();
  ASSERT_EQ(o.size(), 2u);  // held by the first row, released by the second
  EXPECT_EQ(o[0].Lid, "org.freedesktop.ScreenSaver.Inhibit");
  EXPECT_EQ(o[1].Lid, "org.freedesktop.ScreenSaver.UnInhibit");
  EXPECT_TRUE(vanger.logregels.empty());
}

// The first call is made before StartDiensten, so it finds no service and stays silent. The second
// reaches a service that refuses, and only that one gives a log line.
TEST_F(Bureaublad, OnlyARefusedHoldIsLogged) {
  u_varia::NoScrnSave = true;
  U_basis::HoudSchermbeveiligingTegen(true);  // no service: a desktop without a screen saver
  EXPECT_TRUE(vanger.logregels.empty());
  scherm->Fouten[QStringLiteral("Inhibit")] = QStringLiteral("org.freedesktop.DBus.Error.Failed");
  StartDiensten(true, false);
  U_basis::HoudSchermbeveiligingTegen(true);
  EXPECT_FALSE(platform::Schermbeveiliging().Vastgehouden());
  ASSERT_EQ(vanger.logregels.size(), 1u);
  EXPECT_NE(vanger.logregels[0].find("tegenhouden lukt niet (org.freedesktop.DBus.Error.Failed"), std::string::npos)
      << vanger.logregels[0];
}

// ---- Ending the session ----

TEST_F(Bureaublad, ClosingAsksLogindToSwitchOffOrEndTheSession) {
  struct Geval {
    const char* naam;
    int vlaggen;
    const char* sessie;  // XDG_SESSION_ID, nullptr: not set
    const char* fout;    // logind's error answer, nullptr: accepted
    std::string lid;
    QVariantList args;
    const char* log;
  };
  // Flag 1 asks for PowerOff, flag 0 for TerminateSession with the id from XDG_SESSION_ID, or
  // "auto" when that is not set. In the last row the request does reach logind, so the call is
  // still counted, but the answer is an error and the result must be false.
  const Geval gevallen[] = {
      {"uitschakelen", 1, "c3", nullptr, "org.freedesktop.login1.Manager.PowerOff", {false}, "de pc wordt uitgeschakeld"},
      {"afmelden", 0, "c3", nullptr, "org.freedesktop.login1.Manager.TerminateSession", {QStringLiteral("c3")},
       "de sessie wordt beeindigd"},
      {"afmelden zonder sessie", 0, nullptr, nullptr, "org.freedesktop.login1.Manager.TerminateSession",
       {QStringLiteral("auto")}, "de sessie wordt beeindigd"},
      {"geweigerd", 1, "c3", "org.freedesktop.DBus.Error.AccessDenied", "org.freedesktop.login1.Manager.PowerOff",
       {false}, "kan dit programma hier niet (org.freedesktop.DBus.Error.AccessDenied"},
  };
  StartDiensten(false, true);
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Set or removed in each row, because otherwise the session id of the machine that runs the
    // test, or of the row before, would end up in the arguments.
    if (g.sessie) omgeving.Zet("XDG_SESSION_ID", g.sessie);
    else omgeving.Wis("XDG_SESSION_ID");
    logind->Fouten.clear();
    if (g.fout) logind->Fouten[QStringLiteral("PowerOff")] = QString::fromLatin1(g.fout);
    const size_t voor = logind->Oproepen().size();
    vanger.logregels.clear();

    EXPECT_EQ(U_basis::SluitWindowsAf(g.vlaggen), g.fout == nullptr);
    const std::vector<BusOproep> o = logind->Oproepen();
    // Must stop the test when no call came in, as back() on an empty vector is undefined.
    ASSERT_EQ(o.size(), voor + 1);
    EXPECT_EQ(o.back().Lid, g.lid);
    EXPECT_EQ(o.back().Args, g.args);
    ASSERT_EQ(vanger.logregels.size(), 1u);
    EXPECT_NE(vanger.logregels[0].find(g.log), std::string::npos) << vanger.logregels[0];
  }
}

TEST_F(Bureaublad, ClosingWithoutLogindIsLoggedAndRefused) {
  EXPECT_FALSE(U_basis::SluitWindowsAf(1));
  ASSERT_EQ(vanger.logregels.size(), 1u);
  EXPECT_NE(vanger.logregels[0].find("kan dit programma hier niet"), std::string::npos);
  EXPECT_NE(vanger.logregels[0].find("ServiceUnknown"), std::string::npos) << vanger.logregels[0];
}

}  // namespace
