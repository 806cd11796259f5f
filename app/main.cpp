#include "app/AppOptions.h"
#include "app/Commands.h"
#include "app/GameRunner.h"

int main(int argc, char** argv) {
    pz::app::AppOptions options;
    if (auto code = pz::app::ParseOptions(argc, argv, options))
        return *code;
    if (!options.command.empty())
        return pz::app::RunCommand(options);
    return pz::app::RunGame(options);
}
