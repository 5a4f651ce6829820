// The fabrication-detail edit, segment-length and check-list dialogs, driven offscreen through
// their handlers with scripted message-box answers; the save runs against a fixture project.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "common/db/database.h"
#include "common/db/procdata.h"
#include "common/db/dbfault.h"
#include "common/db/shapecatalog.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/filledcolumns.h"
#include "common/db/testing/readonlyproject.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/rebar/procdatasave.h"
#include "common/ui/dlgprocdatacheck.h"
#include "common/ui/dlgprocdataedit.h"
#include "common/ui/procdatamasters.h"
#include "common/ui/settinglistctrl.h"
#include "common/ui/tests/qtapp.h"

namespace rbui {
namespace {

CProcDataMasters Masters(const CShapeCatalogue* catalogue = nullptr) {
  CProcDataMasters m;
  m.Catalogue = catalogue;
  m.Parts = {{1005, "基礎梁"}, {1007, "大梁"}};
  m.Materials = {{1003, "SD345", 0}, {2001, "ｾﾝ断筋", 1}, {3001, "高強度", 2}};
  m.Sizes = {{1003, "D19", 0, 19}, {1004, "D22", 0, 22}, {2004, "U19", 0, 19},
             {3002, "S19", 0, 19}};
  m.FloorNames[0] = "基礎";
  m.FloorNames[2] = "2F";
  return m;
}

CProcDataRecord Line(std::int32_t no, const char* mark) {
  CProcDataRecord line;
  line.RcdNo = no;
  line.FloorIndex = 2;
  line.PartCode = 1007;
  line.Mark = mark;
  line.PartName = "上筋";
  line.TypeCode = 7;
  line.MatrialCode = 1003;
  line.SizeCode = 1004;
  line.TotalLength = 6500;
  line.PartLength[0] = 6500;
  line.Piece = 4;
  line.Multiple = 2;
  line.SumPiece = 8;
  line.PressJointCount = 1;
  line.Group = "G";
  return line;
}

TEST(ProcDataMasters, TextsOfALine) {
  const CProcDataMasters m = Masters();
  const std::vector<std::string> row = ProcDataCheckRow(m, Line(7, "G1"));
  const std::vector<std::string> want = {"00007", "2F", "大梁", "G1", "上筋", "7", "SD345", "D22",
                                         "6500",  "4",  "2",    "8",  "1",    "0", "0",     "G"};
  EXPECT_EQ(row, want);
  CProcDataRecord unknown = Line(12345, "");
  unknown.FloorIndex = 51;
  unknown.PartCode = 9;
  unknown.SizeCode = -1;
  const auto texts = ProcDataCheckRow(m, unknown);
  EXPECT_EQ(texts[0], "12345");
  EXPECT_EQ(texts[1], "");
  EXPECT_EQ(texts[2], "");
  EXPECT_EQ(texts[7], "");

  EXPECT_EQ(m.SizeCodeForDiameter(19), 1003);
  EXPECT_EQ(m.SizeCodeForDiameter(19, 1), 2004);
  EXPECT_EQ(m.SizeCodeForDiameter(19, 2), 3002);
  EXPECT_EQ(m.SizeCodeForDiameter(22, 1), -1);
  EXPECT_EQ(m.SizeCodeForDiameter(23), -1);
}

class ProcDataEditTest : public ::testing::Test {
 protected:
  rbuitest::CAppReady ready;
  CRecordingUi ui;
  CScopedUi scoped{ui};
  CProcDataMasters masters = Masters();

