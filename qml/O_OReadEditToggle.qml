import QtQuick 2.15
import QtQuick.Controls 2.15

// The (Read)/(Edit) switch of the older PLC pages. Checked, the open program
// is edited: the page shows its command palette and edit operations;
// unchecked, it is read. It is not checked while the page shows its program
// folder, nor before a program is open (said through `refused`).
O_OToolButtonUnderText {
    id: toggle
    objectName: "readEditToggle"
    readonly property string icons: "qrc:/QtKorvane/QtKorvane/"
    // The page's program folder is shown.
    property bool fileMode: false
    // Whether a program is open, asked at each switch: the pages' file
    // stores do not all announce their open file.
    property var isFileOpen: function() { return false }
    signal reading()
    signal editing()
    signal refused(string text)

    code: checked ? "(Edit)" : "(Read)"
    textName: qsTr("(Read)")
    iconSource: icons + "eye.png"
    checkable: true

    function showRead() {
        textName = qsTr("(Read)")
        iconSource = icons + "eye.png"
    }
    onCheckedChanged: {
        if (checked && fileMode) {
            reading()
            showRead()
            checked = false
            return
        }
        if (checked && !isFileOpen()) {
            refused(qsTr("you need to open a file before editing."))
            checked = false
            return
        }
        if (checked) {
            editing()
            textName = qsTr("(Edit)")
            iconSource = icons + "edit.png"
        } else {
            reading()
            showRead()
        }
    }
}
