#pragma once
// The serial side the font and image tools share: their port list from the
// older serial-port manager, and their own plain port, opened from the
// combo box's choice.

#include <QString>

class QObject;
class QQuickButton;
class QQuickComboBox;
class QQuickText;
class QSerialPort;

// The combo box lists the ports the manager knows, without a rescan.
void fillPortNames(QQuickComboBox* comboBox);
// Rescans, then lists.
void rescanPortNames(QQuickComboBox* comboBox);

// Opens the combo box's port at `baudRate`, 8N1, read-write, in place of
// `port`, which is closed first. `text` shows openedText() with the name,
// or closedText() when it would not open. False, and nothing changed, when no
// port is chosen; false with the closed new port kept when it failed.
bool reopenToolPort(QSerialPort*& port, QQuickComboBox* comboBox, qint32 baudRate, QQuickText* text);

// The open button's press. The button reads "Close" while the chosen port is
// the open one, and a press then closes it; otherwise it reads "Open" and a
// press opens the chosen port in place of the open one (reopenToolPort).
enum class ToolPortPress { NoChoice, Opened, Failed, Closed };
ToolPortPress pressToolPort(QSerialPort*& port, QQuickComboBox* comboBox, qint32 baudRate, QQuickText* text,
                            QQuickButton* button);
// The button's word for a port that is open or not: "Close" or "Open", in
// the program's language. For a tool whose port another object holds.
void showToolPortWord(QQuickButton* button, bool open);
// Sets the button's word for the port and the choice, and keeps it so as
// the choice changes. `port` is a member of `tool`, which ends the following.
void followToolPort(QObject* tool, QQuickButton* button, QSerialPort* const& port, QQuickComboBox* comboBox);

// The link box's words, in the program's language.
QString toolPortOpenedText(const QString& name);
QString toolPortClosedText();