  static QLineEdit* Edit(CDlgProcDataEdit& d, int id) {
    return qobject_cast<QLineEdit*>(d.Control(id));
  }
  static QComboBox* Combo(CDlgProcDataEdit& d, int id) {
    return qobject_cast<QComboBox*>(d.Control(id));
  }
};

TEST_F(ProcDataEditTest, ShowsALineAndReadsItBack) {
  CDlgProcDataEdit dialog(masters);
  CProcDataRecord line = Line(3, "G1");
  line.MatrialTypeIndex = 1;
  line.StandardLengthCode = -1;
  dialog.SetRecord(line);
  EXPECT_EQ(Edit(dialog, 1035)->text(), "U");
  EXPECT_EQ(Edit(dialog, 1049)->text(), "2F");
  EXPECT_EQ(Edit(dialog, 1056)->text(), "22");
  EXPECT_EQ(Combo(dialog, 1033)->currentText(), "大梁");
  EXPECT_EQ(Combo(dialog, 1030)->currentText(), "SD345");
  EXPECT_EQ(dialog.SegmentList()->GetItemCount(), 20);
  EXPECT_EQ(dialog.SegmentList()->GetItemText(0, 1), "6500");
  EXPECT_EQ(dialog.SegmentList()->GetItemText(19, 0), "T");

  line.MatrialTypeIndex = 5;
  dialog.SetRecord(line);
  EXPECT_EQ(Edit(dialog, 1035)->text(), "?");

  // Counts: 4 bars x 3 gives 12 once the field is left.
  Edit(dialog, 1042)->setText("3");
  dialog.OnCountLeft();
  EXPECT_EQ(Edit(dialog, 1043)->text(), "12");
  // Floor 0 shows no name when typed, a floor of 1..50 does.
  Edit(dialog, 1001)->setText("0");
  dialog.OnFloorLeft();
  EXPECT_EQ(Edit(dialog, 1049)->text(), "");
  Edit(dialog, 1001)->setText("2");
  dialog.OnFloorLeft();
  EXPECT_EQ(Edit(dialog, 1049)->text(), "2F");

  // A grade of the second series: the size code of the diameter within that series.
  Combo(dialog, 1030)->setCurrentIndex(1);
  EXPECT_EQ(Edit(dialog, 1035)->text(), "U");
  Edit(dialog, 1056)->setText("19");
  Edit(dialog, 1014)->setText("G2");
  dialog.accept();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  const CProcDataRecord& r = dialog.Record();
  EXPECT_EQ(r.Mark, "G2");
  EXPECT_EQ(r.MatrialCode, 2001);
  EXPECT_EQ(r.SizeCode, 2004);
  EXPECT_EQ(r.SumPiece, 12);
  EXPECT_EQ(r.Multiple, 3);
  EXPECT_EQ(r.PartCode, 1007);
  EXPECT_EQ(r.TypeCode, 0);  // no catalogue: no shape chosen
  EXPECT_EQ(r.MatrialTypeIndex, 5);  // kept as the line brought it
  EXPECT_EQ(r.PartLength[0], 6500);
}

// The member form: no series field, "径 D", the header frame; OK keeps a line's size code while
// its diameter is unchanged and otherwise looks it up within the line's own series, whatever
// grade is chosen (a "U" or "S" bar never silently becomes "D").
TEST_F(ProcDataEditTest, MemberFormKeepsTheSeriesOfTheLine) {
  const CProcDataForm form{true, "属性情報"};
  {
    CDlgProcDataEdit dialog(masters, nullptr, form);
    EXPECT_EQ(dialog.Control(1035), nullptr);
    EXPECT_EQ(dialog.findChild<QLabel*>("labelDiameter")->text(), "径 D");
    EXPECT_EQ(dialog.findChild<QGroupBox*>("headerFrame")->title(), "属性情報");
  }
  struct Case {
    const char* name;
    std::int32_t series, sizeCode;
    const char* diameter;
    int grade;  // index chosen in the grade combo; -1 leaves the line's
    std::int32_t want;
  } cases[] = {
      {"U line, diameter unchanged", 1, 2004, "19", -1, 2004},
      {"U line, a D grade chosen", 1, 2004, "19", 0, 2004},
      {"S line, diameter unchanged", 2, 3002, "19", -1, 3002},
      {"D line, another diameter", 0, 1004, "19", -1, 1003},
      {"D line, a U grade chosen", 0, 1003, "22", 1, 1004},
      {"U line, a diameter the series lacks", 1, 2004, "22", -1, -1},
  };
  for (const Case& c : cases) {
    CDlgProcDataEdit dialog(masters, nullptr, form);
    CProcDataRecord line = Line(1, "P1");
    line.MatrialTypeIndex = c.series;
    line.SizeCode = c.sizeCode;
    dialog.SetRecord(line);
    if (c.grade >= 0) Combo(dialog, 1030)->setCurrentIndex(c.grade);
    Edit(dialog, 1056)->setText(c.diameter);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << c.name;
    EXPECT_EQ(dialog.Record().SizeCode, c.want) << c.name;
    EXPECT_EQ(dialog.Record().MatrialTypeIndex, c.series) << c.name;
  }
}

TEST_F(ProcDataEditTest, ShiftCtrlF4ClosesOnlyColumnLayoutsEditor) {
  CProcDataForm columnLayout;
  columnLayout.Member = true;
  columnLayout.GirderEditor = true;
  for (const bool column : {true, false}) {
    CDlgProcDataEdit dialog(masters, nullptr, column ? columnLayout.EditorForm() : CProcDataForm{});
    const CProcDataRecord line = Line(3, "G1");
    dialog.SetRecord(line);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialog.isVisible(), !column) << column;
    if (column) {
      EXPECT_EQ(dialog.result(), QDialog::Rejected);
      EXPECT_EQ(dialog.Record(), line) << "nothing is written back";
    }
  }
}

TEST_F(ProcDataEditTest, NewLineWithNothingChosen) {
  CDlgProcDataEdit dialog(masters);
  dialog.SetNewLineNumber(7);
  EXPECT_EQ(Edit(dialog, 1046)->text(), "7");
  EXPECT_EQ(Edit(dialog, 1035)->text(), "D");
  EXPECT_EQ(Combo(dialog, 1033)->currentIndex(), -1);
  EXPECT_EQ(Combo(dialog, 1030)->currentIndex(), -1);
  dialog.accept();
  const CProcDataRecord& r = dialog.Record();
  EXPECT_EQ(r.RcdNo, 7);
  EXPECT_EQ(r.TypeCode, 0);
  EXPECT_EQ(r.PartCode, 0);
  EXPECT_EQ(r.MatrialCode, 0);
  EXPECT_EQ(r.SizeCode, -1);  // diameter 0: no loaded size
  for (std::int32_t length : r.PartLength) EXPECT_EQ(length, 0);
}

TEST_F(ProcDataEditTest, SegmentLengthDialog) {
  // The range check of the segment dialog itself.
  CDlgPartLength part;
  part.SetValues("C", 0);
  part.LengthEdit()->setText("100000");
  part.accept();
  EXPECT_NE(part.result(), QDialog::Accepted);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().caption, kCaptionInputError);
  part.LengthEdit()->setText("450");
  part.accept();
  EXPECT_EQ(part.result(), QDialog::Accepted);
  EXPECT_EQ(part.m_nLength, 450);

