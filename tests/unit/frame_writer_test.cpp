// The capture's PNG writer thread: frames come out whole and in order, the written count
// follows only complete files, the first failed write stops it (frames before it whole,
// none after it, the file and the reason reported), and a system that gives no thread
// gets its frames written all the same.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frame_writer.h"
#include "support/thread_refusal.h"

namespace {
namespace fs = std::filesystem;

constexpr int kWidth = 24;
constexpr int kHeight = 16;

std::string frame_name(int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06d.png", frame);
  return name;
}

// Frame k's pixels: every byte k, but for a marker that tells top from bottom.
void fill(unsigned char* pixels, int frame) {
  std::fill(pixels, pixels + kWidth * kHeight * 3, static_cast<unsigned char>(frame));
  pixels[0] = 255;  // GL's bottom-left pixel: the file's last row
}

// The frame in `path` holds frame k's pixels, the right way up.
bool holds_frame(const fs::path& path, int frame) {
  int w = 0, h = 0, n = 0;
  unsigned char* p = stbi_load(path.string().c_str(), &w, &h, &n, 3);
  if (p == nullptr) return false;
  std::vector<unsigned char> expected(static_cast<size_t>(kWidth) * kHeight * 3,
                                      static_cast<unsigned char>(frame));
  expected[static_cast<size_t>(kWidth) * (kHeight - 1) * 3] = 255;
  const bool same = w == kWidth && h == kHeight && std::equal(expected.begin(), expected.end(), p);
  stbi_image_free(p);
  return same;
}

class FrameWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("frame_writer_test_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  FrameWriter* start(int queued) {
    return frame_writer_start({dir_, kWidth, kHeight, PngEncoding::kFast, queued});
  }

  // Gives frames first..end-1 as a capture loop does, up to the first refusal; the
  // frames given.
  static int give(FrameWriter* w, int first, int end) {
    for (int frame = first; frame < end; ++frame) {
      unsigned char* pixels = frame_writer_buffer(w);
      if (pixels == nullptr) return frame - first;
      fill(pixels, frame);
      if (!frame_writer_submit(w, frame)) return frame + 1 - first;
    }
    return end - first;
  }

  fs::path dir_;
};

TEST_F(FrameWriterTest, FramesComeOutWholeAndInOrder) {
  for (int queued : {0, 1, 3}) {
    SCOPED_TRACE("queued " + std::to_string(queued));
    FrameWriter* w = start(queued);
    EXPECT_EQ(give(w, 10, 30), 20);
    std::string error;
    EXPECT_TRUE(frame_writer_finish(w, &error)) << error;  // the queued frames are written
    EXPECT_EQ(frame_writer_written(w), 20);
    frame_writer_destroy(w);
    for (int frame = 10; frame < 30; ++frame)
      EXPECT_TRUE(holds_frame(dir_ / frame_name(frame), frame)) << frame;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
}

// A folder standing where a frame's file should go makes that write fail for certain;
// Windows' C library reports it as access denied.
#if defined(_WIN32)
constexpr const char* kFolderInTheWay = "Permission denied";
#else
constexpr const char* kFolderInTheWay = "Is a directory";
#endif
TEST_F(FrameWriterTest, TheFirstFailedWriteStopsTheWriter) {
  struct Case {
    int failing;
    int queued;
  };
  for (const Case c : {Case{0, 2}, Case{5, 2}, Case{5, 0}, Case{19, 3}}) {
    SCOPED_TRACE("frame " + std::to_string(c.failing) + ", queued " + std::to_string(c.queued));
    fs::create_directory(dir_ / frame_name(c.failing));
    FrameWriter* w = start(c.queued);
    const int given = give(w, 0, 20);
    EXPECT_LE(given, c.failing + 1 + c.queued + 1);  // refused soon after the failure
    std::string error;
    EXPECT_FALSE(frame_writer_finish(w, &error));
    EXPECT_EQ(error, "writing " + (dir_ / frame_name(c.failing)).string() + " failed: " + kFolderInTheWay);
    EXPECT_EQ(frame_writer_written(w), c.failing);
    EXPECT_EQ(frame_writer_buffer(w), nullptr);
    frame_writer_destroy(w);
    for (int frame = 0; frame < c.failing; ++frame) EXPECT_TRUE(holds_frame(dir_ / frame_name(frame), frame));
    for (int frame = c.failing + 1; frame < 20; ++frame) EXPECT_FALSE(fs::exists(dir_ / frame_name(frame)));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
}

#if defined(__linux__)
TEST_F(FrameWriterTest, WithoutAThreadFramesAreWrittenOnTheCallersThread) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        refuse_new_threads();
        FrameWriter* w = start(2);
        const int given = give(w, 0, 6);
        std::string error;
        const bool ok = frame_writer_finish(w, &error);
        bool whole = true;
        for (int frame = 0; frame < 6; ++frame) whole = whole && holds_frame(dir_ / frame_name(frame), frame);
        std::fprintf(stderr, "%d %d %d %d", given, ok ? 1 : 0, frame_writer_written(w), whole ? 1 : 0);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^6 1 6 1$");
}
#endif

}  // namespace
