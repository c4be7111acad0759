import QtQuick
import Lectern.Movie
import Lectern.Widgets

// The square an answer is chosen with; labels mark the normal, pointer-over and pressed looks,
// each the frame after its label.
Button {
    id: square
    property real size: 30
    // The area that takes the pointer, from the row's top left (4 above the square).
    property real hitWidth: size
    property real hitHeight: size
    width: size
    height: size
    totalFrames: 6
    labels: [
        FrameLabel { name: "up"; frame: 1 },
        FrameLabel { name: "over"; frame: 3 },
        FrameLabel { name: "down"; frame: 5 }
    ]
    RectangleShape {
        objectName: "hit"
        y: -4; width: square.hitWidth; height: square.hitHeight
        fillColor: "#01ffffff"
    }
    RectangleShape {
        Frames.from: 1; Frames.to: 2
        width: square.size; height: square.size; radius: square.size / 4
        fillColor: "#ffffff"; lineColor: "#9aa7ba"; lineWidth: 2
    }
    RectangleShape {
        Frames.from: 3; Frames.to: 4
        width: square.size; height: square.size; radius: square.size / 4
        fillColor: "#f2f6ff"; lineColor: "#2f6fed"; lineWidth: 2
    }
    RectangleShape {
        Frames.from: 5; Frames.to: 6
        width: square.size; height: square.size; radius: square.size / 4
        fillColor: "#dbe6fd"; lineColor: "#2f6fed"; lineWidth: 2
    }
}
