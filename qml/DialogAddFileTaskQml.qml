import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import DialogAddFileTask 1.0

// The new task-file dialog: numbering and name of the new program file.
Dialog {
    id: root
    property alias t_t: o_o
    // Modal, the page dimmed behind it: a text its edge crosses (the list's
    // header, an entry) then reads as the page behind a dialog, where half
    // a line beside a bright page read as a text cut in two.
    modal: true
    // The name is what the dialog asks for: typed at once, without a click,
    // also when the dialog opens again with a refused name to mend.
    focus: true
    onOpened: textField.forceActiveFocus()

    DialogAddFileTask {
        id: o_o
        root: root
        textFileTpye: textFileTpye
        deviceComboBox: deviceComboBox
        textField: textField
        textAttention: textAttention
    }

    ColumnLayout {
        anchors.fill: parent
        RowLayout {
            Layout.fillWidth: true
            // A dialog that hides the type and the numbering leaves no empty row.
            Layout.preferredHeight: textFileTpye.visible || deviceComboBox.visible ? 50 : 0
            Text {
                id: textFileTpye
                Layout.preferredWidth: 100
                Layout.fillHeight: true
                verticalAlignment: Text.AlignVCenter
            }
            ComboBox {
                id: deviceComboBox
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
        TextField {
            id: textField
            objectName: "nameField"
            focus: true
            Layout.fillWidth: true
            onAccepted: root.accept()
        }
        Text {
            id: textAttention
            Layout.fillWidth: true
            Layout.fillHeight: true
            wrapMode: Text.WrapAnywhere
        }
    }
}
