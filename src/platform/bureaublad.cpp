#include "bureaublad.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QString>
#include <QVariant>
#include <cstdlib>

namespace platform {

namespace {

enum class TBusSoort { Sessie, Systeem };

// The address the environment names for a bus; empty: the desktop's own.
std::string BusAdresUitOmgeving(TBusSoort Soort) {
  const char* w = std::getenv(Soort == TBusSoort::Sessie ? "DBUS_SESSION_BUS_ADDRESS" : "DBUS_SYSTEM_BUS_ADDRESS");
  return w ? std::string(w) : std::string();
}

// A connection of this program to the bus at Adres (empty: the desktop's
// own bus of that kind). A named connection stays open for the next call:
// the screen saver ends a hold when the connection that made it goes.
QDBusConnection BusVerbinding(TBusSoort Soort, const std::string& Adres) {
  if (Adres.empty())
    return Soort == TBusSoort::Sessie ? QDBusConnection::sessionBus() : QDBusConnection::systemBus();
  const QString adres = QString::fromStdString(Adres);
  const QString naam = QStringLiteral("zorvalen:") + adres;
  QDBusConnection c(naam);
  if (c.isConnected()) return c;
  QDBusConnection::disconnectFromBus(naam);  // a connection that broke
  return QDBusConnection::connectToBus(adres, naam);
}

// Sends a call and waits for its answer at most kBureaubladWachtMs; unless
// Gedaan, the reason is in Fout.
TBureaubladAntwoord RoepAan(const QDBusConnection& Bus, const QDBusMessage& Vraag, QDBusMessage& Antwoord,
                            std::string& Fout) {
  if (!Bus.isConnected()) {
    const QDBusError e = Bus.lastError();
    Fout = "geen D-Bus-verbinding" + (e.isValid() ? " (" + e.message().toStdString() + ")" : std::string());
    return TBureaubladAntwoord::Afwezig;
  }
  Antwoord = Bus.call(Vraag, QDBus::Block, kBureaubladWachtMs);
  if (Antwoord.type() == QDBusMessage::ReplyMessage) return TBureaubladAntwoord::Gedaan;
  const QString naam = Antwoord.errorName();
  Fout = naam.toStdString();
  if (!Antwoord.errorMessage().isEmpty()) Fout += ": " + Antwoord.errorMessage().toStdString();
  if (Fout.empty()) Fout = "geen antwoord";
  const bool afwezig = naam == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
                       naam == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
                       naam == QLatin1String("org.freedesktop.DBus.Error.Disconnected");
  return afwezig ? TBureaubladAntwoord::Afwezig : TBureaubladAntwoord::Geweigerd;
}

const QString kSchermDienst = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kSchermPad = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kLogindDienst = QStringLiteral("org.freedesktop.login1");
const QString kLogindPad = QStringLiteral("/org/freedesktop/login1");
const QString kLogindManager = QStringLiteral("org.freedesktop.login1.Manager");

}  // namespace

TBureaubladAntwoord TSchermbeveiliging::Houd(bool Aan, const std::string& Reden, std::string* Fout) {
  std::string fout;
  TBureaubladAntwoord a = TBureaubladAntwoord::Gedaan;
  if (Aan && !vast_) {
    const std::string adres = BusAdresUitOmgeving(TBusSoort::Sessie);
    QDBusMessage vraag = QDBusMessage::createMethodCall(kSchermDienst, kSchermPad, kSchermDienst, "Inhibit");
    vraag << QStringLiteral("zorvalen") << QString::fromStdString(Reden);
    QDBusMessage antwoord;
    a = RoepAan(BusVerbinding(TBusSoort::Sessie, adres), vraag, antwoord, fout);
    if (a == TBureaubladAntwoord::Gedaan) {
      const QList<QVariant> args = antwoord.arguments();
      bool getal = false;
      cookie_ = args.isEmpty() ? 0 : args.front().toUInt(&getal);
      if (!getal) {
        a = TBureaubladAntwoord::Geweigerd;
        fout = "onverwacht antwoord op Inhibit";
      } else {
        vast_ = true;
        busAdres_ = adres;
      }
    }
  } else if (!Aan && vast_) {
    // Released on the bus that holds it, even when the environment changed.
    vast_ = false;
    QDBusMessage vraag = QDBusMessage::createMethodCall(kSchermDienst, kSchermPad, kSchermDienst, "UnInhibit");
    vraag << cookie_;
    QDBusMessage antwoord;
    a = RoepAan(BusVerbinding(TBusSoort::Sessie, busAdres_), vraag, antwoord, fout);
  }
  if (a != TBureaubladAntwoord::Gedaan && Fout) *Fout = fout;
  return a;
}

TSchermbeveiliging& Schermbeveiliging() {
  static TSchermbeveiliging s;
  return s;
}

TBureaubladAntwoord BeeindigSessie(TSessieEinde Soort, std::string* Fout) {
  QDBusMessage vraag;
  if (Soort == TSessieEinde::Uitschakelen) {
    vraag = QDBusMessage::createMethodCall(kLogindDienst, kLogindPad, kLogindManager, "PowerOff");
    vraag << false;  // no question for rights: refused is refused
  } else {
    // logind reads "auto" as the session of the caller.
    const char* sessie = std::getenv("XDG_SESSION_ID");
    vraag = QDBusMessage::createMethodCall(kLogindDienst, kLogindPad, kLogindManager, "TerminateSession");
    vraag << QString::fromLocal8Bit(sessie && *sessie ? sessie : "auto");
  }
  std::string fout;
  QDBusMessage antwoord;
  const TBureaubladAntwoord a =
      RoepAan(BusVerbinding(TBusSoort::Systeem, BusAdresUitOmgeving(TBusSoort::Systeem)), vraag, antwoord, fout);
  if (a != TBureaubladAntwoord::Gedaan && Fout) *Fout = fout;
  return a;
}

}  // namespace platform
