#include "bench/support/BenchTrains.h"

#include <cstdio>
#include <random>

namespace kxbench {

std::string TrainsJson(int count, Mix mix) {
  std::mt19937 random(12345);
  auto name = [](int i) {
    char text[16];
    std::snprintf(text, sizeof text, "T%05d", i);
    return std::string(text);
  };
  auto reference = [&]() -> std::string {
    if (mix == Mix::Worst) return "NONE" + std::to_string(random() % 1000);
    const unsigned roll = random() % 10;
    if (roll < 2) return "";
    if (roll < 3) return "NONE";
    return name(static_cast<int>(random() % count));
  };
  std::string text = "{ \"trains\": [";
  for (int i = 0; i < count; ++i) {
    text += i ? ",\n" : "\n";
    // Stock is drawn before Wait: the order of the draws fixes the file, the same for every program reading it.
    const std::string stock = reference();
    const std::string wait = reference();
    text += "{\"name\": \"" + name(i) +
            "\", \"entry\": \"Veloran Central\", \"timeIn\": \"06:02:00\", "
            "\"exit\": \"Ostbridge\", \"timeOut\": \"06:40:30\", \"type\": \"E\", \"wait\": \"" +
            wait + "\", \"stock\": \"" + stock + "\", \"notes\": \"Timetable note\"}";
  }
  return text + "\n]\n}";
}

}  // namespace kxbench
