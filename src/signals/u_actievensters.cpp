/*
 * Links the windows for actions, logic and counters to the record lists and the running model.
 * Choices travel as text: a comma list of ids becomes ticks in a check list and is read back from
 * those ticks, with kIdRol on the items as the meeting point. Deletion runs the other way: the
 * Ontkoppel functions search the state kept under the main window for one record address and clear
 * what matches. The registration at the end gives the window factory a maker per window, which
 * runs when such a window is requested.
 */
#include "u_actievensters.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <algorithm>
#include <charconv>

#include "ToviCheckListbox.h"
#include "Wissels.h"
#include "ansi.h"
#include "u_f_aclo.h"
#include "u_f_acti.h"
#include "u_f_loac.h"
#include "u_f_lseq.h"
#include "u_f_telf.h"
#include "u_f_telu.h"
#include "u_baanoverzicht.h"
#include "u_f_mdi.h"
#include "u_varfil.h"
#include "u_varrdn.h"
#include "u_varrdn_acti.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_opstel.h"
#include "u_vensterfabriek.h"
#include "u_logica.h"

namespace u_actievensters {

// A piece counts only when the whole of it is a number that fits an int32_t: "3, 7,x,12a" gives 3
// and 7. The trim comes first because from_chars does not skip leading spaces.
std::vector<int32_t> LeesIds(const std::string& Tekst) {
  std::vector<int32_t> uit;
  for (const std::string& deel : platform::Splits(Tekst, ',')) {
    const std::string s = platform::Trim(deel);
    int32_t n = 0;
    auto [p, fout] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (!s.empty() && fout == std::errc() && p == s.data() + s.size()) uit.push_back(n);
  }
  return uit;
}

// Numbers are compared, not text, so 1 is not found in "12,21".
bool BevatId(const std::string& Tekst, int32_t Id) {
  const auto ids = LeesIds(Tekst);
  return std::find(ids.begin(), ids.end(), Id) != ids.end();
}

void VulMetIds(TToviCheckListbox* Lijst, const std::vector<std::pair<std::string, int32_t>>& Items) {
  if (!Lijst) return;
  // Signals stay blocked until the function returns, so the list's listeners do not react to the
  // clearing or to a half-filled list.
  QSignalBlocker stil(Lijst);
  Lijst->clear();
  for (const auto& [tekst, id] : Items) {
    const int i = Lijst->VoegToe(tekst);
    Lijst->item(i)->setData(kIdRol, id);
  }
}

// Only sets ticks and never takes one away: on a list that already has ticks the result is the
// union. Ids without an item are ignored. An item that carries no id reads as 0 and would match a
// 0 in the text.
void VinkIds(TToviCheckListbox* Lijst, const std::string& Ids) {
  if (!Lijst) return;
  const auto ids = LeesIds(Ids);
  QSignalBlocker stil(Lijst);
  for (int i = 0; i < Lijst->count(); ++i)
    if (std::find(ids.begin(), ids.end(), Lijst->item(i)->data(kIdRol).toInt()) != ids.end())
      Lijst->ZetAangevinkt(i, true);
}

std::vector<int32_t> AangevinkteIdLijst(const TToviCheckListbox* Lijst) {
  std::vector<int32_t> uit;
  if (!Lijst) return uit;
  for (int i = 0; i < Lijst->count(); ++i)
    if (Lijst->IsAangevinkt(i)) uit.push_back(Lijst->item(i)->data(kIdRol).toInt());
  return uit;
}

// The inverse of LeesIds: ticked ids 3 and 7 give "3,7", and nothing ticked gives an empty text.
std::string AangevinkteIds(const TToviCheckListbox* Lijst) {
  std::string uit;
  for (int32_t id : AangevinkteIdLijst(Lijst)) {
    if (!uit.empty()) uit += ',';
    uit += std::to_string(id);
  }
  return uit;
}

void KiesId(QComboBox* Combo, int32_t Id, int Anders) {
  if (!Combo) return;
  const int i = Combo->findData(Id, kIdRol);
  // The fallback is capped at the last item: with three items and Anders 5, index 2 is chosen. An
  // empty combo gives -1, which means no selection.
  Combo->setCurrentIndex(i >= 0 ? i : std::min(Anders, Combo->count() - 1));
}

// Geen covers two cases: nothing is selected, or the selected item carries no id.
int32_t GekozenId(const QComboBox* Combo, int32_t Geen) {
  if (!Combo || Combo->currentIndex() < 0) return Geen;
  const QVariant v = Combo->currentData(kIdRol);
  return v.isValid() ? v.toInt() : Geen;
}

std::vector<std::pair<std::string, int32_t>> LogischeActies(bool AlleenSoort0, int32_t Behalve) {
  std::vector<std::pair<std::string, int32_t>> uit;
  if (!u_varfil::LijstAclo) return uit;
  for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i) {
    const u_varfil::TFileAclo* r = u_varfil::LijstAclo->Records(i);
    // Either test alone drops the record: a kind other than 0 when only kind 0 is wanted, or the
    // id named by Behalve.
    if ((AlleenSoort0 && r->actie != 0) || r->id == Behalve) continue;
    uit.emplace_back(r->omschrijving, r->id);
  }
  return uit;
}

