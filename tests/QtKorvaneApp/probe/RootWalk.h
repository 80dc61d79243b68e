#pragma once
// The legibility check of a root run by --app, over its main screens: once
// the root's first window keeps its places, every shown window of the
// program is read with the legibility check (ScreenCheck.h) and grabbed;
// then the walk goes the way a user goes to each further screen of the root
// (its table in RootWalk.cpp), reading each the same way. A window shown
// beside the root's own that no step of the walk opened is a finding of its
// own unless it is the program's message window. Then the process ends.
// Driven by the environment:
//
// KORVANE_PROBE_ROOT=DIR    run the check; the PNGs go to DIR, named
//                           <language>[_opengl]_root_<name>_<screen>[_<n>].png
// KORVANE_PROBE_LANG=zh     the Chinese interface (default: English)
// KORVANE_PROBE_ROOT_TEXTS  also list every shown text and object name with
//                           its place, for one who writes the table
//
// Reports, on standard error, in the form of the main window's walk:
//   PROBE legible renderer opengl|software     (before the first screen)
//   PROBE legible screen root-<name>/<screen>
//   PROBE legible finding root-<name>/<screen> <kind> <path>: <detail>
//   PROBE legible failed at root-<name>/<screen> (<step>)
//   PROBE legible done <screens> <findings> <compared> <to compare>

class QByteArray;

bool rootCheckRequested();
// After the first window of the root was shown.
void startRootCheck(const QByteArray& root);
