// The delayed-job list: producers append a line with its due tick and, for a
// lettered job, the letter and its arguments; once per cycle the jobs that
// are due are carried out in list order and taken off the list.
#include <QAction>
#include <algorithm>
#include <charconv>

#include "Wissels.h"
#include "u_f_mdi.h"
#include "u_varia.h"

namespace u_f_mdi {

namespace {

// The whole text as a decimal number; anything else counts as 0.
int64_t LeesGetal(const std::string& Tekst) {
  int64_t waarde = 0;
  const char* begin = Tekst.data();
  const char* eind = begin + Tekst.size();
  auto [p, fout] = std::from_chars(begin, eind, waarde);
  if (fout != std::errc() || p != eind) return 0;
  return waarde;
}

bool IsGeluid(char Letter) { return Letter == 'S' || Letter == 'H' || Letter == 'X'; }

// The arguments of K, S, H and X are read up to this length.
constexpr size_t kMaxArgument = 999;

}  // namespace

// ---- The list ----

void Tf_mdi::TVertraagdeActies::Add(std::string Regel) {
  auto r = std::make_unique<TVertraagdeActie>();
  r->Regel = std::move(Regel);
  regels_.push_back(std::move(r));
}

void Tf_mdi::TVertraagdeActies::AddObject(std::string Regel, u_varrdn::TActiObject* Actie) {
  Add(std::move(Regel));
  regels_.back()->Actie = Actie;
}

void Tf_mdi::TVertraagdeActies::AddObject(std::string Regel, u_varfil::TFileAclo* LogischeActie) {
  Add(std::move(Regel));
  regels_.back()->LogischeActie = LogischeActie;
}

void Tf_mdi::TVertraagdeActies::AddObject(std::string Regel, std::unique_ptr<TWisselOpdracht> Opdracht) {
  Add(std::move(Regel));
  regels_.back()->Opdracht = std::move(Opdracht);
}

int Tf_mdi::TVertraagdeActies::IndexOfObject(const void* Object) const {
  if (!Object) return -1;
  for (size_t i = 0; i < regels_.size(); ++i) {
    const TVertraagdeActie& r = *regels_[i];
    if (r.Opdracht.get() == Object || r.Actie == Object || r.LogischeActie == Object) return static_cast<int>(i);
  }
  return -1;
}

int Tf_mdi::TVertraagdeActies::IndexOf(const TVertraagdeActie* Regel) const {
  for (size_t i = 0; i < regels_.size(); ++i)
    if (regels_[i].get() == Regel) return static_cast<int>(i);
  return -1;
}

void Tf_mdi::VoegVertraagdeOpdrachtToe(const std::string& Regel, std::unique_ptr<TWisselOpdracht> Opdracht) {
  VertraagdeActies.AddObject(Regel, std::move(Opdracht));
}

// ---- Working the list off ----

void Tf_mdi::CyclusActieVertraag() {
  size_t i = 0;
  while (i < VertraagdeActies.Count()) {
    TVertraagdeActie* regel = &VertraagdeActies[i];
    const int64_t nu = u_tick::GeefTickCount();
    const size_t tab = regel->Regel.find('\t');
    const int64_t tijdstip = LeesGetal(regel->Regel.substr(0, tab));
    const char letter = tab != std::string::npos && tab + 1 < regel->Regel.size() ? regel->Regel[tab + 1] : '\0';
    // Sounds also play while communication is off; everything else waits for it.
    if (nu < tijdstip || (!IsGeluid(letter) && !ma_centrale->isChecked())) {
      ++i;
      continue;
    }
    const bool klaar = VoerVertraagdeActieUit(*regel, nu);
    // The job may have added lines; the line itself is found again.
    const int plaats = VertraagdeActies.IndexOf(regel);
    if (plaats < 0) continue;  // already taken off by the job
    i = static_cast<size_t>(plaats);
    if (klaar)
      VertraagdeActies.Delete(i);
    else
      ++i;
  }
}

bool Tf_mdi::VoerVertraagdeActieUit(TVertraagdeActie& Regel, int64_t Nu) {
  const std::string tekst = Regel.Regel;
  const size_t tab = tekst.find('\t');
  if (tab == std::string::npos) {
    // A delayed accessory command.
    std::unique_ptr<TWisselOpdracht> opdracht = std::move(Regel.Opdracht);
    if (!opdracht) return true;
    if (opdracht->Schakelaar) {
      opdracht->Schakelaar->SetAan(opdracht->Stand == 1);
      return true;
    }
    WisselOpdrachten.Voeg(std::move(opdracht), {});
    return true;
  }
  const std::string job = tekst.substr(tab + 1);
  const char letter = job.empty() ? '\0' : job[0];
  const std::string argument = job.size() > 1 ? job.substr(1, kMaxArgument) : std::string();
  u_varrdn::TActiObject* actie = Regel.Actie;
  switch (letter) {
    case 'S':
    case 'H':
    case 'X': {
      std::string bestand = argument;
      std::string omschrijving;
      if (const size_t t = argument.find('\t'); t != std::string::npos) {
        bestand = argument.substr(0, t);
        omschrijving = ": " + argument.substr(t + 1, argument.find('\t', t + 1) - (t + 1));
      }
      SpeelGeluid(bestand, letter == 'S' ? 0 : letter == 'H' ? 2 : 4, "Speciale actie" + omschrijving);
      return true;
    }
    case 'L':
      if (Regel.LogischeActie) VerwerkLogischeActie(Regel.LogischeActie, !argument.empty() && argument[0] == '1');
      return true;
    case 'K':
      if (VoerExtraFunctieUit(argument)) return true;
      // Refused: tried again in two seconds, but not for ever.
      if (++Regel.Weigeringen >= kMaxWeigeringen) {
        SchrijfLog(0x40, "Extra functies: opdracht na " + std::to_string(kMaxWeigeringen) +
                             " weigeringen vervallen: " + argument);
        return true;
      }
      Regel.Regel = std::to_string(Nu + 2000) + tekst.substr(tab);
      return false;
    case 'R': {
      QAction* soort = nullptr;
      switch (LeesGetal(job.substr(1, 10))) {
        case 9: soort = mr_opstelblokken; break;
        case 10: soort = mr_automatisch; break;
        case 11: soort = mr_nietrijden; break;
        case 12: soort = mr_bestemming; break;
        default: break;
      }
      if (soort && !soort->isChecked()) SoortRijdenClick(soort);
      return true;
    }
    case 'Z':
    case 'z':
      ZetWisselsDefect(letter == 'Z');
      return true;
    case 'A':
    case 'a':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'P':
    case 'Q':
    case 'T':
    case 'W':
    case 'Y':
      // The action's own routine; an action that is gone does nothing.
      if (!actie) return true;
      switch (letter) {
        case 'A': ActieStopLok(actie, true); break;
        case 'a': ActieStopLok(actie, false); break;
        case 'B': ActieZetBlokGeblokkeerd(actie); break;
        case 'C': ActieHefBlokkadeOp(actie); break;
        case 'D': ActieActiveerVasteRoute(actie); break;
        case 'E': ActieNoodstopLok(actie); break;
        case 'P': ActieToonRijwindow(actie); break;
        case 'Q': ActieSluitRijwindow(actie); break;
        case 'T': ActieVerbergRijwindow(actie); break;
        case 'W': ActieStuurRijwindow(actie); break;
        case 'Y': ActieGaLok(actie); break;
        default: break;
      }
      return true;
    default:
      SchrijfTestLog("CyclusActieVertraag nog aanvullen!");
      return true;
  }
}

void Tf_mdi::ZetWisselsDefect(bool Defect) {
  for (::Wissels::TWissel* w : Wissels)
    if (w->NetwerkRol != 2) w->ZetDefect(Defect);
}

}  // namespace u_f_mdi
