import QtQuick
import Lectern.Movie
import Lectern.Widgets

// Its icon lies below its message: the panel unrolls downwards.
View {
    width: 1070; height: 650
    DropDownPanel {
        objectName: "panel"
        x: 100; y: 100; width: 200; height: 100
        RectangleShape { objectName: "bg"; width: 200; height: 100; fillColor: "#ffffff"; lineColor: "#888888" }
        TextField { objectName: "short"; x: 10; y: 4; width: 180; height: 20; text: "A title" }
        TextField {
            objectName: "message"; x: 10; y: 24; width: 180; height: 50
            multiline: true; wordWrap: true
            text: "A message of more than thirty characters, shown once the panel is open."
        }
        RectangleShape { objectName: "icon"; x: 8; y: 82; width: 14; height: 14; fillColor: "#1f9d62" }
        MovieClip {
            objectName: "dots"; x: 180; y: 84; width: 12; height: 10; totalFrames: 2
            labels: [ FrameLabel { name: "closed"; frame: 1 }, FrameLabel { name: "open"; frame: 2 } ]
        }
    }
}
