import QtQuick
import Lectern.Movie
import Lectern.Widgets

View {
    RectangleShape { objectName: "mask"; width: 300; height: 400 }
    RectangleShape { objectName: "content"; width: 300; height: 1000 }
    View {
        objectName: "scroller"; x: 320
        RectangleShape { objectName: "limits_mc"; width: 12; height: 400 }
        RectangleShape { objectName: "dragable_mc"; width: 12; height: 100 }
    }
}