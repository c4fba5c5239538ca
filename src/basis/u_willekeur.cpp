/*
 * Draws whole and real numbers from one generator, held like the script in a function-local
 * static, so it is ready at first use.
 */
#include "u_willekeur.h"

#include <algorithm>
#include <random>

namespace u_willekeur {

namespace {

constexpr uint32_t kStartZaad = 20261215u;

std::mt19937& Bron() {
  static std::mt19937 bron(kStartZaad);
  return bron;
}

std::function<int(int)>& Script() {
  static std::function<int(int)> script;
  return script;
}

}  // namespace

int Random(int n) {
  if (n <= 0) return 0;
  // With n = 5 a scripted 9 becomes 4; the generator does not advance.
  if (Script()) return std::clamp(Script()(n), 0, n - 1);
  std::uniform_int_distribution<int> verdeling(0, n - 1);
  return verdeling(Bron());
}

double RandomReeel() {
  std::uniform_real_distribution<double> verdeling(0.0, 1.0);
  return verdeling(Bron());
}

void ZetZaad(uint32_t Zaad) { Bron().seed(Zaad); }

void ZetScript(std::function<int(int)> S) { Script() = std::move(S); }

}  // namespace u_willekeur
