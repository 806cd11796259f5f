#include <cstdio>
#include <iostream>

#include "app/AppOptions.h"
#include "app/GameRunner.h"

int main(int argc, char** argv) {
    pz::app::AppOptions options;
    if (auto code = pz::app::ParseOptions(argc, argv, options)) return *code;
    if (!options.command.empty()) {
        std::fprintf(stderr, "pawzolla: unknown command '%s' (see --help)\n", options.command.front().c_str());
        return 2;
    }
    return pz::app::RunGame(options);
}
