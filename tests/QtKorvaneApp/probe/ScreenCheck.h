#pragma once
// The legibility check of the program's windows, as a person reads them: it
// walks the item tree of a window and finds
// - "overflow": a visible text whose painted size exceeds its box (a field
//   whose text is taller than the field included),
// - "elided": a text cut with an ellipsis while no tooltip carries the whole
//   text,
// - "cut": a button's caption cut with an ellipsis, tooltip or not: a
//   command's words show whole. Only the user's own data (an item marked
//   with the property userDataProperty, or inside one) may be cut with the
//   whole text in a tooltip,
// - "clipped": a text cut by a clipping item around it (scrolling views
//   excepted: they clip rows on purpose),
// - "overlap": two visible texts painted over each other (a popup over
//   another covers it on purpose),
// - "covered": an interactive item under another (non-modal) window of the
//   program, or under the line at a root's foot where it says what happened
//   (RootMessageLine),
// - "mixed": the button captions of one tool bar (of Qt Quick Controls, or
//   an item of a class named "...ToolBar") drawn at different sizes.
// - "half-covered": a text of the page cut by the edge of an open dialog that
//   leaves the page around it undimmed: half a line shows beside the dialog
//   and reads as a text cut, not as the page behind a dialog (a menu or a
//   box's list drops over the page on purpose).
// - "undrawn": a control or a popup whose raised background (the style's
//   elevation, a layer effect) is shown and must show, drawn through its
//   layer or framed where the layer was taken away, yet leaves its place as
//   the window is behind it: the window's pixels are read, with the
//   background and without it. Needs a platform that gives a window's
//   pixels (an X server; the offscreen one gives none to the software
//   renderer, and the rule then reads nothing: it says how many backgrounds
//   it compared, so that a walk that compared none is not taken for a pass).
// While a popup of the window is open, only the popup layer is read: the page
// under it is out of the user's reach and is checked on its own screen.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class QImage;
class QQuickItem;
class QQuickWindow;
class QWindow;

// The dynamic property (true) that marks an item as showing the user's data.
inline constexpr char userDataProperty[] = "userData";

struct ScreenFinding
{
    QString kind;
    QString path;
    QString detail;

    QString line() const { return kind + QLatin1Char(' ') + path + QLatin1String(": ") + detail; }
};

// `above`: the program's windows that lie over this one when shown.
// `backgroundsCompared`, where given, is set to the count of backgrounds the
// pixel rule compared, `backgroundsToCompare` to the count it had to compare
// (raised backgrounds shown): fewer compared means pixels it could not read.
// `drawn`, where given, is set to the window as the pixel rule grabbed it, as
// shown (a null image where the rule grabbed nothing): a walk keeps that
// picture rather than having the window drawn once more.
QList<ScreenFinding> checkWindow(QQuickWindow* window, const QList<QWindow*>& above,
                                 int* backgroundsCompared = nullptr, int* backgroundsToCompare = nullptr,
                                 QImage* drawn = nullptr);

// The window's findings (those `counts` keeps, all without it) once there are
// none, else those still there after `timeoutMs`: a layout still placing its
// items is read again rather than judged half done, and a real fault stays.
QList<ScreenFinding> settledFindings(QQuickWindow* window, const QList<QWindow*>& above,
                                     const std::function<bool(const ScreenFinding&)>& counts = {},
                                     int timeoutMs = 5000);

// The window as shown: one frame drawn from now on (items polished and laid
// out), then grabbed; a null image when no frame came within `timeoutMs`. A
// window that is not exposed is drawn by the grab itself.
QImage drawnGrab(QQuickWindow* window, int timeoutMs = 5000);

// Where an item sits in its tree, for a reader of a finding: the QML types
// (or classes) from the window down, with object names where there are any.
QString itemPath(const QQuickItem* item);

// The findings one per line, for a test's failure message.
QString findingsText(const QList<ScreenFinding>& findings);

// Where every shown item of the windows lies and what their texts say: equal
// from one poll to the next once the layouts have settled. `settled`, where
// given, is set as layoutsSettled() says, from the same walk of the trees.
QByteArray itemPlaces(const QList<QQuickWindow*>& windows, bool* settled = nullptr);

// A loader or an image under `item` still loading (Loader.Loading and
// Image.Loading alike).
bool anyLoading(const QQuickItem* item);
// A raised background whose layer the software renderer's stand-in is to
// take away in the next turn of the loop: the stand-in lives until then.
bool anyHalfMade(const QQuickItem* item);
bool halfMade(const QList<QQuickWindow*>& windows);
// Nothing of the windows waits for its layout (a polish pass), to load, or
// for the turn of the loop that finishes a raised background just made.
// A loaded machine may hold a frame back while the poll goes on: items
// that have not moved since the last look are not yet laid out then.
bool layoutsSettled(const QList<QQuickWindow*>& windows);
// A screen still moving at its settle bound is read then, but never while
// its layouts are unsettled, unless they stay so this long.
constexpr int unsettledBoundMs = 10000;
// The windows' pending layouts run now, as before a frame is drawn: what
// is read of the item tree is what the grab will show.
void layOutNow(const QList<QQuickWindow*>& windows);
