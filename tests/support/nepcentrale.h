#pragma once
// A Selectrix central unit with a PC interface, on a pseudo-terminal, in a
// thread of its own. It keeps one byte per address (127: the central unit,
// bit 7 = track power; 126: the interface's bus and mode byte) and answers
// the interface frames:
//   address (0..127), any byte  -> the address's value (one byte)
//   0x80 + address, value       -> the value is written
// Writing a value with bit 7 set to address 126 switches the interface into
// its automatic mode; then a single address byte asks for that address and
// the answer is the pair (address, value), and every value set by the
// script is reported as such a pair by itself.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace stationtest {

class TNepCentrale {
 public:
  TNepCentrale() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const char* naam = ptsname(master_);
    if (naam) pad_ = naam;
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    draad_ = std::thread([this] { Draai(); });
  }
  ~TNepCentrale() { Verdwijn(); }
  TNepCentrale(const TNepCentrale&) = delete;
  TNepCentrale& operator=(const TNepCentrale&) = delete;

  bool Gereed() const { return !pad_.empty(); }
  const std::string& Pad() const { return pad_; }

  // The device disappears: the thread ends and the pseudo-terminal closes.
  void Verdwijn() {
    stop_ = true;
    if (draad_.joinable()) draad_.join();
    std::lock_guard<std::mutex> slot(mutex_);
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

  // The layout changes a value (a feedback module, a hand controller).
  void ZetWaarde(uint8_t adres, uint8_t waarde) {
    std::lock_guard<std::mutex> slot(mutex_);
    geheugen_[adres & 0x7F] = waarde;
    if (automatisch_) Schrijf(std::string{static_cast<char>(adres), static_cast<char>(waarde)});
  }
  uint8_t Waarde(uint8_t adres) {
    std::lock_guard<std::mutex> slot(mutex_);
    return geheugen_[adres & 0x7F];
  }
  bool Automatisch() {
    std::lock_guard<std::mutex> slot(mutex_);
    return automatisch_;
  }
  // The frames received so far, each as its bytes.
  std::vector<std::string> Frames() {
    std::lock_guard<std::mutex> slot(mutex_);
    return frames_;
  }

 private:
  void Draai() {
    std::string buffer;
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      const int n = poll(&p, 1, 10);
      if (n <= 0) continue;
      if (!(p.revents & POLLIN)) {
        // No terminal side open (yet, or any more).
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      char blok[256];
      const ssize_t gelezen = read(master_, blok, sizeof blok);
      if (gelezen <= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      buffer.append(blok, static_cast<std::size_t>(gelezen));
      std::lock_guard<std::mutex> slot(mutex_);
      Verwerk(buffer);
    }
  }

  void Verwerk(std::string& buffer) {
    while (!buffer.empty()) {
      const uint8_t eerste = static_cast<uint8_t>(buffer[0]);
      if (eerste & 0x80) {
        if (buffer.size() < 2) return;
        const uint8_t adres = eerste & 0x7F;
        const uint8_t waarde = static_cast<uint8_t>(buffer[1]);
        geheugen_[adres] = waarde;
        if (adres == 126) automatisch_ = (waarde & 0x80) != 0;
        frames_.push_back(buffer.substr(0, 2));
        buffer.erase(0, 2);
      } else if (automatisch_) {
        frames_.push_back(buffer.substr(0, 1));
        buffer.erase(0, 1);
        Schrijf(std::string{static_cast<char>(eerste), static_cast<char>(geheugen_[eerste])});
      } else {
        if (buffer.size() < 2) return;
        frames_.push_back(buffer.substr(0, 2));
        buffer.erase(0, 2);
        Schrijf(std::string(1, static_cast<char>(geheugen_[eerste])));
      }
    }
  }

  void Schrijf(const std::string& bytes) {
    if (master_ >= 0) (void)!write(master_, bytes.data(), bytes.size());
  }

  int master_ = -1;
  std::string pad_;
  std::thread draad_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::array<uint8_t, 128> geheugen_{};
  bool automatisch_ = false;
  std::vector<std::string> frames_;
};

// A two-byte frame.
inline std::string Frame(int a, int b) { return std::string{static_cast<char>(a), static_cast<char>(b)}; }

// Where a frame the fake received first occurs at or after Van; -1: nowhere.
inline int Plek(TNepCentrale& c, const std::string& frame, int van = 0) {
  const auto frames = c.Frames();
  for (int i = van; i < static_cast<int>(frames.size()); ++i)
    if (frames[static_cast<size_t>(i)] == frame) return i;
  return -1;
}

}  // namespace stationtest
