/*
 * Takes one slab registration through section lookup, range check, plan layout and fabrication
 * lines. The steps hand their results on through m_Section and m_Table: the lookup fills the
 * section, LayOut turns it into bars in the table, and Generate works from both, so they must run
 * in that order for the same registration. ComputeLayout stops after the layout, while Calculate
 * runs the whole chain and shows the user the reason when it ends early. FindSlabSection needs no
 * CSlabCalc and can be called alone.
 */
#include "members/slab/slabcalc.h"

#include <cstdlib>

#include "common/db/database.h"
#include "common/db/recordset.h"
#include "common/db/sectionops.h"
#include "common/platform/uiservices.h"
#include "common/rebar/singlelayer.h"
#include "members/slab/slabcheck.h"
#include "members/slab/slablines.h"

namespace {

// The floor a section's floor text names ("3", "3F"), read as its leading number.
bool FloorTextIs(const std::string& text, std::int32_t floor) {
  // A text that does not start with a digit, such as "*" or an empty one, names no single floor.
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  long long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    // Tested after every digit, so a long run of digits is rejected long before n could overflow.
    if (n > 1000000) return false;
  }
  return n == floor;
}

}  // namespace

bool FindSlabSection(const std::string& projectFolder, const std::shared_ptr<CDbConnection>& db,
                     const std::string& mark, std::int32_t floor, CPartSlabRecord* section,
                     ESlabSectionRule rule) {
  if (!section) return false;
  CCtrlDBPartSlab rs;
  rs.m_strFolder = projectFolder;
  if (db) rs.UseConnection(db);
  rs.SetFilter("[Mark] = ? AND ([Floor] = ? OR [Floor] = '*' OR [Floor] = ?)",
               {mark, std::to_string(floor), std::to_string(floor) + "F"});
  rs.m_strSort = "[Floor] DESC";
  CPartSlabRecord found;
  {
    // The inner block ends the guard on this recordset before the additional bars are read,
    // possibly over the same connection.
    CRecordsetOpen<CCtrlDBPartSlab> open(rs);
    if (!open || rs.IsEOF()) return false;
    rs.GetRecord(found);
    if (rule == ESlabSectionRule::Dialog && found.Floor == "*") {
      for (rs.MoveNext(); !rs.IsEOF(); rs.MoveNext()) {
        if (!FloorTextIs(rs.m_Record.Floor, floor)) continue;
        // Reset first, so that nothing read from the "*" row can stay behind in the floor's own
        // row.
        found = CPartSlabRecord{};
        rs.GetRecord(found);
        break;
      }
    }
  }
  // The additional bars of the section found; a section without their row has none.
  CCtrlDBPartSlabSub sub;
  sub.m_strFolder = projectFolder;
  if (db) sub.UseConnection(db);
  sub.LoadByRcdNo(found.RcdNo, found);
  // Comes after the additional bars are loaded, so it works on the complete section.
  ClearSingleSlabFields(found);
  *section = std::move(found);
  return true;
}

CSlabCalc::CSlabCalc(CSlabApp& app) : m_Table(std::make_unique<CSlabBarTable>()), m_app(app) {
  // If the first lookup finds no section, this cleared table is what the dialog has to draw.
  ClearSlabBarTable(m_Table.get());
}

std::int32_t CSlabCalc::MemberKind(std::int32_t rcdNo) const {
  const CSlabExtSettings& e = m_app.m_Ext;
  return SlabClassifiedKind(m_app, e.ClassifyOn != 0, e.ClassKind, e.ClassFrom, e.ClassTo, rcdNo)
      .value_or(kSlabPartCode);
}

std::string CSlabCalc::CheckInput(const CStructSlabRecord& reg) const {
  return CheckInput(reg, CheckSlabSection(m_Section, EFieldNames::Labels));
}

std::string CSlabCalc::CheckInput(const CStructSlabRecord& reg, const std::string& sectionFault) {
  // The registration's reason wins; the section's is given only when the registration fits.
  std::string why = CheckSlabRegistration(reg);
  if (why.empty()) why = sectionFault;
  return why;
}

