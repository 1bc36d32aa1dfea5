#pragma once
// A scratch folder for one fuzz process, in memory (/dev/shm) where the system has one.
#include <unistd.h>

#include <filesystem>
#include <string>

inline std::filesystem::path fh_fuzz_scratch(const std::string& name) {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    return base / ("fh_fuzz_" + name + "_" + std::to_string(::getpid()));
}
