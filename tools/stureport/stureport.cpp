#include "tools/stureport/stureport.h"

#include <cstdio>

namespace tarvo::tools {

int run_stureport(const std::vector<std::string>&) {
    std::fprintf(stderr, "stureport: not built yet\n");
    return 1;
}

}  // namespace tarvo::tools
