#pragma once
// The base of every table-maintenance window: a record list on the left, a
// page control with the record's fields on the right, six tool buttons
// under the list and the edit menu "&Bewerken". It keeps the edit state
// (browse, edit, new, copy, delete, commit, cancel) with its questions,
// enables controls, menu items and buttons per state and calls the
// operations a table window supplies (make, show, check, store and delete a
// record) in a fixed order. A table window stores its records through the
// database layer in its overrides and then calls the inherited operation.
//
// Controls: a derived window adds its pages to PageControl1 and marks its
// edit controls with the property "Tag" 1 (enabled while editing) or 2
// (shows data, never editable).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "u_f_child.h"
#include "u_varfil_tabel.h"

class QLabel;
class QListWidget;
class QMenu;
class QTabWidget;
class QToolButton;

namespace u_f_childini {

// The field-value provider of the database layer, as the exports read it:
// with Record nil the caption of field Sleutel of table Tabel, else the
// record's value as text (Context as the window gives it). False when the
// key is unknown, or the value is not set.
using TVeldLezer = std::function<bool(const std::string& Tabel, const std::string& Sleutel, const void* Record,
                                      const std::string& Context, std::string& Tekst)>;
void ZetVeldLezer(TVeldLezer Lezer);

// The record list a window keeps: one line per record, the record attached.
class TRecordLijst {
 public:
  virtual ~TRecordLijst() = default;
  virtual int Count() const = 0;
  virtual std::string Tekst(int i) const = 0;
  virtual void* Record(int i) const = 0;
  // The number of a record (its first field).
  virtual int32_t Nummer(const void* Record) const = 0;
  // Where the record stands now; -1 when it is not in the list.
  virtual int IndexOf(const void* Record) const = 0;
};

// A database table list as a record list (not owned).
template <class R>
class TTabelLijst : public TRecordLijst {
 public:
  explicit TTabelLijst(const u_varfil::TLijst<R>* Lijst) : lijst_(Lijst) {}
  int Count() const override { return lijst_->Count(); }
  std::string Tekst(int i) const override { return lijst_->Strings(i); }
  void* Record(int i) const override { return lijst_->Records(i); }
  int32_t Nummer(const void* r) const override { return static_cast<const R*>(r)->id; }
  int IndexOf(const void* r) const override { return lijst_->IndexOf(static_cast<const R*>(r)); }

 private:
  const u_varfil::TLijst<R>* lijst_;
};

// The edit states; 3, 4, 6 and 7 are requests that never remain.
enum : uint8_t {
  kStatusGeen = 0,
  kStatusWijzigen = 1,
  kStatusNieuw = 2,
  kStatusKopie = 3,
  kStatusVerwijderen = 4,
  kStatusBladeren = 5,
  kStatusVerwerken = 6,
  kStatusAnnuleren = 7,
};

class Tf_childini : public u_f_child::Tf_child {
 public:
  explicit Tf_childini(QMdiArea* Area = nullptr);
  ~Tf_childini() override;

  // The edit pane's least width (289 unless a window sets more); it grows
  // further to what the controls of its pages need.
  void ZetPaneelBreedte(int Breedte);

  // ---- Controls ----
  QTabWidget* PageControl1 = nullptr;
  QWidget* tab_algemeen = nullptr;      // "Stamgegevens"
  QWidget* Panel1 = nullptr;
  QLabel* HeaderControl1 = nullptr;     // the list's header, "Omschrijving"
  QListWidget* lst_records = nullptr;
  QWidget* pan_child2 = nullptr;        // the strip of tool buttons
  QToolButton* tbb_edit = nullptr;
  QToolButton* tbb_oke = nullptr;
  QToolButton* tbb_noke = nullptr;
  QToolButton* tbb_kopie = nullptr;
  QToolButton* tbb_new = nullptr;
  QToolButton* tbb_del = nullptr;
  QMenu* m_edit = nullptr;              // "&Bewerken", merged into the main menu bar
  QAction* me_edit = nullptr;
  QAction* me_noke = nullptr;
  QAction* me_oke = nullptr;
  QAction* me_kopie = nullptr;
  QAction* me_new = nullptr;
  QAction* me_del = nullptr;

  // ---- State ----
  bool Gereed = false;                  // the record list was given; closing refused before
  bool MagAnnuleren = false;            // the unsaved-changes question offers Cancel
  bool IsKopie = false;                 // the record entered was copied
  bool Geannuleerd = false;             // the last state request was cancel
  uint8_t Status = kStatusGeen;
  bool Getoond = false;                 // shown, not hidden
  bool HerbouwBijSluiten = false;       // changes make the layout overview out of date
  std::string ExportKolommen;           // chosen export columns
  std::string VeldGroepen;              // set by the window: field groups of the export
  std::string TabelCode;                // set by the window: the table's code; export only with it
  std::string VeldLijst;                // set by the window: the exportable fields
  int ExportPositie = 0;
  bool ToevoegenToegestaan = true;
  bool VerwijderenToegestaan = false;
  bool NieuwAlsNietGevonden = false;
  std::unique_ptr<TRecordLijst> Records;
  int BasisHelpContext = 0;
  int HelpContext = 0;                  // the window's help context (per page)
  int KopieVanNummer = -1;              // while a copy is first shown: the number copied from
  std::string TabelNaam;                // the noun of the messages
  bool TabelGewijzigd = false;
  void* HuidigRecord = nullptr;
  bool VrijgevenBijSluiten = true;      // freed when closed (else hidden)
  std::string RegelTekst;               // set by the window's VerwerkRecord: the new list line
  bool AantalInKop = true;
  bool VanNetwerk = false;

