/*
 * Holds the editable block graph: panels with their page positions, the arrows between them and
 * the texts attached to both. A connection A -> B is stored twice, as an arrow in A's Naars and as
 * an incoming entry in B's VanNaars, so adding or removing one has to touch both panels. Direction
 * entries refer to blocks by pointer and deadlock texts by id, and both must be cleaned when a
 * block goes. Connecting by mouse runs from mousePressEvent through StartVerbinden to dropEvent on
 * the other panel, which calls VerbindVan. Changes are reported to the shared editor, which also
 * holds the selection, the focus and the block list.
 */
#include "u_blkvar.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "ansi.h"
#include "berichten.h"
#include "u_f_blok.h"
#include "u_prcfil.h"

namespace u_blkvar {

namespace {

using platform::Splits;

constexpr int kStipMaat = 9;
// The largest position a widget can take on the canvas.
constexpr int64_t kMaxPositie = QWIDGETSIZE_MAX - 64;

// The whole trimmed text must be a number that fits 64 bits. Go by the result and not by Uit:
// "12x" returns false but has already written 12.
bool LeesPlaatsGetal(std::string_view t, int64_t& Uit) {
  std::string s = platform::Trim(t);
  if (s.empty()) return false;
  const char* b = s.data();
  // std::from_chars does not accept a leading plus sign.
  if (*b == '+') ++b;
  auto [p, ec] = std::from_chars(b, s.data() + s.size(), Uit);
  return ec == std::errc() && p == s.data() + s.size();
}

std::string VoegItems(const std::vector<std::string>& Items, const char* Sep) {
  std::string uit;
  for (size_t i = 0; i < Items.size(); ++i) {
    if (i) uit += Sep;
    uit += Items[i];
  }
  return uit;
}

// Stored positions are 64 bits wide and may be negative or very large; the clamp applies to the
// widget and leaves the stored value alone.
int KlemPositie(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, kMaxPositie)); }

QPixmap MaakStip(bool Aan) {
  QPixmap pm(kStipMaat, kStipMaat);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::black);
  p.setBrush(Aan ? QColor(Qt::red) : QColor(Qt::darkGray));
  p.drawEllipse(1, 1, kStipMaat - 2, kStipMaat - 2);
  return pm;
}

// The mime type of a panel being dragged to connect it.
const char* const kSleepSoort = "application/x-zorvalen-blokpaneel";

}  // namespace

std::string ZonderScheiders(std::string Tekst) {
  for (char& c : Tekst)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return Tekst;
}

// Worked example: leaving 5 out of "3,5|2~5,7" first gives "3", then the ids "7" with the count
// lowered from 2 to 1, so the result is "3|1~7". A text that does not name D comes back unchanged.
std::string DeadlockZonder(const std::string& Tekst, int32_t D) {
  const std::string id = std::to_string(D);
  bool weg = false;
  // Sets weg when the id is found. Empty items are dropped as well, but they do not set weg and so
  // do not cause a rewrite by themselves.
  auto filter = [&](const std::string& Lijst) {
    std::vector<std::string> blijft;
    for (const std::string& s : Splits(Lijst, ','))
      if (s.empty()) continue;
      else if (platform::Trim(s) == id) weg = true;
      else blijft.push_back(s);
    return blijft;
  };
  size_t streep = Tekst.find('|');
  std::vector<std::string> voor = filter(Tekst.substr(0, streep));
  if (streep == std::string::npos) return weg ? VoegItems(voor, ",") : Tekst;
  std::string na = Tekst.substr(streep + 1);
  size_t tilde = na.find('~');
  std::string nieuwNa = na;
  if (tilde != std::string::npos) {
    // The flag is set aside so that the second part is rebuilt only when the id stood in that
    // part; the two findings are joined again below.
    bool wegVoor = weg;
    weg = false;
    std::vector<std::string> ids = filter(na.substr(tilde + 1));
    if (weg) {
      if (ids.empty()) {
        nieuwNa.clear();
      } else {
        // At least n of the ids left must be free: n cannot be more than there are.
        int64_t n = 1;
        // A count that cannot be read, or is below 1, counts as 1. The reset is needed because a
        // failed read may have changed n.
        if (!LeesPlaatsGetal(na.substr(0, tilde), n) || n < 1) n = 1;
        n = std::min<int64_t>(n, static_cast<int64_t>(ids.size()));
        nieuwNa = std::to_string(n) + "~" + VoegItems(ids, ",");
      }
    }
    weg = weg || wegVoor;
  }
  if (!weg) return Tekst;
  return VoegItems(voor, ",") + "|" + nieuwNa;
}

