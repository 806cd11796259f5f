#pragma once

namespace pz::app {

// `pawzolla generate --mode M --location L --target D [--seed S] [--out FILE] [--band B]
// [--rounds R] [--tries K] [--plays P] [--jobs J] [--content DIR]`: proposes a level of mode M at
// location L, solves and measures it with `pawzolla solve`, and moves its hardness until a typical
// player wins D % of attempts, give or take B; writes the content record (to FILE, or standard
// output). Deterministic for a seed. argv[0] is "generate". Returns 0 when a record landed in the
// band, 1 when none did within the rounds (saying why), 2 on bad options.
int RunGenerate(int argc, char** argv);

} // namespace pz::app
