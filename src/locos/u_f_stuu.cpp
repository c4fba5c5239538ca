/*
 * Builds and runs the editor window for records of LijstStuu: it shows a record, checks and stores
 * the input, deletes records and exchanges them with other PCs. ToonGegevens copies HuidigRecord
 * into the widgets; VerwerkRecord validates them, fills the record and writes it, and after that
 * the info text, the driving windows and the network follow. A new record is owned by nieuw_ until
 * the list takes it over. ZetInvoerVelden derives from the input which fields apply, while vullen_
 * keeps signals raised by code from starting it again. Changes from other PCs come in through
 * OntvangRecord, Bewaar and Wis.
 */
#include "u_f_stuu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ToviComm.h"
#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_lok_centrale.h"
#include "u_lokfunctie.h"
#include "u_lokhulp.h"
#include "u_lokecos.h"
#include "u_lokregels.h"
#include "u_systemen.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varnet.h"

namespace u_f_stuu {

using u_f_childini::kStatusBladeren;
using u_f_childini::kStatusKopie;
using u_f_childini::kStatusNieuw;
using u_lokhulp::Trim;
using u_varfil::TFileStuu;
namespace sys = u_systemen;

namespace {

// The result is borrowed and can be null, without a main window as well as without a command
// station object. Callers test it and fall back on defaults, such as 31 steps in FormaatStappen.
const ToviComm::TToviCom* StuuCentrale() { return u_f_mdi::f_mdi ? u_f_mdi::f_mdi->com_digitaal.get() : nullptr; }

// Messages go to the platform log as long as there is no main window, so they can be written at
// any moment.
void StuuLog(const std::string& tekst) {
  if (u_f_mdi::f_mdi)
    u_f_mdi::f_mdi->SchrijfLog(256, tekst);
  else
    platform::LogRegel(tekst);
}

}  // namespace

// The Qt parents own the widgets; the fields are plain pointers and must not be deleted. The speed
// box and the format box are connected last, so that their set-up here does not start
// ZetInvoerVelden halfway through the construction.
Tf_stuu::Tf_stuu(QMdiArea* Area) : Tf_childini(Area) {
  setObjectName("f_stuu");
  setWindowTitle(platform::NaarQString("Onderhouden stuurstandrijtuigen"));
  TabelNaam = "stuurstandrijtuig";
  ZetPaneelBreedte(360);
  auto* vorm = new QFormLayout(tab_algemeen);
  auto tag1 = [](QWidget* w, const char* naam) {
    w->setObjectName(naam);
    // Tag starts at 1; ZetInvoerVelden sets it to 2 for inputs that do not apply at that moment.
    w->setProperty("Tag", 1);
  };
  edi_omschrijving = new QLineEdit(tab_algemeen);
  tag1(edi_omschrijving, "edi_omschrijving");
  u_lokhulp::ZetTypLimiet(edi_omschrijving, 30);
  vorm->addRow(platform::NaarQString("&Omschrijving"), edi_omschrijving);
  spn_adres = new QSpinBox(tab_algemeen);
  tag1(spn_adres, "spn_adres");
  // A provisional range: ActieToonWindow has the limits set again each time the window is shown.
  spn_adres->setRange(0, 9999);
  vorm->addRow(platform::NaarQString("&Adres"), spn_adres);
  chk_lichtaansturen = new QCheckBox(platform::NaarQString("&Licht aansturen"), tab_algemeen);
  tag1(chk_lichtaansturen, "chk_lichtaansturen");
  vorm->addRow(chk_lichtaansturen);
  spn_snelheid = new QSpinBox(tab_algemeen);
  tag1(spn_snelheid, "spn_snelheid");
  // 31 is also what FormaatStappen returns for an unknown format. ZetInvoerVelden lowers it to the
  // steps of the chosen one.
  spn_snelheid->setRange(0, 31);
  vorm->addRow(platform::NaarQString("&Snelheid"), spn_snelheid);
  lbl_stap = new QLabel(platform::NaarQString("Aantal sta&ppen"), tab_algemeen);
  cmb_stap = new QComboBox(tab_algemeen);
  tag1(cmb_stap, "cmb_stap");
  lbl_stap->setBuddy(cmb_stap);
  vorm->addRow(lbl_stap, cmb_stap);
  chk_editsrijtuig = new QCheckBox(platform::NaarQString("&EDiTS-rijtuigdecoder"), tab_algemeen);
  tag1(chk_editsrijtuig, "chk_editsrijtuig");
  chk_editsA5 = new QCheckBox(platform::NaarQString("A&5 van IC1 verbonden met V+"), tab_algemeen);
  tag1(chk_editsA5, "chk_editsA5");
  chk_alleenrijdend = new QCheckBox(platform::NaarQString("Alleen als loco&motief rijdt"), tab_algemeen);
  tag1(chk_alleenrijdend, "chk_alleenrijdend");
  vorm->addRow(chk_editsrijtuig);
  vorm->addRow(chk_editsA5);
  vorm->addRow(chk_alleenrijdend);
  // The position in this table is the value stored in richtwanneer, so the order must stay as it
  // is: 0 is the locomotive's direction, 2 is Achteruit and 4 is Zuigen en slijpen.
  const char* richtingen[5][2] = {{"rbt_richtloc", "L&ocomotief"},
                                  {"rbt_richtvoor", "&Vooruit"},
                                  {"rbt_richtacht", "A&chteruit"},
                                  {"rbt_richtluxzuig", "Alleen zuigen"},
                                  {"rbt_richtluxbeide", "Zuigen en slijpen"}};
  for (size_t i = 0; i < 5; ++i) {
    rbt_richt[i] = new QRadioButton(platform::NaarQString(richtingen[i][1]), tab_algemeen);
    tag1(rbt_richt[i], richtingen[i][0]);
    vorm->addRow(rbt_richt[i]);
  }
  for (int pagina = 0; pagina < 2; ++pagina) {
    auto* p = new QWidget(PageControl1);
    p->setObjectName(pagina == 0 ? "tab_func1" : "tab_func2");
    auto* raster = new QGridLayout(p);
    for (int j = 0; j < 8; ++j) {
      // The first page holds indexes 0 to 7, the second 8 to 15. Row 3 of the second page gives n
      // = 11, which is shown as number 12.
      const int n = pagina * 8 + j;
      const std::string nr = std::to_string(n + 1);
      // The shortcut is the last digit: 9 becomes "Nr. &9" and 12 becomes "Nr. 1&2". Within one
      // page the keys therefore differ: 1 to 8 on the first, and 9, 0 and 1 to 6 on the second.
      const std::string tekst = "Nr. " + (nr.size() == 1 ? "&" + nr : nr.substr(0, 1) + "&" + nr.substr(1));
      chk_funcvt[static_cast<size_t>(n)] = new QCheckBox(platform::NaarQString(tekst), p);
      tag1(chk_funcvt[static_cast<size_t>(n)], ("chk_funcvt" + nr).c_str());
      edt_funcoms[static_cast<size_t>(n)] = new QLineEdit(p);
      // The descriptions get no Tag, because ZetInvoerVelden sets their enabled state itself from
      // the check box beside them.
      edt_funcoms[static_cast<size_t>(n)]->setObjectName(QString::fromStdString("edt_funcoms" + nr));
      u_lokhulp::ZetTypLimiet(edt_funcoms[static_cast<size_t>(n)], u_lokfunctie::kMaxOmschrijving);
      raster->addWidget(chk_funcvt[static_cast<size_t>(n)], j, 0);
      raster->addWidget(edt_funcoms[static_cast<size_t>(n)], j, 1);
      // The signal clicked comes from the user and not from setChecked, so filling the boxes in
      // ToonGegevens does not start ZetInvoerVelden and no vullen_ test is needed.
      connect(chk_funcvt[static_cast<size_t>(n)], &QCheckBox::clicked, this, [this] { ZetInvoerVelden(); });
    }
    (pagina == 0 ? tab_func1 : tab_func2) = p;
    PageControl1->addTab(p, platform::NaarQString(pagina == 0 ? "Functies 1-8" : "Functies 9-16"));
  }
  auto* info = new QWidget(PageControl1);
  info->setObjectName("tab_info");
  auto* iv = new QVBoxLayout(info);
  mem_info = new QPlainTextEdit(info);
  mem_info->setObjectName("mem_info");
  mem_info->setReadOnly(true);
  iv->addWidget(mem_info);
  PageControl1->addTab(info, platform::NaarQString("Info"));

  connect(chk_editsrijtuig, &QCheckBox::clicked, this, [this] { ZetInvoerVelden(); });
  connect(chk_editsA5, &QCheckBox::clicked, this, [this] { ZetInvoerVelden(); });
  // Unlike clicked, valueChanged is also raised by setValue. Without the vullen_ test ToonGegevens
  // would start the field logic with half the widgets still showing the previous record.
  connect(spn_snelheid, qOverload<int>(&QSpinBox::valueChanged), this, [this] {
    if (!vullen_) ZetInvoerVelden();
  });
  connect(cmb_stap, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
    if (!vullen_) ZetInvoerVelden();
  });
}

