#include "tools/qtally/qtally.h"

#include <cstdio>

namespace tarvo::tools {

int run_qtally(const std::vector<std::string>&) {
    std::fprintf(stderr, "qtally: not built yet\n");
    return 1;
}

}  // namespace tarvo::tools
