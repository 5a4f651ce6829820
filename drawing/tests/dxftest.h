#pragma once
// Helpers of the DXF writer tests: a text's width worked out by hand, a scratch folder, whole-file
// reads and the entities of a written file.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/platform/text.h"

namespace rbdraw::testing {

// A DXF text's width in drawing units as a CAD program draws it, worked out by hand from the
// printed sheet font: a text `h` high stands in the font whose capitals are h (0.725 of its
// size), a half-width character (ASCII) is half that size wide and any other character of these
// texts a full size; a drawing unit is as long along x as along y (the sheet's mapping of paper
// to units, 58400 / 420 along x against 41000 / 297 along y, does not widen the glyphs).
inline double HandDxfTextWidth(const std::string& utf8, double h) {
  int halves = 0;
  for (unsigned char c : utf8) {
    if (c < 0x80) halves += 1;          // ASCII: one half-width cell
    else if (c >= 0xC0) halves += 2;    // the lead byte of any other character: two cells
  }
  const double size = h / 0.725;
  return halves * size / 2;
}

class CScratchFolder {
 public:
  CScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rbdxf.XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
  }
  ~CScratchFolder() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
  }
  const std::string& Path() const { return m_path; }
  std::string File(const std::string& name) const { return m_path + "/" + name; }
  // Names of every entry in the folder (temporary files included).
  int EntryCount() const {
    int n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(m_path)) ++n;
    return n;
  }

 private:
  std::string m_path;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// One entity of the ENTITIES section: its type, layer and the group values it carries (texts
// in the file's CP932).
struct CDxfEntity {
  std::string type, layer;
  std::map<int, std::string> groups;
  int Int(int code) const {
    auto it = groups.find(code);
    return it == groups.end() ? 0 : std::atoi(it->second.c_str());
  }
  double Real(int code) const {
    auto it = groups.find(code);
    return it == groups.end() ? 0.0 : std::atof(it->second.c_str());
  }
  // Group 1, the text of a TEXT, as UTF-8.
  std::string Utf8Text() const {
    auto it = groups.find(1);
    return it == groups.end() ? std::string() : rbtext::Cp932ToUtf8(it->second);
  }
};

// The entities of a DXF file's bytes, in file order.
inline std::vector<CDxfEntity> ReadDxfEntities(const std::string& dxf) {
  std::vector<CDxfEntity> out;
  std::istringstream in(dxf);
  std::string code, value;
  bool inEntities = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    const int c = std::atoi(code.c_str());
    if (c == 2 && value == "ENTITIES") inEntities = true;
    if (!inEntities) continue;
    if (c == 0) {
      if (value == "ENDSEC") break;
      out.push_back({value, "", {}});
    } else if (!out.empty()) {
      if (c == 8) out.back().layer = value;
      out.back().groups[c] = value;
    }
  }
  return out;
}

}  // namespace rbdraw::testing