  // Double-click on "C" in the edit dialog: the new length lands in the list and the line.
  CDlgProcDataEdit dialog(masters);
  dialog.SetRecord(Line(1, "G1"));
  std::string shownLetter;
  dialog.m_runPartLength = [&](CDlgPartLength& d) {
    shownLetter = d.m_strLetter;
    d.LengthEdit()->setText("450");
    d.accept();
    return d.result() == QDialog::Accepted;
  };
  // Chosen through the selection model: selectRow() would follow whatever modifier keys an
  // earlier test of this process left the application thinking are held.
  auto* segments = dialog.SegmentList();
  segments->selectionModel()->select(segments->model()->index(2, 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  dialog.OnSegmentDoubleClicked();
  EXPECT_EQ(shownLetter, "C");
  EXPECT_EQ(dialog.SegmentList()->GetItemText(2, 1), "450");
  dialog.accept();
  EXPECT_EQ(dialog.Record().PartLength[2], 450);
  EXPECT_EQ(dialog.Record().TotalLength, 6500);  // not recomputed
}

// The screenshot of the edit dialog with a figure, kept next to the program folder.
TEST_F(ProcDataEditTest, FigureOfTheChosenShape) {
  CProjectFixture fx;
  CShapeCatalogue catalogue;
  {
    CCurrentDirectory here(fx.ProgramFolder());
    catalogue.LoadShapesFromDB();
  }
  ASSERT_GT(catalogue.m_nShapeCount, 1);
  masters.Catalogue = &catalogue;
  CDlgProcDataEdit dialog(masters);
  CProcDataRecord line = Line(1, "G1");
  line.TypeCode = catalogue.m_Shapes[1].CustomCode;
  line.PartLength[1] = 400;
  line.PartLength[2] = 300;
  dialog.SetRecord(line);
  ASSERT_EQ(dialog.Preview()->Shape(), &catalogue.m_Shapes[1]);
  dialog.resize(720, 560);
  dialog.show();
  QImage image = dialog.grab().toImage();
  // Something black is drawn inside the white figure box.
  const QRect box = dialog.Preview()->geometry().adjusted(6, 6, -6, -6);
  int dark = 0;
  for (int y = box.top(); y < box.bottom(); ++y)
    for (int x = box.left(); x < box.right(); ++x)
      if (qGray(image.pixel(x, y)) < 100) ++dark;
  EXPECT_GT(dark, 20);

  const char* programDir = std::getenv("RB_PROGRAM_DIR");
  const std::filesystem::path folder =
      std::filesystem::path(programDir ? programDir : ".").parent_path() / "artifacts";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(image.save(QString::fromStdString((folder / "dlgprocdataedit.png").string())));

  // No shape chosen: the box is cleared and nothing drawn.
  qobject_cast<QComboBox*>(dialog.Control(1031))->setCurrentIndex(-1);
  EXPECT_EQ(dialog.Preview()->Shape(), nullptr);
}

class ProcDataCheckTest : public ::testing::Test {
 protected:
  rbuitest::CAppReady ready;
  CRecordingUi ui;
  CScopedUi scoped{ui};
  CProjectFixture fx;
  CProcDataArray lines = {Line(0, "G1"), Line(1, "G2"), Line(2, "G3")};

  std::vector<std::int64_t> SavedNumbers() {
    CCtrlDBProcData rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.m_strSort = "[RcdNo]";
    CRecordsetOpen<CCtrlDBProcData> open(rs);
    std::vector<std::int64_t> numbers;
    for (; !rs.IsEOF(); rs.MoveNext()) numbers.push_back(rs.m_RcdNo);
    return numbers;
  }
};

TEST_F(ProcDataCheckTest, ListNewCopyDelete) {
  CDlgProcDataCheck dialog(Masters(), lines, fx.ProjectFolder());
  ASSERT_EQ(dialog.List()->GetItemCount(), 3);
  EXPECT_EQ(dialog.List()->GetItemText(1, 3), "G2");
  EXPECT_FALSE(dialog.Button(1)->isVisible());
  EXPECT_FALSE(dialog.Button(1)->isEnabled());

  // A hand-made line gets the number of lines as its number.
  dialog.m_runEditor = [](CDlgProcDataEdit& d) {
    qobject_cast<QLineEdit*>(d.Control(1014))->setText("NEW");
    d.accept();
    return true;
  };
  dialog.OnNew();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3].Mark, "NEW");
  EXPECT_EQ(dialog.List()->GetItemText(3, 0), "00003");

