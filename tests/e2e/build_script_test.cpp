// tools/build.sh: the programs' build that tools/start.sh makes configures no tests and says
// nothing about them; the whole build of tools/test.sh, in the same folder, takes them in again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e_support.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The text quoted for sh, whatever characters it holds.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

TEST(BuildScript, TheProgramsBuildLeavesTheTestsOutAndTheWholeBuildTakesThemIn) {
  const testing_support::TempFolder folder("ormila-build-script");
  const fs::path build = folder / "build";
  // A corpus folder that is not there: configuring the tests announces it.
  const fs::path corpus = folder / "no-corpus";
  const std::string run = "ORMILA_BUILD_DIR=" + Quoted(build.string()) +
                          " ORMILA_CORPUS_DIR=" + Quoted(corpus.string()) + " " +
                          Quoted(std::string(ORMILA_SOURCE_DIR) + "/tools/build.sh");
  const std::string tests = "ctest --test-dir " + Quoted(build.string()) + " -N";
  const std::string notice = "Corpus folder " + corpus.string() + " not found";

  const std::string programs =
      e2e::CommandOutput(run + " --without-tests ormila_common 2>&1; echo status $?");
  EXPECT_NE(programs.find("status 0"), std::string::npos) << programs;
  EXPECT_EQ(programs.find("Corpus folder"), std::string::npos) << programs;
  EXPECT_NE(e2e::CommandOutput(tests).find("Total Tests: 0"), std::string::npos);

  const std::string all = e2e::CommandOutput(run + " ormila_common 2>&1; echo status $?");
  EXPECT_NE(all.find("status 0"), std::string::npos) << all;
  EXPECT_NE(all.find(notice), std::string::npos) << all;
  const std::string registered = e2e::CommandOutput(tests);
  EXPECT_EQ(registered.find("Total Tests: 0"), std::string::npos) << registered;
  EXPECT_NE(registered.find("corpus_tests: folder " + corpus.string() + " not found"),
            std::string::npos)
      << registered;
}

}  // namespace
