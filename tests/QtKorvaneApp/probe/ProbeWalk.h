#pragma once
// What the start-up probe does inside the running program beyond its first
// frame: a user's walk through the main window, and grabs of the windows a
// person looks at. Driven by the environment of the probe's process:
//
// KORVANE_PROBE_WALK=NAME   after the first frame: report the tab shown and
//                           the file list once NAME is listed, click every
//                           tab in turn, double-click NAME in the list, add a
//                           line with a note to task 0, and close the window
//                           KORVANE_PROBE_EDIT_MS later (default 1000), or
//                           end by the signal KORVANE_PROBE_END names
//                           (ProbeEnd.h).
// KORVANE_PROBE_BUSY_MS=N   worker thread 0 is kept busy N ms from just
//                           before the edit, as a driver at work keeps it.
// KORVANE_PROBE_SCREENS=DIR grabs go to DIR: the PLC tab with the program
//                           open; under --app, the root's window.
//
// Every report is a line "PROBE ..." on standard error.

class QByteArray;
class QImage;
class QPointF;
class QQuickWindow;
class QString;

void probeLine(const QByteArray& text);
// A press and a release where the user clicks (in scene coordinates);
// `twice` adds the second click of a double click.
void probeClick(QQuickWindow* window, const QPointF& at, bool twice = false);

// The note the walk types into task 0.
extern const char probeEditNote[];

// A screen read by a walk, kept as an opaque PNG (PngFile.h): written by a
// worker thread, so the walk goes on to the next screen.
void saveScreenPng(const QImage& grab, const QString& path);
// Returns once every PNG asked for is written; before the process ends.
void waitForScreenPngs();

// What draws the window, "opengl" or "software": a walk meant for OpenGL
// that got the software renderer (no OpenGL on the display) says so.
QByteArray rendererName(QQuickWindow* window);

// In a walk's picture names after the language: "_opengl" for the walk
// drawn with OpenGL (KORVANE_PROBE_RENDERER=opengl), so that it keeps its
// pictures beside the software walk's.
QString pictureRendererTag();

bool walkRequested();
void startUserWalk();
// A root run by --app: grabs the window once it has drawn, says what it
// shows, and closes it.
void grabRootWindow(QQuickWindow* window);
