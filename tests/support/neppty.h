#pragma once
// The far end of a serial line for the fake command stations: a
// pseudo-terminal whose master side a thread of its own reads. The program
// under test opens the terminal side (Pad) as its serial port.
//
// A fake derives from TNepPty, starts the thread with Begin() at the end of
// its constructor and calls Verdwijn() first in its destructor, so that the
// thread never sees a half built or half destroyed fake. Every block of
// bytes that arrives goes to Ontvang under the lock; by default it is added
// to the fake's buffer and Verwerk takes what it can of it.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace stationtest {

class TNepPty {
 public:
  virtual ~TNepPty() { Verdwijn(); }
  TNepPty(const TNepPty&) = delete;
  TNepPty& operator=(const TNepPty&) = delete;

  bool Gereed() const { return !pad_.empty(); }
  const std::string& Pad() const { return pad_; }

  // The device disappears: the thread ends and the pseudo-terminal closes
  // (the program sees a hang-up).
  void Verdwijn() {
    stop_ = true;
    if (draad_.joinable()) draad_.join();
    std::lock_guard<std::mutex> slot(mutex_);
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

 protected:
  TNepPty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const char* naam = ptsname(master_);
    if (naam) pad_ = naam;
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }

  // Starts the thread; the last step of the derived constructor.
  void Begin() {
    if (Gereed()) draad_ = std::thread([this] { Draai(); });
  }

  // Bytes arrived (under the lock).
  virtual void Ontvang(const char* Data, std::size_t Aantal) {
    buffer_.append(Data, Aantal);
    Verwerk(buffer_);
  }
  // Takes the whole messages from the front of the buffer and leaves the
  // rest for the next bytes (under the lock).
  virtual void Verwerk(std::string& Buffer) = 0;

  // Writes bytes to the program. One attempt: what the line cannot take is
  // lost, as on a real line without flow control. With HeelSchrijven every
  // byte is written, waiting up to two seconds for room.
  void Schrijf(const std::string& Bytes) {
    if (master_ < 0 || Bytes.empty()) return;
    if (!HeelSchrijven) {
      (void)!write(master_, Bytes.data(), Bytes.size());
      return;
    }
    std::size_t klaar = 0;
    const auto tot = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (klaar < Bytes.size() && std::chrono::steady_clock::now() < tot) {
      const ssize_t n = write(master_, Bytes.data() + klaar, Bytes.size() - klaar);
      if (n > 0) {
        klaar += static_cast<std::size_t>(n);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  }

  std::mutex mutex_;
  bool HeelSchrijven = false;

 private:
  void Draai() {
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      char blok[256];
      const ssize_t gelezen = (p.revents & POLLIN) ? read(master_, blok, sizeof blok) : -1;
      if (gelezen <= 0) {
        // No terminal side open (yet, or any more).
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      std::lock_guard<std::mutex> slot(mutex_);
      Ontvang(blok, static_cast<std::size_t>(gelezen));
    }
  }

  int master_ = -1;
  std::string pad_;
  std::thread draad_;
  std::atomic<bool> stop_{false};
  std::string buffer_;
};

}  // namespace stationtest
