#pragma once
// "Onderhouden variabele treinroute": the driving rules (table DRGL) that the
// automatic mode applies to the locomotives a route concerns: blocks not to
// enter, blocks only as destination, stop bans, forbidden directions,
// excluded turnouts, combined bans, an optional destination, and where the
// route is used.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "u_f_childini.h"
#include "u_varfil.h"

namespace u_sleep {
struct TSleep;
}

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace u_f_mdi {
class Tf_mdi;
}

namespace u_f_drgl {

// Block ids and numbers as the editor shows them.
struct TBlokNummers {
  std::function<int(int32_t Id)> Nummer;    // 0 when the block is gone
  std::function<int32_t(int Nummer)> Id;    // 0 when no block has it
};

// The stored combined bans ("G4,12,15,17,20;K3,12|13,*,20", block ids) as
// editor lines ("G 7,8,9,10", block numbers). An item naming a block that is
// gone makes its entry fail; Geldig tells which lines pass (silently).
std::vector<std::string> LeesGecombineerd(const std::string& Opgeslagen, const TBlokNummers& Blokken);
// The editor lines stored: numbers become ids ("*" kept, an alternative that
// is no block number left out), the item count in front, entries joined by ";".
std::string SchrijfGecombineerd(const std::vector<std::string>& Regels, const TBlokNummers& Blokken);

class Tf_drgl : public u_f_childini::Tf_childini {
  Q_OBJECT
 public:
  Tf_drgl(QMdiArea* Area, u_f_mdi::Tf_mdi* Mdi);

  // ---- "tab_algemeen"
  QLineEdit* edi_omschrijving = nullptr;
  std::map<char, QRadioButton*> rbt_soort;   // "Geldt voor": L T A O S G R C D N
  QComboBox* cmb_bestblok = nullptr;
  QCheckBox* chk_wachtin = nullptr;
  QListWidget* lst_uitgesloten = nullptr;
  QListWidget* lst_bestemming = nullptr;
  QComboBox* cmb_geldtwanneer = nullptr;
  QComboBox* cmb_logactie = nullptr;
  QCheckBox* chk_dvheook = nullptr;
  QCheckBox* chk_hogeprio = nullptr;
  QCheckBox* chk_invers = nullptr;
  QComboBox* cmb_treinlengtesoort = nullptr;
  QSpinBox* spn_treinlengte = nullptr;
  QComboBox* cmb_treinlengte_blok = nullptr;
  QCheckBox* chk_nietgeldiglangzaam = nullptr;
  // ---- "Stopverbod"
  QWidget* tab_stopverbod = nullptr;
  QListWidget* lst_stopverbod = nullptr;
  QListWidget* chk_stopvannaar = nullptr;
  QListWidget* chk_normaalvannaar = nullptr;
  QRadioButton* rbt_normaal_spec = nullptr;
  QRadioButton* rbt_normaal_all = nullptr;
  // ---- "Stopverbod stilstand", "Richtingsverbod"
  QWidget* tab_stilstand = nullptr;
  QListWidget* chk_stopstilvanvianaar = nullptr;
  QWidget* tab_richting = nullptr;
  QListWidget* chk_vanvianaar = nullptr;
  // ---- "Divers": GeenLogActie / WelLogActie
  QWidget* tab_divers = nullptr;
  QStackedWidget* nbk_divers = nullptr;
  QWidget* pag_geenlogactie = nullptr;
  QWidget* pag_wellogactie = nullptr;
  QListWidget* lst_uitgwissels = nullptr;
  QPushButton* but_verwijder = nullptr;
  QListWidget* lst_gecomb = nullptr;
  QLineEdit* edt_gecomb = nullptr;
  QRadioButton* rbt_gecomb = nullptr;
  QRadioButton* rbt_keren = nullptr;
  QPushButton* but_gecomboke = nullptr;     // "Wijziging oke (blokken)"
  QPushButton* but_gecombnieuw = nullptr;   // "Nieuw record (blokken)"
  QPushButton* but_gecombdel = nullptr;     // "Verwijder record (blokken)"
  QListWidget* chk_geenvertrek = nullptr;
  QCheckBox* chk_welvertrekdvhe = nullptr;
  // ---- "Info", "Waar"
  QWidget* tab_info = nullptr;
  QPlainTextEdit* mem_info = nullptr;
  QWidget* tab_waar = nullptr;
  QCheckBox* chk_toongekoppeld = nullptr;
  QListWidget* lst_loko = nullptr;
  QListWidget* chk_loko = nullptr;
  QListWidget* lst_type = nullptr;
  // ---- Popup menus
  QMenu* pop_uitgesloten = nullptr;     // Alle geselecteerde items naar "Toegang bij bestemming"
  QMenu* pop_bestemming = nullptr;      // Alle geselecteerde items naar "Uitgesloten"
  QMenu* pop_paren = nullptr;           // the pair lists
  QAction* mi_gelijkook = nullptr;      // "Alle gelijke naar blokken OOK selecteren"
  QAction* mi_gelijkniet = nullptr;     // "Alle gelijke naar blokken NIET selecteren"
  QMenu* pop_waar = nullptr;            // the locomotives of page "Waar"
  QAction* mi_activeer = nullptr;       // "Activeer dienstregeling bij locomotief"
  QAction* mi_deactiveer = nullptr;     // "Deactiveer dienstregeling bij locomotief"

