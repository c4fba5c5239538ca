/*
 * Writes a one-sheet spreadsheet through libxlsxwriter. The constructor makes the book, its sheet
 * and four cell formats; SchrijfCel fills cells and remembers the longest line per column; Sluit
 * turns those lengths into column widths and writes the file. Cells must be written before Sluit,
 * because closing frees the book with its sheet and formats.
 */
#include "u_xlsx.h"

#include <xlsxwriter.h>

#include <QString>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "U_exporthtml.h"
#include "ansi.h"
#include "mappen.h"

namespace u_xlsx {

namespace {

// A wide column wraps at about 400 pixels: some 57 characters.
constexpr double kBreedMax = 57.0;
constexpr double kMax = 100.0;

// The library expects UTF-8 for names and cell texts alike.
std::string Utf8(const std::string& Tekst) { return platform::NaarQString(Tekst).toUtf8().toStdString(); }

}  // namespace

TWerkmap::TWerkmap(const std::string& Bestand, const std::string& BladNaam) : bestand_(Bestand) {
  boek_ = workbook_new(Utf8(Bestand).c_str());
  if (!boek_) throw std::runtime_error("Het bestand " + Bestand + " kan niet worden aangemaakt");
  blad_ = workbook_add_worksheet(boek_, Utf8(BladNaam).c_str());
  kop_ = workbook_add_format(boek_);
  gewoon_ = workbook_add_format(boek_);
  rechts_ = workbook_add_format(boek_);
  breed_ = workbook_add_format(boek_);
  format_set_bold(kop_);
  format_set_align(rechts_, LXW_ALIGN_RIGHT);
  format_set_text_wrap(breed_);
  for (lxw_format* f : {kop_, gewoon_, rechts_, breed_}) format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
}

TWerkmap::~TWerkmap() {
  // A book that was never closed leaves no file behind.
  if (boek_) {
    // Closing is what frees the book, but it also writes the file, so the file is removed
    // afterwards.
    workbook_close(boek_);
    std::remove(bestand_.c_str());
  }
}

void TWerkmap::SchrijfCel(int Rij, int Kolom, const std::string& Tekst, TCel Soort) {
  if (!blad_) return;
  lxw_format* f = Soort == TCel::Kop ? kop_ : Soort == TCel::Rechts ? rechts_ : Soort == TCel::Breed ? breed_ : gewoon_;
  worksheet_write_string(blad_, static_cast<lxw_row_t>(Rij), static_cast<lxw_col_t>(Kolom), Utf8(Tekst).c_str(), f);
  double lang = 0;
  // Measures the longest line, not the whole text: "ab\nabcd" has lines of 2 and 4, so the column
  // needs 4 + 1 = 5. Counting the text before its conversion to UTF-8 keeps one byte per
  // character.
  for (size_t begin = 0; begin <= Tekst.size();) {
    size_t eind = Tekst.find('\n', begin);
    if (eind == std::string::npos) eind = Tekst.size();
    lang = std::max(lang, static_cast<double>(eind - begin));
    begin = eind + 1;
  }
  if (Soort == TCel::Breed) breedKolom_[Kolom] = true;
  breedte_[Kolom] = std::max(breedte_[Kolom], lang + 1);
}

void TWerkmap::Sluit() {
  if (!boek_) return;
  for (const auto& [kolom, breedte] : breedte_) {
    // One Breed cell is enough to hold its whole column to the lower limit.
    const double max = breedKolom_[kolom] ? kBreedMax : kMax;
    worksheet_set_column(blad_, static_cast<lxw_col_t>(kolom), static_cast<lxw_col_t>(kolom), std::min(breedte, max),
                         nullptr);
  }
  lxw_workbook* boek = boek_;
  // Cleared before closing, since workbook_close frees the book even when it fails; the destructor
  // and a second Sluit then leave it alone.
  boek_ = nullptr;
  const lxw_error fout = workbook_close(boek);
  if (fout != LXW_NO_ERROR)
    throw std::runtime_error("Het bestand " + bestand_ + " kan niet worden geschreven: " + lxw_strerror(fout));
}

// Takes the first free number from 1 up, so a gap left by a deleted file is filled again. The file
// itself is not made here.
std::string VrijeNaam(const std::string& Map, const std::string& Basis) {
  const std::string map = platform::MetSlash(Map);
  std::string nr, naam;
  for (int n = 1; n <= 9999; ++n) {
    U_exporthtml::GeefVolgnummer(n, 4, nr);
    naam = map + Basis + "_" + nr + ".xlsx";
    if (!platform::BestaatBestand(naam)) break;
  }
  return naam;
}

}  // namespace u_xlsx
