import QtQuick
import Lectern.Movie
import Lectern.Widgets

// Labels mark the normal, pointer-over and pressed states; each look stands on the frame after
// its label.
Button {
    x: 400; y: 300; width: 120; height: 40
    totalFrames: 6
    labels: [ FrameLabel { name: "normal"; frame: 1 }, FrameLabel { name: "over"; frame: 3 },
              FrameLabel { name: "down"; frame: 5 } ]
    RectangleShape { objectName: "face"; width: 120; height: 40; radius: 20; fillColor: "#2f6fed" }
}