  u_varfil::TFileDrgl* Route() const { return static_cast<u_varfil::TFileDrgl*>(HuidigRecord); }
  char GekozenSoort() const;

  // ---- Hooks
  void InitGegevens() override;
  void* InsertRecord(uint8_t Soort) override;
  void ActieToonWindow() override;
  void ActieVerbergWindow() override;
  void NaZetLijst() override { lijstenOud_ = true; }
  void ToonGegevens() override;
  void ZetInvoerVelden() override;
  void ZetFocus() override;
  void VerwerkRecord() override;
  void VerwijderRecord() override;
  bool MagVerwijderen() override;

  // ---- Handlers and operations
  void BouwLijsten();
  void ToonWaar();
  void but_gecombokeClick();
  void but_gecombnieuwClick();
  void but_gecombdelClick();
  void lst_gecombClick();
  void but_verwijderClick();
  // A block dropped from the diagram: ticked in a block list, or appended to
  // the ban edit box.
  void BlokGevallen(QWidget* Doel, int32_t BlokId);
  // A block dragged across the neighbouring block Gekruist onto a pair list
  // ticks the pair from Gekruist to the block; onto a triple list every
  // triple from the block to Gekruist. A drag that crossed no block does nothing.
  void BlokPaarGevallen(QWidget* Doel, int32_t BlokId, int32_t GekruistId);
  // A turnout dropped on "&Uitgesloten wissels": added at its place by
  // number; one that is there already is selected and reported.
  void WisselGevallen(int Nummer);
  // A drag from the diagram over (Neerzetten: dropped on) one of the drop
  // targets: whether that target takes it.
  bool Sleep(QWidget* Doel, const u_sleep::TSleep& Wat, bool Neerzetten);
  // The lists that take drops (their viewports receive the events).
  std::vector<QListWidget*> SleepLijsten() const;
  // The block the dragged block last passed over on the diagram (its
  // DragDoel); 0 when it crossed none or that block has left the model.
  int32_t GekruistBlok(int32_t BlokId) const;
  // Moves every ticked item of one block list to the other.
  void VerplaatsVinkjes(QListWidget* Van, QListWidget* Naar);
  // Ticks (or unticks) every pair with the to-block of the selected pair.
  void ZetGelijkeNaar(QListWidget* Lijst, bool Aan);
  // Every triple with the clicked one's from- and to-block takes its tick.
  void DrieDubbelklik(QListWidget* Lijst, QListWidgetItem* Item);
  // The popup items of page "Waar" for the selected locomotive.
  void ZetWaarMenu();
  // Adds the route to (or removes it from) a locomotive: its run record when
  // active, else its database record.
  void ActiveerBijLok(int32_t LokId, bool Activeer);
  // The postponed refresh of the locomotives waits for the window to hide.
  bool LokkenUitgesteld() const { return lokkenUitgesteld_; }
  // A ban line passes (messages shown unless Stil).
  bool ControleerRegel(const std::string& Regel, bool Stil);

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool Bewerken() const;
  TBlokNummers Nummers() const;
  void ZetBlokVinkjes(QListWidget* Lijst, const std::string& Ids);
  std::string BlokVinkjes(const QListWidget* Lijst) const;
  void ZetSleutelVinkjes(QListWidget* Lijst, const std::string& Sleutels);
  std::string SleutelVinkjes(const QListWidget* Lijst) const;
  void ZetGecombRegels(const std::vector<std::string>& Regels, int Kies);
  std::vector<std::string> GecombRegels() const;
  void ZetRegels();
  void VernieuwLokken(bool BijVerbergen = false);
  bool LokHeeftRoute(int32_t LokId) const;
  bool IsPaarLijst(const QObject* o) const;  // a pair or triple list
  u_f_mdi::Tf_mdi* mdi_;
  bool lokkenTraag_ = false;          // the warning was shown: refreshes wait
  bool lokkenUitgesteld_ = false;     // a refresh is waiting
  QButtonGroup* soortGroep_ = nullptr;
  bool lijstenOud_ = true;
  bool tonen_ = false;
  std::vector<int32_t> blokIds_;     // block check lists: row -> block id
  std::vector<int> blokNrs_;
  std::string gecombGeladen_;         // kind letter and box text as last loaded or saved
};

}  // namespace u_f_drgl
