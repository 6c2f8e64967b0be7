#include "tools/recupdate/recupdate.h"

#include <cstdio>

namespace tarvo::tools {

int run_recupdate(const std::vector<std::string>&) {
    std::fprintf(stderr, "recupdate: not built yet\n");
    return 1;
}

}  // namespace tarvo::tools