  // Copy of two selected lines in list order, every field kept.
  dialog.List()->clearSelection();
  dialog.List()->selectRow(0);
  dialog.List()->selectionModel()->select(
      dialog.List()->model()->index(2, 0),
      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  dialog.OnCopy();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[4], lines[0]);
  EXPECT_EQ(lines[5], lines[2]);

  // Delete: several selected only refills; one selected asks, No keeps, Yes removes.
  dialog.OnDelete();
  EXPECT_EQ(lines.size(), 6u);
  dialog.List()->clearSelection();
  dialog.List()->selectRow(1);
  ui.QueueAnswer(Answer::No);
  dialog.OnDelete();
  EXPECT_EQ(lines.size(), 6u);
  EXPECT_EQ(ui.messages.back().text, kMsgDeleteProcData);
  dialog.List()->selectRow(1);
  ui.QueueAnswer(Answer::Yes);
  dialog.OnDelete();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1].Mark, "G3");
  EXPECT_EQ(dialog.List()->GetItemText(1, 0), "00002");  // numbers are kept, gaps show
}

TEST_F(ProcDataCheckTest, EditReplacesTheSelectedLineOnly) {
  CDlgProcDataCheck dialog(Masters(), lines, fx.ProjectFolder());
  int runs = 0;
  dialog.m_runEditor = [&](CDlgProcDataEdit& d) {
    ++runs;
    qobject_cast<QLineEdit*>(d.Control(1014))->setText("G9");
    d.accept();
    return true;
  };
  dialog.OnEdit();  // nothing selected
  EXPECT_EQ(runs, 0);
  dialog.List()->selectRow(1);
  dialog.OnEdit();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(lines[1].Mark, "G9");
  EXPECT_EQ(lines[1].PartLength[0], 6500);
  EXPECT_EQ(dialog.List()->GetItemText(1, 3), "G9");
}

