# The application root: start-up, the application object, the main item, the
# centre dialog and the QML registration, as one library that the executable,
# the tests and the benchmarks link.

file(GLOB _app_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/*.cpp ${PROJECT_SOURCE_DIR}/*.h)
list(REMOVE_ITEM _app_sources ${PROJECT_SOURCE_DIR}/main.cpp)

# The Chinese word file, compiled into the program's resources.
find_program(KORVANE_LRELEASE NAMES lrelease-qt5 lrelease REQUIRED)
set(_app_qm ${PROJECT_BINARY_DIR}/QtKorvane_zh_CN.qm)
add_custom_command(OUTPUT ${_app_qm}
                   COMMAND ${KORVANE_LRELEASE} -silent ${PROJECT_SOURCE_DIR}/Tr/QtKorvane_zh_CN.ts -qm ${_app_qm}
                   DEPENDS ${PROJECT_SOURCE_DIR}/Tr/QtKorvane_zh_CN.ts VERBATIM)

set(_app_resources
    O_OTextEdit.qml=${PROJECT_SOURCE_DIR}/qml/O_OTextEdit.qml
    O_OTabBar.qml=${PROJECT_SOURCE_DIR}/qml/O_OTabBar.qml
    O_OWholeTabBar.qml=${PROJECT_SOURCE_DIR}/qml/O_OWholeTabBar.qml
    PLC_SingleUi.qml=${PROJECT_SOURCE_DIR}/qml/PLC_SingleUi.qml
    PLC_SingleUiPage.qml=${PROJECT_SOURCE_DIR}/qml/PLC_SingleUiPage.qml
    O_OToolBarReturn.qml=${PROJECT_SOURCE_DIR}/qml/O_OToolBarReturn.qml
    PLC_SwitchOutput.qml=${PROJECT_SOURCE_DIR}/qml/PLC_SwitchOutput.qml
    PLC_SwitchInput.qml=${PROJECT_SOURCE_DIR}/qml/PLC_SwitchInput.qml
    PLC_TaskControl.qml=${PROJECT_SOURCE_DIR}/qml/PLC_TaskControl.qml
    O_OPopUpMessage.qml=${PROJECT_SOURCE_DIR}/qml/O_OPopUpMessage.qml
    MainWindowPhoneQml.qml=${PROJECT_SOURCE_DIR}/qml/MainWindowPhoneQml.qml
    qtquickcontrols2.conf=${PROJECT_SOURCE_DIR}/qml/qtquickcontrols2.conf
    PageDeviceQml.qml=${PROJECT_SOURCE_DIR}/qml/PageDeviceQml.qml
    PageDeviceItemQml.qml=${PROJECT_SOURCE_DIR}/qml/PageDeviceItemQml.qml
    ToolBarDeviceCenterQml.qml=${PROJECT_SOURCE_DIR}/qml/ToolBarDeviceCenterQml.qml
    O_OCameraQRCode.qml=${PROJECT_SOURCE_DIR}/qml/O_OCameraQRCode.qml
    AddDevice.qml=${PROJECT_SOURCE_DIR}/qml/AddDevice.qml
    AddDialogQml.qml=${PROJECT_SOURCE_DIR}/qml/AddDialogQml.qml
    AddDialog.qml=${PROJECT_SOURCE_DIR}/qml/AddDialog.qml
    AddDialogPLC_4G.qml=${PROJECT_SOURCE_DIR}/qml/AddDialogPLC_4G.qml
    O_OPageDevice.qml=${PROJECT_SOURCE_DIR}/qml/O_OPageDevice.qml
    O_OToolBarDeviceCenter.qml=${PROJECT_SOURCE_DIR}/qml/O_OToolBarDeviceCenter.qml
    O_OFirmwareUpdateQml.qml=${PROJECT_SOURCE_DIR}/qml/O_OFirmwareUpdateQml.qml
    PLC_PC.qml=${PROJECT_SOURCE_DIR}/qml/PLC_PC.qml
    FolderQml.qml=${PROJECT_SOURCE_DIR}/qml/FolderQml.qml
    FolderAir724Qml.qml=${PROJECT_SOURCE_DIR}/qml/FolderAir724Qml.qml
    FolderItemQml.qml=${PROJECT_SOURCE_DIR}/qml/FolderItemQml.qml
    PLC_SerialPort.qml=${PROJECT_SOURCE_DIR}/qml/PLC_SerialPort.qml
    PLC_4G.qml=${PROJECT_SOURCE_DIR}/qml/PLC_4G.qml
    PLC_WiFi.qml=${PROJECT_SOURCE_DIR}/qml/PLC_WiFi.qml
    PLC_WiFiRouter.qml=${PROJECT_SOURCE_DIR}/qml/PLC_WiFiRouter.qml
    imports/QZXing/qmldir=${PROJECT_SOURCE_DIR}/qml/imports/QZXing/qmldir
    QtKorvane/QtKorvane/onlyLogo.png=${PROJECT_SOURCE_DIR}/qml/images/onlyLogo.png
    QtKorvane/QtKorvane/add.png=${PROJECT_SOURCE_DIR}/qml/images/add.png
    QtKorvane/QtKorvane/tick.png=${PROJECT_SOURCE_DIR}/qml/images/tick.png
    # The Lua tab's tool bar (scripts/make-toolbar-icons.py).
    QtKorvane/QtKorvane/folder.png=${PROJECT_SOURCE_DIR}/qml/images/folder.png
    QtKorvane/QtKorvane/addBlue.png=${PROJECT_SOURCE_DIR}/qml/images/addBlue.png
    QtKorvane/QtKorvane/deleteFile.png=${PROJECT_SOURCE_DIR}/qml/images/deleteFile.png
    QtKorvane/QtKorvane/backup.png=${PROJECT_SOURCE_DIR}/qml/images/backup.png
    QtKorvane/QtKorvane/openFile.png=${PROJECT_SOURCE_DIR}/qml/images/openFile.png
    QtKorvane/QtKorvane/pointDevice.png=${PROJECT_SOURCE_DIR}/qml/images/pointDevice.png
    QtKorvane/QtKorvane/DetectConnection.png=${PROJECT_SOURCE_DIR}/qml/images/DetectConnection.png
    QtKorvane/QtKorvane/lua.png=${PROJECT_SOURCE_DIR}/qml/images/lua.png
    QtKorvane/QtKorvane/downloadAll.png=${PROJECT_SOURCE_DIR}/qml/images/downloadAll.png
    QtKorvane/QtKorvane/stop.png=${PROJECT_SOURCE_DIR}/qml/images/stop.png
    QtKorvane/QtKorvane/restart.png=${PROJECT_SOURCE_DIR}/qml/images/restart.png
    QtKorvane/QtKorvane/undo.png=${PROJECT_SOURCE_DIR}/qml/images/undo.png
    QtKorvane/QtKorvane/redo.png=${PROJECT_SOURCE_DIR}/qml/images/redo.png
    QtKorvane/QtKorvane/copy.png=${PROJECT_SOURCE_DIR}/qml/images/copy.png
    QtKorvane/QtKorvane/cut.png=${PROJECT_SOURCE_DIR}/qml/images/cut.png
    QtKorvane/QtKorvane/paste.png=${PROJECT_SOURCE_DIR}/qml/images/paste.png
    QtKorvane/QtKorvane/delete.png=${PROJECT_SOURCE_DIR}/qml/images/delete.png
    QtKorvane/QtKorvane/save.png=${PROJECT_SOURCE_DIR}/qml/images/save.png
    QtKorvane/QtKorvane/disconnected.png=${PROJECT_SOURCE_DIR}/qml/images/disconnected.png
    QtKorvane/QtKorvane/Debug.png=${PROJECT_SOURCE_DIR}/qml/images/Debug.png
    QtKorvane/QtKorvane/Up1All.png=${PROJECT_SOURCE_DIR}/qml/images/Up1All.png
    QtKorvane/QtKorvane/Down1All.png=${PROJECT_SOURCE_DIR}/qml/images/Down1All.png
    QtKorvane/QtKorvane/ForceJumpAll.png=${PROJECT_SOURCE_DIR}/qml/images/ForceJumpAll.png
    QtKorvane/QtKorvane/QuickenAll.png=${PROJECT_SOURCE_DIR}/qml/images/QuickenAll.png
    QtKorvane/QtKorvane/Up1.png=${PROJECT_SOURCE_DIR}/qml/images/Up1.png
    QtKorvane/QtKorvane/Down1.png=${PROJECT_SOURCE_DIR}/qml/images/Down1.png
    QtKorvane/QtKorvane/ForceJump.png=${PROJECT_SOURCE_DIR}/qml/images/ForceJump.png
    QtKorvane/QtKorvane/Quicken.png=${PROJECT_SOURCE_DIR}/qml/images/Quicken.png
    main_ApplicationFont.qml=${PROJECT_SOURCE_DIR}/qml/main_ApplicationFont.qml
    ApplicationImageQml.qml=${PROJECT_SOURCE_DIR}/qml/ApplicationImageQml.qml
    ApplicationPLCHistoryQml.qml=${PROJECT_SOURCE_DIR}/qml/ApplicationPLCHistoryQml.qml
    ApplicationPLCHistoryInkJetQml.qml=${PROJECT_SOURCE_DIR}/qml/ApplicationPLCHistoryInkJetQml.qml
    QtKorvane_zh_CN.qm=${_app_qm}
    # The older PLC page's tool bar (scripts/make-toolbar-icons.py draws the icons).
    PageProgramToolBarQml.qml=${PROJECT_SOURCE_DIR}/qml/PageProgramToolBarQml.qml
    QtKorvane/QtKorvane/TrashCan.png=${PROJECT_SOURCE_DIR}/qml/images/TrashCan.png
    QtKorvane/QtKorvane/SaveAs.png=${PROJECT_SOURCE_DIR}/qml/images/SaveAs.png
    QtKorvane/QtKorvane/downloadCurrent.png=${PROJECT_SOURCE_DIR}/qml/images/downloadCurrent.png
    QtKorvane/QtKorvane/downloadNonEmpty.png=${PROJECT_SOURCE_DIR}/qml/images/downloadNonEmpty.png
    QtKorvane/QtKorvane/upload.png=${PROJECT_SOURCE_DIR}/qml/images/upload.png
    QtKorvane/QtKorvane/forceRun.png=${PROJECT_SOURCE_DIR}/qml/images/forceRun.png
    QtKorvane/QtKorvane/clear.png=${PROJECT_SOURCE_DIR}/qml/images/clear.png
    QtKorvane/QtKorvane/ScreenOpen.png=${PROJECT_SOURCE_DIR}/qml/images/ScreenOpen.png
    QtKorvane/QtKorvane/ScreenClose.png=${PROJECT_SOURCE_DIR}/qml/images/ScreenClose.png
    QtKorvane/QtKorvane/calibrationTime.png=${PROJECT_SOURCE_DIR}/qml/images/calibrationTime.png
    QtKorvane/QtKorvane/FirmwareUpdate.png=${PROJECT_SOURCE_DIR}/qml/images/FirmwareUpdate.png
    # The older declarative PLC page of the legacy window.
    O_OPageProgramPLC.qml=${PROJECT_SOURCE_DIR}/qml/O_OPageProgramPLC.qml
    O_OToolButtonUnderText.qml=${PROJECT_SOURCE_DIR}/qml/O_OToolButtonUnderText.qml
    O_OReadEditToggle.qml=${PROJECT_SOURCE_DIR}/qml/O_OReadEditToggle.qml
    O_OButtonList.qml=${PROJECT_SOURCE_DIR}/qml/O_OButtonList.qml
    O_OFileBaseView.qml=${PROJECT_SOURCE_DIR}/qml/O_OFileBaseView.qml
    O_OMouseAreaListView.qml=${PROJECT_SOURCE_DIR}/qml/O_OMouseAreaListView.qml
    O_OFileView.qml=${PROJECT_SOURCE_DIR}/qml/O_OFileView.qml
    O_OTrashView.qml=${PROJECT_SOURCE_DIR}/qml/O_OTrashView.qml
    O_OFileAdd.qml=${PROJECT_SOURCE_DIR}/qml/O_OFileAdd.qml
    O_OPagePointDevice.qml=${PROJECT_SOURCE_DIR}/qml/O_OPagePointDevice.qml
    O_OEditModePLC.qml=${PROJECT_SOURCE_DIR}/qml/O_OEditModePLC.qml
    Q_QTableWidget.qml=${PROJECT_SOURCE_DIR}/qml/Q_QTableWidget.qml
    Q_QTableItem.qml=${PROJECT_SOURCE_DIR}/qml/Q_QTableItem.qml
    QtKorvane/QtKorvane/eye.png=${PROJECT_SOURCE_DIR}/qml/images/eye.png
    QtKorvane/QtKorvane/edit.png=${PROJECT_SOURCE_DIR}/qml/images/edit.png
    QtKorvane/QtKorvane/restore.png=${PROJECT_SOURCE_DIR}/qml/images/restore.png
    QtKorvane/QtKorvane/SelectAll.png=${PROJECT_SOURCE_DIR}/qml/images/SelectAll.png
    QtKorvane/QtKorvane/DeselectAll.png=${PROJECT_SOURCE_DIR}/qml/images/DeselectAll.png
    # The older PLC programming page and its task switcher.
    PageProgramPLCQml.qml=${PROJECT_SOURCE_DIR}/qml/PageProgramPLCQml.qml
    SwitchTaskQml.qml=${PROJECT_SOURCE_DIR}/qml/SwitchTaskQml.qml
    SwitchTaskItemQml.qml=${PROJECT_SOURCE_DIR}/qml/SwitchTaskItemQml.qml)
set(_app_qrc_text "<RCC>\n    <qresource prefix=\"/\">\n")
set(_app_resource_files)
foreach(_entry IN LISTS _app_resources)
  string(REPLACE "=" ";" _pair ${_entry})
  list(GET _pair 0 _alias)
  list(GET _pair 1 _file)
  string(APPEND _app_qrc_text "        <file alias=\"${_alias}\">${_file}</file>\n")
  list(APPEND _app_resource_files ${_file})
endforeach()
string(APPEND _app_qrc_text "    </qresource>\n</RCC>\n")
set(_app_qrc ${PROJECT_BINARY_DIR}/QtKorvaneApp.qrc)
file(CONFIGURE OUTPUT ${_app_qrc} CONTENT "${_app_qrc_text}")
set(_app_qrc_cpp ${PROJECT_BINARY_DIR}/qrc_QtKorvaneApp.cpp)
add_custom_command(OUTPUT ${_app_qrc_cpp}
                   COMMAND Qt5::rcc -name QtKorvaneApp ${_app_qrc} -o ${_app_qrc_cpp}
                   DEPENDS ${_app_qrc} ${_app_resource_files} VERBATIM)

add_library(QtKorvaneApp STATIC ${_app_sources} ${_app_qrc_cpp})
target_include_directories(QtKorvaneApp PUBLIC ${PROJECT_SOURCE_DIR})
korvane_unity_mocs(QtKorvaneApp)
target_include_directories(QtKorvaneApp SYSTEM PUBLIC /usr/include/qzxing)
# The QR decoder's QML types are declared only for QML builds.
target_compile_definitions(QtKorvaneApp PRIVATE QZXING_QML)
find_library(KORVANE_QZXING qzxing REQUIRED)
target_link_libraries(QtKorvaneApp PUBLIC
  AttributeWindow O_OPLCControlMonitor O_OPLC plc_palette O_OAir724 O_OWindow O_OLineEdit O_OCodeEditor QtMyUi O_OLayout QtMyTable O_OMqtt QtComCreator O_ODevice O_ODeviceBase QtMySerialPort O_ODataAdmin QtMySql Tr core
  Qt5::Widgets Qt5::Quick Qt5::QuickPrivate Qt5::QuickControls2 Qt5::QuickTemplates2Private
  O_OPLC Qt5::Network ${KORVANE_QZXING} DTUAutoUpdate)
target_link_libraries(QtKorvaneApp PUBLIC ApplicationLighting)
target_link_libraries(QtKorvaneApp PUBLIC O_OLvglSimulator)
# The QML designer runs as the qmldesigner root and registers its types at start-up.
target_link_libraries(QtKorvaneApp PUBLIC O_OQmlDesigner)
# The LVGL designer runs as the lvgl root.
target_link_libraries(QtKorvaneApp PUBLIC O_OLvglDesigner)
# The speed-test root plots its stream in the plot item.
target_link_libraries(QtKorvaneApp PUBLIC QCustomPlot)
# The burn-in rig runs as the rig root.
target_link_libraries(QtKorvaneApp PUBLIC XM_RIG)
# The ink-jet history viewer's charts are QtCharts QML types; the tests read
# their series.
target_link_libraries(QtKorvaneApp PUBLIC Qt5::Charts)
# The older main window, control-monitor page and output grid register at
# start-up; the application binds the grids to an older device.
target_link_libraries(QtKorvaneApp PUBLIC ControlMonitor)