// ---- TStip ----

TStip::TStip(TNaar* Naar, QWidget* Ouder) : QLabel(Ouder), Naar(Naar) {
  setFixedSize(kStipMaat, kStipMaat);
  setPixmap(MaakStip(false));
  setObjectName("stip");
}

void TStip::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && Naar && Naar->Blok) Naar->Blok->Editor->SelecteerItem(nullptr, Naar);
  // Accepted for every button, so that the press does not travel on to the canvas under the
  // marker.
  e->accept();
}

void TStip::contextMenuEvent(QContextMenuEvent* e) {
  if (Naar && Naar->Blok) Naar->Blok->Editor->ToonNaarMenu(Naar, e->globalPos());
  e->accept();
}

// ---- TNaar ----

TNaar::TNaar(TBlokOH* Blok, TBlokOH* Naar) : Blok(Blok), Naar(Naar) {
  Stip = new TStip(this, Blok->Editor->Canvas);
  Stip->hide();
}

TNaar::~TNaar() { delete Stip; }

// Changes the state and the marker at once; the line itself gets the new colour the next time
// TekenNaars runs.
void TNaar::Selecteer() {
  geselecteerd_ = true;
  Kleur = Qt::white;
  if (Stip) Stip->setPixmap(MaakStip(true));
}

void TNaar::Deselecteer() {
  geselecteerd_ = false;
  Kleur = Qt::black;
  if (Stip) Stip->setPixmap(MaakStip(false));
}

void TNaar::Verwijder() {
  // Copies of the members, because erasing the arrow from its owner's list destroys this object;
  // after that only these locals may be used.
  TBlokOH* b = Blok;
  TBlokOH* c = Naar;
  u_f_blok::Tf_blok* editor = b->Editor;
  if (c) {
    // Skipped when c has an arrow back to b: the pair is then still connected in that direction.
    if (!c->GeefNaar(b)) {
      editor->ZetBlom(c->Id, b->Id, "B", false, false);
      editor->ZetBlom(c->Id, b->Id, "V", false, false);
    }
    // Without the arrow b -> c no train reaches c from b, so c loses its incoming entry for b and
    // its own arrows lose their direction entries from b.
    std::erase_if(c->VanNaars, [b](const TBlvnVanNaar& v) { return v.Van == b; });
    for (auto& n : c->Naars) std::erase_if(n->Richtingen, [b](const TRichting& r) { return r.Van == b; });
  }
  // Must come before the erase, or the editor would keep a pointer to a freed arrow.
  if (editor->GeselecteerdeNaar == this) editor->SelecteerItem(nullptr, nullptr);
  editor->MarkeerGewijzigd();
  auto it = std::find_if(b->Naars.begin(), b->Naars.end(), [this](const auto& p) { return p.get() == this; });
  if (it != b->Naars.end()) b->Naars.erase(it);  // frees this arrow
  editor->Herteken();
}

// ---- TBlokOH ----

TBlokOH::TBlokOH(u_f_blok::Tf_blok* Editor) : QLabel(Editor->Canvas), Editor(Editor) {
  setFixedSize(kBreedte, kHoogte);
  setAlignment(Qt::AlignCenter);
  setTextFormat(Qt::PlainText);
  QFont f("Arial Narrow");
  f.setBold(true);
  f.setPointSize(8);
  setFont(f);
  setLineWidth(1);
  setAutoFillBackground(true);
  // Taken before ZetGeselecteerd(false) below, which replaces the window colour in the palette; a
  // selected panel gets this colour back.
  eigenKleur_ = palette().color(QPalette::Window);
  setAcceptDrops(true);
  ZetGeselecteerd(false);
  // A new panel is on no page (HuidigePagina is 255) and stays hidden until it is shown on a page
  // where it has a placement.
  hide();
}

TBlokOH::~TBlokOH() { Naars.clear(); }

void TBlokOH::ZetNummer(uint16_t n) {
  Nummer = n;
  setText(QString::number(n));
}

void TBlokOH::ZetOmschrijving(const std::string& s) {
  Omschrijving = s;
  // A hint shows rich text when it looks like it: the description stays plain.
  setToolTip(s.empty() ? QString() : "<qt>" + platform::NaarQString(s).toHtmlEscaped() + "</qt>");
}