Tf_stuu::~Tf_stuu() = default;

// Decides both what is shown and what is stored: with another digital system ToonGegevens unchecks
// the two EDiTS boxes and VerwerkRecord writes both flags as false.
bool Tf_stuu::EditsMogelijk() const {
  const uint8_t s = u_varia::DigitaalSysteem;
  return s == sys::kMarklin || s == sys::kIntellibox || s == sys::kEditsPro || s == sys::kEcos;
}

// Empty when no format is chosen, as with an EDiTS car, where ZetInvoerVelden sets the index to
// -1.
std::string Tf_stuu::GekozenFormaat() const {
  return cmb_stap->currentIndex() >= 0 ? cmb_stap->currentData().toString().toStdString() : std::string();
}

// An unknown code, or no command station, gives 31, the same limit the speed box starts with.
int Tf_stuu::FormaatStappen(const std::string& Code) const {
  if (const ToviComm::TToviCom* c = StuuCentrale())
    for (const auto& f : c->StappenLijst())
      if (f->Code == Code) return f->Stappen;
  return 31;
}

// Without a matching format the number that ActieToonWindow worked out for the command station
// applies.
int Tf_stuu::FormaatFuncties(const std::string& Code) const {
  if (const ToviComm::TToviCom* c = StuuCentrale())
    for (const auto& f : c->StappenLijst())
      if (f->Code == Code) return f->Functies;
  return aantalFuncties_;
}