std::vector<std::pair<std::string, int32_t>> Telfuncties() {
  std::vector<std::pair<std::string, int32_t>> uit;
  if (!u_varfil::LijstTelf) return uit;
  for (int i = 0; i < u_varfil::LijstTelf->Count(); ++i)
    uit.emplace_back(u_varfil::LijstTelf->Records(i)->omschrijving, u_varfil::LijstTelf->Records(i)->id);
  return uit;
}

bool HeeftBaanoverzicht(const u_f_mdi::Tf_mdi* Mdi) { return Mdi && Mdi->Baanoverzicht; }

std::string GeefSchakelaarVanActie(u_f_mdi::Tf_mdi* Mdi, int32_t ActieId, bool OokTweede) {
  // The null pointer marks a missing overview, which has its own answer below; an overview without
  // a matching switch gives the empty text instead.
  const std::vector<::Wissels::TWisselPre*>* elementen =
      HeeftBaanoverzicht(Mdi) ? &Mdi->Baanoverzicht->Elementen() : nullptr;
  if (!elementen) return "Geen juiste gegevens aanwezig!";
  for (::Wissels::TWisselPre* e : *elementen) {
    auto* s = dynamic_cast<::Wissels::TSchakelaar*>(e);
    // Id 0 counts as no action. Without this test a search for 0 would hit the first switch whose
    // LogActie is 0.
    if (!s || ActieId == 0) continue;
    if (s->LogActie == ActieId || (OokTweede && s->LogActieToon == ActieId)) {
      std::string naam = platform::Trim(s->HintTekst);
      return "komt voor bij schakelaar " + (naam.empty() ? std::to_string(s->SchakelNr) : naam);
    }
  }
  return {};
}

namespace {

// Every open window named Naam (results windows may be open more than once).
std::vector<QPointer<QWidget>> VenstersMetNaam(const char* Naam) {
  // A QPointer becomes null when its widget is destroyed, so the caller can go on through the list
  // even if handling a message closes one of these windows.
  std::vector<QPointer<QWidget>> uit;
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == QLatin1String(Naam)) uit.emplace_back(w);
  return uit;
}

// Sent, not posted: the windows have handled the message before the caller goes on to clear the
// links.
void MeldWeg(const char* Naam, int32_t Id) {
  for (const QPointer<QWidget>& w : VenstersMetNaam(Naam))
    if (w) platform::SendMessage(w.data(), kWM_RecordWeg, Id);
}

// Removes the matches and closes the gap, for lists in which position carries no meaning. Only
// addresses are compared, so r may point to a freed record.
template <class T>
void Wis(std::vector<T*>& v, const void* r) {
  v.erase(std::remove_if(v.begin(), v.end(), [r](T* x) { return static_cast<const void*>(x) == r; }), v.end());
}

// Empties the slot but leaves it in place, so the neighbours in an array or list keep their index.
template <class T>
void WisPtr(T*& p, const void* r) {
  if (static_cast<const void*>(p) == r) p = nullptr;
}

}  // namespace

// The results windows are told first, since that part also works without a main window. A null
// Actie stops at once; otherwise the empty slots would count as matches.
void OntkoppelAclo(u_f_mdi::Tf_mdi* Mdi, const u_varfil::TFileAclo* Actie, int32_t Id) {
  if (!Actie) return;
  MeldWeg("f_loac", Id);
  if (!Mdi) return;
  // The action's own entry goes before the loop, so no entry is erased while iterating. If it
  // stayed, a later record allocated at the same address would find the old state.
  Mdi->LogischeActies().LogicaStanden.erase(Actie);
  for (auto& [sleutel, k] : Mdi->LogischeActies().LogicaStanden) {
    Wis(k.Ingangen, Actie);
    Wis(k.NegatieveIngangen, Actie);
  }
  for (auto& [tsleutel, tk] : Mdi->LogischeActies().TelKoppelingen) {
    Wis(tk.Plus, Actie);
    Wis(tk.Min, Actie);
    for (auto*& u : tk.Uitgangen) WisPtr(u, Actie);
  }
  for (auto& [ssleutel, st] : Mdi->LogischeActies().SequensStanden) {
    WisPtr(st.Start, Actie);
    WisPtr(st.Stop, Actie);
    WisPtr(st.Zolang, Actie);
    // The count from before shows whether a step fell out. Removing B from A, B, C moves C from
    // place 2 to place 1, so a position kept from before no longer fits.
    const size_t voor = st.Stappen.size();
    st.Stappen.erase(std::remove_if(st.Stappen.begin(), st.Stappen.end(),
                                    [Actie](const auto& s) { return s.Actie == Actie; }),
                     st.Stappen.end());
    if (st.Stappen.size() != voor) {
      // A running sequence starts again from what is left.
      st.Index = -1;
      st.Herbouwen = true;
    }
  }
  Mdi->LogischeKoppelingen.erase(Actie);
  // A special action can refer to the logical one per rule and as a whole. Both references become
  // null; the special action and its rules stay.
  for (auto* lijst : {&Mdi->Acties, &Mdi->TijdActies})
    for (u_varrdn::TActiObject* a : *lijst) {
      if (!a) continue;
      for (u_varrdn::TActiRegel& regel : a->Regels) WisPtr(regel.Logisch, Actie);
      WisPtr(a->LogischeActie, Actie);
    }
  for (u_varrdn::TOpstelSpoor* g : Mdi->Blokgroepen) {
    if (!g) continue;
    WisPtr(g->BlokkeerPlaatsmaken, Actie);
    WisPtr(g->AltijdVertrekken, Actie);
    WisPtr(g->BlokkeerVertrek, Actie);
  }
  for (u_varrdn::TBlok* b : Mdi->Blokken) {
    if (!b) continue;
    for (auto*& a : b->DynSnelheidActie) WisPtr(a, Actie);
    for (auto*& a : b->TypeSnelheidActie) WisPtr(a, Actie);
    WisPtr(b->ActieGeenVoorrangNa, Actie);
    WisPtr(b->ActieGeenKeerVertraging, Actie);
    WisPtr(b->ActieGeenVrijeTijd, Actie);
    WisPtr(b->ActieGeenWachttijd, Actie);
  }
  // Also kept per action address, so it is emptied for the same reason as the entry in
  // LogicaStanden.
  u_varrdn::GeefActieBlokken(Actie).clear();
}

