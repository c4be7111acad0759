import QtQuick
import Lectern.Movie
import Lectern.Widgets

// The navigator's next and previous buttons: a pill with a label and an arrow, raised by a soft
// shadow, that lightens under the pointer and darkens while pressed. Its labels mark the normal,
// pointer-over and pressed looks; each look is the frame after its label (frame 1 shows the
// normal look too).
Button {
    id: button
    property string label
    property url icon
    property bool iconFirst: false
    width: 132
    height: 44
    totalFrames: 6
    labels: [
        FrameLabel { name: "up"; frame: 1 },
        FrameLabel { name: "over"; frame: 3 },
        FrameLabel { name: "down"; frame: 5 }
    ]

    component Face: RectangleShape {
        width: button.width; height: button.height; radius: button.height / 2
        shadow.enabled: true; shadow.distance: 2; shadow.angle: 90
        shadow.blurX: 8; shadow.blurY: 8; shadow.alpha: 0.3; shadow.color: "#0b1220"
        Row {
            anchors.centerIn: parent
            spacing: 8
            layoutDirection: button.iconFirst ? Qt.RightToLeft : Qt.LeftToRight
            Text {
                text: button.label
                color: "#ffffff"
                font.family: "Arial"; font.pixelSize: 15; font.bold: true
                anchors.verticalCenter: parent.verticalCenter
            }
            Image { source: button.icon; sourceSize: Qt.size(20, 20); anchors.verticalCenter: parent.verticalCenter }
        }
    }
    Face { Frames.from: 1; Frames.to: 2; fillColor: "#2f6fed" }
    Face { Frames.from: 3; Frames.to: 4; fillColor: "#4a82f0" }
    Face { Frames.from: 5; Frames.to: 6; fillColor: "#1f55c4" }
}
