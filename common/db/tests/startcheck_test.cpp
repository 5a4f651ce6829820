// Whether a project or control database that can be read can also be saved, judged for a user
// whom file permissions bind: a read-only project once opened in every window program without a
// word, and the user's work failed only at its save; a read-only control database likewise in
// the project selection.
#include "common/db/startcheck.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/db/testing/dbfixture.h"
#include "common/platform/guardedmain.h"
#include "common/platform/testing/otheruser.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"

namespace {

// Each database the programs save into, with its check, its tell and its message.
struct CSavedDatabase {
  const char* name;
  std::string (*problem)(const std::string& folder);
  bool (*tell)(const std::string& folder);
  const char* message;
  const char* program;  // the program that tells it at start, as the caption
  bool project;         // the project database of the project folder, else the control database
};

const CSavedDatabase kSavedDatabases[] = {
    {"project", rbdb::ProjectSaveProblem, rbdb::TellIfProjectCannotBeSaved, kMsgProjectNotSavable,
     "ColumnSpecs", true},
    {"control", rbdb::ControlSaveProblem, rbdb::TellIfControlCannotBeSaved, kMsgControlNotSavable,
     "ProjectPicker", false},
};

TEST(SaveCheck, NamesTheFileAndWhyItCannotBeSaved) {
  const struct {
    const char* name;
    mode_t file, folder;
    const char* reason;  // null: it can be saved, nothing is said
  } cases[] = {
      {"writable", 0666, 0777, nullptr},
      {"read-only file", 0444, 0777, kReasonFileNotWritable},
      {"read-only folder", 0666, 0555, kReasonFolderNotWritable},
      {"both read-only", 0444, 0555, kReasonFileNotWritable},
  };
  for (const CSavedDatabase& db : kSavedDatabases)
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << db.name << ": " << c.name);
      CProjectFixture fx;
      CDbConnection::ReleaseAll();
      const std::string folder = db.project ? fx.ProjectFolder() : fx.ProgramFolder();
      const std::string file = db.project ? fx.ProjectDb() : fx.ControlDb();
      rbtest::LetOthersReach(folder);
      ::chmod(file.c_str(), c.file);
      ::chmod(folder.c_str(), c.folder);
      // The check as the running program makes it at start: its answer and what it told.
      const auto said = rbtest::RunAsBoundUser([&] {
        rbui::CRecordingUi ui;
        rbui::CScopedUi installed(ui);
        std::string out = db.problem(folder);
        rbapp::GuardedMain(db.program, [&] { return db.tell(folder) ? 0 : 1; });
        for (const auto& m : ui.messages) out += "\n--\n" + m.caption + "\n" + m.text;
        return out;
      });
      ::chmod(folder.c_str(), 0755);
      ASSERT_TRUE(said.has_value()) << "the check could not run as a bound user";
      if (c.reason == nullptr) {
        EXPECT_EQ(*said, "");
        continue;
      }
      const std::string problem = rbtext::Format(db.message, file.c_str(), c.reason);
      EXPECT_EQ(*said, problem + "\n--\n" + db.program + "\n" + problem);
    }
}

}  // namespace
