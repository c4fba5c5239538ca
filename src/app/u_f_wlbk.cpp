/*
 * Shows and edits the log texts of layout objects through the hooks of a table window.
 * InsertRecord makes a record keyed on the object, ToonGegevens reads its text into the memo, and
 * VerwerkRecord writes the record, then the text, and in network mode informs the server. Messages
 * take their text from the memo and not from the record, so a record must be the one shown when
 * its message is made; AlleBerichten shows the records in turn for that reason.
 */
#include "u_f_wlbk.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "Draaischijf.h"
#include "Sein.h"
#include "U_basis.h"
#include "Wissels.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varnet.h"

namespace u_f_wlbk {

// The first class that fits decides. A null Object fits none and gives false, and on false neither
// Nummer nor Soort is written.
bool ObjectSleutel(const ::Wissels::TWisselBasis* Object, int32_t& Nummer, std::string& Soort) {
  if (auto* w = dynamic_cast<const ::Wissels::TWissel*>(Object)) {
    Nummer = w->WisselNummer;
    Soort = "w";
  } else if (auto* s = dynamic_cast<const ::Wissels::TSein*>(Object)) {
    Nummer = s->GeefUitgangNummer(1);
    Soort = "s";
  } else if (auto* c = dynamic_cast<const ::Wissels::TSchakelaar*>(Object)) {
    Nummer = c->SchakelNr;
    Soort = "c";
  } else if (auto* o = dynamic_cast<const ::Wissels::TOntkoppel*>(Object)) {
    Nummer = o->OntkoppelNummer;
    Soort = "o";
  } else if (auto* d = dynamic_cast<const ::Wissels::TDraaischijf*>(Object)) {
    Nummer = d->GetWisselNummer();
    Soort = "d";
  } else {
    return false;
  }
  return true;
}

Tf_wlbk::Tf_wlbk(QMdiArea* Area) : Tf_childini(Area) {
  setObjectName("f_wlbk");
  setWindowTitle(platform::NaarQString("Logboek"));
  auto* vorm = new QFormLayout;
  edt_nummer = new QLineEdit(tab_algemeen);
  edt_functiesrt = new QLineEdit(tab_algemeen);
  for (QLineEdit* e : {edt_nummer, edt_functiesrt}) {
    e->setReadOnly(true);
    e->setEnabled(false);
    e->setFocusPolicy(Qt::NoFocus);
  }
  vorm->addRow(platform::NaarQString("Nummer object"), edt_nummer);
  vorm->addRow(platform::NaarQString("Functiedecoder"), edt_functiesrt);
  mem_info = new QPlainTextEdit(tab_algemeen);
  mem_info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mem_info->setReadOnly(true);
  auto* laag = new QVBoxLayout(tab_algemeen);
  laag->addLayout(vorm);
  laag->addWidget(mem_info, 1);
  ToevoegenToegestaan = false;
  VerwijderenToegestaan = true;
  NieuwAlsNietGevonden = true;
  TabelNaam = "logboek item";
  // The base constructor cannot reach this override, since a virtual call made there stays in the
  // base class; the table code and fields are therefore set from here.
  InitGegevens();
}

Tf_wlbk::~Tf_wlbk() {
  // The main window forgets this window only while it still points here, so another log window
  // registered in the meantime stays known.
  if (auto* mdi = u_f_mdi::f_mdi; mdi && mdi->f_wlbk == this) mdi->f_wlbk.clear();
  // An entry still being made belongs to no list yet: it goes with the window.
  auto* r = static_cast<u_varfil::TFileWlbk*>(HuidigRecord);
  // A record the list holds must stay: deleting it here would leave the list with a dangling
  // pointer.
  if (r && Status == u_f_childini::kStatusNieuw && (!u_varfil::LijstWlbk || u_varfil::LijstWlbk->IndexOf(r) < 0))
    delete r;
}

void Tf_wlbk::InitGegevens() {
  TabelCode = "wlbk";
  VeldLijst = "objnr,,functiedec,,info,,";
}

// An empty result means that ObjectTekst is not set or gave nothing itself; VoorVullenLijst shows
// such an entry as deleted.
std::string Tf_wlbk::GeefObjectTekst(int32_t Nummer) const {
  if (Nummer == 0) return "Algemeen";
  if (ObjectTekst) return ObjectTekst(Nummer);
  return {};
}

void* Tf_wlbk::InsertRecord(uint8_t Soort) {
  auto* huidig = static_cast<u_varfil::TFileWlbk*>(HuidigRecord);
  u_varfil::TFileWlbk* r =
      u_varfil::LeesWlbk("", Soort == u_f_childini::kStatusKopie ? huidig : nullptr);
  if (!r) return nullptr;
  if (Object) {
    int32_t nummer = 0;
    std::string soort;
    if (!ObjectSleutel(Object, nummer, soort)) {
      platform::ToonMelding("Fout: wlbk 01!");
      return r;
    }
    r->id = nummer;
    r->soort = soort;
  } else {
    r->id = 0;
    r->soort = "b";
  }
  return r;
}

void Tf_wlbk::ToonGegevens() {
  auto* r = static_cast<u_varfil::TFileWlbk*>(HuidigRecord);
  if (!r) {
    edt_nummer->clear();
    edt_functiesrt->clear();
    mem_info->clear();
    return;
  }
  const std::string oms = GeefObjectTekst(r->id);
  // A description "A12\r\nB3" is split into "A12" and "B3". Without a line break br is npos, so
  // the first field takes the whole text and the second becomes empty.
  const size_t br = oms.find_first_of("\r\n");
  edt_nummer->setText(platform::NaarQString(oms.substr(0, br)));
  size_t rest = br == std::string::npos ? std::string::npos : oms.find_first_not_of("\r\n", br);
  edt_functiesrt->setText(platform::NaarQString(rest == std::string::npos ? std::string() : oms.substr(rest)));
  std::vector<std::string> regels;
  U_basis::LeesLogboekInfo(r->id, &regels);
  std::string tekst;
  for (size_t i = 0; i < regels.size(); ++i) tekst += (i ? "\n" : "") + regels[i];
  mem_info->setPlainText(platform::NaarQString(tekst));
}

std::vector<std::string> Tf_wlbk::MemoRegels() const {
  std::vector<std::string> regels;
  const std::string tekst = platform::NaarAnsi(mem_info->toPlainText());
  // The test includes begin == size, so what follows a last line break counts as a line too: "a\n"
  // gives "a" and "", and the trimming below drops the empty one. An empty memo ends as no lines
  // at all.
  for (size_t begin = 0; begin <= tekst.size();) {
    size_t eind = tekst.find('\n', begin);
    if (eind == std::string::npos) eind = tekst.size();
    regels.push_back(tekst.substr(begin, eind - begin));
    begin = eind + 1;
  }
  while (!regels.empty() && regels.back().empty()) regels.pop_back();
  return regels;
}

void Tf_wlbk::VerwerkRecord() {
  auto* r = static_cast<u_varfil::TFileWlbk*>(HuidigRecord);
  if (!r) return;
  if (mem_info->toPlainText().trimmed().isEmpty()) {
    ToonFout("Er is geen tekst ingevoerd!", mem_info);
    return;
  }
  // A failure of either write ends the work; the base step and the message to the server follow
  // only when both have succeeded.
  if (!u_varfil::SchrijfWlbk(r)) return;
  RegelTekst = r->sortoms;
  const std::vector<std::string> regels = MemoRegels();
  if (!U_basis::SchrijfLogboekInfo(r->id, &regels)) {
    ToonFout("De tekst van het logboek kan niet worden weggeschreven!", mem_info);
    return;
  }
  Tf_childini::VerwerkRecord();
  if (u_varia::NetwerkModus) StuurNaarServer(*r);
}

void Tf_wlbk::VerwijderRecord() {
  if (auto* r = static_cast<u_varfil::TFileWlbk*>(HuidigRecord)) u_varfil::VerwijderWlbk(r);
  Tf_childini::VerwijderRecord();
}

void Tf_wlbk::ZetFocus() {
  Tf_childini::ZetFocus();
  const bool bewerken = Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw;
  // Taken before the memo is opened for typing, this is the text StuurNaarServer compares with
  // later.
  if (bewerken && u_varia::NetwerkModus) VorigeTekst = MemoRegels();
  mem_info->setReadOnly(!bewerken);
}

void Tf_wlbk::ActieVerbergWindow() {
  if (VrijgevenBijSluiten)
    if (auto* mdi = u_f_mdi::f_mdi; mdi && mdi->f_wlbk == this) mdi->f_wlbk.clear();
  Tf_childini::ActieVerbergWindow();
}

void Tf_wlbk::VoorVullenLijst() {
  // The table may have been read before the layout's objects were there:
  // its lines are named from the objects as they are now.
  if (!u_varfil::LijstWlbk) return;
  u_varfil::TLijst<u_varfil::TFileWlbk>& lijst = *u_varfil::LijstWlbk;
  for (int i = 0; i < lijst.Count(); ++i) {
    u_varfil::TFileWlbk* r = lijst.Records(i);
    if (!r) continue;
    const std::string oms = GeefObjectTekst(r->id);
    r->sortoms = oms.empty() ? std::string("!! Object verwijderd") : oms.substr(0, oms.find_first_of("\r\n"));
    lijst.ZetTekst(i, r->sortoms, false);
  }
  // Sorting waits until the lines are named: reordering inside the loop could move records past i,
  // so that some were skipped or done twice.
  lijst.Sort();
}

std::string Tf_wlbk::MaakBericht(const u_varfil::TFileWlbk& Record) const {
  std::string tekst;
  const std::vector<std::string> regels = MemoRegels();
  // The breaks are joined in before the length is taken, so they count: "ab" and "c" give a length
  // of 5.
  for (size_t i = 0; i < regels.size(); ++i) tekst += (i ? "\r\n" : "") + regels[i];
  return "W" + u_varnet::CodeerGetal(Record.id) + u_varnet::VulAan(GeefObjectTekst(Record.id), 60) +
         u_varnet::CodeerWoord(static_cast<int>(tekst.size())) + tekst;
}

std::vector<std::string> Tf_wlbk::AlleBerichten() {
  std::vector<std::string> berichten;
  if (!u_varfil::LijstWlbk) return berichten;
  // ToonGegevens works on HuidigRecord, so the loop borrows it and puts it back afterwards; if it
  // was null, the last call clears the fields.
  void* bewaard = HuidigRecord;
  for (int i = 0; i < u_varfil::LijstWlbk->Count(); ++i) {
    u_varfil::TFileWlbk* r = u_varfil::LijstWlbk->Records(i);
    if (!r) continue;
    HuidigRecord = r;
    ToonGegevens();
    if (!mem_info->toPlainText().isEmpty()) berichten.push_back(MaakBericht(*r));
  }
  HuidigRecord = bewaard;
  ToonGegevens();
  return berichten;
}

void Tf_wlbk::StuurNaarServer(const u_varfil::TFileWlbk& Record) {
  auto* mdi = u_f_mdi::f_mdi;
  if (!mdi) return;
  // MemoRegels drops empty lines at the end, here and in VorigeTekst, so blank lines added there
  // are no change and send nothing while the window is shown.
  const std::vector<std::string> nu = MemoRegels();
  if (nu != VorigeTekst || (!Getoond && !nu.empty())) mdi->StuurNaarServer(66, MaakBericht(Record));
}

}  // namespace u_f_wlbk
