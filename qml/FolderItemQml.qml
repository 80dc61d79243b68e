import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "qrc:/"
import FolderItem 1.0
import O_OTextLeftAuto 1.0

// One file of a file list; the list reaches the entry's controller as t_t.
ItemDelegate {
    id: root
    property var t_t: o_o
    // A file name is the user's: a long one is cut, and said whole on hover.
    property bool userData: true
    ToolTip.text: fileName.truncated ? fileName.text : ""
    ToolTip.visible: hovered && fileName.truncated
    ToolTip.delay: 500

    FolderItem {
        id: o_o
        root: root
        background: background
        fileName: fileName
    }

    Rectangle {
        id: background
        z: -1
    }

    // At the size of the list's other words, not grown to the row's height.
    O_OTextLeftAuto {
        id: fileName
        fontSizeMode: Text.FixedSize
        font.pixelSize: 18
        elide: Text.ElideRight
    }
}
