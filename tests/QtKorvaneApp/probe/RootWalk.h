#pragma once
// The legibility check of a root run by --app: once the root's windows have
// kept their places for a moment, every shown window of the program is read
// with the legibility check (ScreenCheck.h) and grabbed, and a window beyond
// the root's first is a finding of its own unless it is the program's message
// window. Then the process ends. Driven by the environment:
//
// KORVANE_PROBE_ROOT=DIR   run the check; the PNGs go to DIR, named
//                          <language>_root_<name>[_<n>].png
// KORVANE_PROBE_LANG=zh    the Chinese interface (default: English)
//
// Reports, on standard error, in the form of the main window's walk:
//   PROBE legible screen root-<name>
//   PROBE legible finding root-<name> <kind> <path>: <detail>
//   PROBE legible done <screens> <findings>

class QByteArray;

bool rootCheckRequested();
// After the first window of the root was shown.
void startRootCheck(const QByteArray& root);