TEST_F(ProcDataCheckTest, SaveAppendsUnderNewNumbers) {
  {
    CDlgProcDataCheck dialog(Masters(), lines, fx.ProjectFolder());
    ui.QueueAnswer(Answer::No);
    dialog.OnSave();
    EXPECT_TRUE(SavedNumbers().empty());
    ui.QueueAnswer(Answer::Yes);
    dialog.OnSave();
    EXPECT_EQ(SavedNumbers(), (std::vector<std::int64_t>{1, 2, 3}));
    ui.QueueAnswer(Answer::Yes);
    QTest::keyClick(&dialog, Qt::Key_F12);  // F12 is the save button
    EXPECT_EQ(SavedNumbers(), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(dialog.m_nLastRcdNo, 6);
    EXPECT_EQ(lines.size(), 3u);  // the lines stay
  }
  CDbConnection::Get(fx.ProjectDb())->Exec("UPDATE [ProcData] SET [RcdNo] = 120 WHERE [RcdNo] = 6");
  CDlgProcDataCheck again(Masters(), lines, fx.ProjectFolder());
  ASSERT_TRUE(again.SaveToProcData());
  const auto numbers = SavedNumbers();
  EXPECT_EQ(std::vector<std::int64_t>(numbers.end() - 3, numbers.end()),
            (std::vector<std::int64_t>{121, 122, 123}));
}

// Both forms number after every number the project has given: lines removed in between leave
// their numbers unused, so a number never stands for two lines.
TEST_F(ProcDataCheckTest, EveryFormNumbersAfterEveryNumberGiven) {
  struct Case {
    const char* name;
    bool member;
    std::vector<std::int64_t> second;
  } cases[] = {
      {"girder form", false, {4, 5, 6}},
      {"member form", true, {4, 5, 6}},
  };
  auto db = CDbConnection::Get(fx.ProjectDb());
  for (const Case& c : cases) {
    DeleteEveryLine(*db);
    CDlgProcDataCheck dialog(Masters(), lines, fx.ProjectFolder());
    dialog.SetForm({c.member, ""});
    ASSERT_TRUE(dialog.SaveToProcData()) << c.name;
    EXPECT_EQ(SavedNumbers(), (std::vector<std::int64_t>{1, 2, 3})) << c.name;
    db->Exec("DELETE FROM [ProcData]");
    ASSERT_TRUE(dialog.SaveToProcData()) << c.name;
    EXPECT_EQ(SavedNumbers(), c.second) << c.name;
  }
}

// 保存 on a project made read-only is refused before any question (保存しますか？, the replace
// question), naming the file, why and what to do; nothing is written.
TEST_F(ProcDataCheckTest, SaveOnAReadOnlyProjectIsRefusedBeforeAnyQuestion) {
  CDbConnection::Get(fx.ProjectDb())
      ->Exec("INSERT INTO [ProcData] ([RcdNo], [Mark]) VALUES (1, 'OLD')");
  dbtest::FillAsWritten<CCtrlDBProcData>(*CDbConnection::Get(fx.ProjectDb()));
  for (const rbdbtest::CReadOnlyMode& mode : rbdbtest::kReadOnlyModes) {
    SCOPED_TRACE(mode.name);
    ui.messages.clear();
    rbdbtest::CReadOnlyProject readOnly(fx.ProjectDb(), mode);
    const std::string before = readOnly.Bytes();
    CDlgProcDataCheck dialog(Masters(), lines, fx.ProjectFolder());
    dialog.SetForm({true, ""});
    dialog.m_findStoredLines = [](const std::shared_ptr<CDbConnection>&) {
      CFoundLines found;
      found.RowIds = {1};
      return found;
    };
    QTest::keyClick(&dialog, Qt::Key_F12);
    ASSERT_EQ(ui.messages.size(), 1u) << "nothing asked";
    EXPECT_EQ(ui.messages[0].caption, kCaptionError);
    EXPECT_EQ(ui.messages[0].text, readOnly.Refusal("保存"));
    EXPECT_EQ(readOnly.Bytes(), before);
  }
  EXPECT_EQ(SavedNumbers(), std::vector<std::int64_t>{1});
}

TEST_F(ProcDataCheckTest, FailedSaveIsReported) {
  CTempFolder nowhere;
  CDlgProcDataCheck dialog(Masters(), lines, nowhere.Path());
  EXPECT_FALSE(dialog.SaveToProcData());
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().caption, kCaptionError);
  EXPECT_EQ(dialog.m_nLastRcdNo, 0);
}

