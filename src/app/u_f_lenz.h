#pragma once
// The window "Communicatie Lenz (specifiek)": the XpressNet traffic texts of
// the command-station component, with fourteen kinds of text to choose, a
// log file, and in test mode the replay of the received bytes of such a log
// file into the component, one line per click. Settings: section "Lenz" of
// the per-database settings file.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ToviComm.h"
#include "u_f_child.h"

class QCheckBox;
class QFile;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace u_f_lenz {

// A kind of text: its check box caption, settings key, default and bit.
struct TLenzTekstSoort {
  const char* Tekst;
  const char* Sleutel;
  bool Standaard;
  uint16_t Bit;
};
extern const std::array<TLenzTekstSoort, 14> kLenzTekstSoorten;

// The bytes of a replay line's items ("97 1 96"); false when an item is not
// a number in 0..255 (Fout tells which).
bool LenzLeesBytes(const std::string& Items, std::string& Bytes, std::string& Fout);

class Tf_lenz : public u_f_child::Tf_child {
 public:
  Tf_lenz(QMdiArea* Area, ToviComm::TToviCom* Com);
  ~Tf_lenz() override;

  // The component's text.
  void VerwerkTekst(const std::string& Tekst);
  // Applies the fourteen check boxes to the component's text filter.
  void WatTeChecken();

  // ---- Handlers ----
  void but_clearClick();
  void chk_LogClick();
  void rbt_loginlezenClick();
  void but_leesinputClick();
  bool FormCloseQuery() { return true; }
  // The help context follows the page (base + 100 x the page index).
  void pag_tabsChange(int Index);
  int BasisHelpContext = 0;

  // ---- Controls ----
  QTabWidget* pag_tabs = nullptr;
  QPlainTextEdit* mem_melding = nullptr;
  QPushButton* but_clear = nullptr;
  QCheckBox* chk_tooncom = nullptr;
  QCheckBox* chk_tijd = nullptr;
  std::array<QCheckBox*, 14> chk_soorten{};
  QCheckBox* chk_Log = nullptr;
  QLineEdit* edt_logfile = nullptr;
  QRadioButton* rbt_logaanmaken = nullptr;
  QRadioButton* rbt_loginlezen = nullptr;
  QPushButton* but_leesinput = nullptr;
  QLabel* lbl_logfile = nullptr;

  bool LogOpen() const;
  bool InvoerOpen() const;
  ToviComm::TToviCom* Component() const;

  void LeesInstellingen();
  void SchrijfInstellingen();

 protected:
  void FormShow() override;
  void FormClose(u_f_child::TSluitActie& Actie) override;
  void FormDestroy() override;

 private:
  void MaakBesturing();
  void SchrijfLogRegel(const std::string& Regel);
  void LogFout(const std::string& Tekst);
  void SluitLog();
  void SluitInvoer();

  ToviComm::TToviCom* com_ = nullptr;
  bool comVanHoofdvenster_ = false;
  bool ingelezen_ = false;
  std::unique_ptr<QFile> log_;
  std::unique_ptr<QFile> invoer_;
};

}  // namespace u_f_lenz
