#pragma once
// Test support: reads back PDF files printed through CPdfPrinterChooser with the poppler tools
// (pdfinfo, pdftotext, pdftoppm).
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace rbprinttest {

inline std::string ShellQuote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

// Standard output of a command; empty when it cannot be run.
inline std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// The value of one "Key: value" line of pdfinfo, trimmed; empty when absent.
inline std::string PdfInfoField(const std::string& pdf, const std::string& key) {
  std::string info = RunCommand("pdfinfo " + ShellQuote(pdf) + " 2>/dev/null");
  std::string prefix = key + ":";
  size_t pos = 0;
  while (pos < info.size()) {
    size_t end = info.find('\n', pos);
    if (end == std::string::npos) end = info.size();
    std::string line = info.substr(pos, end - pos);
    if (line.compare(0, prefix.size(), prefix) == 0) {
      std::string value = line.substr(prefix.size());
      value.erase(0, value.find_first_not_of(' '));
      return value;
    }
    pos = end + 1;
  }
  return {};
}

// Number of pages; -1 when the file is missing or not a PDF.
inline int PdfPageCount(const std::string& pdf) {
  std::string pages = PdfInfoField(pdf, "Pages");
  return pages.empty() ? -1 : std::stoi(pages);
}

// Size of the first page in points (1/72 inch), e.g. A4 landscape about 842 x 595.
struct PdfPageSize {
  double width = 0, height = 0;
};
inline PdfPageSize PdfFirstPageSize(const std::string& pdf) {
  PdfPageSize size;
  std::string text = PdfInfoField(pdf, "Page size");  // "841.89 x 595.276 pts (A4)"
  if (std::sscanf(text.c_str(), "%lf x %lf", &size.width, &size.height) != 2) return {};
  return size;
}

// The text of the pages first..last (1-based; 0 for all pages).
inline std::string PdfText(const std::string& pdf, int first = 0, int last = 0) {
  std::string range;
  if (first > 0) range += " -f " + std::to_string(first);
  if (last > 0) range += " -l " + std::to_string(last);
  return RunCommand("pdftotext -layout" + range + " " + ShellQuote(pdf) + " - 2>/dev/null");
}

// One word of a page as pdftotext -bbox gives it: its text and box in points from the page's
// top-left corner.
struct PdfWord {
  std::string text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The words of one page (1-based).
inline std::vector<PdfWord> PdfWords(const std::string& pdf, int page) {
  const std::string n = std::to_string(page);
  const std::string html =
      RunCommand("pdftotext -f " + n + " -l " + n + " -bbox " + ShellQuote(pdf) + " - 2>/dev/null");
  const std::regex word(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"
      "([^<]*)</word>");
  std::vector<PdfWord> words;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator();
       ++it)
    words.push_back({(*it)[5].str(), std::stod((*it)[1]), std::stod((*it)[2]),
                     std::stod((*it)[3]), std::stod((*it)[4])});
  return words;
}

}  // namespace rbprinttest
