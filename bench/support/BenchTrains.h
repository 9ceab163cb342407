// The trains.json of the benchmarks: count trains named T00000, T00001, ...
// with the Wait and Stock references of a mix. The same text for the same
// arguments on every run, so that the conversion benchmarks and the openpyxl
// script they are compared with work on one file.
#pragma once

#include <string>

namespace kxbench {

enum class Mix {
  Typical,  // a fifth empty, a tenth naming no train, the rest a train anywhere in the list
  Worst,    // no reference names a train, so every search reads every name
};

std::string TrainsJson(int count, Mix mix);

}  // namespace kxbench
