#pragma once
// What the girder program hands to the engine: the calculation input built from a registered
// run, and the settings, masters, section register and processing values taken from the
// program's loaded context. The batch calculation and the registration dialog prepare their
// engines through these, so both calculate a run the same way.
#include <map>
#include <memory>

#include "members/beam/girderapp.h"
#include "members/beam/girdercalcengine.h"
#include "common/db/girderregistration.h"

// The flat input of the engine from a registered run: head, 51 column lines and column ends, 50
// spans with their extra thickness. Grid references are resolved over the project's span table.
void BuildCalcInput(const CGirderApp& app, const CGirderRegistration& run, CGirderCalcInput& input);

// The girder sections of the program's section cache, as the engine looks them up: a section
// registered for the floor before one for every floor. Position texts (used by layout 6 only)
// are read from "[PartGirderStr]" the first time a section needs them.
class CGirderAppSections : public IGirderSectionSource {
 public:
  explicit CGirderAppSections(const CGirderApp& app) : m_app(app) {}
  bool FindGirderSection(const std::string& mark, int floor, CGirderSectionData& out) override;

 private:
  const CGirderApp& m_app;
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
// the extended options.
CGirderEngineSetup MakeGirderEngineSetup(const CGirderApp& app);
// Grades in table order, the stock lengths in use and their availability per grade and diameter.
CGirderCalcTables MakeGirderCalcTables(const CGirderApp& app);
// The caller's part of the engine preparation (rules, general settings, processing values).
void PrepareGirderEngine(const CGirderApp& app, CGirderCalcEngine& engine);
