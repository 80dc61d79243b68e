#pragma once
// Colours and small builders shared by the lighting application's items.

#include <QColor>
#include <QList>

class O_OFrame;
class QQuickItem;
class QQuickRectangle;
class QQuickText;

// Background of the application screen and of the group window.
const QColor backgroundColor(33, 40, 48);
// The line colour of the application's frames.
const QColor purpleYG(223, 127, 255);

// A frame without parent, border purpleYG of width 1.
O_OFrame* createFrame();
// A translucent light-green rectangle over `parent` (none when null); the
// caller hides and anchors it.
QQuickRectangle* createShadow(QQuickItem* parent);

class QString;
namespace LightingPlan {
struct WorkshopLayout;
}
// A name that cannot be read at the map's scale (its box smaller than the
// text at its smallest size) is not drawn; zooming in shows it. Its item
// and what is under it still take the mouse.
void hideWhileUnreadable(QQuickText* text);
// A text cut with an ellipsis shows the whole of it on hover.
void tipWholeText(QQuickText* text);

class O_OTextLeftAuto;
// Where a lighting root says why its gateways cannot connect (the listening
// port it cannot take, and why): red, on a line as wide as the window, cut
// only where the window is too narrow, and then whole on hover. Empty while
// the server has listened from the start. No parent.
O_OTextLeftAuto* createLinkStatusLine();
// Puts `text` on the link status line: red while the gateways cannot
// connect, dark green once the server listens for them.
void showLinkStatus(O_OTextLeftAuto* line, const QString& text, bool listening);

// The texts drawn at one size: the largest, between floor and ceiling, at
// which each of them fits its box (wrapped at words where its wrap mode
// says so). Kept as the boxes and texts change.
void shareOneSize(const QList<QQuickText*>& texts, int floor, int ceiling);

// A workshop's name in the program's language, `layout` not null.
QString workshopTitle(const LightingPlan::WorkshopLayout* layout, const char* context);
// A workshop's title in a frame: white, underlined, its text translated in
// `context`; null layout gives an empty title. The frame has no parent.
O_OFrame* createWorkshopTitle(const LightingPlan::WorkshopLayout* layout, const char* context);
// "HH:MM" as a time word: hour byte high, minute byte low, each part read
// as a decimal number (0 when it is none) and kept to 8 bits; so "99:99"
// gives 0x6363 and a blank masked input (":") gives 0.
unsigned short timeWord(const QString& text);