std::string CSlabCalc::LayOut(const CStructSlabRecord& reg) {
  CSlabBarSpec spec;
  MakeSlabBarSpec(m_Section, &spec);
  CSlabOutline outline;
  MakeSlabOutline(reg, &outline);
  // The layout raises the Full and PointsFull flags but never lowers them, and it appends extra
  // points after PointCount, so the reset has to come before it.
  ClearSlabBarTable(m_Table.get());
  CSlabBarLayout layout(MakeSlabMethodValues(m_app.m_SlabMethod));
  layout.LayOutBars(outline, spec, m_Table.get(), m_app.m_CalcMethodSlab[kSlabCalcMergin]);
  return SlabLayoutFault(*m_Table, spec);
}

ESlabLines CSlabCalc::Generate(const CStructSlabRecord& reg, CProcDataArray& lines,
                               std::string* fault) {
  lines.clear();
  const ESlabLines result =
      GenerateSlabFabLines(reg, m_Section, m_app.LineSettings(), m_Table.get(), lines, fault);
  if (result != ESlabLines::Generated) lines.clear();
  return result;
}

bool CSlabCalc::LookUpSection(const CStructSlabRecord& reg,
                              const std::shared_ptr<CDbConnection>& db) {
  rbui::Ui().BeginWaitCursor();
  const bool found = FindSlabSection(m_app.m_strProjectFolder, db, reg.Mark, reg.Floor,
                                     &m_Section, ESlabSectionRule::Dialog);
  rbui::Ui().EndWaitCursor();
  CSlabSectionErrorMemory& memory = m_app.m_SectionError;
  if (!found) {
    // Reported once per mark: again only after another mark was calculated.
    if (reg.Mark != memory.Mark) {
      // With no section for S1 or S2, calculating S1, S1, S2, S1 shows the message three times:
      // the second S1 is silent, and S2 makes S1 new again.
      memory.Mark = reg.Mark;
      memory.Reported = false;
    }
    if (!memory.Reported) {
      rbui::Ui().MessageBox(kMsgSlabNoSection, kSlabErrorCaption, rbui::Buttons::Ok,
                            rbui::Icon::Error);
      memory.Reported = true;
    }
    return false;
  }
  // A successful lookup also rearms the message, so the same mark is reported again if its section
  // is later missing.
  memory.Mark = reg.Mark;
  memory.Reported = false;
  return true;
}

ESlabCalc CSlabCalc::ComputeLayout(const CStructSlabRecord& reg,
                                   const std::shared_ptr<CDbConnection>& db) {
  if (!LookUpSection(reg, db)) return ESlabCalc::NoSection;
  // Only drawn: a table that could not take every bar still shows what it took.
  LayOut(reg);
  return ESlabCalc::Calculated;
}

ESlabCalc CSlabCalc::Calculate(const CStructSlabRecord& reg,
                               const std::shared_ptr<CDbConnection>& db, CProcDataArray& lines) {
  lines.clear();
  // Tested before the lookup, so a start without settings neither shows the missing-section
  // message nor changes its memory.
  if (!m_app.m_EmptySettings.empty()) {
    rbui::Ui().MessageBox(EmptySettingsMessage(m_app.m_EmptySettings), m_app.ProgramName());
    return ESlabCalc::NoSettings;
  }
  if (!LookUpSection(reg, db)) return ESlabCalc::NoSection;
  std::string why = CheckInput(reg);
  if (why.empty()) why = LayOut(reg);
  // Stays at Generated when an earlier step already gave a reason; the refusal below then decides
  // the result.
  ESlabLines generated = ESlabLines::Generated;
  if (why.empty()) generated = Generate(reg, lines, &why);
  // Generate can give a reason together with a failed result. Testing the reason first shows that
  // text instead of the general message about splitting.
  if (!why.empty()) {
    lines.clear();
    rbui::Ui().MessageBox(std::string(kMsgSlabRefused) + "\n" + why, kSlabErrorCaption,
                          rbui::Buttons::Ok, rbui::Icon::Error);
    return ESlabCalc::Refused;
  }
  if (generated != ESlabLines::Generated) {
    rbui::Ui().MessageBox(kMsgSlabNoLines, kSlabErrorCaption, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return ESlabCalc::NoLines;
  }
  return ESlabCalc::Calculated;
}
