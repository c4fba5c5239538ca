#pragma once
// The locomotive layer of the engine. The run-state line of an active
// locomotive (its record and texts) lives with the other file readers.
#include "u_lok_lsav.h"
#include "u_lok_opdracht.h"
#include "u_lok_positie.h"
#include "u_lok_rij.h"
#include "u_lok_beperking.h"
#include "u_lok_treintype.h"
#include "u_lok_vasteroute.h"
// ---- Speed steps, speed choice and learned braking ----
#include "u_lok_remmen.h"
#include "u_lok_snelheid.h"
#include "u_lok_stappen.h"