void TBlokOH::ZetGeselecteerd(bool Aan) {
  geselecteerd_ = Aan;
  QPalette pal = palette();
  if (Aan) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    pal.setColor(QPalette::Window, eigenKleur_);
  } else {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pal.setColor(QPalette::Window, QPalette().color(QPalette::ToolTipBase));
  }
  setPalette(pal);
}

// ---- Pages and placement ----

void TBlokOH::LeesPlaatsingen(const std::string& Tekst) {
  // Replaces all placements. "0,10,20,300,5,5,1,7" leaves one, page 0 at (10, 20): page 300 is out
  // of range and the last group is incomplete. When a page occurs twice, the later position wins.
  Plaatsingen.clear();
  std::vector<std::string> d = Splits(Tekst, ',');
  for (size_t i = 0; i + 3 <= d.size(); i += 3) {
    int64_t p = 0, x = 0, y = 0;
    // An unreadable number ends the reading; the placements read before it stay.
    if (!LeesPlaatsGetal(d[i], p) || !LeesPlaatsGetal(d[i + 1], x) || !LeesPlaatsGetal(d[i + 2], y)) break;
    // Page 255 is excluded because HuidigePagina uses that value for no page.
    if (p < 0 || p > 254) continue;
    ZetPlaatsing(static_cast<int>(p), x, y, false);
  }
}

std::string TBlokOH::GeefPlaatsingen() const {
  std::string uit;
  for (const TPlaatsing& p : Plaatsingen) {
    if (!uit.empty()) uit += ',';
    uit += std::to_string(p.Pagina) + "," + std::to_string(p.X) + "," + std::to_string(p.Y);
  }
  return uit;
}

// The pointer points into Plaatsingen and is no longer valid once a placement is added or removed.
const TPlaatsing* TBlokOH::GeefPlaatsing(int Pagina) const {
  for (const TPlaatsing& p : Plaatsingen)
    if (p.Pagina == Pagina) return &p;
  return nullptr;
}

// Keeps at most one placement per page. X and Y are ignored when removing. The widget follows only
// when the page is the one it is laid out for; otherwise just the stored data changes.
void TBlokOH::ZetPlaatsing(int Pagina, int64_t X, int64_t Y, bool Verwijder) {
  auto it = std::find_if(Plaatsingen.begin(), Plaatsingen.end(), [Pagina](const TPlaatsing& p) { return p.Pagina == Pagina; });
  if (Verwijder) {
    if (it == Plaatsingen.end()) return;
    Plaatsingen.erase(it);
    if (Pagina == HuidigePagina) {
      hide();
      Editor->Herteken();
    }
    return;
  }
  if (it != Plaatsingen.end()) {
    it->X = X;
    it->Y = Y;
  } else {
    Plaatsingen.push_back({Pagina, X, Y});
  }
  if (Pagina == HuidigePagina) {
    move(KlemPositie(X), KlemPositie(Y));
    show();
  }
}

void TBlokOH::ToonOpPagina(int Pagina) {
  // Nothing is done for the page already set, so code that changes what a page number means must
  // reset HuidigePagina first, as VerwijderPagina does.
  if (Pagina == HuidigePagina) return;
  HuidigePagina = static_cast<uint8_t>(std::clamp(Pagina, 0, 255));
  const TPlaatsing* p = GeefPlaatsing(Pagina);
  if (!p) {
    hide();
    return;
  }
  move(KlemPositie(p->X), KlemPositie(p->Y));
  show();
}

void TBlokOH::VerwijderPagina(int Pagina) {
  // The page numbers shift below, so the old current page means nothing any more; 255 makes the
  // next ToonOpPagina place the panel afresh. Removing page 1 leaves page 0 as it is and turns
  // page 2 into page 1.
  HuidigePagina = 255;
  std::erase_if(Plaatsingen, [Pagina](const TPlaatsing& p) { return p.Pagina == Pagina; });
  for (TPlaatsing& p : Plaatsingen)
    if (p.Pagina > Pagina) --p.Pagina;
}

// Shifts the stored positions on all pages; the widget itself does not move here.
void TBlokOH::Verschuif(int64_t Dx, int64_t Dy) {
  for (TPlaatsing& p : Plaatsingen) {
    p.X += Dx;
    p.Y += Dy;
  }
}

