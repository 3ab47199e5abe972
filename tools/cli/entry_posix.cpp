// The arguments arrive as the system gives them (UTF-8 on any usual Linux system).
#include "run_tool.h"

int main(int argc, char** argv) { return scalink::cli::RunTool(argc, argv); }
