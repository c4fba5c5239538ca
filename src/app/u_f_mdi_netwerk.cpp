// The main window's side of the multi-PC network client (u_netwerkclient):
// the "&Netwerk" menu, what the client asks of the window, and the calls the
// rest of the program makes through the window.
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QWidget>
#include <optional>

#include "ansi.h"
#include "u_f_mdi_onderdelen.h"
#include "berichten.h"
#include "u_f_childini.h"
#include "u_f_mdi.h"
#include "u_f_mdi_netwerk.h"
#include "u_f_wlbk.h"
#include "u_f_netw.h"
#include "u_lok.h"
#include "u_lok_tractie.h"
#include "u_loopstatistiek.h"
#include "u_netwerkclient.h"
#include "u_varia.h"
#include "u_hoofdtimers.h"

namespace u_f_mdi {

// ---- What the client asks of the window ----

void Tf_mdi::TNetwerkVenster::ToonNetwerkBox(const std::string& Tekst) { platform::ToonMelding(Tekst); }

void Tf_mdi::TNetwerkVenster::ZetNetwerkActief(bool Aan) {
  mdi_.MaakNetwerkMenu();
  mdi_.mn_actief->setChecked(Aan);
}

void Tf_mdi::TNetwerkVenster::VernieuwNetwerkPaneel() {
  if (mdi_.NetwerkPaneel) mdi_.NetwerkPaneel->update();
}

void Tf_mdi::TNetwerkVenster::ZetOnderhoudZichtbaar(bool Zichtbaar) {
  if (QAction* onderhouden = mdi_.OnderhoudenMenu()) onderhouden->setVisible(Zichtbaar);
}

void Tf_mdi::TNetwerkVenster::ToonLokInBaanoverzicht(u_lok::TLokRij* Rij) { u_lok::ToonLokInBaanoverzicht(Rij); }

bool Tf_mdi::TNetwerkVenster::NetwerkTractie(u_lok::TLokRij* Rij, const std::string& Tekst, bool Toepassen) {
  return Rij && u_lok::ZetTractieUitTekst(Rij, Tekst, Toepassen);
}

bool Tf_mdi::TNetwerkVenster::StuurInfoTekstenVan(int Soort) {
  if (Soort == 2) {
    auto* logboek = dynamic_cast<u_f_wlbk::Tf_wlbk*>(mdi_.ZoekKindWindow("f_wlbk"));
    if (!logboek || logboek->Getoond) return false;
    mdi_.NetwerkClient().StuurInfoTekstenGespreid(logboek->AlleBerichten());
    return true;
  }
  if (Soort == 3) {
    // The block supplements window lives higher up: it is called by name and
    // hands its texts to StuurInfoTekstenGespreid itself.
    u_f_childini::Tf_childini* blav =
        mdi_.f_blav ? mdi_.f_blav.data() : dynamic_cast<u_f_childini::Tf_childini*>(mdi_.ZoekKindWindow("f_blav"));
    return blav && !blav->Getoond && QMetaObject::invokeMethod(blav, "ZendAlleInfo", Qt::DirectConnection);
  }
  return false;
}

void Tf_mdi::ZetNetwerkVenster(std::unique_ptr<TNetwerkVenster> Venster) {
  NetwerkClient().ZetOmgeving(*Venster);
  onderdelen_->netwerkOmgeving_ = std::move(Venster);
}

void Tf_mdi::NetwerkHersynchroniseren() { NetwerkClient().NetwerkHersynchroniseren(); }
void Tf_mdi::StuurNaarServerTekst(uint8_t Code, const std::string& Tekst) {
  NetwerkClient().StuurNaarServer(Code, Tekst);
}

// ---- Menu ----

void Tf_mdi::MaakNetwerkMenu() {
  if (mn_actief) return;
  mn_actief = new QAction(platform::NaarQString("&Actief"), this);
  mn_actief->setCheckable(true);
  mn_instel = new QAction(platform::NaarQString("&Instellingen"), this);
  if (m_netwerkMenu) {
    m_netwerkMenu->addAction(mn_actief);
    m_netwerkMenu->addAction(mn_instel);
  }
  // The click handler reads the state before the click, as the item shows it.
  connect(mn_actief, &QAction::triggered, this, [this](bool Nu) {
    mn_actief->setChecked(!Nu);
    mn_actiefClick();
  });
  connect(mn_instel, &QAction::triggered, this, [this] { mn_instelClick(); });
}

bool Tf_mdi::NetwerkActief() { return mn_actief && mn_actief->isChecked(); }

void Tf_mdi::mn_actiefClick() {
  MaakNetwerkMenu();
  if (!mn_actief->isChecked()) Hoofdtimers().NetwerkAfgebroken = true;
  VerbindNetwerk();
  if (NetwerkPaneel) NetwerkPaneel->update();
}

void Tf_mdi::mn_instelClick() {
  bool oke = false;
  {
    u_f_netw::Tf_netw dialoog(this, IsGeenDemoDatabase());
    oke = ToonModaal(dialoog) == QDialog::Accepted;
  }
  if (oke) Instellingen().LeesInifile();
}

u_netrec::TNetwerkTabel* Tf_mdi::TNetwerkVenster::NetwerkTabel(char Soort) {
  // The editors that take records over the network are table windows that
  // are network tables as well.
  u_f_childini::Tf_childini* venster = Soort == 'L'   ? mdi_.f_loko.data()
                                       : Soort == 'T' ? mdi_.f_type.data()
                                       : Soort == 'S' ? mdi_.f_stuu.data()
                                                      : nullptr;
  if (!venster || venster->WordtVernietigd()) return nullptr;
  return dynamic_cast<u_netrec::TNetwerkTabel*>(venster);
}

u_netwerkclient::TNetwerkRouteLijsten* Tf_mdi::TNetwerkVenster::NetwerkRouteEditor() {
  if (!mdi_.f_dvhe || !mdi_.f_dvhe->Getoond) return nullptr;
  return dynamic_cast<u_netwerkclient::TNetwerkRouteLijsten*>(mdi_.f_dvhe.data());
}

}  // namespace u_f_mdi