// Near the largest number a line can hold the save takes the numbers left; one that would pass
// it writes nothing and tells what to do.
TEST_F(ProcDataCheckTest, ASaveThatWouldPassTheLargestNumberSaysWhatToDo) {
  SetLastGivenRcdNo(*CDbConnection::Get(fx.ProjectDb()), kLargestRcdNo - 3);
  CDlgProcDataCheck dialog(Masters(), lines, fx.ProjectFolder());
  ASSERT_TRUE(dialog.SaveToProcData());
  EXPECT_EQ(SavedNumbers(),
            (std::vector<std::int64_t>{kLargestRcdNo - 2, kLargestRcdNo - 1, kLargestRcdNo}));
  EXPECT_FALSE(dialog.SaveToProcData());
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().caption, kCaptionError);
  EXPECT_EQ(ui.messages.back().text,
            std::string(kMsgSaveProcDataFailed) + "\n" + RcdNoUsedUpText());
  EXPECT_EQ(SavedNumbers().size(), 3u);
}

// The member's stored lines cannot be read (another program holds the project past the wait):
// 保存 refuses and says why, writes nothing and asks nothing, so no line is added beside lines it
// could not see.
TEST_F(ProcDataCheckTest, ASaveThatCannotReadTheStoredLinesWritesNothing) {
  auto db = CDbConnection::Get(fx.ProjectDb());
  db->SetBusyTimeout(50);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(fx.ProjectDb().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  CDlgProcDataCheck dialog(Masters(), lines, fx.ProjectFolder());
  dialog.SetForm({true, ""});
  const std::map<std::int32_t, CMemberLinesKey> keys{
      {1, CMemberLinesKey{{1007}, "G", {"S1"}, 2, {}, EMemberProgram::Girder}}};
  dialog.m_findStoredLines = StoredLinesFinder(
      [&keys](const std::shared_ptr<CDbConnection>&) { return keys; }, 1, keys.at(1));
  ui.QueueAnswer(Answer::Yes);  // 保存しますか？
  dialog.OnSave();
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  db->SetBusyTimeout(CDbConnection::kBusyTimeoutMs);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, rbtext::Format(kMsgSaveLinesUnreadable, kReasonBusy,
                                                   "他のプログラムがプロジェクトを使い終えてから、もう一度保存してください。"));
  EXPECT_EQ(ui.messages[1].caption, kCaptionError);
  EXPECT_TRUE(SavedNumbers().empty());
}

