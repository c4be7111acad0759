import QtQuick
import Lectern.Movie
import Lectern.Sample

SampleCard {
    width: 300
    height: 180

    RectangleShape {
        objectName: "bg"
        width: 300
        height: 180
        radius: 10
        fillColor: "#fafafa"
        lineColor: "#888888"
        shadow.enabled: true
        shadow.distance: 0
        shadow.color: "#666666"
    }
    Item {
        objectName: "header"
        x: 12
        y: 10
        TextField {
            objectName: "title"
            width: 240
            wordWrap: true
            autoSize: TextField.Left
            fontSize: 18
        }
    }
    MovieButton {
        objectName: "closeBtn"
        x: 262
        y: 10
        RectangleShape { objectName: "up"; width: 26; height: 26; radius: 13; fillColor: "#cc3333" }
        RectangleShape { objectName: "over"; width: 26; height: 26; radius: 13; fillColor: "#ee5555" }
    }
}
