#pragma once
// What a program hands to the girder engine: the calculation input built from a registered
// run, and the settings, masters, section register and processing values taken from what the
// program loaded. Each preparation takes only the tables it reads, so the girder program (its
// batch and its registration dialog) and the drawing program calculate a run the same way; the
// overloads on CGirderApp are the girder program's.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "members/beam/girderapp.h"
#include "members/beam/girdercalcengine.h"
#include "common/db/girderregistration.h"

// The grid-line name of a column end's span reference ("[SpanName]", such as "X3").
using SpanNameResolver = std::function<std::string(const std::string& reference)>;

// The flat input of the engine from a registered run: head, 51 column lines and column ends, 50
// spans with their extra thickness. Each column end's reference is resolved by `resolve`.
void BuildCalcInput(const SpanNameResolver& resolve, const CGirderRegistration& run,
                    CGirderCalcInput& input);
// The girder program's: references resolved over its span table (ResolveSpanName).
void BuildCalcInput(const CGirderApp& app, const CGirderRegistration& run, CGirderCalcInput& input);

// Girder sections held in memory ("[PartGirder]" rows), as the engine looks them up: a section
// registered for the floor before one for every floor. Position texts (used by layout 6 only)
// are read from "[PartGirderStr]" of the project folder the first time a section needs them.
// The list must outlive the source. A section found that `damage` (the cache's) names raises
// its CDamagedDataException; a cache whose table could not be read raises CSettingUnreadable
// with the table's fault at every look-up.
class CGirderAppSections : public IGirderSectionSource {
 public:
  CGirderAppSections(const std::vector<CPartGirderRecord>& sections, std::string projectFolder,
                     const CSectionCaches::CSectionDamage* damage = nullptr)
      : m_sections(sections), m_folder(std::move(projectFolder)), m_damage(damage) {}
  // Over the girder program's section cache.
  explicit CGirderAppSections(const CGirderApp& app)
      : CGirderAppSections(app.m_GirderSections, app.m_strProjectFolder,
                           &app.m_SectionDamage[kSectionGirder]) {}
  bool FindGirderSection(const std::string& mark, int floor, CGirderSectionData& out) override;

 private:
  const std::vector<CPartGirderRecord>& m_sections;
  std::string m_folder;
  const CSectionCaches::CSectionDamage* m_damage;
  std::map<std::int32_t, CPartGirderRecord> m_texts;  // by "[RcdNo]"
};

// Everything a run's engine needs from the loaded context, built once per batch (or dialog):
// the settings copy, the grade and stock tables and the section source.
class CGirderEngineContext {
 public:
  explicit CGirderEngineContext(const CGirderApp& app);
  CGirderEngineContext(const CGirderEngineContext&) = delete;
  CGirderEngineContext& operator=(const CGirderEngineContext&) = delete;

  // A new engine for one run, prepared: extra-thickness rules, general settings with the
  // pressure-weld switches, and the processing values from the floors and the overall method.
  std::unique_ptr<CGirderCalcEngine> MakeEngine();

  const CGirderEngineSetup& Setup() const { return m_setup; }
  const CGirderCalcTables& Tables() const { return m_tables; }

 private:
  const CGirderApp& m_app;
  CGirderEngineSetup m_setup;
  CGirderCalcTables m_tables;
  CGirderAppSections m_sections;
};

// The engine's settings from the girder method (variant 0), the girder calculation settings and
// the calculation options.
CGirderEngineSetup MakeGirderEngineSetup(const CGirderMethodBlock& method,
                                         const CCalcMethodGirderBlock& calcMethod,
                                         const CGirderCalcOptions& options);
// The girder program's: its extended options as the calculation options.
CGirderCalcOptions GirderCalcOptionsOf(const CGirderExtOptions& options);
CGirderEngineSetup MakeGirderEngineSetup(const CGirderApp& app);
// Grades in table order, the stock lengths the store keeps and their availability per grade and
// diameter; `missingGradeCode` is the grade of a size range naming no loaded grade.
CGirderCalcTables MakeGirderCalcTables(const CMasterStore& masters, std::int32_t missingGradeCode = 0);
// The caller's part of the engine preparation: the 12 extra-thickness rules (none: the engine
// keeps the values of its construction), the general settings with the pressure-weld switches,
// and the processing values from the floors and the overall method.
void PrepareGirderEngine(const CMasterStore& masters, const CGirderAddRule* rules,
                         CGirderCalcEngine& engine);
void PrepareGirderEngine(const CGirderApp& app, CGirderCalcEngine& engine);