  // ---- Operations ----
  void ZetLijst(std::unique_ptr<TRecordLijst> Lijst);
  template <class R>
  void ZetLijst(const u_varfil::TLijst<R>* Lijst) {
    ZetLijst(Lijst ? std::make_unique<TTabelLijst<R>>(Lijst) : nullptr);
  }
  void ToonWindow(bool Tonen);
  void ZoekRecord(int32_t Nummer);
  void ZetStatus(uint8_t Nieuw);
  void ToonFout(const std::string& Melding, QWidget* Control);
  int32_t GeefIdInBewerking() const;
  void ZetToevoegenToegestaan(bool Aan);
  void ZetHerbouwBijSluiten() { HerbouwBijSluiten = true; }
  void WisHerbouwBijSluiten() { HerbouwBijSluiten = false; }
  void VerbiedAnnuleren() { MagAnnuleren = false; }
  void Vernieuw();
  // A check-list box in the menu-text colour while a record is edited or new
  // and the box takes part (its "Tag" property 1), else greyed as an inactive
  // caption; nothing stays selected.
  void KleurCheckListbox(QListWidget* Box);
  bool MagVerwijderenNetwerk();
  bool MagWijzigenNetwerk(const std::string& Oud, const std::string& Nieuw, const std::string& Veld);
  bool HeeftExport() const { return !TabelCode.empty(); }
  // The unsaved-changes question when the window goes.
  void SluitControle(u_f_child::TSluitActie& Actie);
  // The number of the record attached to a line (0 when none).
  int32_t RecordNummer(const void* Record) const;
  // ---- The export of the records to a spreadsheet or HTML ----
  std::string ExportContext;            // passed to the field-value provider
  // The columns are chosen, then every record (or the current one) goes to
  // a spreadsheet file or a web page in Map (the export folder), which the
  // desktop then opens. Throws std::runtime_error when the file cannot be
  // written; the folder as given.
  void ExporteerExcel(const std::string& Map);
  void ExporteerHtml(const std::string& Map, bool AlleenHuidig);
  // The chosen columns (pairs of key and format joined by ","); empty when
  // the choice was cancelled or nothing was chosen. The choice is kept in
  // "afdruk" under the window's name.
  std::string KiesExportVelden();
  // Writes ExportKolommen; returns the file written.
  std::string Exporteer(const std::string& Map, bool Html, bool AlleenHuidig);
  // The two-list dialog: Links the captions on offer, Rechts the chosen ones
  // in order; false when cancelled. A test answers here.
  virtual bool KiesKolommen(std::vector<std::string>& Links, std::vector<std::string>& Rechts);
  // Opens a written file with the desktop (a test records it).
  virtual void OpenExport(const std::string& Bestand, bool Html);

  // ---- Hooks of the table windows, with the base behaviour ----
  virtual void RecordGewijzigd();
  virtual void NaZetLijst() {}
  virtual void InitGegevens() {}
  virtual void ZetInvoerVelden();
  virtual int GeefAantalRecords();
  virtual void* GeefVolgendExportRecord();
  virtual void* InsertRecord(uint8_t /*Soort*/) { return nullptr; }
  virtual bool IsRecordJuist(int /*Index*/) { return true; }
  virtual bool MagVerwijderen() { return true; }
  virtual bool MagWijzigen() { return true; }
  virtual void ZetFocus();
  virtual void StartExport() { ExportPositie = 0; }
  virtual void VoorVullenLijst() {}
  virtual void ToonGegevens() {}
  // A window checks its fields first; on a fault it reports it (ToonFout)
  // and returns without calling this: the commit is aborted.
  virtual void VerwerkRecord();
  virtual void VerwijderRecord();
  virtual void NaZoekRecord() {}
  virtual void ActieToonWindow();
  virtual void ActieVerbergWindow();
  virtual bool IsWijzigenMogelijk();

  // ---- Handlers ----
  void lst_recordsClick();
  void lst_recordsDblClick();
  void MenuOHStatusClick(QObject* Sender);
  void PageControl1Change();
  void pan_child2Resize();
  void VulLijst();
  void ZetMenus();
  void ZetEersteFocus();
  // Puts the record count in front of the header text (or takes it away).
  void VernieuwKop();

 protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(u_f_child::TSluitActie& Actie) override;
  void FormDestroy() override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  // The base enabling: Tag 1 enabled while editing, Tag 2 never.
  void ZetInvoerVeldenOpTag();
  // The colours of the lines (invalid records white on red with "markinactief").
  void KleurRegels();
  int GeselecteerdeRegel() const;

  bool verwerkt_ = false;  // the base VerwerkRecord ran (the commit was not aborted)
};

}  // namespace u_f_childini
