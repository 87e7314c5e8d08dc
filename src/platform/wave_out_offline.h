// The offline sink's file, set by wave_out_use_offline (internal to the platform).
#pragma once
#include <filesystem>

void wave_out_offline_set_file(const std::filesystem::path& wav_file);
