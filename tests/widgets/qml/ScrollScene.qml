import QtQuick
import Lectern.Movie
import Lectern.Widgets

// A body in a 400 x 300 mask at (100, 100), and a scroll bar beside it whose 200 long track
// starts 20 below the bar's top, with a 40 long thumb.
View {
    width: 1070; height: 650
    RectangleShape { objectName: "mask"; x: 100; y: 100; width: 400; height: 300; fillColor: "#eeeeee" }
    RectangleShape { objectName: "content"; x: 100; y: 100; width: 400; height: 500; fillColor: "#3060c0" }
    ScrollBar {
        objectName: "bar"; x: 520; y: 100; width: 16; height: 240
        RectangleShape { objectName: "up"; width: 16; height: 20; fillColor: "#888888" }
        RectangleShape { objectName: "track"; y: 20; width: 16; height: 200; fillColor: "#dddddd" }
        RectangleShape { objectName: "thumb"; y: 20; width: 16; height: 40; fillColor: "#333333" }
        RectangleShape { objectName: "down"; y: 220; width: 16; height: 20; fillColor: "#888888" }
    }
}
