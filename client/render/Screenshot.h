#pragma once
// Writes what the window shows as a PNG.
#include <string>
#include <vector>

#include "client/gl/Gl.h"

namespace client {

// Reads the current back buffer (call before swapping) of `width` x `height` pixels. False with
// `error` set when the file cannot be written.
bool SaveScreenshot(const std::string& path, int width, int height, std::string& error);

// RGBA rows top first, as image files want them, from GL's bottom-first read.
std::vector<unsigned char> ReadPixelsTopDown(int width, int height);

}  // namespace client
