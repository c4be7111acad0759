import QtQuick
import Lectern.Movie
import Lectern.Widgets

View {
    RectangleShape { objectName: "mask"; x: 100; width: 300; height: 100 }
    RectangleShape { objectName: "content"; x: 100; width: 800; height: 100 }
}