// The list alternates field names with a second entry that is empty, r or e, so a new field always
// brings two commas. Both members are filled before the base method runs.
void Tf_stuu::InitGegevens() {
  TabelCode = "stuu";
  VeldLijst =
      "omschrijving,,adres,r,lichtaansturen,,snelheid,r,stapid,,editsrijtuig,,editsa5,,marfunc,,alleenrijdend,,"
      "richtwanneer,,info,e";
  Tf_childini::InitGegevens();
}

// Takes over what depends on the command station each time the window opens: formats, address
// limit, label and number of functions. This comes before the base method, so that the fields have
// the right choices when a record appears in them.
void Tf_stuu::ActieToonWindow() {
  {
    // The items carry the format code, never the command station's records.
    QSignalBlocker stil(cmb_stap);
    // clear and the first addItem change the current index, which would start ZetInvoerVelden;
    // hence the blocked signals.
    cmb_stap->clear();
    if (const ToviComm::TToviCom* c = StuuCentrale())
      for (const auto& f : c->StappenLijst())
        cmb_stap->addItem(platform::NaarQString(f->Omschrijving), QString::fromStdString(f->Code));
  }
  // Without formats there is nothing to choose: the box gets Tag 2, and VerwerkRecord does not ask
  // for a choice either.
  stapTag_ = cmb_stap->count() > 0 ? 1 : 2;
  U_basis::MaxDecoderAdres(spn_adres, 0);
  // Address 0 stays allowed, whatever lower limit the call above leaves behind.
  spn_adres->setMinimum(0);
  lbl_stap->setText(platform::NaarQString(u_varia::StapIdIsDecoderSoort ? "Soort &decoder" : "Aantal sta&ppen"));
  const int max = u_lok::CentraleDiensten().GetMaxLocFuncties("");
  // There are sixteen boxes and record slots, and at least four functions are offered: a station
  // reporting 0 gives 4, one reporting 28 gives 16. Above 8 the second page becomes visible.
  aantalFuncties_ = std::clamp(max, 4, 16);
  PageControl1->setTabVisible(PageControl1->indexOf(tab_func2), aantalFuncties_ > 8);
  Tf_childini::ActieToonWindow();
}

