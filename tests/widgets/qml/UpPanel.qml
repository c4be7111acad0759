import QtQuick
import Lectern.Movie
import Lectern.Widgets

// Its icon stands above its message: the panel unrolls upwards. Without a long text, the last
// child is its message.
View {
    width: 1070; height: 650
    DropDownPanel {
        objectName: "panel"
        x: 100; y: 300; width: 240; height: 120
        RectangleShape { objectName: "bg"; width: 240; height: 120; fillColor: "#ffffff" }
        RectangleShape { objectName: "icon"; x: 8; y: 4; width: 14; height: 14; fillColor: "#1f9d62" }
        TextField { objectName: "message"; x: 10; y: 40; width: 200; height: 20; text: "Short" }
    }
}