// Another program holds the project (BEGIN EXCLUSIVE) past the wait from just before 保存
// writes (for a replacing save, from just before the replace question's Yes): the save writes
// nothing, and says that it could not write and to save again, whether it adds or replaces.
TEST_F(ProcDataCheckTest, ASaveAnotherProgramKeepsFromWritingSaysToSaveAgain) {
  auto db = CDbConnection::Get(fx.ProjectDb());
  db->Exec("INSERT INTO [ProcData] ([RcdNo], [Mark]) VALUES (1, 'OLD')");
  dbtest::FillAsWritten<CCtrlDBProcData>(*db);
  for (const bool replacing : {false, true}) {
    SCOPED_TRACE(replacing ? "replacing" : "adding");
    db->SetBusyTimeout(50);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(fx.ProjectDb().c_str(), &other), SQLITE_OK);
    auto hold = [&] {
      EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    };
    CDlgProcDataCheck dialog(Masters(), lines, fx.ProjectFolder());
    int finds = 0;
    if (replacing) {
      dialog.SetForm({true, ""});
      dialog.m_findStoredLines = [&](const std::shared_ptr<CDbConnection>&) {
        if (++finds == 1) hold();  // the lines were counted for the question
        CFoundLines found;
        found.RowIds = {1};
        return found;
      };
      ui.QueueAnswer(Answer::Yes);  // replace them
    } else {
      hold();
    }
    ui.messages.clear();
    EXPECT_FALSE(dialog.SaveToProcData());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    db->SetBusyTimeout(CDbConnection::kBusyTimeoutMs);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.size(), replacing ? 2u : 1u);
    EXPECT_EQ(ui.messages.back().caption, kCaptionError);
    EXPECT_EQ(ui.messages.back().text,
              std::string(kMsgSaveProcDataFailed) + "\n" + kMsgSaveProcDataBusy);
    EXPECT_EQ(finds, replacing ? 1 : 0);
    EXPECT_EQ(SavedNumbers(), std::vector<std::int64_t>{1}) << "nothing written";
  }
}

// An empty list has nothing to save: 保存 says so at once and writes nothing.
TEST_F(ProcDataCheckTest, AnEmptyListSaysThereIsNothingToSave) {
  CProcDataArray none;
  CDlgProcDataCheck dialog(Masters(), none, fx.ProjectFolder());
  QTest::keyClick(&dialog, Qt::Key_F12);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, kMsgNoLinesToSave);
  EXPECT_EQ(ui.messages[0].buttons, Buttons::Ok);
  EXPECT_FALSE(dialog.SaveToProcData());
  EXPECT_TRUE(SavedNumbers().empty());
}