void Tf_stuu::ActieVerbergWindow() {
  if (u_varia::NetwerkModus && u_f_mdi::f_mdi) u_f_mdi::f_mdi->StuurNaarServer(2, "stuu");
  Tf_childini::ActieVerbergWindow();
}

// Works in two halves. First the Tags are derived from the input and handed to the base method,
// after which isEnabled can be relied on. Then, in an edit only, values that no longer apply are
// corrected, so that the screen agrees with what VerwerkRecord will store.
void Tf_stuu::ZetInvoerVelden() {
  // With the block system on, and a digital system other than Dinamo, the light is not set per
  // car: the box gets Tag 2 and VerwerkRecord stores false.
  const bool hccm = u_varia::BlokSysteem && u_varia::DigitaalSysteem != sys::kDinamo;
  const bool edits = chk_editsrijtuig->isChecked();
  chk_editsrijtuig->setProperty("Tag", EditsMogelijk() ? 1 : 2);
  chk_editsA5->setProperty("Tag", EditsMogelijk() && edits ? 1 : 2);
  chk_lichtaansturen->setProperty("Tag", edits || hccm ? 2 : 1);
  spn_snelheid->setProperty("Tag", edits ? 2 : 1);
  cmb_stap->setProperty("Tag", edits ? 2 : stapTag_);
  // A speed above 0 means the car has a motor to run. The direction buttons and chk_alleenrijdend
  // have a meaning only then.
  const bool motor = spn_snelheid->value() > 0 && !edits;
  chk_alleenrijdend->setProperty("Tag", motor ? 1 : 2);
  for (QRadioButton* r : rbt_richt) r->setProperty("Tag", motor ? 1 : 2);
  for (int i = 0; i < 16; ++i) chk_funcvt[static_cast<size_t>(i)]->setProperty("Tag", i < aantalFuncties_ ? 1 : 2);
  Tf_childini::ZetInvoerVelden();
  const bool bewerk = Status != kStatusBladeren;
  lbl_stap->setEnabled(cmb_stap->isEnabled());
  for (size_t i = 0; i < 16; ++i) {
    const bool aan = chk_funcvt[i]->isChecked();
    edt_funcoms[i]->setEnabled(aan && bewerk);
    // Text is erased only while the user edits. When browsing or filling, a stored description of
    // a switched-off function stays visible.
    if (bewerk && !aan && !vullen_) edt_funcoms[i]->clear();
  }
  if (!bewerk || vullen_) return;
  const bool oud = vullen_;
  // The corrections below raise valueChanged and currentIndexChanged; the flag keeps their
  // handlers from calling this method again.
  vullen_ = true;
  if (!chk_editsA5->isEnabled()) chk_editsA5->setChecked(false);
  // These are the values VerwerkRecord expects for an EDiTS car: no speed and no format. motor is
  // already false here, so the direction is reset as well.
  if (edits) {
    chk_lichtaansturen->setChecked(true);
    spn_snelheid->setValue(0);
    cmb_stap->setCurrentIndex(-1);
  }
  if (!motor) {
    chk_alleenrijdend->setChecked(false);
    // The buttons share one parent, so checking this one unchecks the other four.
    rbt_richt[0]->setChecked(true);
  }
  if (cmb_stap->currentIndex() >= 0) {
    // setMaximum pulls the value along: a speed of 20 becomes 14 when a format with 14 steps is
    // chosen.
    spn_snelheid->setMaximum(FormaatStappen(GekozenFormaat()));
  }
  vullen_ = oud;
}

