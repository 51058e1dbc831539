// check_includes ROOT [--uses FOLDER=DEP,DEP ...]: lists every include a folder may not make and
// exits 1 when there is one. Each game folder is named once with what it uses directly.
#include <iostream>
#include <sstream>

#include "IncludeCheck.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: check_includes ROOT [--uses FOLDER=DEP,DEP ...]\n";
        return 2;
    }
    includecheck::Rules rules;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a != "--uses" || i + 1 >= argc) {
            std::cerr << "check_includes: expected --uses FOLDER=DEP,..., got '" << a << "'\n";
            return 2;
        }
        std::string uses = argv[++i];
        auto eq = uses.find('=');
        std::string folder = uses.substr(0, eq);
        auto& deps = rules.uses[folder];
        if (eq == std::string::npos) continue;
        std::stringstream list(uses.substr(eq + 1));
        for (std::string d; std::getline(list, d, ',');)
            if (!d.empty()) deps.insert(d);
    }
    int checked = 0;
    auto problems = includecheck::check(rules, argv[1], &checked);
    for (const auto& p : problems)
        std::cout << p.file << ":" << p.line << ": includes \"" << p.header << "\": " << p.reason << "\n";
    std::cout << checked << " files checked, " << problems.size() << " wrong includes\n";
    return problems.empty() ? 0 : 1;
}
