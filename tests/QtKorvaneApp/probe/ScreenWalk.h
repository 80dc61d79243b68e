#pragma once
// The legibility walk of the running program: after the first frame it shows
// every tab and the main dialogs in turn, reads each screen with the
// legibility check (ScreenCheck.h), grabs it and reports. Driven by the
// environment of the probe's process:
//
// KORVANE_PROBE_LEGIBLE=DIR  run the walk; the PNGs go to DIR, named
//                            <language>[_opengl]_<NN>_<screen>.png
// KORVANE_PROBE_LANG=zh      the Chinese interface (default: English)
//
// Reports, on standard error:
//   PROBE legible renderer opengl|software         before the first screen
//   PROBE legible screen <name>                    a screen read
//   PROBE legible finding <screen> <kind> <path>: <detail>
//   PROBE legible failed at <name>                 a screen that never came
//   PROBE legible done <screens> <findings> <compared> <to compare>

bool legibleRequested();
// Before the word table is made: the language of the interface.
void prepareLegibleLanguage();
// Before a device page loads: the WiFi-direct page listens on loopback at a
// port of the system's choosing, not on every address at the module's port;
// the part that starts on the device list has the list loaded at once.
void prepareLegibleLinks();
void startLegibleWalk();