void Tf_stuu::ZetFocus() {
  Tf_childini::ZetFocus();
  if (Bewerkt()) {
    // Kept for VerwerkRecord, which compares it with the text at the end and leaves out the
    // network message for an unchanged info text.
    infoBijBegin_ = InfoRegels();
    ZetInvoerVelden();
  }
  mem_info->setReadOnly(!Bewerkt());
  // A list marked as outdated is refilled once the window is back to browsing.
  if (Status == kStatusBladeren && lijstVerouderd_) VernieuwLijst();
}

// nieuw_ stays the owner; the caller gets a borrowed pointer, or null when no record could be
// made. A copy starts from the current record but drops its ecosid, so that it does not point to
// the same ECoS object.
void* Tf_stuu::InsertRecord(uint8_t Soort) {
  nieuw_.reset(u_varfil::LeesStuu("\x1b\x1b", Soort == kStatusKopie ? Huidig() : nullptr));
  if (nieuw_) nieuw_->ecosid = 0;
  return nieuw_.get();
}

// An empty text gives no lines at all instead of one empty line. A carriage return at the end of a
// line is removed, so "a\r\nb" gives "a" and "b".
std::vector<std::string> Tf_stuu::InfoRegels() const {
  std::vector<std::string> regels;
  const std::string tekst = platform::NaarAnsi(mem_info->toPlainText());
  if (tekst.empty()) return regels;
  for (std::string r : platform::Splits(tekst, '\n')) {
    if (!r.empty() && r.back() == '\r') r.pop_back();
    regels.push_back(r);
  }
  return regels;
}

// Without a record the fields are filled from a default TFileStuu, which clears what the previous
// record left. ZetInvoerVelden runs once at the end of an edit's filling, in place of the calls
// that vullen_ held back.
void Tf_stuu::ToonGegevens() {
  vullen_ = true;
  const TFileStuu leeg;
  const TFileStuu* r = Huidig();
  const TFileStuu& d = r ? *r : leeg;
  edi_omschrijving->setText(platform::NaarQString(d.omschrijving));
  spn_adres->setValue(d.adres);
  chk_lichtaansturen->setChecked(d.lichtaansturen);
  // The limit goes back to 31 before the value is set; otherwise a limit of 14 left by the
  // previous record would cut a stored speed of 28 down to 14.
  spn_snelheid->setMaximum(31);
  spn_snelheid->setValue(d.snelheid);
  chk_alleenrijdend->setChecked(d.snelheid > 0 && d.alleenrijdend);
  // Keeps the index within the five buttons: a stored 7 selects button 4, and without speed button
  // 0 is selected.
  const int richt = d.snelheid > 0 ? std::min<int>(d.richtwanneer, 4) : 0;
  rbt_richt[static_cast<size_t>(richt)]->setChecked(true);
  chk_editsrijtuig->setChecked(EditsMogelijk() && d.editsrijtuig);
  chk_editsA5->setChecked(EditsMogelijk() && d.editsa5);
  // findData gives -1 for a code the command station does not know. The box is then empty, and
  // VerwerkRecord asks for a choice before it stores.
  cmb_stap->setCurrentIndex(d.editsrijtuig ? -1 : cmb_stap->findData(QString::fromStdString(d.stapid)));
  for (size_t i = 0; i < 16; ++i) {
    chk_funcvt[i]->setChecked(d.functie[i]);
    edt_funcoms[i]->setText(platform::NaarQString(d.functieoms[i]));
  }
  std::vector<std::string> info;
  // A copy shows the info text of its source, whose number is in KopieVanNummer. When that is
  // negative the record's own id counts, and 0 means no text.
  const int32_t infoId = r ? (KopieVanNummer >= 0 ? KopieVanNummer : d.id) : 0;
  if (infoId > 0) U_basis::LeesStuurstandInfo(infoId, &info);
  std::string tekst;
  for (size_t i = 0; i < info.size(); ++i) tekst += (i ? "\n" : "") + info[i];
  mem_info->setPlainText(platform::NaarQString(tekst));
  vullen_ = false;
  if (Bewerkt()) ZetInvoerVelden();
}

