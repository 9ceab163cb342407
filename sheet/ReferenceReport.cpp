#include "sheet/ReferenceReport.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "sheet/ConversionReport.h"
#include "sheet/CrossCheck.h"
#include "sheet/PutCell.h"
#include "sheet/VisibleText.h"
#include "state/AppState.h"
#include "state/ColumnTable.h"
#include "traindata/TrainTable.h"

namespace {

// The text that the export left in the sheet column of that setting for the
// train: the columns are written in the table's order, so the last attribute
// in that column is what it shows.
std::string ShownText(const char* setting, const TrainRow& train) {
  const int number = ColumnNumber(setting);
  const char* text = "";
  for (int column = 0; column < ColumnCount; ++column)
    if (ColumnNumber(ColumnSetting(column)) == number) text = ColumnTable[column].field(train);
  return text;
}

// The characters (UTF-8 lead bytes) among the first bytes of text, counted to
// the last whole character.
std::size_t CharactersIn(const std::string& text, std::size_t bytes) {
  while (bytes > 0 && bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < bytes; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++characters;
  return characters;
}

// The name nearest to a reference that no name begins with: one that begins
// with it only when letter case (ASCII) is ignored, else one that begins with
// it but stands below an empty name (where the check stops searching), else
// the one sharing the longest beginning with it; the first such in row order.
void FindNearest(const std::string& reference, const std::vector<std::string>& names, ReportEntry& entry) {
  for (const std::string& name : names)
    if (name.size() >= reference.size() && strncasecmp(name.c_str(), reference.c_str(), reference.size()) == 0 &&
        name.compare(0, reference.size(), reference) != 0) {
      entry.nearest = name;
      entry.how = "letter case differs";
      return;
    }
  bool belowEmpty = false;
  for (const std::string& name : names) {
    if (name.empty()) belowEmpty = true;
    if (belowEmpty && !reference.empty() && name.compare(0, reference.size(), reference) == 0) {
      entry.nearest = name;
      entry.how = "below an empty name, where the search ends";
      return;
    }
  }
  std::size_t best = 0;
  for (const std::string& name : names) {
    const auto differ = std::mismatch(reference.begin(), reference.end(), name.begin(), name.end());
    const std::size_t characters = CharactersIn(reference, static_cast<std::size_t>(differ.first - reference.begin()));
    if (characters > best) {
      best = characters;
      entry.nearest = name;
    }
  }
  if (best > 0)
    entry.how = best == 1 ? "first character the same" : "first " + std::to_string(best) + " characters the same";
}

void AddRedCells(const char* column, const char* setting, const std::vector<int>& rows,
                 const std::vector<std::string>& names, std::vector<ReportEntry>& entries) {
  for (int row : rows) {
    const TrainRow& train = TrainTable[row - 2];
    ReportEntry entry{row, train.name, column, ReportEntry::Problem::NotFound, ShownText(setting, train), "", "", 0};
    if (entry.text.empty())
      entry.problem = ReportEntry::Problem::Empty;
    else
      FindNearest(entry.text, names, entry);
    entries.push_back(std::move(entry));
  }
}

std::string Quoted(const std::string& text) { return "\"" + VisibleText(text, '"') + "\""; }

const char* ProblemName(ReportEntry::Problem problem) {
  switch (problem) {
    case ReportEntry::Problem::NotFound:
      return "not found";
    case ReportEntry::Problem::Empty:
      return "empty";
    case ReportEntry::Problem::Shortened:
      return "shortened";
  }
  return "";
}

}  // namespace

std::vector<ReportEntry> ReferenceReport() {
  std::vector<ReportEntry> entries;
  if (ConversionReport.Written == 0) return entries;
  std::vector<std::string> names;
  for (int i = 0; i < TrainCount; ++i) names.push_back(ShownText(AppState.ColumnSettings.ColTrainName, TrainTable[i]));

  AddRedCells("Wait", AppState.ColumnSettings.ColWait, CrossCheckCounts.Wait.RedRows, names, entries);
  AddRedCells("Stock", AppState.ColumnSettings.ColStock, CrossCheckCounts.Stock.RedRows, names, entries);
  for (const ShortenedText& shortened : ConversionReport.Shortened) {
    const TrainRow& train = TrainTable[shortened.row];
    entries.push_back({shortened.row + 2, train.name, ColumnTable[shortened.column].attribute,
                       ReportEntry::Problem::Shortened, ColumnTable[shortened.column].field(train), "", "",
                       shortened.length});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const ReportEntry& a, const ReportEntry& b) { return a.row < b.row; });
  return entries;
}

std::string ReportText(const std::vector<ReportEntry>& entries) {
  std::string text;
  for (const ReportEntry& entry : entries) {
    text += "row " + std::to_string(entry.row) + " " + VisibleText(entry.train) + ": " + entry.column;
    switch (entry.problem) {
      case ReportEntry::Problem::NotFound:
        text += " " + Quoted(entry.text) + " matches no train";
        text += entry.nearest.empty() ? "; no train name is near it"
                                      : "; nearest " + Quoted(entry.nearest) + " (" + entry.how + ")";
        break;
      case ReportEntry::Problem::Empty:
        text += " is empty";
        break;
      case ReportEntry::Problem::Shortened:
        text +=
            " shortened from " + std::to_string(entry.length) + " to " + std::to_string(entry.text.size()) + " bytes";
        break;
    }
    text += "\n";
  }
  return text;
}

std::string ReportTsv(const std::vector<ReportEntry>& entries) {
  std::string text = "row\ttrain\tcolumn\tproblem\ttext\tnearest\thow\n";
  for (const ReportEntry& entry : entries) {
    const std::string how = entry.problem == ReportEntry::Problem::Shortened
                                ? "from " + std::to_string(entry.length) + " bytes"
                                : entry.how;
    text += std::to_string(entry.row) + "\t" + VisibleText(entry.train) + "\t" + entry.column + "\t" +
            ProblemName(entry.problem) + "\t" + VisibleText(entry.text) + "\t" + VisibleText(entry.nearest) + "\t" +
            VisibleText(how) + "\n";
  }
  return text;
}
