import QtQuick
import Lectern.Movie
import Lectern.Widgets

View {
    width: 1070; height: 650
    RectangleShape { objectName: "mask"; x: 100; y: 50; width: 300; height: 400 }
    RectangleShape { objectName: "content"; x: 100; y: 50; width: 300; height: 1000; fillColor: "#30a050" }
    View {
        objectName: "scroller"; x: 420; y: 50; opacity: 0.4
        RectangleShape { objectName: "limits_mc"; width: 12; height: 400; fillColor: "#dddddd" }
        RectangleShape { objectName: "dragable_mc"; width: 12; height: 60; fillColor: "#333333" }
    }
}