// All checks come before the first assignment to the record, so a refusal leaves it unchanged. The
// info text, the ECoS, the windows and the other PCs follow only after the table has been written.
void Tf_stuu::VerwerkRecord() {
  const bool nieuw = Status == kStatusNieuw;
  TFileStuu* r = nieuw ? nieuw_.get() : Huidig();
  if (!r) return;
  const int adres = spn_adres->value();
  // The address is the key by which the other PCs find the car, so a change must be allowed first.
  // A new record has no old address and passes an empty text.
  if (!MagWijzigenNetwerk(nieuw ? "" : std::to_string(r->adres), std::to_string(adres), "Adres")) return;
  const std::string oms = platform::NaarAnsi(edi_omschrijving->text());
  if (Trim(oms).empty()) return ToonFout("Ingave omschrijving verplicht!", edi_omschrijving);
  const bool edits = chk_editsrijtuig->isChecked();
  // A format is demanded only where one can be chosen: not for an EDiTS car, a disabled box or an
  // empty list.
  if (!edits && cmb_stap->isEnabled() && cmb_stap->count() > 0 && cmb_stap->currentIndex() < 0)
    return ToonFout(Trim(platform::NaarAnsi(lbl_stap->text())) + " bevat ongeldige waarde!", cmb_stap);
  if (edits && adres >= 81)
    return ToonFout("Decoderadres van EDiTS-rijtuigdecoder mag niet groter  zijn dan 80!", spn_adres);
  if (u_varia::NetwerkModus || u_varia::AdresUniek) {
    if (u_varfil::LijstStuu)
      for (int i = 0; i < u_varfil::LijstStuu->Count(); ++i) {
        const TFileStuu& ander = *u_varfil::LijstStuu->Records(i);
        // The record itself is skipped by its pointer, so it can be stored again with its own
        // address.
        if (&ander != r && ander.adres == adres)
          return ToonFout(std::string(u_varia::NetwerkModus ? "In de netwerkversie moet het ingevulde adres uniek "
                                                              "zijn. "
                                                            : "") +
                              "Dit adres is al bij een andere stuurstand in gebruik!",
                          spn_adres);
      }
  }
  // Locomotives are compared only with AdresUniek on; network mode alone checks just the cars. An
  // extra decoder number counts only when decnrextra is set.
  if (u_varia::AdresUniek && u_varfil::LijstLoko)
    for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i) {
      const u_varfil::TFileLoko& l = *u_varfil::LijstLoko->Records(i);
      if (!l.actief) continue;
      if (l.decodernr == adres)
        return ToonFout("Dit adres is al bij locomotief \"" + l.naam + "\" in gebruik!", spn_adres);
      if (l.decnrextra && l.DecoderNrExtra == adres)
        return ToonFout("Dit adres is al bij locomotief \"" + l.naam + "\" als extra decodernummer in gebruik!",
                        spn_adres);
    }
  const std::string formaat = edits ? std::string() : GekozenFormaat();
  // The format can allow fewer functions than the command station. With F = 8 a check mark at
  // index 8 or higher, so number 9 and up, is refused.
  const int F = formaat.empty() ? aantalFuncties_ : FormaatFuncties(formaat);
  for (int i = F; i < 16; ++i)
    if (chk_funcvt[static_cast<size_t>(i)]->isChecked())
      return ToonFout(u_lokfunctie::BovenFormaatMelding(F), chk_funcvt[static_cast<size_t>(i)]);
  for (size_t i = 0; i < 16; ++i)
    if (chk_funcvt[i]->isChecked() && Trim(platform::NaarAnsi(edt_funcoms[i]->text())).empty())
      return ToonFout("Omschrijving van de functie " + std::to_string(i + 1) + " is niet ingevuld!", edt_funcoms[i]);

  // Restores the record when the write fails, and supplies the old address for the network
  // message.
  const TFileStuu oud = *r;
  // Must be taken before the assignments below, as EcosNaOpslaan receives this old state together
  // with the new values.
  const u_lokecos::TEcosStand ecosOud =
      u_lokecos::EcosStandVoor(nieuw, r->ecosid, r->adres, r->omschrijving, r->stapid);
  const bool hccm = u_varia::BlokSysteem && u_varia::DigitaalSysteem != sys::kDinamo;
  r->omschrijving = oms;
  r->adres = static_cast<uint16_t>(adres);
  r->lichtaansturen = !hccm && (edits || chk_lichtaansturen->isChecked());
  for (size_t i = 0; i < 16; ++i) {
    r->functie[i] = chk_funcvt[i]->isChecked();
    r->functieoms[i] = r->functie[i] ? platform::NaarAnsi(edt_funcoms[i]->text()) : std::string();
  }
  r->snelheid = static_cast<uint8_t>(edits ? 0 : spn_snelheid->value());
  r->alleenrijdend = r->snelheid > 0 && chk_alleenrijdend->isChecked();
  // Button 0 needs no test, since 0 is the value that remains when none of the others is checked.
  r->richtwanneer = 0;
  if (r->snelheid > 0)
    for (size_t i = 1; i < 5; ++i)
      if (rbt_richt[i]->isChecked()) r->richtwanneer = static_cast<uint8_t>(i);
  r->stapid = formaat;
  r->editsrijtuig = EditsMogelijk() && edits;
  r->editsa5 = EditsMogelijk() && edits && chk_editsA5->isChecked();
  if (nieuw) {
    if (!u_varfil::LijstStuu) return;
    // The list becomes the owner, but r still points to the same object and stays usable.
    u_varfil::LijstStuu->Add(oms, std::move(nieuw_));
    if (!u_varfil::SchrijfStuu(r)) {
      // Undoes the move into the list. A fresh copy with the old values takes the place of r, and
      // both places that hold its address, HuidigRecord and the list row, are pointed to that
      // copy.
      nieuw_ = std::make_unique<TFileStuu>(oud);
      u_varfil::LijstStuu->Delete(u_varfil::LijstStuu->IndexOf(r));
      HuidigRecord = nieuw_.get();
      if (QListWidgetItem* regel = lst_records->currentItem())
        regel->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(nieuw_.get())));
      return;
    }
  } else if (!u_varfil::SchrijfStuu(r)) {
    *r = oud;
    return;
  }
  const std::vector<std::string> info = InfoRegels();
  // The record is already in the table, so a failure here is reported and the rest goes on.
  if (!U_basis::SchrijfStuurstandInfo(r->id, &info))
    platform::ToonMelding("De info van stuurstand \"" + r->omschrijving + "\" kon niet worden weggeschreven!");
  if (u_lokecos::IsEcos()) u_lokecos::EcosNaOpslaan(ecosOud, r->ecosid, r->adres, oms, r->stapid, false);
  RegelTekst = oms;
  Tf_childini::VerwerkRecord();
  if (u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi) {
    mdi->LokRijenDeel().VulStuurstandsRijwindows();
    if (u_varia::NetwerkModus) {
      // The key is the old address: a car moved from 12 to 15 is sent with key 12, so that the
      // others can still find it.
      mdi->StuurNaarServer(56, u_netrec::CodeerStuu(*r, nieuw ? u_netrec::kNieuweSleutel : oud.adres));
      if (!(Tf_childini::Getoond && InfoRegels() == infoBijBegin_))
        mdi->StuurNaarServer(65, u_netrec::CodeerInfo('S', r->adres, InfoTekst(r->id)));
    }
  }
}

