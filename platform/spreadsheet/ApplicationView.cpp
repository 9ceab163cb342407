#include "platform/spreadsheet/ApplicationView.h"

namespace platform::spreadsheet {
namespace {

ApplicationViews* g_views = nullptr;

}  // namespace

ApplicationViews* SetApplicationViews(ApplicationViews* views) {
  ApplicationViews* previous = g_views;
  g_views = views;
  return previous;
}

ApplicationViews* GetApplicationViews() { return g_views; }

}  // namespace platform::spreadsheet
