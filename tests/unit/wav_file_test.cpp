// The WAV writer: the file on disk is a valid WAV at every moment, whose header trails
// the sound taken by less than half a second (what a killed run can lose); a failed
// write (a full device, a file-size limit) is reported with the system's reason and
// leaves a file whose header matches the whole sample frames it holds.
#include "platform/wav_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

constexpr WaveFormat kFormat{44100, 2, 16};
constexpr uint32_t kHalfSecond = 44100 / 2 * 4;

class WavFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kelvaron-wav-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string read(const fs::path& file, size_t most = SIZE_MAX) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(std::min<size_t>(most, fs::exists(file) ? fs::file_size(file) : 0), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
  }

  fs::path dir_;
};

uint32_t le32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}

// Sample bytes that differ from piece to piece, so that a lost or doubled piece shows.
std::vector<unsigned char> piece(uint32_t bytes, int index) {
  std::vector<unsigned char> p(bytes);
  for (uint32_t i = 0; i < bytes; ++i)
    p[i] = static_cast<unsigned char>(i * 7 + static_cast<uint32_t>(index));
  return p;
}

// The header gives the data size and the RIFF size of exactly what the file holds.
void expect_header_matches(const std::string& wav) {
  ASSERT_GE(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(le32(wav, 40), wav.size() - 44);
  EXPECT_EQ(le32(wav, 4), wav.size() - 8);
}

}  // namespace

// Pieces of the sizes a capture and the render hand over: after every piece the file on
// disk is valid (its header never claims more than it holds) and trails the sound
// taken by less than half a second; closed, it holds every byte and says so.
TEST_F(WavFile, StaysPlayableAndTrailsByLessThanHalfASecond) {
  for (const uint32_t bytes : {3536u, 5880u, 17640u, 100000u}) {
    SCOPED_TRACE(bytes);
    const fs::path file = dir_ / "sound.wav";
    auto w = std::make_unique<WavWriter>();
    ASSERT_TRUE(wav_open(w.get(), file, kFormat));
    std::string expected;
    for (int i = 0; i < 60; ++i) {
      const std::vector<unsigned char> p = piece(bytes, i);
      ASSERT_TRUE(wav_write(w.get(), p.data(), bytes));
      expected.append(p.begin(), p.end());
      const std::string header = read(file, 44);
      ASSERT_EQ(header.size(), 44u);
      const uint32_t stated = le32(header, 40);
      EXPECT_LE(stated + 44, fs::file_size(file));
      EXPECT_LT(expected.size() - stated, kHalfSecond + bytes) << "piece " << i;
    }
    ASSERT_TRUE(wav_close(w.get()));
    const std::string wav = read(file);
    expect_header_matches(wav);
    EXPECT_TRUE(wav.substr(44) == expected);
  }
}

// A write that fails: on a full device (ENOSPC, from the header on) and past a file-size
// limit (EFBIG, set in a child that ignores SIGXFSZ, partway through a piece). The
// writer says so with the system's reason, writes nothing more, and the file keeps the
// whole sample frames that reached it, its header saying so.
TEST_F(WavFile, AFailedWriteIsReportedAndTheFileMatchesItsHeader) {
  {
    SCOPED_TRACE("a full device");
    WavWriter* w = new WavWriter;
    ASSERT_TRUE(wav_open(w, "/dev/full", kFormat));
    const std::vector<unsigned char> p = piece(3536, 0);
    EXPECT_FALSE(wav_write(w, p.data(), 3536));
    EXPECT_FALSE(wav_close(w));
    EXPECT_EQ(w->error, ENOSPC);
    EXPECT_STREQ(wav_error_text(w), std::strerror(ENOSPC));
    delete w;
  }
  // Limits that fall in the header, in the first buffer's write, and in a later one
  // where the header has been rewritten before (the last one in the middle of a frame).
  for (const rlim_t limit : {30ul, 50000ul, 300001ul}) {
    SCOPED_TRACE(limit);
    const fs::path file = dir_ / "limited.wav";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit r{limit, limit};
      if (setrlimit(RLIMIT_FSIZE, &r) != 0) _exit(2);
      auto* w = new WavWriter;
      if (!wav_open(w, file, kFormat)) _exit(3);
      bool refused = false;
      for (int i = 0; i < 200 && !refused; ++i) {
        const std::vector<unsigned char> p = piece(3536, i);
        refused = !wav_write(w, p.data(), 3536);
      }
      const bool closed = wav_close(w);
      _exit(refused && !closed && w->error == EFBIG ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the writer should fail with EFBIG";
    const std::string wav = read(file);
    if (limit < 44) {
      EXPECT_TRUE(wav.empty()) << "a header cut short is no WAV: nothing is kept";
      continue;
    }
    expect_header_matches(wav);
    EXPECT_EQ((wav.size() - 44) % 4, 0u);
    EXPECT_GT(wav.size() + 4, limit);
    std::string expected;
    for (int i = 0; expected.size() < wav.size() - 44; ++i) {
      const std::vector<unsigned char> p = piece(3536, i);
      expected.append(p.begin(), p.end());
    }
    EXPECT_TRUE(wav.substr(44) == expected.substr(0, wav.size() - 44));
  }
}
