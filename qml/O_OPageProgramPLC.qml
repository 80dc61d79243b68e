import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import O_ODataAdmin 1.0
import PLC 1.0
import O_OTaskTableModel 1.0
import "qrc:/"

// The older PLC programming page: the program files, the controller's
// operations and the editing of the open program's tasks. Buttons act on
// their code, the untranslated word of their label, so a click does the
// same in every UI language.
Page {
    id: pageProgramPLC
    objectName: "pageProgramPLC"
    readonly property string icons: "qrc:/QtKorvane/QtKorvane/"
    readonly property int menuRow: dataAdmin.taskType === PLC.Task67 ? PLC.Menu66 : PLC.Menu22
    property int shownRow: 0
    readonly property bool menuShown: shownRow === menuRow
    property alias stackLayout: plcStackLayout
    property alias folderButton: folderButton
    property alias readEditToggle: readEditToggle
    property alias fileAdd: fileAdd
    property alias fileView: fileView
    property alias trashView: trashView
    property alias switcher: switcher
    property alias tables: tables
    property alias menuTable: menuTable
    property alias editMode: editMode
    property alias passwordDialog: passwordDialog
    property alias controllerList: controllerList
    property alias fileList: fileList
    property alias editList: editList

    readonly property real headerHeight: 64
    Component.onCompleted: dataAdmin.itemPLC = pageProgramPLC

    // ---- the shown task -----------------------------------------------
    function showTask(row) {
        dataAdmin.menuVisibleChanged(false)
        shownRow = row
        if (menuShown)
            dataAdmin.menuVisibleChanged(true)
        dataAdmin.taskIndex = row
        dataAdmin.limitButton()
        switcher.currentIndex = row
    }
    Connections {
        target: dataAdmin
        function onSetModelVisible(theIndex) {
            pageProgramPLC.showTask(theIndex)
            switcher.positionViewAtIndex(theIndex, ListView.Center)
        }
        function onDownLoading() { controllerList.showStop(true) }
        function onDownLoadCompleted() { controllerList.showStop(false) }
        function onPopUpMessage(message) { messageLine.text = message }
    }

    // ---- file actions -------------------------------------------------
    function fileAction(code) {
        if (code === "Add") {
            fileAdd.open()
        } else if (code === "Delete") {
            if (!o_oFileTask.moveToTrash())
                return
            if (o_oFileTask.selectFileName === o_oFileTask.currentFileName) {
                // The trashed program leaves the tables with it.
                o_oFileTask.currentFileName = ""
                o_oFileTask.absoluteFileName = ""
                dataAdmin.clearModel()
            }
            o_oFileTask.selectFileName = ""
            fileView.refresh()
        } else if (code === "Backup") {
            o_oFileTask.fileBackup()
            fileView.refresh()
        } else if (code === "TrashCan") {
            plcStackView.push(trashView)
        }
    }
    function controllerAction(button) {
        if (button.code === "Point Device") {
            plcStackView.push(pointDeviceView)
            return
        }
        var error = dataAdmin.operationOfPLC(button.code)
        if (error !== "")
            rootApplicationWindow.showMessage(error)
        if (button.code === "Stop Download")
            controllerList.showStop(false)
    }

    // ---- hidden helpers -------------------------------------------------
    O_OTrashView {
        id: trashView
        visible: false
    }
    O_OPagePointDevice {
        id: pointDeviceView
        visible: false
    }
    O_OFileAdd {
        id: fileAdd
        parent: Overlay.overlay
        x: 20
        y: rootApplicationWindow.height / 10
        width: rootApplicationWindow.width - 40
        height: rootApplicationWindow.height * 3 / 7
        onSignalAccepted: {
            if (!o_oFileTask.fileAdd(fileName, taskType))
                return
            fileView.refresh()
            fileView.highLight(fileName)
        }
    }

    // ---- passwords ------------------------------------------------------
    Dialog {
        id: passwordDialog
        objectName: "passwordDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        padding: 0
        modal: true
        title: qsTr("password") + qsTr("error")
        standardButtons: Dialog.Ok | Dialog.Cancel
        property alias taskPassword: taskPassword
        property alias adminPassword: adminPassword
        ColumnLayout {
            GroupBox {
                title: qsTr("task") + qsTr("password")
                TextField {
                    id: taskPassword
                    objectName: "taskPassword"
                    inputMask: "000000"
                    text: "000000"
                    placeholderText: "6" + qsTr("digit")
                }
            }
            GroupBox {
                title: qsTr("admin") + qsTr("password")
                TextField {
                    id: adminPassword
                    objectName: "adminPassword"
                    inputMask: "000000"
                    text: "000000"
                    placeholderText: "6" + qsTr("digit")
                }
            }
        }
        // Each box by its title: the task box is the command password.
        // The older password store keeps nothing: the Ok says so rather
        // than passing for passwords handed to the controller.
        onAccepted: {
            if (dataAdmin.plcPasswordModel)
                dataAdmin.plcPasswordModel.changePassword(adminPassword.text, taskPassword.text)
            dataAdmin.popUpMsg(qsTr("The passwords were not sent to the controller: this window keeps no controller passwords."))
        }
    }
    Connections {
        target: dataAdmin.plcPasswordModel
        ignoreUnknownSignals: true
        function onQmlInputPassword(title) {
            passwordDialog.title = title
            passwordDialog.open()
        }
    }

    // ---- header ---------------------------------------------------------
    header: RowLayout {
        implicitHeight: pageProgramPLC.headerHeight
        spacing: 0
        ToolBar {
            id: toolBar
            objectName: "toolBar"
            signal reading()
            signal editing()
            signal menuOpen()
            Layout.fillWidth: true
            Layout.fillHeight: true
            background: Rectangle { color: "white" }

            RowLayout {
                anchors.fill: parent
                spacing: 0

                O_OToolButtonUnderText {
                    id: folderButton
                    objectName: "folderButton"
                    code: "File"
                    textName: TR.file
                    iconSource: icons + "folder.png"
                    checkable: true
                    checked: plcStackLayout.currentIndex === 0
                    z: 3
                    Layout.fillHeight: true
                    Layout.preferredWidth: Math.max(height, captionWordsWidth)
                    onToggled: {
                        plcStackLayout.currentIndex = checked ? 0 : 1
                        checked = Qt.binding(function() { return plcStackLayout.currentIndex === 0 })
                    }
                    Rectangle {
                        z: -1
                        width: parent.width
                        height: parent.height - 2
                        color: "transparent"
                        Rectangle {
                            anchors.centerIn: parent
                            width: parent.height * 2 / 3
                            height: width
                            radius: width / 2
                            color: folderButton.checked ? "#48d1cc" : "white"
                        }
                    }
                    Rectangle {
                        x: parent.width - 1
                        y: 5
                        width: 1
                        height: parent.height - 10
                        color: "gray"
                    }
                }

                O_OButtonList {
                    id: fileList
                    objectName: "fileList"
                    visible: folderButton.checked
                    entries: [
                        { code: "Add", text: TR.add, icon: "addBlue.png" },
                        { code: "Delete", text: TR.Delete, icon: "deleteFile.png" },
                        { code: "Backup", text: TR.backup, icon: "backup.png" },
                        { code: "TrashCan", text: TR.trashCan, icon: "TrashCan.png" }
                    ]
                    onActivated: pageProgramPLC.fileAction(button.code)
                }

                O_OButtonList {
                    id: controllerList
                    objectName: "controllerList"
                    visible: !folderButton.checked && !readEditToggle.checked
                    entries: [
                        { code: "Point Device", text: TR.pointDevice, icon: "pointDevice.png" },
                        { code: "Detect Connection", text: TR.detectConnection, icon: "DetectConnection.png" },
                        { code: "Download Current", text: TR.downloadCurrent, icon: "downloadCurrent.png" },
                        { code: "Download NonEmpty", text: TR.downloadNonEmpty, icon: "downloadNonEmpty.png" },
                        { code: "Download All", text: TR.downloadAll, icon: "downloadAll.png" },
                        { code: "Upload Task", text: TR.uploadTask, icon: "upload.png" },
                        { code: "Force Run", text: TR.forceRun, icon: "forceRun.png" },
                        { code: "Format", text: TR.format, icon: "clear.png" },
                        { code: "Restart", text: TR.restart, icon: "restart.png" },
                        { code: "CalibrationTime", text: TR.calibration + (TR.isTr ? "" : " ") + TR.time, icon: "calibrationTime.png" }
                    ]
                    // The "Download All" button stops a running download.
                    function showStop(stop) {
                        var button = controllerList.button("Download All") || controllerList.button("Stop Download")
                        if (!button)
                            return
                        button.code = stop ? "Stop Download" : "Download All"
                        button.textName = stop ? TR.stop + (TR.isTr ? "" : " ") + TR.download : TR.downloadAll
                        button.iconSource = icons + (stop ? "stop.png" : "downloadAll.png")
                    }
                    onActivated: pageProgramPLC.controllerAction(button)
                }

                O_OButtonList {
                    id: editList
                    objectName: "editList"
                    visible: !folderButton.checked && readEditToggle.checked
                    clip: true
                    pressActs: true
                    entries: [
                        { code: "Undo", text: TR.undo, icon: "undo.png" },
                        { code: "Redo", text: TR.redo, icon: "redo.png" },
                        { code: "Copy", text: TR.copy, icon: "copy.png" },
                        { code: "Cut", text: TR.cut, icon: "cut.png" },
                        { code: "Paste", text: TR.paste, icon: "paste.png" },
                        { code: "Delete", text: TR.Delete, icon: "delete.png" }
                    ]
                    function enabledFor(code) {
                        if (code === "Undo")
                            return dataAdmin.canUndo
                        if (code === "Redo")
                            return dataAdmin.canRedo
                        return true
                    }
                    onActivated: dataAdmin.tableEdit(button.code)
                }

                Item { Layout.fillWidth: true }

                O_OReadEditToggle {
                    id: readEditToggle
                    fileMode: folderButton.checked
                    isFileOpen: function() { return o_oFileTask.currentFileName !== "" }
                    z: 2
                    Layout.fillHeight: true
                    Layout.preferredWidth: Math.max(height, captionWordsWidth)
                    onReading: toolBar.reading()
                    onEditing: toolBar.editing()
                    onRefused: rootApplicationWindow.showMessage(text)
                    Rectangle {
                        x: 0
                        y: 5
                        width: 1
                        height: parent.height - 10
                        color: "gray"
                    }
                }
            }
        }
    }

    // What the controller operations say (a download's progress and its
    // acknowledgements, a request left unanswered), where they are pressed:
    // the newest line of the data object's messages. It is read whole: the
    // part that matters often ends it (where an upload kept the program
    // before it, a path), so a long line grows upwards rather than being cut.
    footer: Label {
        id: messageLine
        objectName: "plcMessageLine"
        height: Math.max(26, implicitHeight)
        leftPadding: 6
        rightPadding: 6
        topPadding: 4
        bottomPadding: 4
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        maximumLineCount: 4
        elide: Text.ElideRight
        background: Rectangle { color: "#f0f0f0" }
        ToolTip.text: text
        ToolTip.visible: truncated && lineHover.containsMouse
        MouseArea {
            id: lineHover
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.NoButton
        }
    }

    // ---- content --------------------------------------------------------
    StackLayout {
        id: plcStackLayout
        objectName: "plcStackLayout"
        anchors.fill: parent
        currentIndex: 0
        // The tables are reachable only with an open file.
        onCurrentIndexChanged: if (currentIndex !== 0 && o_oFileTask.currentFileName === "")
                                   currentIndex = 0

        O_OFileView {
            id: fileView
            objectName: "fileView"
            onOpened: plcStackLayout.currentIndex = 1
        }

        ColumnLayout {
            id: tablesColumn
            objectName: "tablesColumn"
            clip: true
            spacing: 0

            O_OEditModePLC {
                id: editMode
                visible: readEditToggle.checked
                Layout.fillWidth: true
                Layout.preferredHeight: tablesColumn.height / 4 - 1
                Component.onCompleted: dataAdmin.refreshAttribute()
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                Button {
                    id: switcherHead
                    objectName: "switcherHead"
                    width: parent.width / 10
                    height: 30
                    z: 2
                    // The whole 30 pixels are the button's: no Material insets.
                    topInset: 0
                    bottomInset: 0
                    padding: 2
                    text: "(T)"
                    background: Rectangle { border.color: "#a41c1c"; border.width: 2 }
                }

                ListView {
                    id: switcher
                    objectName: "switcher"
                    y: 30
                    width: parent.width / 10
                    height: parent.height - 30
                    spacing: 1
                    clip: true
                    model: dataAdmin.taskType === PLC.Task67 ? 67 : 23
                    delegate: Button {
                        readonly property var table: dataAdmin.taskTable(index)
                        readonly property bool isError: table ? table.isError : false
                        readonly property bool lit: checked || ListView.isCurrentItem
                        objectName: "row" + index
                        width: switcher.width
                        height: 30
                        topInset: 0
                        bottomInset: 0
                        padding: 2
                        focusPolicy: Qt.StrongFocus
                        checkable: false
                        checked: index === pageProgramPLC.shownRow
                        text: index === pageProgramPLC.menuRow ? "(M)" : (index < 10 ? "0" + index : "" + index)
                        background: Rectangle {
                            border.color: "green"
                            color: isError ? (lit ? "darkred" : "lightcoral") : (lit ? "green" : "white")
                        }
                        onClicked: pageProgramPLC.showTask(index)
                    }
                }

                RowLayout {
                    id: tablesRow
                    x: parent.width / 10
                    width: parent.width * 9 / 10
                    height: parent.height
                    spacing: 0
                    Repeater {
                        id: tables
                        model: 66
                        Q_QTableWidget {
                            objectName: "table" + index
                            taskIndex: index
                            editable: readEditToggle.checked
                            visible: index === pageProgramPLC.shownRow && !pageProgramPLC.menuShown
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                        }
                    }
                }

                Loader {
                    id: menuTable
                    objectName: "menuTable"
                    x: tablesRow.x
                    width: tablesRow.width
                    height: tablesRow.height
                    visible: pageProgramPLC.menuShown
                    source: "qrc:/O_OTableMenuQml.qml"
                }
            }
        }
    }
}
