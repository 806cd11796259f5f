#pragma once

#include <string>

namespace pz::app {

// `pawzolla solve --level N [--content DIR] [--tries K] [--jobs J] [--out FILE] [--seed S]`:
// searches for a winning input of one level by playing scripted drags headless in separate
// processes of this program, writes the first winning script (to FILE, or standard output) and
// reports the level's difficulty from the tries. With `--measure FILE [--plays P]` it searches
// nothing: it plays the recorded solution FILE once and P times with a typical player's hand
// and reports the difficulty. argv[0] is "solve". Returns 0 when solved (or measured), 1 when not
// solved within the tries (or the recorded solution no longer wins), 2 on bad input.
int RunSolve(int argc, char** argv);

// Whether `path` can be written, without leaving a file behind that was not there before.
bool CanWrite(const std::string& path);

} // namespace pz::app