// ---- Deleting ----

bool Tf_stuu::VerwijderStuurstand(TFileStuu* r, bool VanNetwerk) {
  // id and adres are needed after the record has been freed, so they come from this copy.
  const TFileStuu oud = *r;
  u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi;
  // Run records, driving windows and blocks let go of the car before it is
  // freed.
  if (mdi) mdi->LokRijenDeel().OntkoppelStuurstand(r);
  if (u_lokecos::IsEcos()) u_lokecos::EcosVerwijder(r->ecosid);
  if (!u_varfil::VerwijderStuu(r)) return false;
  U_basis::SchrijfStuurstandInfo(oud.id, nullptr);
  if (mdi) {
    mdi->LokRijenDeel().VulStuurstandsRijwindows();
    // A deletion that came from another PC is not sent out again.
    if (u_varia::NetwerkModus && !VanNetwerk) mdi->StuurNaarServer(57, u_varnet::CodeerWoord(oud.adres));
  }
  return true;
}

// A new record is not in the table yet, so releasing nieuw_ is enough. In both cases HuidigRecord
// is cleared before the base method runs, which would otherwise find a pointer to a freed record.
void Tf_stuu::VerwijderRecord() {
  if (Status == kStatusNieuw) {
    nieuw_.reset();
    HuidigRecord = nullptr;
    Tf_childini::VerwijderRecord();
    return;
  }
  TFileStuu* r = Huidig();
  if (!r || !MagVerwijderenNetwerk()) return;
  if (!VerwijderStuurstand(r, false)) return;
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
}

