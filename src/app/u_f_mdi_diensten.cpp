// The main window's small services: the communication log line, the message
// box or message window, the making of the sounds' part, the busy cursor and
// the small requests of the model and the engine.
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QScreen>

#include "ansi.h"
#include "u_f_mdi_onderdelen.h"
#include "u_f_childini.h"
#include "u_f_klok.h"
#include "u_f_log.h"
#include "u_besturingsloop.h"
#include "u_f_mdi.h"
#include "u_f_mdi_geluiden.h"
#include "u_f_mdi_hulp.h"
#include "u_geluiden.h"
#include "u_f_meld.h"
#include "u_infodienst.h"
#include "u_varia.h"
#include "u_bijzondereacties.h"

namespace u_f_mdi {

// ---- The log line and the messages ----

void Tf_mdi::SchrijfLog(uint32_t Categorie, const std::string& Tekst) {
  if (LogWindow)
    LogWindow->SchrijfCategorie(Categorie, Tekst);
  else
    Model().u_varrdn::TMdiModel::SchrijfLog(Categorie, Tekst);  // the diagnostic log only
}

void Tf_mdi::WisLogVenster() { LogWindow = nullptr; }

int Tf_mdi::MeldingRuimte() const { return centralWidget() ? centralWidget()->height() : height(); }

void Tf_mdi::ToonMelding(const std::string& Tekst) {
  bool naarVenster = u_varia::MeldWin || Tekst.size() > 5000;
  if (!naarVenster) {
    // The text as the window would draw it, wrapped at half the screen width.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const int breedte = (s ? s->geometry().width() : 1024) / 2;
    const QRect r = QFontMetrics(font()).boundingRect(QRect(0, 0, breedte, 1 << 20),
                                                      Qt::TextWordWrap | Qt::TextExpandTabs,
                                                      platform::NaarQString(Tekst));
    naarVenster = MeldingRuimte() < r.height() + 85;
  }
  if (naarVenster && MeldWindow)
    MeldWindow->ToonTekst(Tekst);
  else
    ToonMeldingBox(Tekst);
}

void Tf_mdi::MeldingNaarVenster(const std::string& Tekst) {
  if (MeldWindow)
    MeldWindow->ToonTekst(Tekst);
  else
    ToonMeldingBox(Tekst);
}

// ---- Sounds and videos (u_geluiden; the window's side: u_f_mdi_geluiden.cpp) ----

void Tf_mdi::MaakGeluiden() {
  onderdelen_->geluidOmgeving_ = std::make_unique<TGeluidOmgeving>(*this);
  onderdelen_->geluiden_ = std::make_unique<u_geluiden::TGeluiden>(*onderdelen_->geluidOmgeving_, this);
}

// ---- Cursors ----

void Tf_mdi::ZetCursor(int Cursor) {
  // Only a change of cursor has something to show.
  const bool gewijzigd = Cursor != cursor_;
  cursor_ = Cursor;
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  if (Cursor == -11)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else if (Cursor == -19)
    QApplication::setOverrideCursor(Qt::BusyCursor);
  else if (Cursor != 0)
    QApplication::setOverrideCursor(Qt::ArrowCursor);
  if (gewijzigd) QCoreApplication::processEvents();
}

void Tf_mdi::ZetNormaleCursor() {
  if (!BezigMetOpstarten) ZetCursor(0);
}

void Tf_mdi::ZetZandloper() { ZetCursor(-11); }

void Tf_mdi::ZetLaden(bool Bezig) {
  BezigMetLaden = Bezig;
  if (Bezig) {
    ZetCursor(-19);
    return;
  }
  Infodienst().StuurInfoNaLaden();
  if (Baanoverzicht) {
    if (QWidget* w = Baanoverzicht->Venster()) {
      w->showNormal();
      w->raise();
      w->setFocus();
      w->update();
    }
  }
  ZetNormaleCursor();
}

// ---- Requests of the model and the engine ----

void Tf_mdi::ZetSnelheidsmeting(bool Aan) {
  ZetBedieningGeblokkeerd(Aan);
  Snelheidsmeting = Aan;
}

void Tf_mdi::ModelklokPauze(bool Pauze) {
  if (u_f_klok::f_klok) u_f_klok::f_klok->ZetGestopt(Pauze);
}

void Tf_mdi::KlokTijdEvent(const std::string& Sleutel, int ActieId) {
  SpecialeActies().VerwerkKlokTijdActies(Sleutel, ActieId);
  // While communication is off the cycle does not run: the delayed jobs now.
  if (!IsCommunicatieAan() && Besturingsloop().HeeftVertraagdeActies()) Besturingsloop().CyclusActieVertraag();
}

}  // namespace u_f_mdi
