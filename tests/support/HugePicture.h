#pragma once
// Pictures huge in pixels held in small files, made cheaply: what a reader
// that counts bytes lets through and a decoder turns into gigabytes.

#include <QString>

namespace HugePicture {
// A paletted PNG (2 bits a pixel, every pixel the one colour) whose rows are
// compressed as they are made: 20,000 x 20,000 pixels cost under 0.5 MB on
// disk and a fraction of a second, and decode to 400 MB or more.
bool writePng(const QString& path, int width, int height);
}
