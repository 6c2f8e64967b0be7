#include "tools/capupdate/capupdate.h"

#include <cstdio>

namespace tarvo::tools {

int run_capupdate(const std::vector<std::string>&) {
    std::fprintf(stderr, "capupdate: not built yet\n");
    return 1;
}

}  // namespace tarvo::tools
