// Installs this build into a temporary prefix and checks what a user's system would
// get: the files in their places, a valid desktop entry and manual pages, and an
// installed program that finds its shader sources in the installed data folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/gl_fixture.h"

namespace fs = std::filesystem;

namespace {

// Exit status of `command` run by the shell; -1 when it did not exit.
int run(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Width and height from a PNG's header; 0 x 0 when the file is no PNG.
std::pair<int, int> png_size(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be32 = [&](std::size_t at) {
    return (int(std::uint8_t(bytes[at])) << 24) | (int(std::uint8_t(bytes[at + 1])) << 16) |
           (int(std::uint8_t(bytes[at + 2])) << 8) | int(std::uint8_t(bytes[at + 3]));
  };
  return {be32(16), be32(20)};
}

// One install per test program: every test reads the same tree.
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new ScopedWorkDir;
    prefix_ = dir_->path() + "/prefix";
    status_ = run("'" KELVARON_CMAKE "' --install '" KELVARON_BINARY_DIR "' --prefix '" + prefix_ +
                  "' > install.log 2>&1");
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override { ASSERT_EQ(status_, 0) << dir_->read_file("install.log"); }

  static std::string read(const std::string& relative) { return dir_->read_file("prefix/" + relative); }

  static ScopedWorkDir* dir_;
  static std::string prefix_;
  static int status_;
};
ScopedWorkDir* Installed::dir_ = nullptr;
std::string Installed::prefix_;
int Installed::status_ = -1;

}  // namespace

TEST_F(Installed, EveryFileInItsPlace) {
  const char* files[] = {
      "bin/kelvaron",
      "bin/kelvaron-xm",
      "share/kelvaron/shaders/godrays.fs",
      "share/kelvaron/shaders/sunspotsPass5.vs",
      "share/applications/kelvaron.desktop",
      "share/metainfo/" KELVARON_APPSTREAM_ID ".metainfo.xml",
      "share/man/man6/kelvaron.6.gz",
      "share/man/man1/kelvaron-xm.1.gz",
      "share/doc/kelvaron/copyright",
  };
  for (const char* file : files) EXPECT_TRUE(fs::is_regular_file(prefix_ + "/" + file)) << file;
  for (const char* program : {"bin/kelvaron", "bin/kelvaron-xm"}) {
    EXPECT_NE(fs::status(prefix_ + "/" + program).permissions() & fs::perms::others_exec, fs::perms::none)
        << program;
  }
  // Every shader source the program reads, none forgotten.
  for (const auto& source : fs::directory_iterator(KELVARON_SOURCE_DIR "/shaders")) {
    EXPECT_TRUE(fs::exists(prefix_ + "/share/kelvaron/shaders/" + source.path().filename().string()))
        << source.path();
  }
}

TEST_F(Installed, IconsHaveTheSizesOfTheirFolders) {
  for (int size : {256, 48}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    EXPECT_EQ(png_size(read("share/icons/hicolor/" + name + "/apps/kelvaron.png")),
              std::make_pair(size, size))
        << name;
  }
}

TEST_F(Installed, DesktopEntryAndManualPagesAreValid) {
  EXPECT_EQ(run("desktop-file-validate '" + prefix_ + "/share/applications/kelvaron.desktop'"), 0);
  for (const char* page : {"man6/kelvaron.6.gz", "man1/kelvaron-xm.1.gz"}) {
    // groff reports every warning; an empty report means the page renders cleanly.
    const std::string report = dir_->path() + "/groff.txt";
    EXPECT_EQ(run("gzip -dc '" + prefix_ + "/share/man/" + page + "' | groff -man -ww -Tutf8 -z 2> '" +
                  report + "'"),
              0);
    EXPECT_EQ(dir_->read_file("groff.txt"), "") << page;
  }
}

// What software centres read: valid by the AppStream tools' own rules, and naming the
// desktop entry that is installed beside it and this build's version.
TEST_F(Installed, AppStreamMetadataValidatesAndNamesTheInstalledEntry) {
  if (run("command -v appstreamcli > /dev/null") != 0)
    GTEST_SKIP() << "appstreamcli is not installed (Debian package appstream)";
  const std::string file = "share/metainfo/" KELVARON_APPSTREAM_ID ".metainfo.xml";
  const std::string report = dir_->path() + "/appstream.txt";
  EXPECT_EQ(
      run("appstreamcli validate --no-net --pedantic '" + prefix_ + "/" + file + "' > '" + report + "' 2>&1"),
      0)
      << dir_->read_file("appstream.txt");
  const std::string metainfo = read(file);
  EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">kelvaron.desktop</launchable>"),
            std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(prefix_ + "/share/applications/kelvaron.desktop"));
  EXPECT_NE(metainfo.find("<release version=\"" KELVARON_VERSION "\""), std::string::npos) << metainfo;
  EXPECT_NE(metainfo.find("<project_license>MIT</project_license>"), std::string::npos);
}

TEST_F(Installed, NoticesCarryOurLicenceAndThoseOfTheFontsAndLibrariesInside) {
  const std::string notices = read("share/doc/kelvaron/copyright");
  EXPECT_NE(notices.find("Copyright (c) 2026 the kelvaron authors"), std::string::npos);
  EXPECT_NE(notices.find("Permission is hereby granted, free of charge"), std::string::npos);
  EXPECT_NE(notices.find("License: bitstream-vera"), std::string::npos);
  EXPECT_NE(notices.find("SIL OPEN FONT LICENSE Version 1.1"), std::string::npos);
  // The libraries' licences spelled out, not only named: a binary must carry their text.
  EXPECT_NE(notices.find("Omar Cornut"), std::string::npos);
  EXPECT_NE(notices.find("Redistributions in binary form must reproduce"), std::string::npos);
}

// The installed program reads shaders below the working directory first, then from
// the installed data folder: a broken installed source shows in the log, until a file
// of the same name in the working directory takes its place.
TEST_F(Installed, ProgramReadsItsInstalledShadersAfterTheWorkingDirectorys) {
  const std::string installed = prefix_ + "/share/kelvaron/shaders/godrays.fs";
  const std::string good = dir_->read_file("prefix/share/kelvaron/shaders/godrays.fs");
  std::ofstream(installed, std::ios::trunc) << "this is not GLSL\n";
  struct Case {
    bool local_copy;
    bool fails;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    ScopedWorkDir work;
    if (c.local_copy) {
      fs::create_directory("shaders");
      std::ofstream("shaders/godrays.fs") << good;
    }
    const int status =
        run("timeout -s KILL 120 env SDL_VIDEODRIVER=offscreen '" + prefix_ +
            "/bin/kelvaron' --no-setup --headless --seconds 0.5 --size 160x120 > out.txt 2>&1");
    EXPECT_EQ(status, 0) << work.read_file("out.txt");
    const std::string log = work.read_file("debug.txt");
    EXPECT_EQ(log.find("FRAG SHADER FAILED") != std::string::npos, c.fails) << log;
  }
  std::ofstream(installed, std::ios::trunc) << good;
}