// Works like OntkoppelAclo for a counter function: its own entry goes first, then the references
// held by other counters, logic states and block groups.
void OntkoppelTelf(u_f_mdi::Tf_mdi* Mdi, const u_varfil::TFileTelf* Teller, int32_t Id) {
  if (!Teller) return;
  MeldWeg("f_telu", Id);
  if (!Mdi) return;
  Mdi->LogischeActies().TelKoppelingen.erase(Teller);
  // Here the slots are set to null, while the Telfuncties of the logic states below shrink.
  for (auto& [tsleutel, tk] : Mdi->LogischeActies().TelKoppelingen)
    for (auto*& t : tk.Telfuncties) WisPtr(t, Teller);
  for (auto& [sleutel, k] : Mdi->LogischeActies().LogicaStanden) {
    Wis(k.Telfuncties, Teller);
    WisPtr(k.TelfunctieA, Teller);
    WisPtr(k.TelfunctieB, Teller);
    WisPtr(k.TelfunctieC, Teller);
  }
  for (u_varrdn::TOpstelSpoor* g : Mdi->Blokgroepen)
    if (g) WisPtr(g->Telfunctie, Teller);
}

// No results window is told about a sequence, so without a main window there is nothing to do.
void OntkoppelLseq(u_f_mdi::Tf_mdi* Mdi, const u_varfil::TFileLseq* Sequens) {
  if (!Sequens || !Mdi) return;
  Mdi->LogischeActies().SequensStanden.erase(Sequens);
  for (auto& [sleutel, k] : Mdi->LogischeActies().LogicaStanden) Wis(k.Sequensen, Sequens);
}

void RegistreerActieVensters() {
  using u_f_mdi::Tf_mdi;
  u_vensterfabriek::RegistreerTabelWindow("aclo", [](Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    auto* w = new u_f_aclo::Tf_aclo(&Mdi, Mdi.MdiArea);
    // The list is fetched when the window is made, not at registration, so the window gets the
    // list that is current then.
    w->ZetLijst(u_varfil::LijstAclo.get());
    return w;
  });
  u_vensterfabriek::RegistreerTabelWindow("acti", [](Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    auto* w = new u_f_acti::Tf_acti(&Mdi, Mdi.MdiArea);
    w->ZetLijst(u_varfil::LijstActi.get());
    return w;
  });
  u_vensterfabriek::RegistreerTabelWindow("lseq", [](Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    auto* w = new u_f_lseq::Tf_lseq(&Mdi, Mdi.MdiArea);
    w->ZetLijst(u_varfil::LijstLseq.get());
    return w;
  });
  u_vensterfabriek::RegistreerTabelWindow("telf", [](Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    auto* w = new u_f_telf::Tf_telf(&Mdi, Mdi.MdiArea);
    w->ZetLijst(u_varfil::LijstTelf.get());
    return w;
  });
  // The two results windows use the plain registration and are given no record list.
  u_vensterfabriek::RegistreerWindow("telu", [](Tf_mdi& Mdi) -> u_f_child::Tf_child* {
    return new u_f_telu::Tf_telu(&Mdi, Mdi.MdiArea);
  });
  u_vensterfabriek::RegistreerWindow("loac", [](Tf_mdi& Mdi) -> u_f_child::Tf_child* {
    return new u_f_loac::Tf_loac(&Mdi, Mdi.MdiArea);
  });
}

}  // namespace u_actievensters
