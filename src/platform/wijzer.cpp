#include "wijzer.h"

#include <QGuiApplication>
#include <optional>

#if defined(ZORV_MET_X11) && !QT_CONFIG(xcb)
#undef ZORV_MET_X11  // Qt gives no X display to work on
#endif

#ifdef ZORV_MET_X11
// The calls of the X library used here. Its header is not included: its
// macros (None, Status, Bool, True) would reach every source joined with this
// one in a unity build. The X library's Bool is an int.
extern "C" {
typedef struct _XDisplay Display;
Display* XOpenDisplay(const char* naam);
int XCloseDisplay(Display* d);
int XGetPointerControl(Display* d, int* teller, int* noemer, int* drempel);
int XChangePointerControl(Display* d, int doeVersnelling, int doeDrempel, int teller, int noemer, int drempel);
int XSync(Display* d, int weggooien);
}
#endif

namespace platform {

namespace {

#ifdef ZORV_MET_X11
// The pointer controls of an X display; closes the display when it opened it.
class TX11WijzerRegeling : public TWijzerRegeling {
 public:
  TX11WijzerRegeling(Display* D, bool Eigen) : d_(D), eigen_(Eigen) {}
  ~TX11WijzerRegeling() override {
    if (eigen_) XCloseDisplay(d_);
  }
  bool Lees(TWijzerVersnelling& V) override {
    int t = 0, n = 0, dr = 0;
    XGetPointerControl(d_, &t, &n, &dr);
    if (n <= 0) return false;
    V = {t, n, dr};
    return true;
  }
  bool Zet(const TWijzerVersnelling& V) override {
    if (V.Teller <= 0 || V.Noemer <= 0) return false;
    XChangePointerControl(d_, 1, 1, V.Teller, V.Noemer, V.Drempel);
    // The request must reach the server now, not with the next event.
    XSync(d_, 0);
    return true;
  }

 private:
  Display* d_;
  bool eigen_;
};
#endif

struct TWijzerStaat {
  std::unique_ptr<TWijzerRegeling> regeling;
  bool gezocht = false;  // the platform's control was looked for
  std::optional<TWijzerVersnelling> bewaard;  // before the first change
  bool veranderd = false;                     // the display holds our speed
};

TWijzerStaat& WijzerStaat() {
  static TWijzerStaat s;
  return s;
}

}  // namespace

TWijzerRegeling* WijzerRegeling() {
  TWijzerStaat& s = WijzerStaat();
  if (!s.gezocht) {
    s.gezocht = true;
#ifdef ZORV_MET_X11
    if (qGuiApp)
      if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        if (Display* d = x11->display()) s.regeling = std::make_unique<TX11WijzerRegeling>(d, false);
#endif
  }
  return s.regeling.get();
}

void ZetWijzerRegeling(std::unique_ptr<TWijzerRegeling> R) {
  TWijzerStaat& s = WijzerStaat();
  s.regeling = std::move(R);
  s.gezocht = s.regeling != nullptr;
  s.bewaard.reset();
  s.veranderd = false;
}

std::unique_ptr<TWijzerRegeling> OpenX11WijzerRegeling(const std::string& Naam) {
#ifdef ZORV_MET_X11
  if (Display* d = XOpenDisplay(Naam.empty() ? nullptr : Naam.c_str()))
    return std::make_unique<TX11WijzerRegeling>(d, true);
#endif
  return nullptr;
}

TWijzerVersnelling VersnellingVanSnelheid(int Snelheid) { return {Snelheid, kWijzerGewoon, 0}; }

void ZetWijzerSnelheid(int Snelheid) {
  TWijzerStaat& s = WijzerStaat();
  TWijzerRegeling* r = WijzerRegeling();
  if (!r) return;
  if (Snelheid >= kWijzerTraagst && Snelheid <= 20) {
    if (!s.bewaard) {
      TWijzerVersnelling v;
      if (!r->Lees(v)) return;
      s.bewaard = v;
    }
    if (r->Zet(VersnellingVanSnelheid(Snelheid))) s.veranderd = true;
  } else if (s.bewaard && s.veranderd) {
    if (r->Zet(*s.bewaard)) s.veranderd = false;
  }
}

}  // namespace platform