// Snaps to a raster of 5 pixels, starting from where the widget is and not from the stored
// position: x = 13 gives 2.6, rounded 3, so 15; x = 12 gives 10. The result is then stored for the
// current page.
void TBlokOH::OpRaster() {
  const int64_t nx = std::max<int64_t>(0, std::llround(x() * 0.2) * 5);
  const int64_t ny = std::max<int64_t>(0, std::llround(y() * 0.2) * 5);
  move(KlemPositie(nx), KlemPositie(ny));
  ZetPlaatsing(HuidigePagina, nx, ny, false);
}

int64_t TBlokOH::GeefX() const {
  const TPlaatsing* p = GeefPlaatsing(HuidigePagina);
  // Without a placement on the current page the first stored one counts, and without any placement
  // the widget's own position.
  if (!p && !Plaatsingen.empty()) p = &Plaatsingen.front();
  return p ? p->X : x();
}

int64_t TBlokOH::GeefY() const {
  const TPlaatsing* p = GeefPlaatsing(HuidigePagina);
  if (!p && !Plaatsingen.empty()) p = &Plaatsingen.front();
  return p ? p->Y : y();
}

// ---- Arrows and incoming entries ----

TNaar* TBlokOH::MaakNaar(TBlokOH* Naar) {
  // Returning the existing arrow keeps it to one arrow per destination, which GeefNaar relies on
  // by stopping at the first match.
  if (TNaar* n = GeefNaar(Naar)) return n;
  Naars.push_back(std::make_unique<TNaar>(this, Naar));
  return Naars.back().get();
}

TNaar* TBlokOH::GeefNaar(const TBlokOH* Naar) const {
  for (const auto& n : Naars)
    if (n->Naar == Naar) return n.get();
  return nullptr;
}

// The pointer points into VanNaars, so adding or removing an incoming entry makes it invalid.
TBlvnVanNaar* TBlokOH::GeefVanNaar(const TBlokOH* Van) {
  for (TBlvnVanNaar& v : VanNaars)
    if (v.Van == Van) return &v;
  return nullptr;
}

void TBlokOH::ZetVanNaar(TBlokOH* Van, std::string T, std::string L) {
  TBlvnVanNaar* v = GeefVanNaar(Van);
  if (!v) {
    VanNaars.push_back({Van, {}, {}});
    v = &VanNaars.back();
  }
  // The header: two letters before "@". An old one-letter header, or the one
  // the file reader repaired (its second character 255, or 255 raised by 64),
  // gets its second letter from the old stop-point selection.
  size_t apen = T.find('@');
  std::string kop = apen == std::string::npos ? std::string() : T.substr(0, apen);
  std::string items = apen == std::string::npos ? T : T.substr(apen + 1);
  // 255 + 64 = 319, which in one byte is 63, the code of "?".
  const bool hersteld = kop.size() >= 2 && (static_cast<unsigned char>(kop[1]) == 255 || kop[1] == '?');
  if (kop.size() < 2 || hersteld) {
    // Counted before the unknown detectors are taken out, so the letter refers to the list as it
    // was passed in.
    int aantal = items.empty() ? 0 : static_cast<int>(Splits(items, '|').size());
    int e = 1;
    // With three entries, choice 1 gives 2 and so "B", choice 2 gives 3 and so "C"; other choices
    // give "A". Letters stop at "Z".
    if (OudeStopKeuze == 1) e = std::max(1, aantal - 1);
    else if (OudeStopKeuze == 2) e = std::max(1, aantal);
    std::string nieuw(1, kop.empty() ? 'A' : kop[0]);
    nieuw += static_cast<char>(64 + std::min(e, 26));
    if (kop.size() > 2) nieuw += kop.substr(2);
    kop = nieuw;
  }
  // Entries of unknown detectors go; the editor reports them once.
  if (!items.empty()) {
    std::vector<std::string> blijft;
    for (const std::string& item : Splits(items, '|')) {
      if (item.empty()) continue;
      // Entries starting with "Rijden" are kept without a detector lookup; for the others the
      // detector is the part before "#".
      if (item.rfind("Rijden", 0) == 0 || Editor->IsBekendeMelder(item.substr(0, item.find('#'))))
        blijft.push_back(item);
      else
        Editor->FoutGevonden = true;
    }
    items = VoegItems(blijft, "|");
    // When no entry survives the header goes too, whereas a text that came in without entries
    // keeps its header and "@".
    T = blijft.empty() ? std::string() : kop + "@" + items;
  } else {
    T = kop + "@";
  }
  if (!L.empty()) {
    std::vector<std::string> blijft;
    for (const std::string& item : Splits(L, '|')) {
      if (Editor->IsBekendeMelder(item.substr(0, item.find(','))))
        blijft.push_back(item);
      else
        Editor->FoutGevonden = true;
    }
    L = VoegItems(blijft, "|");
  }
  // A header of five or more characters is cut to its two letters followed by two bytes of 255:
  // "ABCDE@x" becomes "AB", the two bytes and "@x".
  if (apen = T.find('@'); apen != std::string::npos && apen >= 5)
    T = T.substr(0, 2) + "\xFF\xFF" + T.substr(apen);
  v->Bezetmelders = T;
  v->Alternatieven = L;
}

