/*
 * Calculates one girder run and returns its fabrication lines, or a message saying why there are
 * none. CalculateGirderRun builds the input, takes an engine from the context, runs it and
 * generates the lines from the engine's result. When the engine gives up, GirderRunFailureText
 * turns its failure state into the message, so it has to be asked while that engine still exists.
 */
#include "members/beam/girderruncalc.h"

#include <exception>
#include <memory>
#include <utility>

#include "common/db/dbexception.h"
#include "common/db/loggedmembers.h"
#include "common/db/startcheck.h"
#include "members/beam/girdercalcprep.h"
#include "members/beam/girderfablines.h"

namespace {

// Falls back to the bare number when the floor is out of range or has no name, so the message
// always identifies the floor.
std::string FloorText(const std::array<std::string, kMaxFloors>& names, int floor) {
  if (floor >= 0 && floor < kMaxFloors && !names[static_cast<size_t>(floor)].empty())
    return names[static_cast<size_t>(floor)];
  return std::to_string(floor);
}

}  // namespace

// The first three failures have a known cause and return at once. Any other ends in the general
// text, and only there are the missing settings tables listed, as a possible cause.
std::string GirderRunFailureText(const CGirderCalcEngine& engine, const CGirderCalcInput& input,
                                 const std::array<std::string, kMaxFloors>& floorNames,
                                 const std::vector<std::string>& missingSettings) {
  using EFailure = CGirderCalcEngine::EFailure;
  switch (engine.Failure()) {
    case EFailure::TooManySpans:
      return "スパン数 " + std::to_string(input.CountSpans()) + " が計算できる上限 " +
             std::to_string(CGirderCalcEngine::kMaxCalcSpans) + " を超えています。";
    case EFailure::NoSection: {
      const int span = engine.FailedSpan();
      // The failed span is checked against the slots before it is used as an index; outside them
      // the mark is left empty.
      const std::string mark =
          span >= 0 && span < CGirderCalcInput::kSpanSlots ? input.Spans[span].GirderMark : "";
      return "符号 " + ShownName(mark) + "、階 " + FloorText(floorNames, input.Floor) +
             " の断面が登録されていません。";
    }
    case EFailure::TableFull:
      return "鉄筋の数が計算できる上限を超えました。";
    default: break;
  }
  // The engine's step, in the user's words.
  static const std::pair<const char*, const char*> kSteps[] = {
      {"SetUpSpans", "スパンの設定"},         {"AssignSectionParts", "断面の割当て"},
      {"PlaceBars", "鉄筋の配置"},            {"LinkWithinSpans", "鉄筋の連結"},
      {"LinkAcrossColumns", "鉄筋の連結"},    {"ShapeChainEnds", "端部の形状"},
      {"LapSlopeChanges", "勾配部の重ね"},    {"AlignChainsAcross", "鉄筋の揃え"},
      {"PlaceJoints", "継手の配置"},          {"DropUnneededJoints", "継手の配置"},
      {"DropShortSpanJoints", "継手の配置"}};
  std::string text = "配筋を計算できませんでした";
  // Compares the text of the step names. "PlaceBars" adds （鉄筋の配置）; a step not in the table adds
  // nothing, so a renamed engine step silently loses its words here.
  for (const auto& [step, words] : kSteps)
    if (std::string(step) == engine.FailedStep()) text += std::string("（") + words + "）";
  text += "。";
  for (const std::string& table : missingSettings)
    text += "\n設定テーブル " + table + " がないか空です。";
  return text;
}

CGirderRunCalcResult CalculateGirderRun(const CGirderApp& app, CGirderEngineContext& context,
                                        const CGirderRegistration& run, CProcDataArray& lines) {
  CGirderRunCalcResult result;
  // Emptied before anything can fail, so the early returns below need no clean-up of their own.
  lines.clear();
  try {
    CGirderCalcInput input;
    BuildCalcInput(app, run, input);
    // A run without a span to calculate gives nothing to check: it is reported, not listed empty.
    if (input.CountSpans() == 0) {
      result.Error = kMsgNoSpanToCalculate;
      return result;
    }
    std::unique_ptr<CGirderCalcEngine> engine = context.MakeEngine();
    if (engine->Calculate(&input) == 0) {
      result.Error = GirderRunFailureText(*engine, input, app.m_FloorNames, app.m_MissingSettings);
      return result;
    }
    // Set before the lines are generated, so both handlers must take it back and drop lines
    // already appended if GenerateFabLines throws.
    result.Calculated = true;
    GenerateFabLines(app, run, *engine, lines, &result.Skipped);
  } catch (const CDBException& e) {
    lines.clear();
    result.Calculated = false;
    // In words, with what to do; the engine's text goes to standard error.
    result.Error = std::string("データベースを読めませんでした。\n") +
                   rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project);
  } catch (const std::exception& e) {
    lines.clear();
    result.Calculated = false;
    result.Error = e.what();
  }
  return result;
}
