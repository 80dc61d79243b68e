import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtMultimedia 5.15
import QZXing 3.3

// The QR scanner of the device centre. The camera exists only while the
// scanner is shown: hiding it unloads the scene, which stops the camera.
Item {
    id: scanner
    property int detectedTags: 0
    property string lastTag: ""
    property real nWidth: Math.min(width, height)

    onVisibleChanged: {
        if (visible) {
            loader.active = true
        } else {
            lastTag = ""
            loader.active = false
        }
    }

    Button {
        z: 999
        width: 100
        height: 50
        text: TR.Return
        onClicked: scanner.visible = false
    }

    Loader {
        id: loader
        active: false
        anchors.fill: parent
        sourceComponent: Item {
            Rectangle {
                anchors.fill: videoOutput
                color: "white"
                z: -1
            }

            Camera {
                id: camera
                focus {
                    focusMode: CameraFocus.FocusContinuous
                    focusPointMode: CameraFocus.FocusPointAuto
                }
            }

            VideoOutput {
                id: videoOutput
                source: camera
                anchors.fill: parent
                autoOrientation: true
                fillMode: VideoOutput.PreserveAspectCrop
                filters: [zxingFilter]

                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        camera.focus.customFocusPoint = Qt.point(mouse.x / videoOutput.width,
                                                                 mouse.y / videoOutput.height)
                        camera.focus.focusMode = CameraFocus.FocusMacro
                        camera.focus.focusPointMode = CameraFocus.FocusPointCustom
                    }
                }

                Rectangle {
                    id: captureFrame
                    width: 0.6 * scanner.nWidth
                    height: width
                    anchors.centerIn: parent
                    color: "transparent"
                    border.color: "lightgreen"
                    border.width: 3

                    Rectangle {
                        width: 0.9 * captureFrame.width
                        height: 3
                        anchors.horizontalCenter: parent.horizontalCenter
                        color: "lightgreen"
                        NumberAnimation on y {
                            from: 0
                            to: captureFrame.height
                            duration: 1500
                            loops: Animation.Infinite
                        }
                    }
                }
            }

            QZXingFilter {
                id: zxingFilter
                captureRect: videoOutput.contentRect
                decoder {
                    enabledDecoders: QZXing.DecoderFormat_QR_CODE
                    tryHarder: false
                    onTagFound: {
                        scanner.detectedTags++
                        scanner.lastTag = tag
                    }
                }
                onDecodingFinished: console.log("QR decoding took", timeToDecode, "ms")
            }
        }
    }
}