// Needs an existing arrow to Naar. A second entry for the same Van is ignored, so new values take
// effect only after the old entry has been cleared.
void TBlokOH::VoegRichtingToe(TBlokOH* Naar, TBlokOH* Van, bool Keer, uint8_t Keuze, uint8_t Waarde) {
  TNaar* n = GeefNaar(Naar);
  if (!n) return;
  for (const TRichting& r : n->Richtingen)
    if (r.Van == Van) return;
  n->Richtingen.push_back({Van, Keer, Keuze, Waarde});
}

void TBlokOH::WisRichtingen() {
  for (auto& n : Naars) n->Richtingen.clear();
}

// ---- Deadlock texts ----

const std::string* TBlokOH::GeefDeadlock(const TBlokOH* Naar) const {
  // The result points into Deadlocks; copy the text before changing that list.
  const std::string sleutel = "b" + std::to_string(Naar->Id);
  for (const auto& [k, v] : Deadlocks)
    if (k == sleutel) return &v;
  return nullptr;
}

void TBlokOH::ZetDeadlock(const TBlokOH* Naar, const std::string& Tekst) {
  const std::string sleutel = "b" + std::to_string(Naar->Id);
  auto it = std::find_if(Deadlocks.begin(), Deadlocks.end(), [&](const auto& p) { return p.first == sleutel; });
  if (it != Deadlocks.end()) {
    // An empty text is not stored: it removes the entry, or adds none.
    if (Tekst.empty())
      Deadlocks.erase(it);
    else
      it->second = Tekst;
  } else if (!Tekst.empty()) {
    Deadlocks.emplace_back(sleutel, Tekst);
  }
}

// Adding 7 to nothing gives "7|"; then 9 with Minimum gives "7|1~9", and 4 with Minimum "7|1~9,4".
// The count stays as it was, and ids already present are not looked for.
void TBlokOH::VoegDeadlockToe(const TBlokOH* Naar, const TBlokOH* D, bool Minimum) {
  if (!GeefNaar(Naar)) return;
  const std::string* oud = GeefDeadlock(Naar);
  std::string tekst = oud ? *oud : std::string();
  size_t streep = tekst.find('|');
  std::string voor = tekst.substr(0, streep);
  std::string na = streep == std::string::npos ? std::string() : tekst.substr(streep + 1);
  const std::string id = std::to_string(D->Id);
  if (Minimum) {
    if (na.empty())
      na = "1~" + id;
    else
      na += (na.back() == '~' ? "" : ",") + id;
  } else {
    voor += (voor.empty() ? "" : ",") + id;
  }
  ZetDeadlock(Naar, voor + "|" + na);
}

// Removes the text towards D, then D's id from the remaining texts, and last the entries this has
// left without content.
void TBlokOH::VerwijderUitDeadlocks(const TBlokOH* D) {
  const std::string sleutel = "b" + std::to_string(D->Id);
  std::erase_if(Deadlocks, [&](const auto& p) { return p.first == sleutel; });
  for (auto& p : Deadlocks) p.second = DeadlockZonder(p.second, D->Id);
  std::erase_if(Deadlocks, [](const auto& p) { return p.second.empty() || p.second == "|"; });
}

// ---- Properties, deleting, drawing ----

