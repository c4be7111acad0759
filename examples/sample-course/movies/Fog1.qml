import QtQuick
import Lectern.Movie

// The fog's artwork: a strip of soft cloud, 1070 wide, whose two ends meet without a seam
// (every puff that leaves one edge comes back at the other).
Item {
    width: 1070
    height: 220
    opacity: 0.55
    Repeater {
        model: [ [-60, 60, 300, 120], [180, 30, 360, 150], [470, 70, 320, 110], [720, 20, 380, 160],
                 [1010, 60, 300, 120] ]
        EllipseShape {
            required property var modelData
            x: modelData[0]; y: modelData[1]; width: modelData[2]; height: modelData[3]
            fillColor: "#ffffff"
        }
    }
}
