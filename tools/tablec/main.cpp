// tablec OUTPUT_FOLDER TABLE.tsv...: compiles each table source into OUTPUT_FOLDER/<name>.bytes. Any error
// is printed as "file:line:column: error: ..." and the exit code is 1, so the build stops.
#include "tablec/TableCompiler.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tablec OUTPUT_FOLDER TABLE.tsv...\n");
        return 2;
    }
    std::vector<std::string> errors;
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        ok = Korvani::Plinthra::Tools::CompileTableFile(argv[i], argv[1], errors) && ok;
    }
    for (const auto& e : errors) {
        std::fprintf(stderr, "%s\n", e.c_str());
    }
    return ok ? 0 : 1;
}