// 保存 that replaces finds the member's lines again inside its transaction instead of deleting
// the numbers it counted for the question; lines that cannot be told from another member's are
// told first, and only No adds beside them: the default (Yes) and Escape (Cancel) save nothing.
TEST_F(ProcDataCheckTest, SaveThatReplacesFindsTheLinesAgainAndTellsUnclearOnes) {
  auto db = CDbConnection::Get(fx.ProjectDb());
  for (int i = 1; i <= 2; ++i)
    db->Exec("INSERT INTO [ProcData] ([RcdNo], [Mark]) VALUES (?, 'OLD')", {std::int64_t{i}});
  dbtest::FillAsWritten<CCtrlDBProcData>(*db);
  auto oldLines = [&] {
    return std::get<std::int64_t>(
        db->QueryValue("SELECT COUNT(*) FROM [ProcData] WHERE [Mark] = 'OLD'"));
  };
  CDlgProcDataCheck dialog(Masters(), lines, fx.ProjectFolder());
  dialog.SetForm({true, ""});
  // Found at the question: both; found again in the transaction: the first only.
  int finds = 0;
  CFoundLines unclear;
  dialog.m_findStoredLines = [&](const std::shared_ptr<CDbConnection>&) {
    CFoundLines found = unclear;
    found.RowIds = ++finds == 1 ? std::vector<std::int64_t>{1, 2} : std::vector<std::int64_t>{1};
    return found;
  };
  ASSERT_TRUE(dialog.SaveToProcData());
  EXPECT_EQ(finds, 2);
  EXPECT_EQ(ui.messages.back().text, rbtext::Format(kMsgReplaceLinesAsk, 2));
  EXPECT_EQ(oldLines(), 1);

  unclear.Unclear = 3;
  for (const Answer answer : {Answer::Yes, Answer::Cancel}) {
    finds = 0;
    ui.messages.clear();
    ui.QueueAnswer(answer);
    EXPECT_FALSE(dialog.SaveToProcData());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, rbtext::Format(kMsgUnclearLinesAsk, 3));
    EXPECT_EQ(ui.messages[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(SavedNumbers().size(), 4u) << "nothing added";
  }
  ui.messages.clear();
  ui.QueueAnswer(Answer::No);  // add beside them
  ui.QueueAnswer(Answer::No);  // and do not replace the member's own
  EXPECT_TRUE(dialog.SaveToProcData());
  EXPECT_EQ(SavedNumbers().size(), 4u + lines.size());
}


// A registration whose mark (group, floor) was changed and not saved yet replaces the lines of
// its stored key too; its replace question names the old key by what changed, and says how many
// of the lines it counts are the old key's.
TEST_F(ProcDataCheckTest, TheReplaceQuestionNamesTheOldKeyOfTheLinesItCounts) {
  struct StoredLine {
    std::int32_t floor;
    const char* group;
    const char* mark;
  };
  const CMemberLinesKey s1{{1007}, "G", {"S1"}, 2};
  auto with = [&](auto change) {
    CMemberLinesKey key = s1;
    change(key);
    return key;
  };
  const struct Case {
    const char* name;
    CMemberLinesKey stored;  // registration 1 as stored
    CMemberLinesKey shown;   // as its dialog shows it
    std::vector<StoredLine> lines;
    int found;
    const char* former;  // the line the question gains; empty: none
  } cases[] = {
      {"mark changed, every line the old mark's", s1,
       with([](CMemberLinesKey& k) { k.Marks = {"S2"}; }),
       {{2, "G", "S1"}, {2, "G", "S1"}}, 2,
       "いずれも、変更前の符号「S1」で計算された明細です。"},
      {"mark changed, a line of the new mark stored too", s1,
       with([](CMemberLinesKey& k) { k.Marks = {"S2"}; }),
       {{2, "G", "S1"}, {2, "G", "S2"}, {2, "G", "S1"}}, 3,
       "そのうち 2 行は、変更前の符号「S1」で計算された明細です。"},
      {"floor changed, named as the list names it", with([](CMemberLinesKey& k) { k.Floor = 0; }),
       s1, {{0, "G", "S1"}}, 1, "いずれも、変更前の階「基礎」で計算された明細です。"},
      {"group and mark changed", s1,
       with([](CMemberLinesKey& k) { k.Group = "H", k.Marks = {"S3"}; }),
       {{2, "G", "S1"}}, 1, "いずれも、変更前の符号「S1」・グループ「G」で計算された明細です。"},
      {"key kept", s1, s1, {{2, "G", "S1"}, {2, "G", "S1"}}, 2, ""},
      {"old key without lines", s1, with([](CMemberLinesKey& k) { k.Marks = {"S2"}; }),
       {{2, "G", "S2"}}, 1, ""},
  };
  auto db = CDbConnection::Get(fx.ProjectDb());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db->Exec("DELETE FROM [ProcData]");
    std::int64_t no = 100;
    for (const StoredLine& l : c.lines)
      db->Exec("INSERT INTO [ProcData] ([RcdNo], [PartCode], [FloorIndex], [Group], [Mark], "
               "[PartName]) VALUES (?, 1007, ?, ?, ?, '上筋')",
               {++no, std::int64_t{l.floor}, std::string(l.group), std::string(l.mark)});
    dbtest::FillAsWritten<CCtrlDBProcData>(*db);
    CDlgProcDataCheck dialog(Masters(), lines, fx.ProjectFolder());
    dialog.SetForm({true, ""});
    const std::map<std::int32_t, CMemberLinesKey> keys{{1, c.stored}};
    dialog.m_findStoredLines = StoredLinesFinder(
        [&keys](const std::shared_ptr<CDbConnection>&) { return keys; }, 1, c.shown);
    ui.messages.clear();
    ui.QueueAnswer(Answer::No);  // add beside them
    ASSERT_TRUE(dialog.SaveToProcData());
    ASSERT_EQ(ui.messages.size(), 1u);
    const std::string ask = rbtext::Format(kMsgReplaceLinesAsk, c.found);
    const std::size_t firstLine = ask.find('\n') + 1;
    const std::string want = *c.former == '\0' ? ask
                                                : ask.substr(0, firstLine) + c.former + "\n" +
                                                      ask.substr(firstLine);
    EXPECT_EQ(ui.messages[0].text, want);
  }
}

}  // namespace
}  // namespace rbui
