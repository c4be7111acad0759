import QtQuick
import Lectern.Movie
import Lectern.Widgets

View {
    width: 1070; height: 650
    RectangleShape { objectName: "mask"; width: 300; height: 400 }
    RectangleShape { objectName: "content"; width: 300; height: 1000; fillColor: "#30a050" }
    View {
        objectName: "buttons"; x: 400
        RectangleShape { objectName: "up_btn"; width: 20; height: 20; fillColor: "#888888" }
        RectangleShape { objectName: "down_btn"; y: 30; width: 20; height: 20; fillColor: "#888888" }
    }
}