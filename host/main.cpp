// voq-host: the command-line host of the terrain module. It loads the module library, then
// runs one subcommand; errors go to standard error with a non-zero exit status.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "VOQHostError.h"
#include "VOQHostModuleLoader.h"
#include "VOQHostTerrainArguments.h"
#include "VOQHostTerrainCommand.h"

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  if (words.empty() || words[0] == "--help" || words[0] == "-h") {
    std::cerr << VOQHostTerrainArguments::Usage();
    return words.empty() ? 2 : 0;
  }
  try {
    if (words[0] != "terrain") throw VOQHostError("unknown command \"" + words[0] + "\"");
    const VOQHostTerrainArguments args =
        VOQHostTerrainArguments::Parse(std::vector<std::string>(words.begin() + 1, words.end()));
    VOQHostModuleLoader::Load(VOQHostModuleLoader::ChoosePath(args.modulePath, VOQ_DEFAULT_MODULE_PATH));
    const VOQHostReport report = VOQHostTerrainCommand(args).Run();
    std::cout << report.Text();
    std::cout << "results in " << args.outDir << ": terrain.ply terrain.png report.txt\n";
    return 0;
  } catch (const VOQHostError& e) {
    std::cerr << "voq-host: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "voq-host: unexpected failure: " << e.what() << "\n";
    return 1;
  }
}