void TBlokOH::ToonEigenschappen() {
  auto& dialoog = u_f_blok::Tf_blok::EigenschappenDialoog();
  // The program registers the dialog when the block editor is made.
  if (!dialoog) return;
  // The editor or this panel may be destroyed while the dialog is open. The guarded pointers then
  // become null, which is why no member is touched after the call until they have been checked.
  QPointer<u_f_blok::Tf_blok> editor(Editor);
  QPointer<TBlokOH> zelf(this);
  editor->GeenDialoog = false;
  bool gewijzigd = dialoog(this);
  if (!editor) return;
  editor->GeenDialoog = true;
  if (zelf && gewijzigd) {
    editor->MarkeerGewijzigd();
    editor->Herteken();
  }
}

void TBlokOH::Verwijder() {
  u_f_blok::Tf_blok* editor = Editor;
  editor->VerwijderBlomVan(Id);
  for (TBlokOH* b : editor->Blokken)
    if (b != this) b->VerwijderUitDeadlocks(this);
  if (editor->GeselecteerdBlok == this || (editor->GeselecteerdeNaar && editor->GeselecteerdeNaar->Blok == this))
    editor->SelecteerItem(nullptr, nullptr);
  if (editor->FocusBlok == this) editor->FocusBlok = nullptr;
  // The other panels lose their arrows to this block, their direction entries for trains coming
  // from it and their incoming entry about it.
  for (TBlokOH* b : editor->Blokken) {
    if (b == this) continue;
    std::erase_if(b->Naars, [this](const auto& n) { return n->Naar == this; });
    for (auto& n : b->Naars) std::erase_if(n->Richtingen, [this](const TRichting& r) { return r.Van == this; });
    std::erase_if(b->VanNaars, [this](const TBlvnVanNaar& v) { return v.Van == this; });
  }
  // Done after the loops above, since erasing while they walk through Blokken would upset the
  // iteration.
  std::erase(editor->Blokken, this);
  editor->MarkeerGewijzigd();
  // Frees the arrows now, so that their markers leave the canvas at once and do not wait for the
  // delayed deletion of the panel.
  Naars.clear();
  hide();
  // Deletion waits for the event loop, so an event handler of this panel that is still running can
  // finish.
  deleteLater();
  editor->Herteken();
}

QPoint TBlokOH::Midden() const { return {x() + width() / 2, y() + height() / 2}; }

void TBlokOH::TekenNaars(QPainter& p) {
  const auto* focus = Editor->FocusBlok;
  for (const auto& n : Naars) {
    if (!n->Naar || !n->Stip) continue;
    // Both ends must be shown on the current page; unless all arrows are wanted, one of them must
    // also be the focus block.
    const bool zichtbaar = isVisibleTo(Editor->Canvas) && n->Naar->isVisibleTo(Editor->Canvas) &&
                           (Editor->AllePijlen || focus == this || focus == n->Naar);
    n->Stip->setVisible(zichtbaar);
    if (!zichtbaar) continue;
    const QPoint b(x() + static_cast<int>(std::lround(width() * 0.5)), y() + static_cast<int>(std::lround(height() * 0.5)));
    const QPoint c(n->Naar->x() + static_cast<int>(std::lround(n->Naar->width() * 0.5)),
                   n->Naar->y() + static_cast<int>(std::lround(n->Naar->height() * 0.5)));
    p.setPen(QPen(n->Kleur, 1));
    p.drawLine(b, c);
    // The marker sits at 65% of the way, which keeps the markers of B -> C and C -> B apart. With
    // panels at x = 0 and x = 100 the centres are 13 and 113, and the markers come at 78 and 48.
    const int sx = b.x() + static_cast<int>(std::lround((n->Naar->x() - x()) * 0.65));
    const int sy = b.y() + static_cast<int>(std::lround((n->Naar->y() - y()) * 0.65));
    n->Stip->move(sx - kStipMaat / 2, sy - kStipMaat / 2);
    n->Stip->raise();
  }
}

// Refuses null, the panel itself and a panel of another editor. A new incoming entry is made from
// empty texts, which ZetVanNaar turns into "AA@".
bool TBlokOH::VerbindVan(TBlokOH* A) {
  if (!A || A == this || A->Editor != Editor) return false;
  A->MaakNaar(this);
  // A second drop keeps what the incoming entry already holds.
  if (!GeefVanNaar(A)) ZetVanNaar(A, {}, {});
  Editor->Herteken();
  Editor->MarkeerGewijzigd();
  return true;
}

// ---- Mouse ----

