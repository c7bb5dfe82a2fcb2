// voq-host: the command-line host of the terrain module. It loads the module library, then
// runs one command (VOQHostCommand: each registers itself in its own source file); errors go
// to standard error with a non-zero exit status.
#include "VOQHostCommand.h"

int main(int argc, char** argv) { return VOQHostCommand::Main(argc, argv, VOQ_DEFAULT_MODULE_PATH); }
