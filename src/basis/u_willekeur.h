#pragma once
// The engine's one source of chance. Every random choice of the run (the
// order of the locomotive steps, the siding groups' turn, stop chances) draws
// from here, so that a run can be repeated: the source starts from a fixed
// seed, the start of a run may seed it again, and a test can seed it or
// script every draw.
#include <cstdint>
#include <functional>

namespace u_willekeur {

// A whole number from 0 to n - 1; 0 when n is 0 or less.
int Random(int n);
// A real number from 0 up to (not including) 1.
double RandomReeel();
// Starts the source again from Zaad.
void ZetZaad(uint32_t Zaad);
// Test seam: every draw of Random(n) is answered by Script(n) (clamped to
// 0..n-1); an empty function restores the seeded source.
void ZetScript(std::function<int(int)> Script);

}  // namespace u_willekeur
