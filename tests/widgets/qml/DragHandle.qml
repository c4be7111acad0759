import QtQuick
import Lectern.Movie
import Lectern.Widgets

View {
    View {
        objectName: "scroller"; x: 600; y: 100
        RectangleShape { objectName: "limits_mc"; x: 4; y: 10; width: 12; height: 300 }
        RectangleShape { objectName: "dragable_mc"; width: 12; height: 100; fillColor: "#333333" }
    }
}