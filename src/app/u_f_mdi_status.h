#pragma once
// The status bar of the main window: a panel's text, kept as a string that
// code and tests read, and shown in the panel's label while it has one.
#include <QPixmap>
#include <ostream>
#include <string>

class QLabel;

namespace u_f_nstp { class Tf_nstp; }

namespace u_f_mdi {

// One panel of the status bar. It reads and compares like a string; every
// change of the text also reaches the label that shows it.
class TStatusPaneel {
 public:
  TStatusPaneel() = default;
  TStatusPaneel(const TStatusPaneel&) = delete;
  TStatusPaneel& operator=(const TStatusPaneel&) = delete;

  TStatusPaneel& operator=(const std::string& Tekst);
  TStatusPaneel& operator=(const char* Tekst) { return *this = std::string(Tekst ? Tekst : ""); }
  TStatusPaneel& operator+=(const std::string& Tekst) { return *this = tekst_ + Tekst; }
  void clear() { *this = std::string(); }
  bool empty() const { return tekst_.empty(); }
  size_t size() const { return tekst_.size(); }
  const char* c_str() const { return tekst_.c_str(); }
  size_t find(const std::string& Deel, size_t Vanaf = 0) const { return tekst_.find(Deel, Vanaf); }
  const std::string& Tekst() const { return tekst_; }
  operator const std::string&() const { return tekst_; }

  bool operator==(const std::string& Ander) const { return tekst_ == Ander; }
  bool operator==(const char* Ander) const { return tekst_ == (Ander ? Ander : ""); }
  friend std::string operator+(const TStatusPaneel& Links, const std::string& Rechts) { return Links.tekst_ + Rechts; }
  friend std::ostream& operator<<(std::ostream& Uit, const TStatusPaneel& Paneel) {
    return Uit << '"' << Paneel.tekst_ << '"';
  }

  // The label that shows the text (nil: none); it takes the current text.
  void ZetLabel(QLabel* Label);
  QLabel* Label() const { return label_; }

 private:
  void Toon();
  std::string tekst_;
  QLabel* label_ = nullptr;
};

}  // namespace u_f_mdi
