#pragma once
// The combined bans of a variable train route: a line "G " (the series may
// not be run) or "K " (reversing allowed towards the last block) and block
// numbers joined by ","; an item is a number, "*" (any block) or numbers
// joined by "|" (alternatives).
#include <functional>
#include <string>

namespace u_drglregels {

struct TVerbodContext {
  std::function<bool(int Nummer)> IsBlok;
  // Whether the layout has a block pair from Van to Naar.
  std::function<bool(int Van, int Naar)> IsPaar;
};

// The first fault of a ban line; empty when it passes.
std::string ControleerVerbod(const std::string& Regel, const TVerbodContext& Context);

}  // namespace u_drglregels
