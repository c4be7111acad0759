import QtQuick
import Lectern.Movie
import Lectern.Widgets

// A labelled button of the quiz. Its labels mark the normal, pointer-over and pressed looks; each
// look is the frame after its label (frame 1 shows the normal look too).
Button {
    id: button
    property string caption
    property url icon
    // Arrows follow the caption; other icons lead it.
    property bool iconAfter: false
    property color color: "#2f6fed"
    property color overColor: "#2459c4"
    property color downColor: "#1b449a"
    width: 150
    height: 44
    totalFrames: 6
    labels: [
        FrameLabel { name: "up"; frame: 1 },
        FrameLabel { name: "over"; frame: 3 },
        FrameLabel { name: "down"; frame: 5 }
    ]

    RectangleShape {
        Frames.from: 1; Frames.to: 2
        width: button.width; height: button.height; radius: button.height / 2
        fillColor: button.color
        shadow.enabled: true; shadow.distance: 2; shadow.angle: 90
        shadow.blurX: 8; shadow.blurY: 8; shadow.alpha: 0.25; shadow.color: "#0b1220"
    }
    RectangleShape {
        Frames.from: 3; Frames.to: 4
        width: button.width; height: button.height; radius: button.height / 2
        fillColor: button.overColor
        shadow.enabled: true; shadow.distance: 3; shadow.angle: 90
        shadow.blurX: 10; shadow.blurY: 10; shadow.alpha: 0.3; shadow.color: "#0b1220"
    }
    RectangleShape {
        Frames.from: 5; Frames.to: 6
        width: button.width; height: button.height; radius: button.height / 2
        fillColor: button.downColor
    }
    Row {
        anchors.centerIn: parent
        spacing: 8
        layoutDirection: button.iconAfter ? Qt.RightToLeft : Qt.LeftToRight
        Image {
            visible: button.icon != ""
            anchors.verticalCenter: parent.verticalCenter
            source: button.icon
            sourceSize: Qt.size(20, 20)
        }
        TextField {
            anchors.verticalCenter: parent.verticalCenter
            ignoresPointer: true
            autoSize: TextField.Left
            fontFamily: "Arial"; fontSize: 16; bold: true; color: "#ffffff"
            text: button.caption
        }
    }
}
