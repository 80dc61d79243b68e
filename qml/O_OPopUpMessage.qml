import QtQuick 2.15
import QtQuick.Controls 2.15

// The alternative message display: a popup over the lower part of the main
// item instead of a window of its own.
Dialog {
    id: dialog
    x: parent ? parent.width / 8 : 0
    width: parent ? parent.width * 6 / 8 : 0
    y: parent ? parent.height * 4 / 5 - 35 : 0
    height: parent ? parent.height / 5 : 0
    z: 999

    signal signalAccepted(var taskName)

    function appendMessage(theMessage) {
        text.append(theMessage)
        dialog.open()
    }

    contentItem: O_OTextEdit {
        id: text
    }
}