void TBlokOH::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    // Taken here: passed on, the canvas below would open its own "Nieuw
    // blok" menu after the panel's menu.
    e->accept();
    return;
  }
  if (Editor->GeselecteerdBlok != this) Editor->SelecteerItem(this);
  drukPunt_ = e->pos();
  drukPositie_ = pos();
  modus_ = Modus::Geen;
  // The mode chosen here is what the move and release handlers go by. Connecting leaves it at
  // Geen, so no panel is moved by that press.
  if (Editor->KnopOmlaag(Editor->Knoppen.tbb_moveblok))
    modus_ = Modus::EenBlok;
  else if (Editor->KnopOmlaag(Editor->Knoppen.tbb_moveallblok))
    modus_ = Modus::AlleBlokken;
  else if (Editor->KnopOmlaag(Editor->Knoppen.tbb_verbindblok))
    Editor->StartVerbinden(this);
  e->accept();
}

void TBlokOH::mouseMoveEvent(QMouseEvent* e) {
  // The position is relative to the panel, which follows the mouse, so this is the distance still
  // to go and is added to the present position.
  const QPoint d = e->pos() - drukPunt_;
  if (modus_ == Modus::EenBlok) {
    // Moves just the widget; the placement is stored on release, by OpRaster.
    move(std::max(0, x() + d.x()), std::max(0, y() + d.y()));
    Editor->Herteken();
    Editor->MarkeerGewijzigd();
  } else if (modus_ == Modus::AlleBlokken) {
    for (TBlokOH* b : Editor->Blokken) {
      // Panels not shown on the canvas are left where they are.
      if (!b->isVisibleTo(Editor->Canvas)) continue;
      b->move(std::max(0, b->x() + d.x()), std::max(0, b->y() + d.y()));
      // Here the placement is stored during the move, because the release handler does not snap
      // when this panel ends where it started.
      b->ZetPlaatsing(b->HuidigePagina, b->x(), b->y(), false);
    }
    Editor->Herteken();
    Editor->MarkeerGewijzigd();
  }
  e->accept();
}

void TBlokOH::mouseReleaseEvent(QMouseEvent* e) {
  if (modus_ == Modus::EenBlok) {
    const QPoint voor = pos();
    // Runs after a plain click too, so a panel that was off the raster is snapped then.
    OpRaster();
    if (pos() != voor || pos() != drukPositie_) Editor->Herteken();
  } else if (modus_ == Modus::AlleBlokken && pos() != drukPositie_) {
    for (TBlokOH* b : Editor->Blokken)
      if (b->isVisibleTo(Editor->Canvas)) b->OpRaster();
    Editor->Herteken();
  }
  modus_ = Modus::Geen;
  e->accept();
}

void TBlokOH::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) ToonEigenschappen();
  e->accept();
}

void TBlokOH::contextMenuEvent(QContextMenuEvent* e) {
  Editor->ToonBlokMenu(this, e->globalPos());
  e->accept();
}

void TBlokOH::dragEnterEvent(QDragEnterEvent* e) {
  // The source is null for a drag from another program, so the cast also turns those away.
  auto* bron = dynamic_cast<TBlokOH*>(e->source());
  if (e->mimeData()->hasFormat(kSleepSoort) && bron && bron != this && bron->Editor == Editor)
    e->acceptProposedAction();
  else
    e->ignore();
}

void TBlokOH::dropEvent(QDropEvent* e) {
  auto* bron = dynamic_cast<TBlokOH*>(e->source());
  // VerbindVan checks the panel and the editor again, so the drop does not depend on the check
  // made on entering.
  if (bron && VerbindVan(bron))
    e->acceptProposedAction();
  else
    e->ignore();
}

}  // namespace u_blkvar

namespace u_f_blok {

void Tf_blok::StartVerbinden(TBlokOH* Blok) {
  auto* drag = new QDrag(Blok);
  auto* mime = new QMimeData;
  // The id in the data is not read back: the receiving panel tests that the format is present and
  // takes the block from the drag's source widget.
  mime->setData(u_blkvar::kSleepSoort, QByteArray::number(Blok->Id));
  drag->setMimeData(mime);
  drag->setPixmap(Blok->grab());
  // Returns when the drag has ended; a drop on a panel has by then already run VerbindVan.
  drag->exec(Qt::LinkAction | Qt::CopyAction, Qt::LinkAction);
}

}  // namespace u_f_blok
