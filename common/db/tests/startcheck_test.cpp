// Whether a project that can be read can also be saved, judged for a user whom file
// permissions bind: a read-only project once opened in every window program without a word,
// and the user's work failed only at its save.
#include "common/db/startcheck.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/db/testing/dbfixture.h"
#include "common/platform/guardedmain.h"
#include "common/platform/testing/otheruser.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"

namespace {

TEST(ProjectSaveCheck, NamesTheFileAndWhyItCannotBeSaved) {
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectFixture fx;
    CDbConnection::ReleaseAll();
    rbtest::LetOthersReach(fx.ProjectFolder());
    ::chmod(fx.ProjectDb().c_str(), c.file);
    ::chmod(fx.ProjectFolder().c_str(), c.folder);
    // The check as the running program makes it at start: its answer and what it told.
    const auto said = rbtest::RunAsBoundUser([&] {
      rbui::CRecordingUi ui;
      rbui::CScopedUi installed(ui);
      std::string out = rbdb::ProjectSaveProblem(fx.ProjectFolder());
      rbapp::GuardedMain("ColumnSpecs", [&] {
        return rbdb::TellIfProjectCannotBeSaved(fx.ProjectFolder()) ? 0 : 1;
      });
      for (const auto& m : ui.messages) out += "\n--\n" + m.caption + "\n" + m.text;
      return out;
    });
    ::chmod(fx.ProjectFolder().c_str(), 0755);
    ASSERT_TRUE(said.has_value()) << "the check could not run as a bound user";
    if (c.reason == nullptr) {
      EXPECT_EQ(*said, "");
      continue;
    }
    const std::string problem = rbtext::Format(kMsgProjectNotSavable, fx.ProjectDb().c_str(),
                                               c.reason);
    EXPECT_EQ(*said, problem + "\n--\nColumnSpecs\n" + problem);
  }
}

}  // namespace
