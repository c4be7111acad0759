import QtQuick
import Lectern.Movie
import Lectern.Widgets

View {
    width: 1070; height: 650
    ModuleEndPanel {
        objectName: "end"
        x: 700; y: 430; width: 320; height: 200
        DropDownPanel {
            objectName: "endPanel"
            width: 300; height: 120
            RectangleShape { objectName: "bg"; width: 300; height: 120; fillColor: "#ffffff" }
            RectangleShape { objectName: "icon"; x: 8; y: 3; width: 16; height: 16; fillColor: "#1f9d62" }
            TextField {
                objectName: "message"; x: 16; y: 32; width: 268; height: 60
                multiline: true; wordWrap: true
                text: "You have reached the end of this module and your result is recorded."
            }
        }
    }
}
