#pragma once
// Test fixtures for the track elements: an owner window that records the
// messages its elements send, a controllable tick clock, decoder tokens and
// a few pixel helpers.
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "Wissels.h"
#include "u_tick.h"
#include "wm.h"

struct OntvangenBericht {
  int nr;   // message number minus WM_USER
  intptr_t wParam, lParam;
};

class OwnerVenster : public QWidget {
 public:
  std::vector<OntvangenBericht> berichten;
  bool event(QEvent* e) override {
    if (e->type() >= QEvent::User && e->type() < QEvent::MaxUser) {
      auto* b = static_cast<platform::TBericht*>(e);
      berichten.push_back({b->Msg - platform::WM_USER, b->WParam, b->LParam});
      return true;
    }
    return QWidget::event(e);
  }
  int Aantal(int nr) const {
    int n = 0;
    for (const auto& b : berichten) n += b.nr == nr;
    return n;
  }
  const OntvangenBericht* Laatste(int nr) const {
    for (auto it = berichten.rbegin(); it != berichten.rend(); ++it)
      if (it->nr == nr) return &*it;
    return nullptr;
  }
};

// The tick clock under the test's control for the lifetime of the object.
class TestKlok {
 public:
  TestKlok() {
    teller_ = 1000;
    u_tick::ZetSysteemTeller([] { return teller_; });
    teller_ += 1000;   // the clock reads 1000 from here on
  }
  ~TestKlok() { u_tick::ZetSysteemTeller({}); }
  void Verder(uint32_t ms) { teller_ += ms; }

 private:
  static inline uint32_t teller_ = 0;
};

// Decoders are objects of the run-time model; the elements only pass their
// addresses on, so distinct tokens stand in for them.
inline u_varrdn::TWisselDec* DecoderToken(int n) {
  static int tokens[8];
  return reinterpret_cast<u_varrdn::TWisselDec*>(&tokens[n]);
}

inline QImage Render(QWidget& w, QColor achtergrond = QColor(10, 200, 100)) {
  QImage img(w.size(), QImage::Format_RGB32);
  img.fill(achtergrond);
  w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
  return img;
}

// Whether the colour occurs in the 3x3 block around (x, y).
inline bool KleurRond(const QImage& img, int x, int y, QColor kleur) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px < 0 || py < 0 || px >= img.width() || py >= img.height()) continue;
      if (img.pixelColor(px, py).rgb() == kleur.rgb()) return true;
    }
  return false;
}

inline QColor Q(platform::TColor c) { return platform::NaarQColor(c); }
