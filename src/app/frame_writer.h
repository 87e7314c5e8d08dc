// A capture's PNG frames, encoded and written on a thread of their own so that frame k
// is compressed while frame k + 1 is drawn. The frames wait in a short queue of buffers
// made once at the start (nothing is allocated per frame) and are written in the order
// they were given. The first failed write stops the writer: the frames queued after it
// are dropped, so the folder holds whole frames up to the failed one and none after.
// The capture loop (one thread) calls these.
#pragma once

#include <filesystem>
#include <string>

#include "platform/image_file.h"

struct FrameWriter;

struct FrameWriterSettings {
  std::filesystem::path directory;  // frame_<k>.png go here
  int width = 0;
  int height = 0;
  PngEncoding encoding = PngEncoding::kFast;
  // Frames that may wait behind the one being written. 0 writes each frame on the
  // caller's thread before frame_writer_submit returns (as does a system that gives no
  // thread).
  int queued = 2;
};

FrameWriter* frame_writer_start(const FrameWriterSettings& settings);

// A buffer for the next frame's RGB pixels (bottom row first, rows packed), waiting
// while every buffer is queued. Null once a write has failed.
unsigned char* frame_writer_buffer(FrameWriter* writer);

// Queues the buffer just filled as frame `frame`. False once a write has failed (this
// frame's or an earlier one's).
bool frame_writer_submit(FrameWriter* writer, int frame);

// Frames written so far: counted only once their file is complete.
int frame_writer_written(FrameWriter* writer);

// Writes the frames still queued (unless a write failed), then stops the thread. True
// when every frame given was written; otherwise `error` says which file failed and why:
// "writing cap/frame_000027.png failed: No space left on device".
bool frame_writer_finish(FrameWriter* writer, std::string* error);

// Stops the thread if it still runs and frees the buffers.
void frame_writer_destroy(FrameWriter* writer);
