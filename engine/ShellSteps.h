// The steps the shell runs before and besides the command line.
#pragma once

#include <string>

namespace kestal {

void BuildGamesList();      // from the games directory; none is not an error
int InstalledGameCount();
std::string InstalledGameDirectory(int index);
void LoadSystemResources();  // fatal on failure
void RunBenchmark();
void RunPackage(const std::string& path);  // fatal when it cannot be opened

}  // namespace kestal
