import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import "qrc:/"
import PageProgramToolBar 1.0
import O_OLineRight 1.0

// The older PLC page's tool bar: the file button, then the file and
// file-open lists (with the program folder) or, with the programming area,
// the controller list while the program is read and the edit list while it
// is edited, chosen by the (Read)/(Edit) switch at the end.
ToolBar {
    id: toolBar
    property alias t_t: o_o
    padding: 0

    PageProgramToolBar {
        id: o_o
        background: backgroundRect
        fileButton: fileButton.t_t
        listViewOfFile: listViewOfFile.t_t
        listViewOfFileOpen: listViewOfFileOpen.t_t
        listViewOfDevice: listViewOfDevice.t_t
        listViewOfEdit: listViewOfEdit.t_t
    }

    // The keyboard's Undo and Redo do what the edit list's buttons do,
    // wherever the window's focus is; a field being typed in keeps its own.
    Shortcut {
        sequences: [StandardKey.Undo]
        onActivated: o_o.editOperation(PageProgramToolBar.Undo)
    }
    // Ctrl+Y as well, as on the program's other pages: this system's Redo
    // is Ctrl+Shift+Z alone. A field has no Ctrl+Y of its own, so while one
    // is typed in the key redoes nothing rather than the table. Where Redo is
    // Ctrl+Y already, the two entries match one key and come as ambiguous.
    Shortcut {
        sequences: [StandardKey.Redo, "Ctrl+Y"]
        enabled: !(toolBar.Window.activeFocusItem && toolBar.Window.activeFocusItem.cursorPosition !== undefined)
        onActivated: o_o.editOperation(PageProgramToolBar.Redo)
        onActivatedAmbiguously: o_o.editOperation(PageProgramToolBar.Redo)
    }

    Rectangle {
        id: backgroundRect

        RowLayout {
            anchors.fill: parent
            spacing: 0

            // Two-word captions ("Download Current", "Point Device") take a
            // line each: cut to one line, the three downloads read the same.
            // The lists' buttons are as wide as this one, a little wider
            // than high: a square was too narrow for "Connection".
            O_OButtonUnderTextQml {
                id: fileButton
                captionLines: 2
                Layout.fillHeight: true
                Layout.minimumWidth: height * 5 / 4
                Layout.maximumWidth: height * 5 / 4
                Layout.preferredWidth: height * 5 / 4
                O_OLineRight {}
            }
            Item {
                Layout.fillHeight: true
                Layout.fillWidth: true
                Layout.preferredWidth: listViewOfFile.count * fileButton.width
                visible: listViewOfFileOpen.visible
                O_OListButtonUnderTextQml {
                    id: listViewOfFile
                    anchors.fill: parent
                    captionLines: 2
                }
                O_OLineRight {}
            }
            O_OListButtonUnderTextQml {
                id: listViewOfFileOpen
                captionLines: 2
                Layout.fillHeight: true
                Layout.fillWidth: true
                Layout.preferredWidth: count * fileButton.width
            }
            Item {
                Layout.fillHeight: true
                Layout.fillWidth: true
                Layout.preferredWidth: listViewOfDevice.count * fileButton.width
                visible: o_o.devicesShown
                O_OListButtonUnderTextQml {
                    id: listViewOfDevice
                    anchors.fill: parent
                    captionLines: 2
                }
                O_OLineRight {}
            }
            O_OListButtonUnderTextQml {
                id: listViewOfEdit
                captionLines: 2
                Layout.fillHeight: true
                Layout.fillWidth: true
                Layout.preferredWidth: count * fileButton.width
            }
            O_OReadEditToggle {
                id: readEditToggle
                visible: !fileButton.checked
                fileMode: fileButton.checked
                isFileOpen: function() { return o_o.programOpen }
                Layout.fillHeight: true
                // As wide as the other buttons, its caption as large: one
                // bar's captions are of one size.
                Layout.minimumWidth: fileButton.width
                Layout.maximumWidth: fileButton.width
                label.font.pixelSize: fileButton.captionPixelSize
                onReading: o_o.editing = false
                onEditing: o_o.editing = true
                onRefused: o_o.tell(text)
                // A closed program is read no more.
                Connections {
                    target: o_o
                    function onProgramOpenChanged() {
                        if (!o_o.programOpen)
                            readEditToggle.checked = false
                    }
                }
            }
        }
    }
}
