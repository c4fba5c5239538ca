#pragma once
// The window "Communicatie digitaal systeem (specifiek)": every line the
// command-station component reports through OnCommLogging (received, sent,
// errors, messages), filtered, with an optional time and line number, the
// data as text, decimal or hexadecimal codes, in a list of limited length and
// in a log file per database. Settings: section "Ecos" of the per-database
// settings file. The window hooks itself into the component when it is made
// and unhooks when it goes.
#include <QDateTime>
#include <cstdint>
#include <memory>
#include <string>

#include "ToviComm.h"
#include "u_f_child.h"

class QCheckBox;
class QComboBox;
class QFile;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace u_f_ecos {

// The items of the time format.
enum TEcosTijd : int { etGeen = 0, etKlok = 1, etVerstreken = 2, etMilliseconde = 3 };
// The items of the presentation.
enum TEcosVertaal : int { evAscii = 0, evDecimaal = 1, evHex = 2 };

// The data of a received or sent line as the presentation shows it.
std::string VertaalEcosData(const std::string& Tekst, int Vertaal);
// The name of a log file: folder + database + "_spec_" + "yyyymmdd_hhmmss",
// with "_<Volgnummer>" behind it from 2 on, + ".txt".
std::string EcosLogNaam(const std::string& Map, const std::string& Database, const QDateTime& Moment, int Volgnummer);

class Tf_ecos : public u_f_child::Tf_child {
 public:
  // Com: the command station's component (nil: nothing to hook).
  Tf_ecos(QMdiArea* Area, ToviComm::TToviCom* Com);
  ~Tf_ecos() override;

  // The component's line; also the marker (kind 3) and the CTS watch (kind 2).
  void VerwerkRegel(ToviComm::TComLog Soort, const std::string& Tekst);
  // Queues the file error: the system's text, or else Tekst.
  void MeldLogFout(const std::string& Tekst);

  // ---- Handlers ----
  void but_clearClick();
  void chk_LogClick();
  void det_indirAfterDialog(const std::string& Map);
  void edt_filterExit();
  void but_markeerClick();
  void pag_tabsChange(int Index);

  // ---- Controls ----
  QCheckBox* chk_tooncom = nullptr;
  QSpinBox* spn_maxlines = nullptr;
  QPushButton* but_clear = nullptr;
  QListWidget* lst_melding = nullptr;
  QPushButton* but_markeer = nullptr;
  QTabWidget* pag_tabs = nullptr;
  QCheckBox* chk_log = nullptr;
  QLineEdit* det_indir = nullptr;
  QLineEdit* edt_filter = nullptr;
  QComboBox* cmb_tijdtype = nullptr;
  QCheckBox* chk_rglteller = nullptr;
  QRadioButton* rbt_ontvang = nullptr;
  QRadioButton* rbt_gezonden = nullptr;
  QRadioButton* rbt_alles = nullptr;
  QComboBox* cmb_vertaal = nullptr;

  int RegelTeller() const { return regelTeller_; }
  bool BestandOpen() const;
  const std::string& BestandsNaam() const { return bestandsNaam_; }
  // The component the window is hooked into (nil once it went).
  ToviComm::TToviCom* Component() const;
  int BasisHelpContext = 0;

  void LeesInstellingen();
  void SchrijfInstellingen();

 protected:
  void FormShow() override;
  void FormClose(u_f_child::TSluitActie& Actie) override;
  void FormDestroy() override;

 private:
  void MaakBesturing();
  bool OpenBestand();
  void SluitBestand();
  void BestandsFout(const std::string& Tekst);

  ToviComm::TToviCom* com_ = nullptr;
  bool comVanHoofdvenster_ = false;  // the main window's component: it may go first
  bool ingelezen_ = false;
  int regelTeller_ = 0;
  int64_t vorigeTick_ = 0;
  std::unique_ptr<QFile> bestand_;
  std::string bestandsNaam_;
};

}  // namespace u_f_ecos