// ---- The network ----

bool Tf_stuu::Getoond() const { return Tf_childini::Getoond; }

// Refuses only the car being edited here; an address that is not known gives true.
bool Tf_stuu::MagVerwijderen(int Adres) {
  const TFileStuu* r = Zoek(Adres);
  return !(r && Bewerkt() && r == Huidig());
}

bool Tf_stuu::Wis(TFileStuu* r) {
  // The list rows hold record addresses as numbers. This one is taken before the deletion and is
  // afterwards only compared.
  const auto weg = reinterpret_cast<quintptr>(r);
  vanNetwerk_ = true;
  const bool gewist = VerwijderStuurstand(r, true);
  vanNetwerk_ = false;
  if (!gewist) return false;
  for (int i = 0; i < lst_records->count(); ++i) {
    if (lst_records->item(i)->data(Qt::UserRole).value<quintptr>() != weg) continue;
    const bool huidig = lst_records->currentRow() == i;
    {
      // Removing a row would move the selection and raise signals for it. They are blocked, and
      // lst_recordsClick is called once when the final row is set.
      QSignalBlocker stil(lst_records);
      delete lst_records->takeItem(i);
      // Keeps the same position, or the last row: after row 4 of five is removed, min(4, 3)
      // selects row 3.
      if (huidig && lst_records->count() > 0) lst_records->setCurrentRow(std::min(i, lst_records->count() - 1));
    }
    if (huidig) lst_recordsClick();
    break;
  }
  RecordGewijzigd();
  return true;
}

void Tf_stuu::OntvangRecord(const std::string& Data) {
  int sleutel = 0, waarde = 0;
  if (u_netrec::LeesSleutel(Data, sleutel, waarde)) {
    // For a new car the address is in waarde, for an existing one the key is its old address.
    // Either way the car being edited here is left alone, so that the user's input is not
    // overwritten.
    const TFileStuu* r = Zoek(sleutel == u_netrec::kNieuweSleutel ? waarde : sleutel);
    if (r && Bewerkt() && r == Huidig()) {
      StuuLog("Stuurstand \"" + r->omschrijving + "\" wordt hier onderhouden: ontvangen gegevens niet verwerkt.");
      return;
    }
  }
  TStuuRegels::OntvangRecord(Data);
}

// The driving windows and the list are refreshed only after the base version has stored the
// record.
bool Tf_stuu::Bewaar(TFileStuu* r, bool Nieuw) {
  if (!TStuuRegels::Bewaar(r, Nieuw)) return false;
  if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->LokRijenDeel().VulStuurstandsRijwindows();
  VernieuwLijst();
  return true;
}

void Tf_stuu::MarkeerBulk() {
  TStuuRegels::MarkeerBulk();
  VernieuwLijst();
}

void Tf_stuu::VernieuwLijst() { u_lokregels::VernieuwRecordLijst(*this, Huidig(), lijstVerouderd_); }

}  // namespace u_f_stuu
