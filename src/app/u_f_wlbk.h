#pragma once
// The log book ("Logboek"): one free text per switchable layout object
// (turnout, signal, switch, uncoupler, turntable) and one general text. The
// table WLBK keeps the entries by the object's number (0: the general one);
// each entry's text is a file of its own.
#include <functional>
#include <string>
#include <vector>

#include "u_f_childini.h"

class QLineEdit;
class QPlainTextEdit;

namespace Wissels {
class TWisselBasis;
}
namespace u_varfil {
struct TFileWlbk;
}

namespace u_f_wlbk {

// The number and kind letter ("w", "s", "c", "o", "d") of a layout object;
// false for an object of another class.
bool ObjectSleutel(const ::Wissels::TWisselBasis* Object, int32_t& Nummer, std::string& Soort);

class Tf_wlbk : public u_f_childini::Tf_childini {
 public:
  explicit Tf_wlbk(QMdiArea* Area = nullptr);
  ~Tf_wlbk() override;

  QLineEdit* edt_nummer = nullptr;      // "Nummer object"
  QLineEdit* edt_functiesrt = nullptr;  // "Functiedecoder"
  QPlainTextEdit* mem_info = nullptr;

  // The text as it was when editing began (network mode).
  std::vector<std::string> VorigeTekst;
  // The object the main window opens the log book for (during that call).
  ::Wissels::TWisselBasis* Object = nullptr;
  // The two-line description of an entry ("Algemeen" for 0); the main
  // window's lookup of the object (Tf_mdi.ZoekObject) stands behind it.
  std::function<std::string(int32_t)> ObjectTekst;
  std::string GeefObjectTekst(int32_t Nummer) const;

  // The code-66 message of the record shown (with the memo's text).
  std::string MaakBericht(const u_varfil::TFileWlbk& Record) const;
  // Every entry's message whose text is not empty, in list order.
  std::vector<std::string> AlleBerichten();
  // Sends the text to the server when it changed (or the window is hidden
  // and the text is not empty).
  void StuurNaarServer(const u_varfil::TFileWlbk& Record);

  // ---- Hooks of the table window ----
  void InitGegevens() override;
  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  void VerwijderRecord() override;
  void ZetFocus() override;
  void ActieVerbergWindow() override;
  void VoorVullenLijst() override;

 private:
  std::vector<std::string> MemoRegels() const;
};

}  // namespace u_f_wlbk
